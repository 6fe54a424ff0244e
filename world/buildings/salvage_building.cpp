/*
 * Starts the shared queue and then fits the canvas to the skin; a tap passes the ad gate and,
 * depending on the level, leads to the upgrade step or to the camera move and the salvage panel.
 */
#include "world/buildings/salvage_building.h"

#include "data/wrappers/data_wrapper_building.h"
#include "world/buildings/building_kind_steps.h"
#include "world/buildings/cooking_building.h"
#include "world/seams/building_panel_services.h"

namespace isle::world {

void SalvageBuilding::Init(Cell cell) {
    InitQueue(cell);
    PlaceCanvasOnSkin(*this, canvas.get());
}

void SalvageBuilding::OpenFunctionPanel(std::optional<std::string>) {
    ShowAdGate();
    if (data::DataWrapperBuilding::GetBuildingLevel(id) == 0) {
        UpgradeStep();
        return;
    }
    FocusCamera(SortingGroupChild(*this), engine::Vec3{0, 0.6f, 0}, 4.0f);
    BuildingPanelServices::Get().SalvageUIInit(id);
}

}  // namespace isle::world
