// The event pass's design records: the list of events played in turn and one event's table of levels,
// rewards, final box and the two packs that unlock its premium row.
#pragma once
#include <string>
#include <vector>

#include "data/save/count_object.h"
#include "engine/json_record.h"

namespace isle::events {

struct EventPassElementData {
    std::string eventName;
};
ISLE_JSON_RECORD(EventPassElementData, eventName)

struct ListEventPassData {
    int lifeTime = 0;
    std::vector<EventPassElementData> eventsData;
};
ISLE_JSON_RECORD(ListEventPassData, lifeTime, eventsData)

struct EventPassRewardData {
    std::string id;
    int quantity = 0;
    bool hasDescription = false;
    bool hasSpecialBackground = false;
};
ISLE_JSON_RECORD(EventPassRewardData, id, quantity, hasDescription, hasSpecialBackground)

struct EventPassLevelData {
    int level = 0;
    int exp = 0;
    EventPassRewardData rewardNormal;
    EventPassRewardData rewardPremium;
};
ISLE_JSON_RECORD(EventPassLevelData, level, exp, rewardNormal, rewardPremium)

struct EventPassFinalRewardData {
    int exp = 0;
    std::vector<data::CountObject> rewards;
};
ISLE_JSON_RECORD(EventPassFinalRewardData, exp, rewards)

struct EventPassData {
    std::string eventName;
    std::string questOpen;
    int levelOpen = 0;
    std::string dialogId;
    int lifeTime = 0;
    std::string premiumPackName;
    std::string normalPackName;
    EventPassFinalRewardData finalRewardData;
    std::vector<EventPassLevelData> levelsData;
};
ISLE_JSON_RECORD(EventPassData, eventName, questOpen, levelOpen, dialogId, lifeTime, premiumPackName, normalPackName,
                 finalRewardData, levelsData)

}  // namespace isle::events
