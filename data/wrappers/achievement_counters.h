// Per-island achievement counters: the saved list MapState::achievement and its index
// MapState::achievementDict (per type, by id, the very same records). These are static operations
// of the quest wrapper, which inherits them (DataWrapperQuest::GetAchievement).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "data/save/map_state.h"

namespace isle::data {

enum class AchievementType : int {
    MiningResource = 0,
    ReceiveItem = 1,
    BuildHouse = 2,
    StartCrafting = 3,
    ConsumeItem = 4,
    ReachZone = 5,
    PlaceDecor = 6,
    CompleteQuest = 7,
    EnergyConsumption = 8,
    WatchAds = 9,
    Cooking = 10,
    Fishing = 11,
    Collection = 12,
    BuildDecoration = 15,
    OnPlantTree = 16,
    OnSaveWhale = 17,
    OnUseWhale = 18,
    CompleteDailyQuest = 100,
};

class AchievementCounters {
public:
    // Types index the per-island list, so values beyond the largest type are refused.
    static constexpr int MAX_TYPE = static_cast<int>(AchievementType::CompleteDailyQuest);

    // The current island's counter for (type, id), created when missing (BuildHouse counters other
    // than "b_0_1" start at -1). Without a current island, or for a type out of range, a detached
    // counter that nothing keeps (logged).
    static std::shared_ptr<AchievementState> GetAchievement(AchievementType type, const std::string& id);
    static std::shared_ptr<AchievementState> GetAchievement(int type, const std::string& id);
    static void AddAchievementIfNeeded(AchievementType type, const std::string& id);

    // After an island is loaded, created or restored; queued until the quest wrapper is initialised.
    static void LoadAchievementDictionary(const std::shared_ptr<MapState>& map);
    static void DeduplicateAchievementList(MapState* map);
    // Just before an island is written.
    static void SyncAchievementListFromDict(MapState* map);

    // The quest wrapper's initialisation: runs the queued calls once, in order.
    static void OnQuestWrapperInitialized();
    static bool IsQuestWrapperInitialized();
    static void QueueOnInitialize(std::function<void()> call);
};

}  // namespace isle::data
