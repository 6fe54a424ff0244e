/*
 * Returns at once while the stall's panel is open, goes to the upgrade step at level 0, and
 * otherwise points the camera at the stall before showing the panel.
 */
#include "world/buildings/fish_stall_building.h"

#include "data/wrappers/data_wrapper_building.h"
#include "world/buildings/building_kind_steps.h"
#include "world/seams/building_panel_services.h"

namespace isle::world {

void FishStallBuilding::OpenFunctionPanel(std::optional<std::string>) {
    auto& panels = BuildingPanelServices::Get();
    if (panels.FishStallUIIsOpen()) return;
    ShowAdGate();
    if (data::DataWrapperBuilding::GetBuildingLevel(id) == 0) {
        UpgradeStep();
        return;
    }
    FocusCamera(SortingGroupChild(*this), engine::Vec3{0, 1, 0});
    panels.FishStallUIShow();
}

}  // namespace isle::world
