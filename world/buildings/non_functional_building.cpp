/*
 * Opens the upgrade panel only if CanUpgrade agrees, else forwards the reject id; the ad gate
 * comes after the panel request.
 */
#include "world/buildings/non_functional_building.h"

#include "world/buildings/building_kind_steps.h"

namespace isle::world {

void NonFunctionalBuilding::OpenFunctionPanel(std::optional<std::string>) {
    int rejectId = -1;
    if (!CanUpgrade(rejectId)) {
        OnNotOpenFunctionPanel(rejectId);
        return;
    }
    if (IsUpgradeHouseUIOpen()) return;
    OpenUpgradeHouseUI(id);
    ShowAdGate();
}

}  // namespace isle::world
