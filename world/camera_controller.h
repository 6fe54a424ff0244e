// CameraController: what the game adds on top of the touch camera. Glides to objects and points while
// world touches are blocked, zooms, the fishing zoom pulse, edge scrolling while a building is dragged,
// and pixel positions on the overlay for widgets drawn over the world.
#pragma once
#include <functional>
#include <optional>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/touch_camera.h"
#include "engine/tween.h"

namespace isle::world {

class CameraController : public engine::Component {
public:
    static constexpr float ARRIVED_DISTANCE = 0.1f;
    static constexpr float EDGE_SCROLL_SPEED = 7;  // world units per second
    static constexpr float FISHING_SIZE_IN = 3.85f;
    static constexpr float FISHING_SIZE_OUT = 4;

    engine::Ref<engine::Camera> cam;  // set in the scene; the camera on this object when not
    bool shouldMove = false;
    engine::Vec2 direction;
    engine::Ref<engine::PanZoomCamera> mobileTouch;

    // The first live controller; a second one does not replace it.
    static CameraController* Instance();
    engine::Camera* MainCamera() const { return cam.get(); }

    void MoveTo(engine::GameObject* target, std::optional<engine::Vec3> offset, float duration,
                std::function<void()> onComplete = {});
    void MoveTo(engine::Vec3 position, float duration, std::function<void()> onComplete = {});
    void Zoom(float size, float duration);
    void FishingCameraEffect(float duration);
    // One edge-scroll step this frame; the drag calls it every frame it wants to scroll.
    void MoveByDirection(engine::Vec2 dir);

    engine::Vec3 WorldToOverlay(engine::Vec3 world);
    engine::Vec3 ScreenToOverlay(engine::Vec3 screen);
    void InitConstantCanvas();
    engine::GameObject* overlayCanvas() const { return overlayRect.get(); }

    void Awake() override;
    void LateUpdate() override;

private:
    void StartMove(engine::Vec3 target, float duration, std::function<void()> onComplete);
    engine::PanZoomCamera* TouchCamera();

    engine::Ref<engine::GameObject> overlayRect;  // the "Constant Pixel Canvas" object
    engine::Tween moveTween_;
};

}  // namespace isle::world
