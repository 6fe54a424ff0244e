/*
 * A tap tries the inventory first, then an upgrade; a refused upgrade returns before the ad gate,
 * which the other two paths both reach.
 */
#include "world/buildings/storage_building.h"

#include "world/buildings/building_kind_steps.h"
#include "world/seams/hud_services.h"

namespace isle::world {

void StorageBuilding::OpenFunctionPanel(std::optional<std::string>) {
    if (IsUpgradeHouseUIOpen()) {
        HudServices::Get().InventoryUIShow();
    } else {
        int rejectId = -1;
        if (!CanUpgrade(rejectId)) {
            OnNotOpenFunctionPanel(rejectId);
            return;
        }
        OpenUpgradeHouseUI(id);
    }
    ShowAdGate();
}

}  // namespace isle::world
