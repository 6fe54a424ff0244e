// The building base: set-up, footprint and flip, persistence, level-up, the upgrade check and the tap.
#include "world/map_objects/building_object.h"

#include "engine/scene.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"

namespace isle::world {

void BuildingObject::ReadFields(const nlohmann::json& fields) {
    MoveableObject::ReadFields(fields);
    engine::ReadField(fields, "id", id);
    engine::ReadField(fields, "hasFunctionPanel", hasFunctionPanel);
    engine::ReadField(fields, "needPathExist", needPathExist);
    engine::ReadField(fields, "upgradeClip", upgradeClip);
    engine::ReadField(fields, "buildingClip", buildingClip);
    engine::ReadField(fields, "specialQuestIds", specialQuestIds);
    originSize = area->size;
}

void BuildingObject::Awake() { MoveableObject::Awake(); }

bool BuildingObject::IsFlipOnStart() const {
    const engine::GameObject* holder = avatarHolder.get();
    return holder && holder->transform().localScale.x == -1;
}

void BuildingObject::Init(Cell cell) {
    if (placed_ && isObstacle) {
        UnsubscribeOccupiedTiles();
        UnsubscribeObstacle();
    }
    GridObject::Init(cell);
    placed_ = true;
}

GridBound BuildingObject::CentreArea(engine::Vec2Int size) const { return GridBound{area->position, size}; }

void BuildingObject::SubscribeObstacle() {
    if (IsometricPathFinding* f = IsometricPathFinding::Instance())
        f->SubscribeObstacle(GridBuildSystem::GetCenterCells(area->AllPositionsWithin()), &gameObject());
}

void BuildingObject::UnsubscribeObstacle() {
    const engine::Vec2Int size = originalAreaSize == engine::Vec2Int{0, 0} ? area->size : originalAreaSize;
    if (IsometricPathFinding* f = IsometricPathFinding::Instance())
        f->UnsubscribeObstacle(GridBuildSystem::GetCenterCells(CentreArea(size).AllPositionsWithin()), &gameObject());
}

void BuildingObject::UpdatePosition() {}
void BuildingObject::CreateGridObject() {}
void BuildingObject::OnStartMoving() { MoveableObject::OnStartMoving(); }
void BuildingObject::OnMouseDown() { MoveableObject::OnMouseDown(); }
void BuildingObject::OnMouseUp() { MoveableObject::OnMouseUp(); }
void BuildingObject::OnClick() {}
engine::GameObject* BuildingObject::GetGameObject() { return &gameObject(); }
engine::Vec3 BuildingObject::GetRenderPosition() {
    engine::GameObject* holder = avatarHolder.get();
    return holder ? holder->transform().position() : transform().position();
}
void BuildingObject::LevelUp() {}
void BuildingObject::OnNotOpenFunctionPanel(int) {}
bool BuildingObject::CanUpgrade(int& rejectId) const {
    rejectId = -1;
    return false;
}
std::pair<bool, int> BuildingObject::GetUpgradeInfo() const { return {false, 0}; }
void BuildingObject::CompleteUpgrade() {}
void BuildingObject::ActivateSkin(int) {}
void BuildingObject::ApplyFlipState() {}
void BuildingObject::Flip() {}
void BuildingObject::SaveFlipState() {}
bool BuildingObject::IsInAreaSize(const std::vector<Cell>&) const { return false; }
bool BuildingObject::CanReach() const { return true; }
void BuildingObject::ShowAdGate() {}
void BuildingObject::UpgradeStep() {}
void BuildingObject::FocusCamera(engine::GameObject&, std::optional<engine::Vec3>, std::optional<float>) {}
void BuildingObject::FocusCamera(engine::Vec3, std::optional<float>) {}
void BuildingObject::Squash() {}
void BuildingObject::FinishLevelUp() {}
void BuildingObject::Bounce() {}
void BuildingObject::SetCanvasAnchorX(float) {}

}  // namespace isle::world
