// Main quests of every island (rows replaceable by "remote_quest_data"), daily quests, side quests and the
// random-quest settings.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "data/config/base_config_wrapper.h"
#include "data/config/config_quest_data.h"

namespace isle::data {

class ConfigWrapperQuest : public ConfigWrapperInstance<ConfigWrapperQuest> {
public:
    // Islands with a main-quest table, in load order, and those of them that may have a side quest.
    static constexpr int QUEST_MAPS[] = {0, 1, 2, 3, 4, 5, 10};
    static constexpr int SIDE_QUEST_MAPS[] = {0, 1, 3, 4, 5, 10};

    void LoadConfig(const ConfigSource& source) override;

    // The row itself: the random quest edits row q_0_00 in place.
    static QuestData* GetQuestData(const std::string& id);
    static const std::vector<QuestData>& GetAllQuest();
    static const DailyQuestData* GetDailyQuestData(const std::string& id);
    static const std::vector<DailyQuestData>& GetAllDailyQuest();
    static const SideQuestMapData* GetSideQuestData(int mapId);
    static const RandomQuestData* GetRandomQuestData();

private:
    std::vector<QuestData> questDatas;
    std::unordered_map<std::string, QuestData*> quests;
    std::vector<DailyQuestData> dailyQuestDatas;
    std::unordered_map<std::string, const DailyQuestData*> dailyQuests;
    std::vector<SideQuestMapData> sideQuestDatas;
    RandomQuestData randomQuestDatas;
};

}  // namespace isle::data
