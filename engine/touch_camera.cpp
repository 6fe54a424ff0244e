// The touch camera's pan and pinch.
#include "engine/touch_camera.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/touch_input_gate.h"

namespace isle::engine {

// A camera on the same object wins over the main camera. The result can be null, and Update then
// does nothing.
Camera* PanZoomCamera::camera() const {
    if (auto* c = gameObject().GetComponent<Camera>()) return c;
    return Camera::main();
}

Vec3 PanZoomCamera::ClampToBoundary(Vec3 p) const {
    // std::clamp needs its low bound not above its high one, so corners given in swapped order are
    // sorted first. z passes through, which keeps the camera's depth.
    return {std::clamp(p.x, std::min(boundaryMin.x, boundaryMax.x), std::max(boundaryMin.x, boundaryMax.x)),
            std::clamp(p.y, std::min(boundaryMin.y, boundaryMax.y), std::max(boundaryMin.y, boundaryMax.y)), p.z};
}

void PanZoomCamera::OnEnable() { TouchInputGate::Current().SetPanZoomCamera(this); }

void PanZoomCamera::OnDisable() {
    auto& gate = TouchInputGate::Current();
    // Another touch camera may have registered since; its registration must survive this one being
    // disabled.
    if (gate.panZoomCamera() == this) gate.SetPanZoomCamera(nullptr);
}

void PanZoomCamera::Update() {
    if (TouchInputGate::Current().HasBlockers()) return;
    Camera* cam = camera();
    if (!cam) return;
    auto held = Input::Current().heldPointers();
    const TouchInputGate& gate = TouchInputGate::Current();
    for (const PointerState* p : held)
        if (p->pressedThisFrame) {
            // Pointer ids come back with later touches, so an old mark is dropped before the new
            // landing spot is judged. Marks are not removed on release.
            std::erase(uiFingers_, p->id);
            if (!gate.GetUIElementsAt(p->pressPosition).empty()) uiFingers_.push_back(p->id);
        }
    // A finger that just landed has no movement yet.
    std::erase_if(held, [this](const PointerState* p) {
        // What is left decides the gesture: a finger on the UI plus one on the world is a pan, not
        // a pinch.
        return p->pressedThisFrame || std::find(uiFingers_.begin(), uiFingers_.end(), p->id) != uiFingers_.end();
    });
    Transform& t = cam->gameObject().transform();
    Vec3 before = t.position();
    if (held.size() == 1) {
        const PointerState& p = *held[0];
        // Both points are taken through the unmoved camera, and the camera moves against the
        // finger: 96 pixels to the right at 192 pixels per unit moves it 0.5 units left.
        Vec3 a = cam->ScreenToWorldPoint({p.previousPosition.x, p.previousPosition.y, 0});
        Vec3 b = cam->ScreenToWorldPoint({p.position.x, p.position.y, 0});
        t.SetPosition(ClampToBoundary(before + Vec3{a.x - b.x, a.y - b.y, 0}));
    } else if (held.size() >= 2) {
        // Further fingers are ignored.
        const PointerState &p = *held[0], &q = *held[1];
        float was = Vec2::Distance(p.previousPosition, q.previousPosition);
        float now = Vec2::Distance(p.position, q.position);
        Vec2 midWas = (p.previousPosition + q.previousPosition) * 0.5f;
        Vec2 midNow = (p.position + q.position) * 0.5f;
        // Must be read before the size changes, as it records which world point the fingers held.
        Vec3 anchor = cam->ScreenToWorldPoint({midWas.x, midWas.y, 0});
        // Fingers on one spot give no usable ratio, and a zero distance now would divide by zero.
        // The midpoint still pans.
        if (was > 0 && now > 0) {
            float lo = std::min(minZoom, maxZoom), hi = std::max(minZoom, maxZoom);
            // Spreading the fingers from 200 to 400 pixels halves the size, 5 to 2.5, which zooms
            // in.
            cam->orthographicSize = std::clamp(cam->orthographicSize * was / now, lo, hi);
        }
        // The world point between the fingers stays between them.
        Vec3 under = cam->ScreenToWorldPoint({midNow.x, midNow.y, 0});
        // The boundary has the last word: when it cuts the move short, the held point slides away
        // from the fingers.
        t.SetPosition(ClampToBoundary(t.position() + Vec3{anchor.x - under.x, anchor.y - under.y, 0}));
    }
}

// Limits may be given in either order, because they are sorted where they are used.
void PanZoomCamera::ReadFields(const nlohmann::json& fields) {
    ReadField(fields, "boundaryMin", boundaryMin);
    ReadField(fields, "boundaryMax", boundaryMax);
    ReadField(fields, "minZoom", minZoom);
    ReadField(fields, "maxZoom", maxZoom);
}

}  // namespace isle::engine
