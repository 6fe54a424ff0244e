// The player's profile: level and experience with the level-up, name, avatar, account id, play
// times, decoration score, story progress, the home player's whale and account values kept in the
// preferences during a visit, and the values that follow the profile (energy maximum, current island).
//
// Index: statics · properties over GameData · experience · story progress · home-player values
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/wrappers/base_data_wrapper.h"
#include "data/save/map_state.h"

namespace isle::data {

class DataWrapperInfo : public DataWrapperInstance<DataWrapperInfo> {
public:
    // Highest level a player can reach; the save validator refuses anything above.
    static constexpr int MAX_PLAYER_LEVEL = 999;
    static constexpr int MAX_STORY_PROGRESS = 10;

    void Initialize(std::shared_ptr<GameData> gameData) override;

    // --- statics (per runtime; kept across re-initialisations) -----------------------------------
    static int& MaxEnergy();                       // 1000 until set from the level table
    static int& MaxFood();                         // 2
    static std::shared_ptr<MapState>& CurrentMap();  // the island being played; null until chosen
    static int& EnergyCoolDown();                  // 0

    // --- properties over GameData ----------------------------------------------------------------
    static int Level();
    static void SetLevel(int v);
    static int Exp();
    static void SetExp(int v);
    static std::string AccountId();
    static void SetAccountId(const std::string& v);
    static std::string AvatarId();
    static void SetAvatarId(const std::string& v);  // also the preference AvatarIndex
    static std::string Username();
    static void SetUsername(const std::string& v);  // also the preference PlayerName
    static int FirstDayTimeStamp();
    static void SetFirstDayTimeStamp(int v);
    static int TotalPlayTime();
    static void SetTotalPlayTime(int v);
    static int CurrentLevelStartTime();
    static void SetCurrentLevelStartTime(int v);
    static int CurrentLevelPlayTime();
    static void SetCurrentLevelPlayTime(int v);
    static int DecorScore();
    static void SetDecorScore(int v);
    static int StoryProgress();
    static void SetStoryProgress(int v);
    static int WhaleVisitCount();
    static void SetWhaleVisitCount(int v);
    static int WhaleLastResetDay();
    static void SetWhaleLastResetDay(int v);
    static bool HasUnlockedSocial();
    static void SetHasUnlockedSocial(bool v);
    static std::vector<int>* GetAllDayPlayed();  // the live list; null before Initialize

    static void SyncUserDataFromPlayerPrefs();

    // Fills what the frame asks of the player's record: the clock's play-time hooks (total minutes,
    // level start and play time, the current island's sessions) and the content bundles' player
    // level. Called once at start-up.
    static void InstallFrameHooks();

    // --- experience --------------------------------------------------------------------------------
    // At most one level-up per call, never above min(MAX_PLAYER_LEVEL, the highest level row);
    // the rest stays in exp.
    static void AddExp(int amount);
    static int MaxReachableLevel();

    // --- story progress ----------------------------------------------------------------------------
    static bool IsExpeditionDiary(const std::string& resourceId);
    static void CheckAndUpdateStoryProgress(const std::string& resourceId);
    static bool HasStoryProgressBeenInitialized();
    static int CalculateStoryProgressFromInventory();
    static void MigrateStoryProgressIfNeeded();

    // --- home-player values ------------------------------------------------------------------------
    static int GetOriginalUserWhaleVisitCount();
    static int GetOriginalUserWhaleLastResetDay();
    static std::string GetOriginalUserAccountId();
    static void SyncOriginalUserDataToPlayerPrefs();
    static void ForceSyncOriginalUserDataToPlayerPrefs();
};

}  // namespace isle::data
