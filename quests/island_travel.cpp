#include "quests/island_travel.h"

#include "quests/tutorial/tutorial_controller.h"
#include "ui/worldmap/island_change.h"

namespace isle::quests {

void LeaveForIsland(int mapId) {
    // The snapshot and its timed drop go before the forced save, or the save would write it over the
    // live state.
    TutorialController::ReleaseSnapshot();
    ui::SwitchIslandAndLoad(mapId);
}

}  // namespace isle::quests
