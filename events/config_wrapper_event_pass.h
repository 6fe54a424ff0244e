// The event pass's design tables: the event list (remote, else shipped) loaded at start-up, the event
// chosen to play and its own table with the level map built from it.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/config/base_config_wrapper.h"
#include "events/event_pass_records.h"

namespace isle::events {

class ConfigWrapperEventPass : public data::ConfigWrapperInstance<ConfigWrapperEventPass> {
public:
    static constexpr const char* LOG = "ConfigWrapperEventPass";
    static constexpr const char* DEFAULT_QUEST_OPEN = "q5_01";

    std::optional<ListEventPassData> listEventPassData;
    std::optional<EventPassData> eventPassData;
    std::map<int, EventPassLevelData> levelsData;
    std::optional<EventPassElementData> currentEvent;

    void LoadConfig(const data::ConfigSource& source) override;

    static void SetCurrentEvent(int eventIndex);
    static void SetCurrentEventByName(const std::string& eventName);
    static std::optional<EventPassElementData> GetNextEvent(int currentIndex);
    static void GetConfigEventPass();
    static const ListEventPassData* GetListEventPassData();
    static const EventPassElementData* GetCurrentEvent();
    static const EventPassData* GetEventPassData();
    static std::vector<EventPassLevelData> GetEventPassLevelsData();
    static const EventPassLevelData* GetEventPassLevelData(int level);
    static int GetLevelOpenEvent();
    static std::string GetQuestOpenEvent();
    static const EventPassFinalRewardData* GetFinalRewardData();
    static std::vector<EventPassRewardData> GetDecorationRewardsFromPremium();

private:
    data::ConfigSource source_;
};

}  // namespace isle::events
