// Saved state of what grows, lives or lies on the current island: farm plots, trees, animals, mineral
// harvest times and loot piles.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/wrappers/data_wrapper_seams.h"
#include "engine/runtime.h"

namespace isle::data {

class DataWrapperPlant : public StateWrapper<DataWrapperPlant> {
public:
    static int GetFarmLevel();  // plots the player level allows
    static int GetNextIncreaseFarmLevel();
    // Get-or-create: a missing plot is appended empty at (0, 0). Null only without an open island.
    static std::shared_ptr<FarmState> GetFarmStateByIndex(int index);
    static void CreateFarm(Vector2IntSerializable position);
    static void UpdateFarmPosition(int index, Vector2IntSerializable position);
    static StateList<FarmState>* GetFarms();
    static void CreatePlant(const std::string& plantId, int farmIndex);
    static void HarvestPlant(int farmIndex);
};

class DataWrapperTree : public StateWrapper<DataWrapperTree> {
public:
    // Reachable from creation, not only from Initialize.
    DataWrapperTree() {
        if (engine::Runtime::TryCurrent()) SetInstance();
    }

    static int GetTreeCountById(const std::string& id);
    // Numbered by the smallest index not in use, so (id, index) stays unique after a removal.
    static std::shared_ptr<TreeState> CreateTree(const std::string& id, Vector2IntSerializable position);
    static std::shared_ptr<TreeState> GetTreeState(const std::string& id, int index);
    static void UpdateTreePosition(const std::string& id, int index, Vector2IntSerializable position);
    static void HarvestTree(const std::string& id, int index);
    static void InitNewTreeTimestamp(const std::string& id, int index);
    static void SetTreeTimestamp(const std::string& id, int index, int timestamp, bool isGrowing);
    static void RemoveTree(const std::string& id, int index);
};

class DataWrapperAnimal : public StateWrapper<DataWrapperAnimal> {
public:
    static std::shared_ptr<AnimalState> CreateAnimal(const std::string& id, Vector2IntSerializable position);
    static std::shared_ptr<AnimalState> GetAnimalState(const std::string& id, int index);
    static void UpdateAnimalPosition(const std::string& id, int index, Vector2IntSerializable position);
    static void FeedAnimal(const std::string& id, int index);
    static void HarvestAnimal(const std::string& id, int index);
    static void RemoveAnimal(const std::string& id, int index);
};

class DataWrapperResource : public StateWrapper<DataWrapperResource> {
public:
    // Get-or-create, indexed by cell. Null only without an open island.
    static std::shared_ptr<ResourceState> GetResourceState(Vector2IntSerializable position);
    static void SetResourceHarvestTimestamp(Vector2IntSerializable position);
};

class DataWrapperLoot : public StateWrapper<DataWrapperLoot> {
public:
    static void AddLoot(const std::string& id, std::vector<CountObject> items, Vector2IntSerializable position);
    static std::shared_ptr<LootState> GetLootAtPos(Vector2IntSerializable position);
    static void RemoveLoot(Vector2IntSerializable position);
};

}  // namespace isle::data
