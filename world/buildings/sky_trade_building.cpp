/*
 * A tap is ignored while the trader's panel is open and becomes the upgrade step at level 0. At
 * higher levels the camera moves to the building first, and the panel opens only if CanUnlock
 * accepts the player's level.
 */
#include "world/buildings/sky_trade_building.h"

#include "data/config/config_wrapper_building.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_info.h"
#include "frame/game_utils.h"
#include "world/buildings/building_kind_steps.h"
#include "world/seams/building_panel_services.h"

namespace isle::world {

bool SkyTradeBuilding::CanUnlock() const {
    const data::BuildingData* top = data::ConfigWrapperBuilding::GetMaxBuildingData(id);
    // With no top row the building counts as unlocked. The toast needs a handler, but the refusal
    // stands without one.
    if (!top || data::DataWrapperInfo::Level() >= top->unlockLevel) return true;
    if (auto& notify = data::DataLinks::Get().NotifyShow) notify(frame::GameUtils::GetTranslateText(NOT_UNLOCKED));
    return false;
}

void SkyTradeBuilding::OpenFunctionPanel(std::optional<std::string>) {
    auto& panels = BuildingPanelServices::Get();
    if (panels.SkyTradeUIIsOpen()) return;
    if (data::DataWrapperBuilding::GetBuildingLevel(id) == 0) {
        UpgradeStep();
        return;
    }
    FocusCamera(SortingGroupChild(*this), engine::Vec3{0, 2.5f, 0}, 4.5f);
    if (CanUnlock()) panels.SkyTradeUIShow();
}

}  // namespace isle::world
