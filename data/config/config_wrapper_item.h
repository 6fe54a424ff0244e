// Items: materials (fish among them), tools, special items, booster times, fish collection rewards and
// the tools a random quest may ask for; per-unit values and unlock levels of any item id.
#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/config/base_config_wrapper.h"
#include "data/config/config_item_data.h"

namespace isle::data {

// Holds the item tables and offers static lookups on them. LoadConfig registers the instance and
// has to run first; until then, lookups that need a table give null, 0, false or an empty result.
// Returned pointers and references lead into the wrapper's own rows, so they must not outlive it
// or be kept across a reload.
class ConfigWrapperItem : public ConfigWrapperInstance<ConfigWrapperItem> {
public:
    void LoadConfig(const ConfigSource& source) override;
    void UpdateRemoteConfigMap(const MapRemoteConfig& remoteConfig) override;

    static const MaterialData* GetMaterialData(const std::string& id);
    static const ToolData* GetToolData(const std::string& id);
    static const SpecialItemData* GetSpecialItemData(const std::string& id);
    static const BoosterTimeData* GetBoosterTimeData(const std::string& id);
    static const FishCollectionRewardData* GetFishCollectionRewardData(const std::string& id);

    static const std::vector<MaterialData>& GetAllMaterialData();
    static const std::vector<ToolData>& GetAllToolData();
    static const std::vector<SpecialItemData>& GetAllSpecialItemData();
    static const std::vector<BoosterTimeData>& GetAllBoosterTimeData();
    static const std::vector<std::string>& GetListToolRandom();

    static bool IsInventoryItem(const std::string& id);
    static bool IsFish(const std::string& id);
    static float GetItemCost(const std::string& id);
    static float GetItemToCoin(const std::string& id);
    static float GetItemToExp(const std::string& id);
    static int GetItemUnlockLevel(const std::string& id);
    // None when no building lists the tool.
    static std::optional<std::string> GetToolCraftFrom(const std::string& toolId);
    static std::string GetFoodFor(const std::string& toolId);
    static std::vector<std::string> GetUnlockByLevelUp(int level);
    // Draws among the listed tools whose unlock level is at most the given one; none, with a
    // warning in the log, when there is no such tool.
    static std::optional<std::string> GetRandomToolUnlock(int level);
    static std::vector<const MaterialData*> GetAllFishData();
    static std::vector<const MaterialData*> GetAllFishDataByLevel(int level);

    // Draws an index in [0, count); the runtime's random source unless a test sets its own.
    std::function<int(int count)> randomIndex;

private:
    // The body is in the .cpp beside its callers; a call from another source file would have no
    // definition to instantiate.
    template <class F>
    static float ItemValue(const std::string& id, F field);

    KeyedRows<MaterialData> materials;
    KeyedRows<ToolData> tools;
    KeyedRows<SpecialItemData> specialItems;
    // Keeps all rows, repeated ids included, while the map below answers with the first row of an
    // id.
    std::vector<BoosterTimeData> boostersTimeDatas;
    // Points into boostersTimeDatas and must be refilled whenever that vector changes.
    std::unordered_map<std::string, const BoosterTimeData*> boostersTime;
    KeyedRows<FishCollectionRewardData> fishCollectionRewards;
    // From tool id to the id of the first building row that can craft it.
    std::unordered_map<std::string, std::string> toolCraftFrom;
    // Derived from materials at loading.
    std::set<std::string> fishIds;
    std::vector<std::string> listToolRandom;
};

}  // namespace isle::data
