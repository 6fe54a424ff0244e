// Rows of the item, level and energy-pack tables ("ConfigMaterials", "ConfigTools", "ConfigSpecials",
// "ConfigBoosterTime", "ConfigFishCollectionReward", "ConfigLevels", "ConfigEnergyPacks").
#pragma once
#include <string>
#include <vector>

#include "data/save/count_object.h"
#include "engine/json_record.h"

namespace isle::data {

struct MaterialData {
    std::string id;
    std::vector<std::string> createFrom;  // resources that yield it
    int toExp = 0;
    float gemPerOne = 0;
    float coinPerOne = 0;
    int unlockLevel = 0;
    bool showOnLevelUp = true;
    int energyPoint = 0;
    int energyPerOne = 0;  // above 0 marks a fish; also its collection level

    bool IsFish() const { return energyPerOne > 0; }
};
ISLE_JSON_RECORD(MaterialData, id, createFrom, toExp, gemPerOne, coinPerOne, unlockLevel, showOnLevelUp,
                 energyPoint, energyPerOne)

struct ToolData {
    std::string id;
    std::vector<CountObject> requirements;
    int craftTime = 0;  // minutes
    std::string createFrom;
    int toExp = 0;
    int unlockLevel = 0;
    float gemPerOne = 0;
    float coinPerOne = 0;
    bool hideIfLock = false;
    bool showOnLevelUp = true;
    std::string rewardId;  // resource whose rewards salvaging gives
    int reducedTime = 0;   // minutes
    std::string foodFor;
    std::vector<std::string> canCraft;  // bait: the fish it catches
};
ISLE_JSON_RECORD(ToolData, id, requirements, craftTime, createFrom, toExp, unlockLevel, gemPerOne, coinPerOne,
                 hideIfLock, showOnLevelUp, rewardId, reducedTime, foodFor, canCraft)

struct SpecialItemData {
    std::string id;
    std::vector<std::string> createFrom;
    int toExp = 0;
    float gemPerOne = 0;
    float coinPerOne = 0;
    int unlockLevel = 0;
};
ISLE_JSON_RECORD(SpecialItemData, id, createFrom, toExp, gemPerOne, coinPerOne, unlockLevel)

struct BoosterTimeData {
    std::string id;
    int time = 0;
    int toExp = 0;
    float gemPerOne = 0;
    float coinPerOne = 0;
    int unlockLevel = 0;
};
ISLE_JSON_RECORD(BoosterTimeData, id, time, toExp, gemPerOne, coinPerOne, unlockLevel)

struct FishCollectionRewardData {
    std::string id;
    std::vector<CountObject> rewards;
};
ISLE_JSON_RECORD(FishCollectionRewardData, id, rewards)

struct LevelData {
    int level = 0;
    int expNeed = 0;  // to leave this level
    int maxFarm = 0;
    int maxEnergy = 0;
    std::vector<CountObject> rewards;  // level-up rewards
};
ISLE_JSON_RECORD(LevelData, level, expNeed, maxFarm, maxEnergy, rewards)

// Gem-for-energy offers; the same table holds the bombs ("bomb_1", range = half-width in cells).
struct GemToEnergy {
    std::string id;
    int gem = 0;
    int range = 0;
    int energy = 0;
};
ISLE_JSON_RECORD(GemToEnergy, id, gem, range, energy)

}  // namespace isle::data
