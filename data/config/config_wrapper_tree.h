// Trees, with their owned-count limits by player level.
#pragma once
#include <string>
#include <vector>

#include "data/config/base_config_wrapper.h"
#include "data/config/config_map_object_data.h"

namespace isle::data {

// Keeps the tree rows of the current instance and offers static queries over them. The unlock and
// limit queries are built on the two row getters, so they need no instance check of their own.
class ConfigWrapperTree : public ConfigWrapperInstance<ConfigWrapperTree> {
public:
    void LoadConfig(const ConfigSource& source) override;

    static const TreeData* GetTreeData(const std::string& id);
    static const std::vector<TreeData>& GetAllTrees();
    static std::vector<std::string> GetUnlockByLevelUp(int level);
    static int GetCurrentLimitTree(const std::string& id, int level);

private:
    KeyedRows<TreeData> trees;
};

}  // namespace isle::data
