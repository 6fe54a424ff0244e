// Decorations by id, level and variant, with their shop rows.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "data/config/base_config_wrapper.h"
#include "data/config/config_map_object_data.h"

namespace isle::data {

class ConfigWrapperDecoration : public ConfigWrapperInstance<ConfigWrapperDecoration> {
public:
    void LoadConfig(const ConfigSource& source) override;

    static std::string GetDecorationDataKey(const std::string& id, int level);
    static std::string GetDecorationVariantKey(const std::string& id, const std::string& currentID, int level);
    // The variant row, else the level row, else the row of the id's highest level; none when unknown.
    static const DecorationData* GetDecorationData(const std::string& id, int level, const std::string& currentID);
    static int GetDecorationMaxLevel(const std::string& id);
    static bool IsStorageObject(const std::string& id);
    static std::vector<const DecorationData*> GetAllVariantsForDecoration(const std::string& id);
    static std::vector<const DecorationData*> GetAllBaseDecorations();
    static const std::vector<DecorationData>& GetAllDecorationData();
    static std::vector<const DecorationData*> GetUniqueDecorations();
    static std::vector<std::string> GetUnlockByLevelUp(int level);  // gates unlocking at that level

private:
    std::vector<DecorationData> decorationDatas;
    std::unordered_map<std::string, const DecorationData*> decorations;
    std::vector<std::string> decorationKeyOrder;  // level keys in first-seen order
    std::unordered_map<std::string, const DecorationData*> decorationVariants;
    std::unordered_map<std::string, int> maxLevelDecoration;
    std::unordered_map<std::string, const DecorationData*> uniqueDecorations;
    std::vector<std::string> uniqueOrder;
};

}  // namespace isle::data
