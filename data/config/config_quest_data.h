// Rows of the quest, dialog, order, island and sky-trader tables, and the leaderboard milestone records
// that the order tables read.
#pragma once
#include <string>
#include <vector>

#include "data/save/count_object.h"
#include "engine/json_record.h"

namespace isle::data {

// Main quests, side quests and the random quest (also saved as the player's random quest).
struct QuestData {
    std::string id;
    int mapId = 0;
    int type = 0;  // AchievementType of the goal
    std::vector<CountObject> requirement;
    // A row that leaves this out gets 0, unlike BridgeData, whose default is 1.
    int unlockLevel = 0;
    std::vector<std::string> previous;
    int exp = 0;
    bool focus = false;
    std::vector<CountObject> rewards;
    bool useAchievement = false;
    std::string dialogId;
    std::vector<std::string> tutorialId;
    // Empty when the row names none. With "q_1_05" here, completing q_1_05 also completes this
    // quest; the link does not work in the other direction.
    std::string autoComplete;  // a quest id whose completion completes this one
    // Empty when the row gives no cell, so check for that before splitting the text at the comma.
    std::string focusCell;     // "x,y"
    bool isLastHiddenQuest = false;
};
// The names listed here are also the JSON keys, so renaming a member changes which key of the
// table text is read, and a new member has to be added to this list as well.
ISLE_JSON_RECORD(QuestData, id, mapId, type, requirement, unlockLevel, previous, exp, focus, rewards, useAchievement,
                 dialogId, tutorialId, autoComplete, focusCell, isLastHiddenQuest)

struct DailyQuestData {
    std::string id;
    CountObject reward;
    // A bare number, whereas the requirement of QuestData is a list of ids with counts.
    int requirement = 0;
};
ISLE_JSON_RECORD(DailyQuestData, id, reward, requirement)

struct RandomQuestData {
    int minRequiredAmount = 0;
    std::vector<std::string> listTool;
};
ISLE_JSON_RECORD(RandomQuestData, minRequiredAmount, listTool)

struct SideQuestRewardData {
    std::string id;
    int quantity = 0;
    bool hasDescription = false;
    bool hasSpecialBackground = false;
};
ISLE_JSON_RECORD(SideQuestRewardData, id, quantity, hasDescription, hasSpecialBackground)

struct SideQuestMilestoneData {
    int point = 0;
    // Both rewards are held by value, so one that the text leaves out is not null but has an empty
    // id and quantity 0.
    SideQuestRewardData rewardNormal;
    SideQuestRewardData rewardPremium;
};
ISLE_JSON_RECORD(SideQuestMilestoneData, point, rewardNormal, rewardPremium)

struct SideQuestMapData {
    int mapId = 0;
    int lifeTime = 0;
    std::string premiumPackName;
    std::vector<SideQuestMilestoneData> milestones;
    // Full QuestData rows, so a change to that struct or its defaults also changes the side
    // quests.
    std::vector<QuestData> quests;
};
ISLE_JSON_RECORD(SideQuestMapData, mapId, lifeTime, premiumPackName, milestones, quests)

struct DialogData {
    int characterId = 0;
    std::string dialogTranslationKey;
    int emotion = 0;

    // Value initialisation gives character 0, an empty translation key and emotion 0.
    static DialogData Empty() { return {}; }
};
ISLE_JSON_RECORD(DialogData, characterId, dialogTranslationKey, emotion)

// One order-board or trade-boat tier.
struct OrderBoardData {
    // Only the lower bound is stored; a tier has no field for where it ends.
    int level = 0;  // lowest player level of the tier
    int slots = 0;
    std::vector<int> itemRates;
    // Read by position, and empty when the row omits it, so check the size before taking the first
    // or second entry.
    std::vector<int> gemPerOrderRange;  // min, max
    int minItem = 0;
    int maxItem = 0;
    int gemPerGoldenOrder = 0;
    int energyPerGoldenOrder = 0;
};
ISLE_JSON_RECORD(OrderBoardData, level, slots, itemRates, gemPerOrderRange, minItem, maxItem, gemPerGoldenOrder,
                 energyPerGoldenOrder)

struct OrderBoardBase {
    std::vector<OrderBoardData> orderBoardDatas;
    // Held once beside the tiers, not repeated in each of them.
    std::vector<std::string> listItem;
};
ISLE_JSON_RECORD(OrderBoardBase, orderBoardDatas, listItem)

struct OrderRewardData {
    std::string id;
    std::vector<CountObject> rewards;
};
ISLE_JSON_RECORD(OrderRewardData, id, rewards)

// An order as generated; no table holds rows of this shape.
struct OrderData {
    std::string id;
    int level = 0;
    std::vector<CountObject> requirement;
    int exp = 0;
    std::vector<CountObject> rewards;
};
ISLE_JSON_RECORD(OrderData, id, level, requirement, exp, rewards)

struct LeaderboardRewardData {
    int score = 0;
    std::vector<CountObject> rewards;
};
ISLE_JSON_RECORD(LeaderboardRewardData, score, rewards)

struct LeaderboardMilestoneData {
    std::string scoreType;
    // May be empty: a row with a scoreType and no milestones is still a valid row.
    std::vector<LeaderboardRewardData> milestones;
};
ISLE_JSON_RECORD(LeaderboardMilestoneData, scoreType, milestones)

struct MapData {
    int mapId = 0;
    std::string finalQuest;
    std::string lastHiddenQuest;
    int unlockLevel = 0;
    std::vector<CountObject> rewards;
    std::string dialogId;
    bool lockByPreviousMap = false;
};
ISLE_JSON_RECORD(MapData, mapId, finalQuest, lastHiddenQuest, unlockLevel, rewards, dialogId, lockByPreviousMap)

struct MapEventData {
    int mapId = 0;
    // Kept as text, and the day comes first: "8/2/2023" is 8 February. A row that omits the dates
    // gets these two defaults, not empty text.
    std::string timeStart = "8/2/2023";  // day/month/year
    std::string timeEnd = "22/2/2023";
    // Independent of the two dates: their defaults lie 14 days apart while this one is 10, so
    // changing a date does not change it.
    int timeActive = 10;  // days
};
ISLE_JSON_RECORD(MapEventData, mapId, timeStart, timeEnd, timeActive)

struct SkyTraderItemData {
    std::string id;
    int quantity = 0;
};
ISLE_JSON_RECORD(SkyTraderItemData, id, quantity)

struct SkyTraderData {
    // The list sits inside an object, so the text has to be an object with an "items" member; a
    // bare array does not fit this record.
    std::vector<SkyTraderItemData> items;
};
ISLE_JSON_RECORD(SkyTraderData, items)

}  // namespace isle::data
