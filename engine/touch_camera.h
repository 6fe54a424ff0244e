// The touch camera: one-finger pan and two-finger pinch zoom of the camera on its object, kept inside
// a hard boundary; off while the touch layer's blocker set is not empty. A finger that lands on the UI
// (a seed pulled out of a panel, a slider) never moves the camera.
#pragma once
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

namespace isle::engine {

class Camera;

class PanZoomCamera : public Clonable<PanZoomCamera> {
public:
    // The camera's position stays within these world points.
    Vec2 boundaryMin{-50, -50};
    Vec2 boundaryMax{50, 50};
    // Orthographic size limits of the pinch.
    float minZoom = 2;
    float maxZoom = 10;

    Vec3 ClampToBoundary(Vec3 p) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Fields: "boundaryMin", "boundaryMax" [x, y], "minZoom", "maxZoom".
    void ReadFields(const nlohmann::json& fields) override;

private:
    Camera* camera() const;
    std::vector<int> uiFingers_;  // held pointers that landed on the UI
};

}  // namespace isle::engine
