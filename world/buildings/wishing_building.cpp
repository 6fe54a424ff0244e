/*
 * Shows the working skin whenever the saved level is above 0, both on Init and after LevelUp, each
 * time once the base class has done its part. A tap runs the upgrade step until the highest level,
 * where it does nothing.
 */
#include "world/buildings/wishing_building.h"

#include "data/config/config_wrapper_building.h"
#include "data/wrappers/data_wrapper_building.h"
#include "world/buildings/building_kind_steps.h"

namespace isle::world {

void WishingBuilding::Init(Cell cell) {
    BuildingObject::Init(cell);
    state = data::DataWrapperBuilding::GetBuildingState(id);
    if (state && state->level > 0) PlaySkin(*this, WORKING);
}

void WishingBuilding::OpenFunctionPanel(std::optional<std::string>) {
    if (data::DataWrapperBuilding::GetBuildingLevel(id) >= data::ConfigWrapperBuilding::GetBuildingMaxLevel(id)) return;
    UpgradeStep();
}

void WishingBuilding::LevelUp() {
    BuildingObject::LevelUp();
    if (data::DataWrapperBuilding::GetBuildingLevel(id) > 0) PlaySkin(*this, WORKING);
}

}  // namespace isle::world
