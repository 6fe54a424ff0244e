// Saved loot piles of the current island, at most one per cell.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/wrappers/data_wrapper_seams.h"

namespace isle::data {

class DataWrapperLoot : public StateWrapper<DataWrapperLoot> {
public:
    static void AddLoot(const std::string& id, std::vector<CountObject> items, Vector2IntSerializable position);
    static std::shared_ptr<LootState> GetLootAtPos(Vector2IntSerializable position);
    static void RemoveLoot(Vector2IntSerializable position);
};

}  // namespace isle::data
