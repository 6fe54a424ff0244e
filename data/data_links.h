// What the data layer calls of code outside it: the cloud service, the SDK, the toast, the shop
// catalogue, the leaderboard events and the friend-visit steps. Their owners fill these per-runtime
// hooks at start-up; tests fill them with recording fakes. An unset hook does nothing (or answers the
// neutral value noted beside it). Calls inside the data layer are direct.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace isle::data {

struct GameData;

// A pack of the shop's catalogue as the banks read it.
struct WrapperPack {
    std::string name;
    std::vector<int> amounts;
};

struct DataLinks {
    // The save controller as the wrappers reach it: SaveData(includeMap) (nothing) and the GameData it
    // holds (none). The start-up wiring points them at the registered controller.
    std::function<void(bool includeMap)> SaveData;
    std::function<GameData*()> ControllerGameData;

    // Notify.Show(text) of the toast (logged only).
    std::function<void(const std::string& text)> NotifyShow;
    // IAPPackController.GetPackByName (none), GetPackPriceByName (0), PlayerClassifyController (0).
    std::function<std::optional<WrapperPack>(const std::string& name)> GetPackByName;
    std::function<float(const std::string& name)> GetPackPriceByName;
    std::function<int()> GetPlayerClassifyLevel;
    // FirebaseServiceController.GetSideQuestData(mapId) (the shipped "SideQuest/side_quest_<id>").
    std::function<std::optional<std::string>(int mapId)> GetSideQuestData;

    // The leaderboard-event manager's initialisation after the data changed.
    std::function<void()> initLeaderboardEvent;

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

    static DataLinks& Get();
};

}  // namespace isle::data
