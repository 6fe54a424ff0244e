// The touch layer: what the game asks of a touch (pressed or released this frame, a click or a drag,
// the 2D colliders and UI elements under the pointer) and the blocker set that switches the touch
// camera's pan and zoom off while it holds any live object. One per runtime.
#pragma once
#include <functional>
#include <vector>

#include "engine/collider.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace isle::engine {

class Camera;
class PanZoomCamera;

class TouchInputGate {
public:
    static TouchInputGate& Current();

    // A release is a click when it comes less than this long after the press and this close to it.
    static constexpr double CLICK_MAX_SECONDS = 0.2;
    static constexpr float CLICK_MAX_PIXELS = 5;

    // The primary pointer this frame.
    bool IsPointerDown() const;
    bool IsPointerUp() const;
    bool IsPointerHeld() const;
    Vec2 PointerPosition() const;
    // The release this frame counts as a click (not a drag or a long hold).
    bool IsClick() const;

    // Every collider at the world point under the pointer (through the main camera), in the hit order
    // of Physics2D; empty without a camera.
    std::vector<Collider2D*> GetAll2DHits() const;
    std::vector<Collider2D*> GetAll2DHits(Vec2 screen) const;

    // The UI elements under a screen point, front first. The widget layer fills the seam; until then
    // nothing of the UI is ever under the pointer.
    using UIRaycaster = std::function<std::vector<GameObject*>(Vec2 screen)>;
    void SetUIRaycaster(UIRaycaster raycaster) { uiRaycaster_ = std::move(raycaster); }
    std::vector<GameObject*> GetUIElementsUnderPointer() const;
    std::vector<GameObject*> GetUIElementsAt(Vec2 screen) const;
    bool IsPointerOverUI() const { return !GetUIElementsUnderPointer().empty(); }

    // Each object is held once. A destroyed blocker no longer blocks.
    void AddBlocker(Object* blocker);
    void RemoveBlocker(Object* blocker);
    bool HasBlockers() const;
    size_t blockerCount() const;

    // The touch camera of the scene, registered while it is enabled.
    PanZoomCamera* panZoomCamera() const { return panZoom_.get(); }
    void SetPanZoomCamera(PanZoomCamera* cam);

private:
    UIRaycaster uiRaycaster_;
    mutable std::vector<Ref<Object>> blockers_;
    Ref<PanZoomCamera> panZoom_;
};

}  // namespace isle::engine
