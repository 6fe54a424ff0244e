// The orthographic camera: size, position (its object's), screen size; world <-> screen points,
// screen -> grid cell; animated moves and zooms as tweens.
#pragma once
#include <vector>

#include "engine/game_object.h"
#include "engine/grid_layout.h"
#include "engine/math.h"
#include "engine/tween.h"

namespace isle::engine {

// The device screen in pixels, one per runtime (the front-end or a test sets it).
struct Screen {
    int width = 1080;
    int height = 1920;
    static Screen& Current();
};

class Camera : public Clonable<Camera> {
public:
    float orthographicSize = 5;  // half the visible height in world units
    int cullingMask = -1;        // bit per layer drawn (engine/layer_mask.h); all by default

    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(cullingMask) >> layer & 1u) != 0;
    }

    // The main camera: the first enabled camera tagged "MainCamera", else the first enabled camera (in
    // the order they were enabled); null when there is none.
    static Camera* main();
    // Every enabled camera, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    Vec3 position() const;
    // Screen points are pixels from the lower-left corner; z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3Int ScreenToCell(Vec2 screen, const GridLayout& grid) const;
    // Visible world rectangle.
    Rect ViewRect() const;

    // Animated move of the camera's object (world point) and zoom of its size; Kill(this camera's
    // object) stops moves, Kill(this camera) stops zooms.
    Tween MoveTo(Vec3 world, float duration, Ease ease = Ease::OutCubic);
    Tween ZoomTo(float size, float duration, Ease ease = Ease::OutCubic);

    void OnEnable() override;
    void OnDisable() override;
    // Fields: "orthographicSize".
    void ReadFields(const nlohmann::json& fields) override;

    // Screen size for a camera not in a runtime's scene (tests of bare cameras); 0 = the runtime's.
    int overrideWidth = 0, overrideHeight = 0;
};

}  // namespace isle::engine
