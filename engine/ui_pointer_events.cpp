// Widget pointer events and the pointer test kit.
#include "engine/ui_pointer_events.h"

#include <algorithm>
#include <optional>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::engine {
namespace {

// The nearest enabled component implementing H at or above `from`, and its object.
template <class H>
H* Nearest(GameObject* from, GameObject** owner = nullptr) {
    // Climbs from child to parent; on one object the first enabled match in component order wins.
    // When nothing matches, owner is left untouched, so callers set it to null beforehand.
    for (GameObject* g = from; g; g = g->parent())
        for (auto& c : g->components()) {
            auto* h = dynamic_cast<H*>(c.get());
            if (h && c->enabled()) {
                if (owner) *owner = g;
                return h;
            }
        }
    return nullptr;
}

template <class H, class F>
void Send(GameObject* from, F&& f) {
    // One handler at most receives the event; it does not travel on to further ancestors, and
    // without a handler it is dropped.
    if (H* h = Nearest<H>(from)) f(*h);
}

// The nearest object at or above `from` that takes enter or exit events.
GameObject* HoverOwner(GameObject* from) {
    for (GameObject* g = from; g; g = g->parent())
        for (auto& c : g->components())
            if (c->enabled() && (dynamic_cast<IPointerEnterHandler*>(c.get()) || dynamic_cast<IPointerExitHandler*>(c.get())))
                return g;
    return nullptr;
}

}  // namespace

UiPointerEvents& UiPointerEvents::Of(Runtime& rt) { return rt.Get<UiPointerEvents>(); }

void UiPointerEvents::Connect(Runtime& rt) {
    // Connecting again does nothing, so a frame's events are not sent twice.
    if (hook_) return;
    runtime_ = &rt;
    hook_ = rt.earlyUpdate.Subscribe([this] { Dispatch(); });
}

void ConnectUiPointerEvents() { UiPointerEvents::Of(Runtime::Current()).Connect(Runtime::Current()); }

// Runs hover, press, drag and release in that order, so a press and release falling in one frame
// still give both down and up.
void UiPointerEvents::Dispatch() {
    auto& input = Input::Current();
    const PointerState* p = input.pointer(Input::PRIMARY);
    if (!p) return;
    PointerEventData e{p->position, p->pressPosition, p->position - p->previousPosition};
    auto hits = UiRaycastAll(p->position);
    GameObject* front = hits.empty() ? nullptr : hits.front();

    GameObject* enterOwner = front ? HoverOwner(front) : nullptr;
    // Compares owners, not the objects hit: moving between two children of one hover handler sends
    // nothing. The old owner gets its exit before the new one gets its enter.
    if (hovered_.get() != enterOwner) {
        if (auto* old = hovered_.get()) Send<IPointerExitHandler>(old, [&](auto& h) { h.OnPointerExit(e); });
        hovered_ = enterOwner;
        if (enterOwner) Send<IPointerEnterHandler>(enterOwner, [&](auto& h) { h.OnPointerEnter(e); });
    }

    if (p->pressedThisFrame) {
        pressed_ = front;
        pressPosition_ = p->position;
        dragging_ = false;
        strayed_ = 0;
        GameObject* dragOwner = nullptr;
        // Only the owner is wanted here. A drag thus needs an IBeginDragHandler at or above the
        // press; an IDragHandler alone starts none.
        if (front) Nearest<IBeginDragHandler>(front, &dragOwner);
        dragTarget_ = dragOwner;
        if (front) Send<IPointerDownHandler>(front, [&](auto& h) { h.OnPointerDown(e); });
    }
    // Keeps the maximum, so a press that wanders 30 pixels and comes back still counts as strayed.
    if (p->held) strayed_ = std::max(strayed_, (p->position - pressPosition_).Length());
    // Any movement after the press frame starts a drag; DRAG_THRESHOLD plays no part here, only in
    // PressIsDrag.
    if (p->held && !p->pressedThisFrame && dragTarget_ && (e.delta.x != 0 || e.delta.y != 0)) {
        GameObject* target = dragTarget_.get();
        if (!dragging_) {
            dragging_ = true;
            // The drag begins at the press point with no movement; the distance covered this frame
            // follows in OnDrag.
            Send<IBeginDragHandler>(target, [&](auto& h) { h.OnBeginDrag(PointerEventData{pressPosition_, pressPosition_, {}}); });
        }
        // Looked up afresh, as OnBeginDrag may have removed the target.
        if (auto* t = dragTarget_.get()) Send<IDragHandler>(t, [&](auto& h) { h.OnDrag(e); });
    }
    if (p->releasedThisFrame) {
        // The up event goes to the object that was pressed, wherever the pointer is now.
        if (auto* g = pressed_.get()) Send<IPointerUpHandler>(g, [&](auto& h) { h.OnPointerUp(e); });
        if (dragging_)
            if (auto* t = dragTarget_.get()) Send<IEndDragHandler>(t, [&](auto& h) { h.OnEndDrag(e); });
        // Cleared only after the handlers have run, so OnPointerUp and OnEndDrag can still ask
        // PressIsDrag; afterwards it answers false.
        pressed_ = {};
        dragTarget_ = {};
        dragging_ = false;
    }
}

bool UiPointerEvents::PressIsDrag(Vec2 release) const {
    if (!dragTarget_) return false;
    // The release point is counted too, as strayed_ grows only while the pointer is held. Exactly
    // 10 pixels is still a tap.
    return std::max(strayed_, (release - pressPosition_).Length()) > DRAG_THRESHOLD;
}

namespace {
// The screen centre of the object at `path`; none (logged under `caller`) when there is no object.
std::optional<Vec2> CentreAt(Runtime& rt, const std::string& path, const char* caller) {
    GameObject* go = FindUiObject(rt, path);
    if (!go) {
        Log::Error(caller, "no object at '" + path + "'");
        return std::nullopt;
    }
    return ScreenCenterOf(*go);
}
}  // namespace

bool TapPath(Runtime& rt, const std::string& path, float dt) {
    auto centre = CentreAt(rt, path, "TapPath");
    if (!centre) return false;
    Vec2 at = *centre;
    auto& input = Input::Of(rt);
    input.Press(at);
    // A frame between press and release lets Dispatch see each one separately.
    rt.Step(dt);
    input.Release(at);
    rt.Step(dt);
    return true;
}

bool DragPath(Runtime& rt, const std::string& path, Vec2 delta, int steps, float dt, float hold) {
    auto centre = CentreAt(rt, path, "DragPath");
    if (!centre) return false;
    Vec2 at = *centre;
    auto& input = Input::Of(rt);
    input.Press(at);
    rt.Step(dt);
    // Guards the division below and ensures at least one move.
    if (steps < 1) steps = 1;
    for (int i = 1; i <= steps; ++i) {
        // Measured from the start, not added up: a delta of 100 in 5 steps gives 20, 40, 60, 80
        // and exactly 100.
        input.Move(at + delta * (static_cast<float>(i) / static_cast<float>(steps)));
        rt.Step(dt);
    }
    if (hold > 0) rt.StepFor(hold, dt);
    input.Release(at + delta);
    rt.Step(dt);
    return true;
}

}  // namespace isle::engine
