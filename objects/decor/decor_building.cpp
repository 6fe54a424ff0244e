// DecorBuilding: the working animation from the first level, the build panel on a tap.
#include "objects/decor/decor_building.h"

#include "data/wrappers/data_wrapper_building.h"
#include "frame/animation/mecanim_animation_controller.h"
#include "world/isometric_path_finding.h"
#include "world/map_objects/map_object_links.h"

namespace isle::objects {

// Before its set-up the footprint lies at the grid's origin: an obstacle taken there would stay behind
// when the building is placed, blocking the cell the island's first zone is walked from.
void DecorBuilding::Start() {
    if (placed_) SubscribeObstacle();
}

void DecorBuilding::Init(world::Cell cell) {
    world::BuildingObject::Init(cell);
    placed_ = true;
    state = data::DataWrapperBuilding::GetBuildingState(id);
    PlayWorkingWhenBuilt();
}

void DecorBuilding::LevelUp() {
    world::BuildingObject::LevelUp();
    PlayWorkingWhenBuilt();
}

void DecorBuilding::PlayWorkingWhenBuilt() {
    if (!state || state->level <= 0) return;
    if (frame::MecanimAnimationController* skin = CurrentSpine.get()) skin->PlayAnimation(WORKING);
}

void DecorBuilding::OpenFunctionPanel(std::optional<std::string>) {
    int rejectId = -1;
    if (!CanUpgrade(rejectId)) return OnNotOpenFunctionPanel(rejectId);
    if (auto& init = world::MapObjectLinks::Get().UpgradeHouseUIInit) init(id, true);
}

void DecorBuilding::SubscribeObstacle() {
    if (world::IsometricPathFinding* f = world::IsometricPathFinding::Instance())
        f->SubscribeObstacle(area->AllPositionsWithin(), &gameObject());
}

void DecorBuilding::UnsubscribeObstacle() {
    if (world::IsometricPathFinding* f = world::IsometricPathFinding::Instance())
        f->UnsubscribeObstacle(area->AllPositionsWithin(), &gameObject());
}

}  // namespace isle::objects
