// Plot, tree, animal, resource and loot state operations.
#include "data/wrappers/data_wrapper_farm.h"

#include <algorithm>
#include <set>

#include "data/config/config_wrapper_animal.h"
#include "data/config/config_wrapper_level.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/log.h"

namespace isle::data {
namespace {

// The plot, tree, animal, mineral and loot operations all fetch the current island first and do
// nothing, or return null or zero, when none is open. Plots are found by index, trees and animals
// by id plus index, minerals and loot by cell. Minerals and loot are held in both a list and a
// dictionary that share the same objects, so both must change together. States are returned as
// shared pointers, so a change made here is seen by whoever holds one.
template <class T>
std::shared_ptr<T> FindByIdIndex(StateList<T>& list, const std::string& id, int index) {
    for (auto& s : list)
        if (s && s->id == id && s->index == index) return s;
    return nullptr;
}

std::shared_ptr<TreeState> Tree(const std::string& id, int index) {
    MapState* map = wrapper::CurrentMap();
    return map ? FindByIdIndex(map->treeStates, id, index) : nullptr;
}

std::shared_ptr<AnimalState> Animal(const std::string& id, int index) {
    MapState* map = wrapper::CurrentMap();
    return map ? FindByIdIndex(map->animalStates, id, index) : nullptr;
}

// A level without a table row allows no plots.
int MaxFarm(int level) {
    const LevelData* row = ConfigWrapperLevel::GetLevelData(level);
    return row ? row->maxFarm : 0;
}

}  // namespace

// ----- plots ----------------------------------------------------------------------------------------

int DataWrapperPlant::GetFarmLevel() { return MaxFarm(wrapper::Level()); }

// Walks up from the player's level to the first one that allows more plots than now. If level 3
// allows 4 plots and levels 4 to 8 no more than that, a rise at level 9 returns 9. The top level
// is never compared; it is the answer when no lower one qualifies.
int DataWrapperPlant::GetNextIncreaseFarmLevel() {
    int maxLevel = ConfigWrapperLevel::GetMaxLevel();
    int now = GetFarmLevel();
    for (int level = wrapper::Level(); level <= maxLevel - 1; ++level)
        if (MaxFarm(level) > now) return level;
    return maxLevel;
}

std::shared_ptr<FarmState> DataWrapperPlant::GetFarmStateByIndex(int index) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return nullptr;
    for (auto& f : map->farmStates)
        if (f && f->index == index) return f;
    // The requested index is used as given, not the list position: asking for 7 when six plots
    // exist appends a seventh entry with index 7.
    auto f = std::make_shared<FarmState>(index, Vector2IntSerializable(0, 0));
    map->farmStates.push_back(f);
    return f;
}

void DataWrapperPlant::CreateFarm(Vector2IntSerializable position) {
    // The index is the list's size before the push, so the sixth plot gets 5.
    if (MapState* map = wrapper::CurrentMap())
        map->farmStates.push_back(std::make_shared<FarmState>(static_cast<int>(map->farmStates.size()), position));
}

void DataWrapperPlant::UpdateFarmPosition(int index, Vector2IntSerializable position) {
    if (MapState* map = wrapper::CurrentMap())
        for (auto& f : map->farmStates)
            if (f && f->index == index) f->position = position;
}

// Returns the island's own list, not a copy, so edits by the caller are edits to the saved state.
// Check for null when no island may be open.
StateList<FarmState>* DataWrapperPlant::GetFarms() {
    MapState* map = wrapper::CurrentMap();
    return map ? &map->farmStates : nullptr;
}

// Plant and start time are set together, and whatever stood on the plot is overwritten. An unknown
// index changes nothing.
void DataWrapperPlant::CreatePlant(const std::string& plantId, int farmIndex) {
    if (MapState* map = wrapper::CurrentMap())
        for (auto& f : map->farmStates)
            if (f && f->index == farmIndex) {
                f->plantId = plantId;
                f->timeStampPlant = wrapper::Now();
            }
}

void DataWrapperPlant::HarvestPlant(int farmIndex) {
    if (MapState* map = wrapper::CurrentMap())
        for (auto& f : map->farmStates)
            if (f && f->index == farmIndex) {
                // An empty plant id and a zero stamp together are the unplanted state; the plot
                // itself stays with its index and position.
                f->plantId.clear();
                f->timeStampPlant = 0;
            }
}

