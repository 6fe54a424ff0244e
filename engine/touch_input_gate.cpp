// Touch queries and the blocker set.
#include "engine/touch_input_gate.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/physics2d.h"
#include "engine/runtime.h"
#include "engine/touch_camera.h"

namespace isle::engine {

TouchInputGate& TouchInputGate::Current() {
    Runtime& rt = Runtime::Current();
    Input::Of(rt);  // make sure pointer events are applied every frame
    return rt.Get<TouchInputGate>();
}

bool TouchInputGate::IsPointerDown() const { return Input::Current().GetPointerDown(); }
bool TouchInputGate::IsPointerUp() const { return Input::Current().GetPointerUp(); }
bool TouchInputGate::IsPointerHeld() const { return Input::Current().GetPointer(); }
Vec2 TouchInputGate::PointerPosition() const { return Input::Current().pointerPosition(); }

// Only the press and release points are compared, so a finger that wanders off and comes back in
// time still clicks. Both limits are strict: exactly 5 pixels apart is no click.
bool TouchInputGate::IsClick() const {
    const PointerState* p = Input::Current().pointer(Input::PRIMARY);
    // The answer can be true only in the frame of the release, so callers have to ask every frame.
    if (!p || !p->releasedThisFrame) return false;
    return p->releaseTime - p->pressTime < CLICK_MAX_SECONDS &&
           Vec2::Distance(p->position, p->pressPosition) < CLICK_MAX_PIXELS;
}

std::vector<Collider2D*> TouchInputGate::GetAll2DHits() const { return GetAll2DHits(PointerPosition()); }

std::vector<Collider2D*> TouchInputGate::GetAll2DHits(Vec2 screen) const {
    Camera* cam = Camera::main();
    if (!cam) return {};
    Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    // Colliders are flat, so the world point's z is dropped.
    return Physics2D::Current().OverlapPointAll({w.x, w.y});
}

std::vector<GameObject*> TouchInputGate::GetUIElementsUnderPointer() const { return GetUIElementsAt(PointerPosition()); }

std::vector<GameObject*> TouchInputGate::GetUIElementsAt(Vec2 screen) const {
    // Calling an empty std::function throws, so an unset raycaster is answered with an empty list.
    if (!uiRaycaster_) return {};
    return uiRaycaster_(screen);
}

void TouchInputGate::AddBlocker(Object* blocker) {
    if (!blocker) return;
    // Adding is not counted: after two adds of one object, a single RemoveBlocker lets go of it.
    for (auto& b : blockers_)
        if (b.get() == blocker) return;
    blockers_.push_back(Ref<Object>(blocker));
}

void TouchInputGate::RemoveBlocker(Object* blocker) {
    // References to destroyed objects are swept out along the way, so a null argument removes just
    // those.
    std::erase_if(blockers_, [blocker](const Ref<Object>& b) { return !b || b.get() == blocker; });
}

bool TouchInputGate::HasBlockers() const { return blockerCount() > 0; }

size_t TouchInputGate::blockerCount() const {
    // Dropping dead references here means a blocker destroyed without RemoveBlocker can't hold the
    // camera still forever. HasBlockers relies on this, and it is why the list is mutable in a
    // const method.
    std::erase_if(blockers_, [](const Ref<Object>& b) { return !b; });
    return blockers_.size();
}

// Null unregisters, which a touch camera does for itself when it is disabled.
void TouchInputGate::SetPanZoomCamera(PanZoomCamera* cam) { panZoom_ = Ref<PanZoomCamera>(cam); }

}  // namespace isle::engine
