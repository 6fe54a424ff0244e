// Small configuration records read from remote values or shipped assets by other subsystems, and one
// island's remote override of the design tables.
#pragma once
#include <string>
#include <vector>

#include "data/config/config_item_data.h"
#include "data/config/config_map_object_data.h"
#include "data/save/count_object.h"
#include "engine/json_record.h"

namespace isle::data {

// One island's "map_config_<n>" value; every member may be absent.
struct MapRemoteConfig {
    // A list left out of the text stays empty, which means no override rows for that table. The
    // building and bridge wrappers each take only their own list from this record.
    std::vector<BuildingData> buildings;
    std::vector<ResourceData> resources;
    std::vector<ToolData> tools;
    std::vector<SpecialItemData> specials;
    std::vector<BridgeData> bridges;
};
ISLE_JSON_RECORD(MapRemoteConfig, buildings, resources, tools, specials, bridges)

struct RateConfig {
    bool shouldShowGoodRate = false;
    // A list in spite of its singular name. The spelling with an underscore is the JSON key, so it
    // has to match the remote text.
    std::vector<std::string> quest_id;
};
ISLE_JSON_RECORD(RateConfig, shouldShowGoodRate, quest_id)

struct InAppProcessedPercent {
    float processedPercent = 0;
};
ISLE_JSON_RECORD(InAppProcessedPercent, processedPercent)

struct AdsRelaxConfig {
    int level = 0;
    std::vector<CountObject> config;
};
ISLE_JSON_RECORD(AdsRelaxConfig, level, config)

struct ChainPackRewardData {
    int type = 0;
    std::string packName;
    std::vector<CountObject> rewards;
};
ISLE_JSON_RECORD(ChainPackRewardData, type, packName, rewards)

struct ChainPackConfig {
    int level = 0;
    int displayTimeHours = 0;
    int countdownTimeHours = 0;
    // Each entry carries its own pack name and rewards, while the level and the two times apply to
    // the whole chain.
    std::vector<ChainPackRewardData> chains;
};
ISLE_JSON_RECORD(ChainPackConfig, level, displayTimeHours, countdownTimeHours, chains)

struct DailyRewardConfig {
    // Spelled questID here but questId in PiggyBankData and SaleConfig. The names double as JSON
    // keys, so making them uniform would stop existing text from filling this field.
    std::string questID;
    int activeTime = 0;
    std::vector<CountObject> config;
};
ISLE_JSON_RECORD(DailyRewardConfig, questID, activeTime, config)

struct DailyRewardData {
    // The key is "rewards" here, while DailyRewardConfig keeps its list of the same type under
    // "config"; text written for one does not fill the other.
    std::vector<CountObject> rewards;
};
ISLE_JSON_RECORD(DailyRewardData, rewards)

struct PiggyBankData {
    std::string questId;
    int saleRate = 0;
    // The energy and gem rates can hold fractions, while saleRate holds whole numbers only.
    float energyRate = 0;
    float gemRate = 0;
    int lifeTime = 0;
    int cooldownTime = 0;
};
ISLE_JSON_RECORD(PiggyBankData, questId, saleRate, energyRate, gemRate, lifeTime, cooldownTime)

struct SaleConfig {
    std::string questId;
    std::string salePackName;
    int lifeTime = 0;
};
ISLE_JSON_RECORD(SaleConfig, questId, salePackName, lifeTime)

struct WishingTreeData {
    std::vector<std::string> items;
    int time = 0;
    int freeDayTimes = 0;
    int adsDayTimes = 0;
    int timeReset = 0;
    std::vector<CountObject> rewards;
};
ISLE_JSON_RECORD(WishingTreeData, items, time, freeDayTimes, adsDayTimes, timeReset, rewards)

}  // namespace isle::data
