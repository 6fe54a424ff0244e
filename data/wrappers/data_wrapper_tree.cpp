// Tree state operations.
#include "data/wrappers/data_wrapper_tree.h"

#include <algorithm>
#include <set>

#include "engine/log.h"

namespace isle::data {
namespace {
// Creates, finds and changes the tree records of the current island, each known by its id and
// index. Operations on one existing tree look it up through Tree, which gives null when no island
// is current. Moving or harvesting a missing tree does nothing, while the two time stamp setters
// log an error. HarvestTree and InitNewTreeTimestamp write the same stamp, and isGrowing tells
// which of them wrote it last.
std::shared_ptr<TreeState> Tree(const std::string& id, int index) {
    MapState* map = wrapper::CurrentMap();
    return map ? wrapper::FindByIdIndex(map->treeStates, id, index) : nullptr;
}
}  // namespace

int DataWrapperTree::GetTreeCountById(const std::string& id) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return 0;
    return static_cast<int>(std::count_if(map->treeStates.begin(), map->treeStates.end(),
                                          [&](const auto& t) { return t && t->id == id; }));
}

std::shared_ptr<TreeState> DataWrapperTree::CreateTree(const std::string& id, Vector2IntSerializable position) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return nullptr;
    // The count of trees of the id, as long as that index is free (it always is until a tree is removed).
    int index = GetTreeCountById(id);
    std::set<int> used;
    for (auto& t : map->treeStates)
        if (t && t->id == id) used.insert(t->index);
    // After a removal the count can be an index in use: with 1 and 2 left it is 2, so the search
    // starts over and finds 0.
    if (used.count(index)) {
        index = 0;
        while (used.count(index)) ++index;
    }
    auto tree = std::make_shared<TreeState>(id, position, index);
    tree->timeStampHarvest = 0;
    map->treeStates.push_back(tree);
    // The caller shares this record with the island's list, so changes through the pointer change
    // the island's state.
    return tree;
}

std::shared_ptr<TreeState> DataWrapperTree::GetTreeState(const std::string& id, int index) { return Tree(id, index); }

void DataWrapperTree::UpdateTreePosition(const std::string& id, int index, Vector2IntSerializable position) {
    if (auto t = Tree(id, index)) t->position = position;
}

void DataWrapperTree::HarvestTree(const std::string& id, int index) {
    if (auto t = Tree(id, index)) {
        t->timeStampHarvest = wrapper::Now();
        t->isGrowing = false;
    }
}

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

void DataWrapperTree::SetTreeTimestamp(const std::string& id, int index, int timestamp, bool isGrowing) {
    auto t = Tree(id, index);
    if (!t) {
        engine::Log::Error("DataWrapperTree", "SetTreeTimestamp: Could not find state for tree " + id + " index " +
                                                  std::to_string(index));
        return;
    }
    // Both values are stored as given, without a look at the clock.
    t->timeStampHarvest = timestamp;
    t->isGrowing = isGrowing;
}

// The remaining trees keep their indexes, so a gap can stay; CreateTree allows for it.
void DataWrapperTree::RemoveTree(const std::string& id, int index) {
    if (MapState* map = wrapper::CurrentMap())
        std::erase_if(map->treeStates, [&](const auto& t) { return t && t->id == id && t->index == index; });
}

}  // namespace isle::data