// ----- trees ----------------------------------------------------------------------------------------

int DataWrapperTree::GetTreeCountById(const std::string& id) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return 0;
    return static_cast<int>(std::count_if(map->treeStates.begin(), map->treeStates.end(),
                                          [&](const auto& t) { return t && t->id == id; }));
}

// Picks an index unique among trees of this id. With 0 and 1 planted and 0 removed, the count is
// 1, which is taken, so the search from zero gives 0. If only index 3 is left, the count of 1 is
// free and is used, so the result is not necessarily the lowest free index.
std::shared_ptr<TreeState> DataWrapperTree::CreateTree(const std::string& id, Vector2IntSerializable position) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return nullptr;
    // The count of trees of the id, as long as that index is free (it always is until a tree is removed).
    int index = GetTreeCountById(id);
    // Only trees of the same id are collected, since each id has its own numbering.
    std::set<int> used;
    for (auto& t : map->treeStates)
        if (t && t->id == id) used.insert(t->index);
    if (used.count(index)) {
        index = 0;
        while (used.count(index)) ++index;
    }
    auto tree = std::make_shared<TreeState>(id, position, index);
    tree->timeStampHarvest = 0;
    map->treeStates.push_back(tree);
    return tree;
}

std::shared_ptr<TreeState> DataWrapperTree::GetTreeState(const std::string& id, int index) { return Tree(id, index); }

void DataWrapperTree::UpdateTreePosition(const std::string& id, int index, Vector2IntSerializable position) {
    if (auto t = Tree(id, index)) t->position = position;
}

// Stamps the harvest time and ends growth. InitNewTreeTimestamp writes the same stamp with growth
// on, so `isGrowing` tells what the time refers to.
void DataWrapperTree::HarvestTree(const std::string& id, int index) {
    if (auto t = Tree(id, index)) {
        t->timeStampHarvest = wrapper::Now();
        t->isGrowing = false;
    }
}

// Starts growth from now. A missing tree is logged as an error here, while HarvestTree and
// UpdateTreePosition ignore it.
void DataWrapperTree::InitNewTreeTimestamp(const std::string& id, int index) {
    auto t = Tree(id, index);
    if (!t) {
        engine::Log::Error("DataWrapperTree", "InitNewTreeTimestamp: Could not find state for tree " + id + " index " +
                                                  std::to_string(index));
        return;
    }
    t->timeStampHarvest = wrapper::Now();
    t->isGrowing = true;
}

// Stores the caller's time and growth flag unchanged, for when the current time is not the right
// stamp.
void DataWrapperTree::SetTreeTimestamp(const std::string& id, int index, int timestamp, bool isGrowing) {
    auto t = Tree(id, index);
    if (!t) {
        engine::Log::Error("DataWrapperTree", "SetTreeTimestamp: Could not find state for tree " + id + " index " +
                                                  std::to_string(index));
        return;
    }
    t->timeStampHarvest = timestamp;
    t->isGrowing = isGrowing;
}

// The remaining trees are not renumbered, so indexes held elsewhere still point to the same trees.
void DataWrapperTree::RemoveTree(const std::string& id, int index) {
    if (MapState* map = wrapper::CurrentMap())
        std::erase_if(map->treeStates, [&](const auto& t) { return t && t->id == id && t->index == index; });
}

// ----- animals --------------------------------------------------------------------------------------

std::shared_ptr<AnimalState> DataWrapperAnimal::CreateAnimal(const std::string& id, Vector2IntSerializable position) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return nullptr;
    std::set<int> used;
    for (auto& a : map->animalStates)
        if (a && a->id == id) used.insert(a->index);
    // Takes the lowest free index for this id: with 0 and 2 in use the new animal gets 1. The
    // counting ends because the set is finite.
    int index = 0;
    while (used.count(index)) ++index;
    auto animal = std::make_shared<AnimalState>(id, position);
    animal->index = index;
    map->animalStates.push_back(animal);
    return animal;
}

std::shared_ptr<AnimalState> DataWrapperAnimal::GetAnimalState(const std::string& id, int index) {
    return Animal(id, index);
}

void DataWrapperAnimal::UpdateAnimalPosition(const std::string& id, int index, Vector2IntSerializable position) {
    if (auto a = Animal(id, index)) a->position = position;
}

