#include "ui/worldmap/island_change.h"

#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "frame/constants.h"
#include "frame/player_pref_controller.h"
#include "frame/scene_controller.h"

namespace isle::ui {

void ForcedSave() {
    auto* dc = data::DataController::Self();
    if (!dc) return;
    dc->ClearDataBackUp();
    // A forced check writes only what is flagged.
    dc->SaveData(true);
    dc->CheckSaveData(true);
}

void SwitchIslandAndLoad(int mapId) {
    ForcedSave();
    frame::PlayerPrefController::SetCurrentMap(mapId);
    if (auto* dc = data::DataController::Self()) {
        // The island's file must hold its last queued write before it is read back.
        dc->WaitForIslandWrites();
        data::DataWrapperInfo::CurrentMap() = dc->LoadMapData(mapId, false, false);
    }
    if (auto* scenes = frame::SceneController::Instance())
        scenes->LoadScene(frame::Constants::SceneName::GetMapName(mapId), true, true);
}

}  // namespace isle::ui
