// MoveableObject: a map object the player lifts by pressing and holding it for a second, drags with a
// green / red preview of its cells, and confirms or cancels on the move bar; also the placement of a
// newly bought object. Buildings, decorations, farms, trees, animals and bombs derive from it.
#pragma once
#include <functional>
#include <string>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "frame/message_manager.h"
#include "world/grid_object.h"

namespace isle::engine {
class ParticleSystem;
}

namespace isle::world {

class MoveableObject : public GridObject, public frame::IMessageHandle, public engine::IMouseHandler {
public:
    static constexpr float ARROW_DELAY = 0.5f;         // press to hold arrow
    static constexpr float LIFT_DELAY = 0.5f;          // hold arrow to lift
    static constexpr float ARROW_RISE = 0.5f;
    static constexpr float ARROW_RISE_SECONDS = 0.25f;
    static constexpr float HOLD_SLOP = 0.2f;           // world units the pointer may wander before the lift
    static constexpr float RISE_SECONDS = 0.35f;
    static constexpr int EDGE_SCROLL_PIXELS = 100;
    static constexpr int OVERLAY_ORDER = 20;
    static constexpr float OVERLAY_Z = -2;
    // Names of the timed calls (InvokeUnique).
    static constexpr const char* ACTIVATE_ARROW = "ActivateArrow";
    static constexpr const char* SET_ARROW_INACTIVE = "SetArrowInactive";
    static constexpr const char* ON_START_MOVING = "OnStartMoving";

    // ---- fields ----
    bool canMove = true;
    engine::Ref<engine::GameObject> avatarHolder;     // the drawn part; lifted, scaled and flipped
    engine::Ref<engine::GameObject> arrowFindHolder;  // optional: where arrows and the camera aim
    engine::Ref<engine::ParticleSystem> fxPutDown;    // optional
    engine::Vec3 touchWorldPosition;
    float offsetYMoving = 0.5f;
    int sortingOrder = 0;
    engine::Vec3 mouseOffset;
    Cell prevPosition;

    MoveableObject() { area->size = {1, 1}; }

    // ---- grid object slots ----
    // Persists the object's new cell.
    virtual void UpdatePosition() = 0;
    // Creates the saved record of a newly placed object.
    virtual void CreateGridObject() = 0;

    // ---- engine hooks ----
    // Template fields: "canMove", "avatarHolder" / "arrowFindHolder" / "fxPutDown" (child names),
    // "offsetYMoving", besides the grid object's "size" and "isObstacle".
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void OnEnable() override;   // reads sortingOrder and subscribes to OnEnterMovingState
    void OnDisable() override;  // unsubscribes
    void OnDestroy() override;

    // The object's collider events: the press handler, the drag step, the release handler.
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

    // ---- bus ----
    void Handle(const frame::Message& message) override;

    // ---- move slots ----
    virtual void ActivateArrow();
    virtual void OnStartMoving();
    virtual void OnStopMoving();
    virtual void OnStartBuilding();
    virtual void PutDown();
    virtual void SetOverlay(bool isOverlay);

    // ---- steps ----
    void DragStep();
    void CheckCancelHoldFingerAction();
    void SetArrowInactive();
    void OnStopBuilding();
    void MoveToCell(Cell cell);
    void MoveToWorld(engine::Vec3 worldPos);
    void MoveToScreen(engine::Vec3 screenPos);
    // Off the path-finding obstacles and the occupied cells.
    void PickUp();

    // The preview of the footprint: all red unless the zone of its cell is unlocked and buildable.
    void DrawPreview();
    bool IsCurrentObject() const;

private:
    void Rise(float localY, std::function<void()> onComplete = {});
    void SendBus(frame::Message message);
    engine::Vec3 PointerWorld() const;
    engine::Vec3 OriginScreen() const;
    void TakeMouseOffset();
    bool pressed_ = false;  // a press that passed the gate is held
    std::string avatarHolderName_ = "avatarHolder", arrowFindHolderName_ = "arrowFindHolder",
                fxPutDownName_ = "fxPutDown";  // child names, resolved at Awake
};

// The object an OnExitMovingState message put down; none when it carries none.
const GridObject* PutDownObject(const frame::Message& message);

}  // namespace isle::world