// Stamps the feed time, takes the food, then counts and announces the start of production. An
// unknown animal returns before any of this, so it costs nothing.
void DataWrapperAnimal::FeedAnimal(const std::string& id, int index) {
    auto a = Animal(id, index);
    if (!a) return;
    a->timeStampFeed = wrapper::Now();
    if (const AnimalData* row = ConfigWrapperAnimal::GetAnimalData(id)) {
        // An empty requirement id means the animal eats for free. A missing table row skips only
        // this payment; the feeding is still stamped and counted.
        if (!row->requirement.id.empty()) DataWrapperItem::RemoveItem(row->requirement.id, row->requirement.countValue);
    } else {
        engine::Log::Error("DataWrapperAnimal", "FeedAnimal: no table row for animal " + id);
    }
    // Feeding counts as starting a craft, filed under the animal's id.
    DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, id)->count += 1;
    wrapper::Send(frame::Message(frame::QenMessageType::OnStartCrafting, id, 1));
}

void DataWrapperAnimal::HarvestAnimal(const std::string& id, int index) {
    auto a = Animal(id, index);
    if (!a) return;
    if (const AnimalData* row = ConfigWrapperAnimal::GetAnimalData(id)) {
        // Each reward in the row is added separately, so one harvest can give several kinds of
        // item.
        for (const CountObject& r : row->rewards) DataWrapperItem::AddItem(r.id, r.countValue, false);
    } else {
        engine::Log::Error("DataWrapperAnimal", "HarvestAnimal: no table row for animal " + id);
    }
    // A zero stamp means hungry, so the animal must be fed again before its next round.
    a->timeStampFeed = 0;
}

// Erasing the first match is enough while (id, index) is unique, as CreateAnimal keeps it. The
// freed index goes to the next animal of that id.
void DataWrapperAnimal::RemoveAnimal(const std::string& id, int index) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return;
    auto it = std::find_if(map->animalStates.begin(), map->animalStates.end(),
                           [&](const auto& a) { return a && a->id == id && a->index == index; });
    if (it != map->animalStates.end()) map->animalStates.erase(it);
}

// ----- resources ------------------------------------------------------------------------------------

std::shared_ptr<ResourceState> DataWrapperResource::GetResourceState(Vector2IntSerializable position) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return nullptr;
    // A dictionary entry holding a null pointer counts as missing and is replaced below.
    if (auto it = map->resourceDict.find(position); it != map->resourceDict.end() && it->second) return it->second;
    auto r = std::make_shared<ResourceState>(position);
    map->resourceStates.push_back(r);
    // List and dictionary receive the same object, so a harvest stamp set through one is seen
    // through the other.
    map->resourceDict[position] = r;
    return r;
}

void DataWrapperResource::SetResourceHarvestTimestamp(Vector2IntSerializable position) {
    // The lookup creates a missing state, so the first harvest of a cell needs no setup.
    if (auto r = GetResourceState(position)) r->timeStampHarvest = wrapper::Now();
}

// ----- loot -----------------------------------------------------------------------------------------

void DataWrapperLoot::AddLoot(const std::string& id, std::vector<CountObject> items, Vector2IntSerializable position) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return;
    // A warning only: the new pile still goes in and becomes the one found by cell, while the list
    // keeps both until RemoveLoot clears that cell.
    if (map->lootDict.count(position))
        engine::Log::Warn("DataWrapperLoot", "AddLoot: cell " + position.ToString() + " already holds a pile");
    auto loot = std::make_shared<LootState>(id, std::move(items), position);
    map->loots.push_back(loot);
    map->lootDict[position] = loot;
}

std::shared_ptr<LootState> DataWrapperLoot::GetLootAtPos(Vector2IntSerializable position) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return nullptr;
    // Uses find because indexing with brackets would insert an empty entry for each cell asked
    // about.
    auto it = map->lootDict.find(position);
    return it == map->lootDict.end() ? nullptr : it->second;
}

void DataWrapperLoot::RemoveLoot(Vector2IntSerializable position) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return;
    // Removes every pile on the cell from the list, then the dictionary entry. Doing only one
    // would leave a pile that one side still reports. The position is checked before it is read
    // because it can be unset.
    std::erase_if(map->loots, [&](const auto& l) { return l && l->position && *l->position == position; });
    map->lootDict.erase(position);
}

}  // namespace isle::data
