// Rows of the map object tables ("ConfigBuildings", "ConfigAnimals", "ConfigBridges", "ConfigDecorations",
// "ConfigResources", "ConfigTrees", "ConfigPlants").
#pragma once
#include <string>
#include <vector>

#include "data/save/count_object.h"
#include "engine/json_record.h"

namespace isle::data {

struct BuildingData {
    std::string id;
    int level = 0;
    int unlockLevel = 0;
    std::vector<std::string> unlockQuest;
    bool buildable = true;
    std::vector<CountObject> requirements;  // cost of reaching this level
    std::vector<std::string> canCraft;
    std::vector<std::string> ingredient;
    int craftLimit = 0;
    int baseEnergy = 0;  // above 0: an energy building
    int storage = 0;     // above 0: a storage building
    int maxFood = 0;
    int percentIncrease = 0;
    CountObject reward = CountObject::Zero();
    int maxCraftPerTurn = 0;
    int exp = 0;
    int cost = 0;
    std::string baseID;  // shown in the shop and pictured as this id
};
ISLE_JSON_RECORD(BuildingData, id, level, unlockLevel, unlockQuest, buildable, requirements, canCraft, ingredient,
                 craftLimit, baseEnergy, storage, maxFood, percentIncrease, reward, maxCraftPerTurn, exp, cost, baseID)

struct LevelLimit {
    int level = 0;  // player level from which the limit holds
    int limit = 0;
};
ISLE_JSON_RECORD(LevelLimit, level, limit)

// Limit of the last row whose level is at most the player's level; 0 when the first row is above it.
inline int CurrentLimit(const std::vector<LevelLimit>& limits, int level) {
    int limit = 0;
    for (const LevelLimit& row : limits) {
        if (row.level > level) break;
        limit = row.limit;
    }
    return limit;
}

struct AnimalData {
    std::string id;
    CountObject requirement;  // one feeding
    int harvestTime = 0;
    CountObject cost;
    std::vector<CountObject> rewards;
    std::vector<CountObject> deathRewards;
    std::vector<LevelLimit> levelLimits;
    int limitHarvestTime = 0;
    int gemPerOne = 0;
    int unlockLevel = 0;
};
ISLE_JSON_RECORD(AnimalData, id, requirement, harvestTime, cost, rewards, deathRewards, levelLimits,
                 limitHarvestTime, gemPerOne, unlockLevel)

struct BridgeData {
    int mapId = 0;
    std::string id;
    int unlockLevel = 1;
    std::string unlockQuest = "q_0_01";
    std::vector<CountObject> requirements;
};
ISLE_JSON_RECORD(BridgeData, mapId, id, unlockLevel, unlockQuest, requirements)

struct DecorationData {
    std::string id;
    std::string currentID;  // variant; empty for the base row
    int level = 0;
    CountObject cost;  // empty id: not sold
    std::vector<CountObject> requirements;
    std::string sharedRequirementsKey;
    int unlockLevel = 0;
    std::vector<std::string> unlockQuest;
    int maxQuantity = 0;
    CountObject reward;
    int cooldown = 0;
    int maxCharge = 0;
    bool canBuy = true;
    bool isGate = false;
};
ISLE_JSON_RECORD(DecorationData, id, currentID, level, cost, requirements, sharedRequirementsKey, unlockLevel,
                 unlockQuest, maxQuantity, reward, cooldown, maxCharge, canBuy, isGate)

// One alternative reward set of a resource.
struct CountArray {
    std::vector<CountObject> array;
};
ISLE_JSON_RECORD(CountArray, array)

struct ResourceData {
    std::string id;
    CountObject cost;
    std::vector<CountObject> rewards;
    std::vector<CountArray> randomRewards;
    std::vector<int> randomRates;  // cumulative thresholds against a roll of 0..99
    int exp = 0;
    std::string spawn;  // successor after harvest
    int respawnRate = 10;
    int unlockLevel = 0;
    std::string unlockQuest;
    std::vector<std::string> createFrom;
};
ISLE_JSON_RECORD(ResourceData, id, cost, rewards, randomRewards, randomRates, exp, spawn, respawnRate, unlockLevel,
                 unlockQuest, createFrom)

struct TreeData {
    std::string id;
    int level = 0;
    int growingTime = 0;  // minutes
    int harvestTime = 0;  // minutes
    CountObject reward;
    int exp = 0;
    int unlockLevel = 0;
    int cost = 0;
    std::vector<LevelLimit> levelLimits;
    int requiredFertilizer = 0;
};
ISLE_JSON_RECORD(TreeData, id, level, growingTime, harvestTime, reward, exp, unlockLevel, cost, levelLimits,
                 requiredFertilizer)

struct PlantData {
    std::string id;
    int harvestTime = 0;
    CountObject reward;
    int exp = 0;
    int unlockLevel = 0;
    int cost = 0;
};
ISLE_JSON_RECORD(PlantData, id, harvestTime, reward, exp, unlockLevel, cost)

}  // namespace isle::data
