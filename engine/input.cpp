// Pointer state per frame and the per-object pointer events.
#include "engine/input.h"

#include <algorithm>
#include <utility>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/runtime.h"

namespace isle::engine {

Input::~Input() {
    // runtime_ is null until Attach() has run, and then there is no hook to remove.
    if (runtime_) runtime_->inputUpdate.Unsubscribe(hook_);
}

Input& Input::Current() { return Of(Runtime::Current()); }

Input& Input::Of(Runtime& rt) {
    auto& in = rt.Get<Input>();
    // Attaches on first use, and once only, so BeginFrame() is not subscribed twice.
    if (!in.runtime_) in.Attach(rt);
    return in;
}

void Input::Attach(Runtime& rt) {
    runtime_ = &rt;
    hook_ = rt.inputUpdate.Subscribe([this] { BeginFrame(); });
}

void Input::Enqueue(Kind kind, Vec2 screen, double time, int id) {
    // A negative time means "now": the runtime's unscaled clock, or 0 before a runtime is
    // attached.
    if (time < 0) time = runtime_ ? runtime_->time().unscaledTime : 0;
    queue_.push_back({kind, screen, time, id});
}
void Input::Press(Vec2 s, double t, int id) { Enqueue(Kind::Press, s, t, id); }
void Input::Move(Vec2 s, double t, int id) { Enqueue(Kind::Move, s, t, id); }
void Input::Release(Vec2 s, double t, int id) { Enqueue(Kind::Release, s, t, id); }

void Input::BeginFrame() {
    keysDown_ = std::move(pendingKeys_);
    // A moved-from container may still hold something, so it is emptied explicitly.
    pendingKeys_.clear();
    // Pointers released last frame are gone; the others remember where they were.
    std::erase_if(pointers_, [](const auto& kv) { return !kv.second.held; });
    for (auto& [id, p] : pointers_) {
        // Taken before the queue is applied, so position minus previousPosition is the movement of
        // this frame alone.
        p.previousPosition = p.position;
        p.pressedThisFrame = p.releasedThisFrame = false;
    }
    // The queue is taken whole: input that handlers add during this frame waits for the next one.
    auto events = std::move(queue_);
    queue_.clear();
    for (const Queued& e : events) {
        auto it = pointers_.find(e.id);
        switch (e.kind) {
            case Kind::Press: {
                if (it != pointers_.end() && it->second.held)
                    Log::Warn("Input", "pointer " + std::to_string(e.id) + " pressed again without a release");
                PointerState& p = pointers_[e.id];
                p.id = e.id;
                // All three positions start together, so a new press shows no jump from an older
                // place.
                p.position = p.previousPosition = p.pressPosition = e.position;
                p.pressTime = e.time;
                p.held = true;
                p.pressedThisFrame = true;
                p.releasedThisFrame = false;
                break;
            }
            case Kind::Move:
                if (it == pointers_.end() || !it->second.held) break;  // hovering is not tracked
                it->second.position = e.position;
                break;
            case Kind::Release:
                if (it == pointers_.end() || !it->second.held) {
                    Log::Warn("Input", "pointer " + std::to_string(e.id) + " released without a press");
                    break;
                }
                it->second.position = e.position;
                it->second.releaseTime = e.time;
                // The entry stays until the next BeginFrame(), so the release can be read for one
                // frame. A press and release in the same batch leave both flags set and held
                // false.
                it->second.held = false;
                it->second.releasedThisFrame = true;
                break;
        }
    }
    SendObjectEvents();
}

// The result points into pointers_, so it should not be kept past the frame: BeginFrame() erases
// released pointers.
const PointerState* Input::pointer(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second;
}
bool Input::GetPointerDown(int id) const {
    auto* p = pointer(id);
    return p && p->pressedThisFrame;
}
bool Input::GetPointerUp(int id) const {
    auto* p = pointer(id);
    return p && p->releasedThisFrame;
}
bool Input::GetPointer(int id) const {
    auto* p = pointer(id);
    return p && p->held;
}
Vec2 Input::pointerPosition(int id) const {
    auto* p = pointer(id);
    // An unknown id gives a default Vec2, so callers who must tell the two apart should ask
    // pointer().
    return p ? p->position : Vec2{};
}
std::vector<const PointerState*> Input::heldPointers() const {
    std::vector<const PointerState*> out;
    for (auto& [id, p] : pointers_)
        if (p.held) out.push_back(&p);
    return out;
}

namespace {
template <class F>
void Send(GameObject* go, F&& f) {
    if (!go || !go->activeInHierarchy()) return;
    for (auto* h : go->GetComponents<IMouseHandler>()) {
        // enabled() belongs to Component, not to the handler interface, hence the cast. A handler
        // that is no Component is called regardless.
        auto* c = dynamic_cast<Component*>(h);
        if (c && !c->enabled()) continue;
        try {
            f(*h);
        } catch (const std::exception& e) {
            // Logged inside the loop, so the object's remaining handlers still get the event.
            Log::Error("Input", std::string("pointer handler threw: ") + e.what());
        }
    }
}
}  // namespace

void Input::SendObjectEvents() {
    // Only the primary pointer drives object events. Without it the chain below stays empty, so
    // whatever was hovered hears its Exit.
    const PointerState* p = pointer(PRIMARY);
    Camera* cam = p ? Camera::main() : nullptr;
    auto objectAt = [&](Vec2 screen) -> GameObject* {
        if (!cam) return nullptr;
        Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
        Collider2D* hit = Physics2D::Of(*runtime_).OverlapPoint({w.x, w.y});
        return hit ? &hit->gameObject() : nullptr;
    };
    GameObject* under = p ? objectAt(p->position) : nullptr;
    // Enter, Over and Exit reach the hit object and its parents, so a child's collider (a plot's bubble
    // over the plot) counts as over its owner too; one that stays under the pointer hears no new Enter.
    std::vector<Ref<GameObject>> chain;
    for (GameObject* g = under; g; g = g->parent()) chain.emplace_back(g);
    auto holds = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& g) {
        return std::find(list.begin(), list.end(), g) != list.end();
    };
    // Exits go out before Enters. Moving from a bubble to its plot turns [bubble, plot] into
    // [plot]: the bubble hears Exit, and the plot hears neither Exit nor Enter.
    for (const Ref<GameObject>& g : hovered_)
        if (!holds(chain, g)) Send(g.get(), [](IMouseHandler& h) { h.OnMouseExit(); });
    // hovered_ is updated before the Enter handlers run, and the old list is kept for comparison.
    const std::vector<Ref<GameObject>> before = std::exchange(hovered_, chain);
    for (const Ref<GameObject>& g : chain)
        if (!holds(before, g)) Send(g.get(), [](IMouseHandler& h) { h.OnMouseEnter(); });
    for (const Ref<GameObject>& g : chain) Send(g.get(), [](IMouseHandler& h) { h.OnMouseOver(); });
    if (!p) return;
    if (p->pressedThisFrame) {
        // Where the press landed, even when the pointer moved on within the same frame.
        GameObject* at = p->pressPosition == p->position ? under : objectAt(p->pressPosition);
        // Remembered until the release, so Drag and Up go to the object first pressed even after
        // the pointer has left it.
        pressed_ = Ref<GameObject>(at);
        Send(at, [](IMouseHandler& h) { h.OnMouseDown(); });
    } else if (p->held) {
        // Not reached in the frame of the press, nor in that of the release, when held is already
        // false.
        Send(pressed_.get(), [](IMouseHandler& h) { h.OnMouseDrag(); });
    }
    if (p->releasedThisFrame) {
        GameObject* was = pressed_.get();
        // Cleared before the handlers run, so they do not find the finished press still recorded.
        pressed_.reset();
        Send(was, [](IMouseHandler& h) { h.OnMouseUp(); });
        // A click needs the very same object at both ends: pressing the bubble and releasing over
        // its plot sends Up but not this.
        if (was && was == under) Send(was, [](IMouseHandler& h) { h.OnMouseUpAsButton(); });
        // Called for every primary release, whether or not an object was hit, with both ends of
        // the gesture.
        if (uiRelease_) {
            try {
                uiRelease_(p->pressPosition, p->position);
            } catch (const std::exception& e) {
                Log::Error("Input", std::string("UI tap handler threw: ") + e.what());
            }
        }
    }
}

}  // namespace isle::engine
