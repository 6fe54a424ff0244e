// Pointer input: press, move and release events injected by the front-end or by tests (screen pixels,
// timestamps in seconds), applied at the start of the next frame; the frame's pointer state; and the
// per-object press / drag / release events on the colliders under the primary pointer.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace isle::engine {

class Runtime;

// Implemented by components that want the pointer events of the colliders on their object. Down, Up and
// UpAsButton go to the object under the pointer at the press; Drag runs every frame the press lasts;
// Enter / Over / Exit follow the object under the primary pointer and its parents.
struct IMouseHandler {
    virtual ~IMouseHandler() = default;
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}  // released over the object the press began on
    virtual void OnMouseEnter() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseExit() {}
};

struct PointerState {
    int id = 0;
    Vec2 position;
    Vec2 previousPosition;  // at the end of the last frame
    Vec2 pressPosition;
    double pressTime = 0;
    double releaseTime = 0;
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

class Input {
public:
    Input() = default;
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    static Input& Current();
    static Input& Of(Runtime& rt);

    static constexpr int PRIMARY = 0;

    // Injection; `time` in seconds on the front-end's clock (negative: the runtime's real time now).
    void Press(Vec2 screen, double time = -1, int pointerId = PRIMARY);
    void Move(Vec2 screen, double time = -1, int pointerId = PRIMARY);
    void Release(Vec2 screen, double time = -1, int pointerId = PRIMARY);

    // This frame's state.
    bool GetPointerDown(int pointerId = PRIMARY) const;  // pressed this frame
    bool GetPointerUp(int pointerId = PRIMARY) const;    // released this frame
    bool GetPointer(int pointerId = PRIMARY) const;      // held
    Vec2 pointerPosition(int pointerId = PRIMARY) const;
    const PointerState* pointer(int pointerId) const;
    // Held pointers, by id.
    std::vector<const PointerState*> heldPointers() const;

    // Keys, for the developer shortcuts: a press reads as down for the frame after it came in.
    enum class Key { Return };
    void PressKey(Key key) { pendingKeys_.push_back(key); }
    bool GetKeyDown(Key key) const { return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end(); }

    // Applies the queued events and sends the object events (the runtime calls it at each frame start).
    void BeginFrame();

    // What the UI does with the primary pointer's release: press and release points. The widget layer
    // fills it; until then the UI hears no taps.
    using UiRelease = std::function<void(Vec2 press, Vec2 release)>;
    void SetUiRelease(UiRelease onRelease) { uiRelease_ = std::move(onRelease); }

private:
    enum class Kind { Press, Move, Release };
    struct Queued {
        Kind kind;
        Vec2 position;
        double time;
        int id;
    };
    void Attach(Runtime& rt);
    void Enqueue(Kind kind, Vec2 screen, double time, int id);
    void SendObjectEvents();
    Runtime* runtime_ = nullptr;
    uint64_t hook_ = 0;
    std::vector<Queued> queue_;
    std::map<int, PointerState> pointers_;
    Ref<GameObject> pressed_;
    std::vector<Ref<GameObject>> hovered_;  // the object under the primary pointer and its parents
    UiRelease uiRelease_;
    std::vector<Key> pendingKeys_, keysDown_;
};

}  // namespace isle::engine
