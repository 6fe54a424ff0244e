// The player's quest progress: completed main quests, which main quests are active on the island being
// played, the repeatable random quest of island 0, rewards on completion, the daily board and the
// per-island side quests; and the per-island achievement counters that the quests read.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/wrappers/data_wrapper_seams.h"

namespace isle::data {

struct QuestGroupByLevel {
    std::vector<std::string> quests;  // quest-table order, no repeats
};
struct QuestGroupByMap {
    std::vector<QuestGroupByLevel> questsByLevel;  // index = unlock level - 1
};

// The achievement counters are its static operations too (GetAchievement and the rest).
class DataWrapperQuest : public StateWrapper<DataWrapperQuest>, public AchievementCounters {
public:
    static constexpr const char* RANDOM_QUEST_ID = "q_0_00";

    void Initialize(std::shared_ptr<GameData> data) override;

    static std::vector<std::shared_ptr<QuestState>> UnlockNewQuests();
    static std::vector<std::shared_ptr<QuestState>> CompleteQuest(const std::string& id);
    static void ForceUnlockQuest(const std::string& id);
    static std::shared_ptr<QuestState> GetQuestState(const std::string& id);
    static std::vector<std::shared_ptr<QuestState>> GetAllActiveQuests();
    static const std::unordered_set<std::string>& GetAllCompleteQuest();
    static bool IsQuestCompleted(const std::string& id);
    static bool CanQuestUnlock(const QuestData& questData);
    static bool CanIdQuestUnlock(const std::string& id);
    static QuestData* GetRandomQuestData();
    static bool IsCaveQuestCompleted(const std::string& id);
    static const std::unordered_set<std::string>& GetAllCompleteCaveQuest();

    static std::vector<DailyQuestElementState>* GetActiveDailyQuests();
    static DailyQuestState* GetDailyQuestState();
    static void CompleteDailyQuest(const std::string& id);
    static int GetDailyQuestCompleteCount(const std::string& id);

    static void InitSideQuest(int mapId);
    static void LoadSideQuestsDict();
    static SideQuestElementState* GetSideQuestElementState(const std::string& id);
    static SideQuestState* GetSideQuestByMap(int mapId);

    std::unordered_set<std::string> questCompleted;
    std::unordered_set<std::string> caveQuestCompleted;  // nothing fills it
    // Element id -> (position in GameData.sideQuestStates, position in its quests); checked on every lookup.
    std::unordered_map<std::string, std::pair<size_t, size_t>> sideQuests;
    std::vector<QuestGroupByMap> questsGroup;

private:
    static void BuildQuestGroups();
    static std::shared_ptr<QuestState> TryAddRandomQuest(MapState& map);
};

}  // namespace isle::data
