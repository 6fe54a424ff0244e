// Tree table.
#include "data/config/config_wrapper_tree.h"

#include "data/config/config_loader.h"

namespace isle::data {
namespace {
// Loads the tree rows keyed by id and answers lookups, level unlocks and owned-count limits
// through static calls, which go by the current instance and treat a missing one as an empty
// table.
const std::vector<TreeData> NO_TREES;
}  // namespace

void ConfigWrapperTree::LoadConfig(const ConfigSource& source) {
    SetInstance();
    trees.Build(LoadTable<TreeData>(source, "ConfigTrees"), byId);
}

const TreeData* ConfigWrapperTree::GetTreeData(const std::string& id) {
    return Instance() ? Instance()->trees.Find(id) : nullptr;
}

const std::vector<TreeData>& ConfigWrapperTree::GetAllTrees() { return Instance() ? Instance()->trees.Rows() : NO_TREES; }

std::vector<std::string> ConfigWrapperTree::GetUnlockByLevelUp(int level) { return UnlockedAt(GetAllTrees(), level); }

int ConfigWrapperTree::GetCurrentLimitTree(const std::string& id, int level) {
    const TreeData* t = GetTreeData(id);
    // An unknown id gives a limit of 0, as does having no instance.
    return t ? CurrentLimit(t->levelLimits, level) : 0;
}

}  // namespace isle::data
