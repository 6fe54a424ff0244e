#include "quests/island_travel.h"

#include <string>

#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "frame/player_pref_controller.h"
#include "frame/scene_controller.h"
#include "quests/tutorial/tutorial_controller.h"

namespace isle::quests {

void LeaveForIsland(int mapId) {
    // The snapshot goes before the forced save, or the save would write it over the live state.
    TutorialController::ReleaseSnapshot();
    auto* saves = data::DataController::Self();
    if (saves) saves->CheckSaveData(true);
    frame::PlayerPrefController::SetCurrentMap(mapId);
    if (saves) data::DataWrapperInfo::CurrentMap() = saves->LoadMapData(mapId, false, false);
    if (auto* scenes = frame::SceneController::Instance()) scenes->LoadScene("MAP_" + std::to_string(mapId), false, false);
}

}  // namespace isle::quests
