// Loot pile operations.
#include "data/wrappers/data_wrapper_loot.h"

namespace isle::data {

// Keeps the open island's loot piles in a list and in a lookup by cell, both sharing the same
// LootState. With no island open, adding and removing do nothing and a lookup gives null.
void DataWrapperLoot::AddLoot(const std::string& id, std::vector<CountObject> items, Vector2IntSerializable position) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return;
    if (map->lootDict.count(position))
        engine::Log::Warn("DataWrapperLoot", "AddLoot: cell " + position.ToString() + " already holds a pile");
    auto loot = std::make_shared<LootState>(id, std::move(items), position);
    map->loots.push_back(loot);
    // A second pile on a cell replaces the first in the lookup, while the list holds both.
    map->lootDict[position] = loot;
}

std::shared_ptr<LootState> DataWrapperLoot::GetLootAtPos(Vector2IntSerializable position) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return nullptr;
    auto it = map->lootDict.find(position);
    return it == map->lootDict.end() ? nullptr : it->second;
}

void DataWrapperLoot::RemoveLoot(Vector2IntSerializable position) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return;
    // Matches by position, so all piles listed for that cell go together.
    std::erase_if(map->loots, [&](const auto& l) { return l && l->position && *l->position == position; });
    map->lootDict.erase(position);
}

}  // namespace isle::data
