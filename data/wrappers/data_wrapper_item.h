// The player's goods: counted items in the inventory (with the fish list and the energy stamp) and the
// storage of decorations taken off the map. Changes go to the records only; callers save afterwards.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "data/wrappers/data_wrapper_seams.h"

namespace isle::data {

class DataWrapperItem : public StateWrapper<DataWrapperItem> {
public:
    static constexpr int MAX_AMOUNT = 999999;

    void Initialize(std::shared_ptr<GameData> data) override;

    static int GetItem(const std::string& id);
    // isRemove marks items handed back (a cancelled craft's requirements).
    static void AddItem(const std::string& id, int amount, bool isRemove = false);
    static void RemoveItem(const std::string& id, int amount);
    static void AddItemToDictIfNeeded(const std::string& id);
    static int GetInventoryQuantity();

    static int Energy() { return GetItem("ss_000"); }
    static void SetEnergy(int value);
    static int Gem() { return GetItem("ss_001"); }
    static void SetGem(int value) { SetCounter("ss_001", value); }
    static int Coin() { return GetItem("ss_003"); }
    static void SetCoin(int value) { SetCounter("ss_003", value); }

    // Running total of materials and tools held, fish left out; moves by the amounts asked, not clamped.
    static int InventoryCount();
    static void SetInventoryCount(int value);

    static int FishCount();
    static void AddFish(const std::string& fishId);
    static void ConsumeFood(const std::string& fishId);
    static std::vector<std::string> GetAllFoodInInventory();

private:
    static CountObject* Record(const std::string& id);  // indexed record; nullptr for an unknown id
    static void SetCounter(const std::string& id, int value);

    std::unordered_map<std::string, size_t> inventory;  // id -> position in GameData.inventory
    int inventoryCount = 0;
};

class DataWrapperStorage : public StateWrapper<DataWrapperStorage> {
public:
    // Appends StoreObject(id, 0) when there is none.
    static StoreObject& GetObjectInStorage(const std::string& id);
    static std::vector<StoreObject> GetAllObjectsInStorage();
    static void AddObjectToStorage(const std::string& id, const std::string& currentID, int count);
    static void RemoveObjectFromStorage(const std::string& typeID, const std::string& currentID, int count);
};

}  // namespace isle::data
