// Widget pointer events from the injected primary pointer: press, release, enter, exit, and the drag
// begin / drag / end of a press that moves. Each goes to the nearest handler at or above the front-most
// UI hit (UiRaycastAll order); a drag goes to the handler under the press. Per runtime, once connected.
// Also the test kit over it: tap or drag an object by its path through the injected pointer.
#pragma once
#include <string>

#include "engine/ref.h"
#include "engine/ui_widgets.h"

namespace isle::engine {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};

// The per-runtime dispatcher; Connect subscribes it to the frame's input hook.
class UiPointerEvents {
public:
    static UiPointerEvents& Of(Runtime& rt);
    void Connect(Runtime& rt);
    bool connected() const { return hook_ != 0; }
    void Dispatch();  // one frame's events (the hook runs it after the input is applied)
    // Whether the press now let go at `release` went to a drag handler and strayed farther than
    // DRAG_THRESHOLD from where it went down: a drag, not a tap.
    bool PressIsDrag(Vec2 release) const;
    static constexpr float DRAG_THRESHOLD = 10;  // screen pixels

private:
    float strayed_ = 0;  // the press's farthest distance from where it went down
    Runtime* runtime_ = nullptr;
    uint64_t hook_ = 0;
    Ref<GameObject> hovered_;
    Ref<GameObject> pressed_;
    Ref<GameObject> dragTarget_;
    bool dragging_ = false;
    Vec2 pressPosition_;
};

// Connects the dispatcher of the current runtime (the game's start-up and tests that use the kit).
void ConnectUiPointerEvents();

// ---- test kit ---------------------------------------------------------------------------------------
// Press and release at the centre of the object at `path`, a frame each. False (logged) when there is none.
bool TapPath(Runtime& rt, const std::string& path, float dt = 1.0f / 60);
// Press at the object's centre, move by `delta` in `steps` frames, release; `hold` seconds of frames
// before the release.
bool DragPath(Runtime& rt, const std::string& path, Vec2 delta, int steps = 5, float dt = 1.0f / 60, float hold = 0);

}  // namespace isle::engine
