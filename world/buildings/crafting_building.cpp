/*
 * Opens the crafting panel of a workshop, or the upgrade step when there is nothing to craft yet.
 * The queue itself is run by QueueBuilding, which Init hands the cell to.
 */
#include "world/buildings/crafting_building.h"

#include "data/wrappers/data_wrapper_building.h"
#include "frame/player_pref_controller.h"
#include "world/seams/building_panel_services.h"
#include "world/seams/quest_services.h"

namespace isle::world {

// The tutorial takes over right after the first workshop is placed.
void CraftingBuilding::CreateGridObject() {
    QueueBuilding::CreateGridObject();
    if (id == TUTORIAL_WORKSHOP && !frame::PlayerPrefController::SkipTutorial()) QuestServices::Get().BlockScreen(true);
}

void CraftingBuilding::OpenFunctionPanel(std::optional<std::string> idItem) {
    auto& panels = BuildingPanelServices::Get();
    if (panels.CraftingUIIsOpen()) return;
    ShowAdGate();
    const data::BuildingData* row = data::DataWrapperBuilding::GetCurrentBuildingData(id);
    // The level test comes first because a row can exist for a building that is not built yet.
    if (data::DataWrapperBuilding::GetBuildingLevel(id) == 0 || !row || row->canCraft.empty()) {
        UpgradeStep();
        return;
    }
    engine::GameObject* holder = arrowFindHolder.get();
    // The camera aims 1.5 units below the arrow holder, or below the building itself when no
    // holder is set.
    const engine::Vec3 at = (holder ? holder->transform().position() : transform().position()) + engine::Vec3{0, -1.5f, 0};
    FocusCamera(at, 4.5f);
    panels.CraftingUIInit(id, idItem.value_or(""));
}

}  // namespace isle::world
