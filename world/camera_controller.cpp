// Camera moves, zooms, edge scrolling and overlay positions of an island scene.
#include "world/camera_controller.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/touch_input_gate.h"

namespace isle::world {

namespace {
struct ControllerSlot {
    engine::Ref<CameraController> instance;
};
}  // namespace

CameraController* CameraController::Instance() {
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    if (!rt) return nullptr;
    auto* slot = rt->Find<ControllerSlot>();
    return slot ? slot->instance.get() : nullptr;
}

void CameraController::Awake() {
    auto& slot = engine::Runtime::Current().Get<ControllerSlot>();
    if (!slot.instance) slot.instance = this;
    if (!cam) cam = gameObject().GetComponent<engine::Camera>();
    if (!mobileTouch) mobileTouch = engine::TouchInputGate::Current().panZoomCamera();
}

engine::PanZoomCamera* CameraController::TouchCamera() {
    // The touch camera may register after this controller woke.
    if (!mobileTouch) mobileTouch = engine::TouchInputGate::Current().panZoomCamera();
    return mobileTouch.get();
}

// ---- moves and zooms ----------------------------------------------------------------------------

void CameraController::MoveTo(engine::GameObject* target, std::optional<engine::Vec3> offset, float duration,
                              std::function<void()> onComplete) {
    if (!target || !cam) return;
    const engine::Vec3 off = offset.value_or(engine::Vec3{});
    const engine::Vec3 p = target->transform().position();
    const engine::Vec3 goal{p.x + off.x, p.y + off.y, cam->position().z + off.z};
    if (engine::Vec3::Distance(transform().position(), goal) < ARRIVED_DISTANCE) {
        if (onComplete) onComplete();
        return;
    }
    StartMove(goal, duration, std::move(onComplete));
}

void CameraController::MoveTo(engine::Vec3 position, float duration, std::function<void()> onComplete) {
    if (!cam) return;
    // The point's own z counts here, so a world point of an object rarely counts as arrived.
    if (engine::Vec3::Distance(transform().position(), position) < ARRIVED_DISTANCE) {
        if (onComplete) onComplete();
        return;
    }
    StartMove({position.x, position.y, cam->position().z}, duration, std::move(onComplete));
}

void CameraController::StartMove(engine::Vec3 target, float duration, std::function<void()> onComplete) {
    // The gate holds our object once: a move cut by a newer one leaves the block to the newer one.
    engine::TouchInputGate::Current().AddBlocker(&gameObject());
    engine::Tweens::Kill(&cam->gameObject());
    engine::Ref<engine::GameObject> self(&gameObject());
    moveTween_ = cam->MoveTo(target, duration, engine::Ease::OutCubic).OnComplete([self, onComplete] {
        if (engine::GameObject* go = self.get()) engine::TouchInputGate::Current().RemoveBlocker(go);
        if (onComplete) onComplete();
    });
}

void CameraController::Zoom(float size, float duration) {
    if (!cam) return;
    engine::Tweens::Kill(cam.get());
    if (duration <= 0) {
        cam->orthographicSize = size;
        return;
    }
    cam->ZoomTo(size, duration, engine::Ease::OutCubic);
}

void CameraController::FishingCameraEffect(float duration) {
    if (!cam) return;
    // A move stopped here never completes, so its touch block goes with it.
    if (moveTween_.IsActive()) engine::TouchInputGate::Current().RemoveBlocker(&gameObject());
    engine::Tweens::Kill(cam.get());
    engine::Tweens::Kill(&cam->gameObject());
    engine::Tweens::NewSequence()
        .Append(cam->ZoomTo(FISHING_SIZE_IN, 0.3f * duration, engine::Ease::OutQuad))
        .Append(cam->ZoomTo(FISHING_SIZE_OUT, 0.5f * duration, engine::Ease::InQuad))
        .SetTarget(cam.get());
}

// ---- edge scrolling -----------------------------------------------------------------------------

void CameraController::MoveByDirection(engine::Vec2 dir) {
    direction = dir;
    shouldMove = true;
}

void CameraController::LateUpdate() {
    if (!shouldMove) return;
    shouldMove = false;
    if (!cam) return;
    const float len = direction.Length();
    const engine::Vec2 unit = len > 1e-5f ? direction / len : engine::Vec2{};
    const float step = engine::Runtime::Current().time().deltaTime * EDGE_SCROLL_SPEED;
    engine::Transform& t = cam->gameObject().transform();
    engine::Vec3 p = t.position() + engine::Vec3{unit.x * step, unit.y * step, 0};
    if (engine::PanZoomCamera* touch = TouchCamera()) p = touch->ClampToBoundary(p);
    t.SetPosition(p);
}

// ---- overlay positions --------------------------------------------------------------------------

void CameraController::InitConstantCanvas() {
    if (overlayRect) return;
    // A screen-space overlay with constant pixel size: its rectangle is the screen, centred.
    overlayRect = engine::GameObject::Create("Constant Pixel Canvas");
}

engine::Vec3 CameraController::ScreenToOverlay(engine::Vec3 screen) {
    InitConstantCanvas();
    const engine::Screen& s = engine::Screen::Current();
    // The canvas point under the screen point is measured from the screen's centre; the half sizes
    // added back are whole pixels.
    const float localX = screen.x - float(s.width) / 2, localY = screen.y - float(s.height) / 2;
    return {localX + float(s.width / 2), localY + float(s.height / 2), 0};
}

engine::Vec3 CameraController::WorldToOverlay(engine::Vec3 world) {
    if (!cam) {
        engine::Log::Error("CameraController", "WorldToOverlay: no camera");
        return {};
    }
    return ScreenToOverlay(cam->WorldToScreenPoint(world));
}

}  // namespace isle::world
