// Lifting, dragging and putting down a map object.
#include "world/map_objects/moveable_object.h"

#include "engine/scene.h"

namespace isle::world {

void MoveableObject::ReadFields(const nlohmann::json& fields) {
    GridObject::ReadFields(fields);
    engine::ReadField(fields, "canMove", canMove);
    engine::ReadField(fields, "offsetYMoving", offsetYMoving);
}

void MoveableObject::Awake() {}
void MoveableObject::OnEnable() {}
void MoveableObject::OnDisable() {}
void MoveableObject::OnDestroy() {}
void MoveableObject::OnMouseDown() {}
void MoveableObject::OnMouseDrag() {}
void MoveableObject::OnMouseUp() {}
void MoveableObject::Handle(const frame::Message&) {}
void MoveableObject::ActivateArrow() {}
void MoveableObject::OnStartMoving() {}
void MoveableObject::OnStopMoving() {}
void MoveableObject::OnStartBuilding() {}
void MoveableObject::PutDown() {}
void MoveableObject::SetOverlay(bool) {}
void MoveableObject::DragStep() {}
void MoveableObject::CheckCancelHoldFingerAction() {}
void MoveableObject::SetArrowInactive() {}
void MoveableObject::OnStopBuilding() {}
void MoveableObject::MoveToCell(Cell) {}
void MoveableObject::MoveToWorld(engine::Vec3) {}
void MoveableObject::MoveToScreen(engine::Vec3) {}
void MoveableObject::PickUp() {}
void MoveableObject::DrawPreview() {}
bool MoveableObject::IsCurrentObject() const { return false; }

}  // namespace isle::world
