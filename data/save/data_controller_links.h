// What the save controller calls of code that lives elsewhere: the data wrappers it initialises, the
// player-info and quest wrappers, the follow manager, the cloud service and the SDK facade. Owners fill
// these per-runtime hooks at start-up; tests fill them with recording fakes. An unset hook does nothing
// (or answers the neutral value noted beside it).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/save/game_data.h"

namespace isle::data {

// One entry of the controller's wrapper list: a name for the log and its Initialize.
struct DataWrapperEntry {
    std::string name;
    std::function<void(std::shared_ptr<GameData>)> Initialize;
};

struct DataControllerLinks {
    // DataWrapperInfo.CurrentMap, the island being played. Unset: a slot kept here.
    std::function<std::shared_ptr<MapState>()> getCurrentMap;
    std::function<void(std::shared_ptr<MapState>)> setCurrentMap;
    std::shared_ptr<MapState> currentMapSlot;

    // The inventory wrapper's Energy property and the info wrapper's MaxEnergy / EnergyCoolDown.
    // Unset: energy is the record's "ss_000" entry (reaching the maximum stamps now), MaxEnergy and
    // EnergyCoolDown are the slots below.
    std::function<int()> getEnergy;
    std::function<void(int)> setEnergy;
    std::function<int()> getMaxEnergy;
    std::function<void(int)> setEnergyCoolDown;
    int maxEnergySlot = 0;
    int energyCoolDownSlot = 0;

    // The quest wrapper: LoadAchievementDictionary(map), SyncAchievementListFromDict(map),
    // LoadSideQuestsDict(), InitSideQuest(mapId), and dropping a quest from its completed set.
    std::function<void(const std::shared_ptr<MapState>&)> loadAchievementDictionary;
    std::function<void(MapState&)> syncAchievementListFromDict;
    std::function<void()> loadSideQuestsDict;
    std::function<void(int mapId)> initSideQuest;
    std::function<void(const std::string& questId)> removeCompletedQuest;

    // The leaderboard-event manager's initialisation after the data changed.
    std::function<void()> initLeaderboardEvent;

    // The follow manager: empty while none is registered (no visit); otherwise its isVisitorMode.
    std::function<bool()> isVisitorMode;

    // Friend-visit and account-id steps of the start-up, built with the visit swap and the cloud entry
    // points: CheckAndClearStaleFriendDataBackup, InitializeFollowDataFromLocal,
    // SyncAccountIdFromPlayerPrefsToGameData.
    std::function<void()> checkAndClearStaleFriendDataBackup;
    std::function<void()> initializeFollowDataFromLocal;
    std::function<void()> syncAccountIdFromPlayerPrefsToGameData;

    // The cloud service (FirebaseServiceController; it exists when frame's seam says so).
    std::function<bool()> isFullyAuthenticated;  // unset: false
    std::function<void(bool pushAllMap, bool isUserAction)> postData;
    std::function<void(const std::string& source)> logRefillEnergy;
    std::function<void(const std::string& error)> saveErrorData;  // the cloud error log (its body is empty)

    // The SDK: a bug report (ToviBug.Log; answers success) and the daily level report (TrackLevel).
    std::function<bool(const std::string& name, const std::string& content)> logBug;
    std::function<void()> trackLevel;

    static DataControllerLinks& Get();
};

}  // namespace isle::data
