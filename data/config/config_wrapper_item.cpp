// Item tables and their value lookups.
#include "data/config/config_wrapper_item.h"

#include <random>

#include "data/config/config_loader.h"
#include "data/config/config_map_object_data.h"
#include "engine/runtime.h"

namespace isle::data {
namespace {
// Loads the item tables and answers for an item id with its row, its values, its unlock level or
// the building that crafts it. LoadConfig fills the tables and derives the fish ids, the crafting
// map and the booster map from them; the static functions then read the current instance. The
// value getters share ItemValue, which picks the table by the id's prefix. Without an instance the
// lookups give null, 0 or an empty result, and these lists are what the list getters then return
// by reference.
const std::vector<MaterialData> NO_MATERIALS;
const std::vector<ToolData> NO_TOOLS;
const std::vector<SpecialItemData> NO_SPECIALS;
const std::vector<BoosterTimeData> NO_BOOSTERS;
const std::vector<std::string> NO_IDS;
}  // namespace

void ConfigWrapperItem::LoadConfig(const ConfigSource& source) {
    SetInstance();
    // Needed only while loading: the crafting map below copies the ids, so the building rows may
    // go at the end of the function.
    auto buildings = LoadTable<BuildingData>(source, "ConfigBuildings");
    materials.Build(LoadTable<MaterialData>(source, "ConfigMaterials"), byId);
    specialItems.Build(LoadTable<SpecialItemData>(source, "ConfigSpecials"), byId);
    tools.Build(LoadTable<ToolData>(source, "ConfigTools"), byId);
    boostersTimeDatas = LoadTable<BoosterTimeData>(source, "ConfigBoosterTime");
    fishCollectionRewards.Build(LoadTable<FishCollectionRewardData>(source, "ConfigFishCollectionReward"), byId);
    listToolRandom = LoadTable<std::string>(source, "ConfigRandomTool");

    toolCraftFrom.clear();
    for (const BuildingData& b : buildings)
        for (const std::string& tool : b.canCraft) toolCraftFrom.emplace(tool, b.id);  // first building wins

    fishIds.clear();
    for (const MaterialData& m : materials.Rows())
        if (m.IsFish()) fishIds.insert(m.id);

    boostersTime.clear();
    // Walking backwards lets the first row of a repeated id write last and win: with bs_01 at time
    // 30 and again at 60, the row with 30 stays. The map points into boostersTimeDatas, so both
    // must be rebuilt together.
    for (auto it = boostersTimeDatas.rbegin(); it != boostersTimeDatas.rend(); ++it) boostersTime[it->id] = &*it;

    // A source that is already set is kept, so a test may install its own before loading and a
    // reload does not replace it.
    if (!randomIndex) {
        // The game's seedable random source; a process-wide one when no game runs on this thread.
        randomIndex = [rng = std::make_shared<std::mt19937>(std::random_device{}())](int count) {
            // The runtime is looked up at each draw, not once at loading, so the draw follows the
            // one current at that moment.
            if (engine::Runtime* rt = engine::Runtime::TryCurrent()) return rt->random().Range(0, count);
            // This distribution includes both ends, hence count - 1. The count must be at least 1,
            // which GetRandomToolUnlock ensures by returning early on an empty list.
            return std::uniform_int_distribution<int>(0, count - 1)(*rng);
        };
    }
}

// The fish ids, crafting map and booster map need no rebuild here, since none of them is derived
// from tools or special items.
void ConfigWrapperItem::UpdateRemoteConfigMap(const MapRemoteConfig& remoteConfig) {
    tools.Override(remoteConfig.tools, byId);
    specialItems.Override(remoteConfig.specials, byId);
}

const MaterialData* ConfigWrapperItem::GetMaterialData(const std::string& id) {
    return Instance() ? Instance()->materials.Find(id) : nullptr;
}
const ToolData* ConfigWrapperItem::GetToolData(const std::string& id) {
    return Instance() ? Instance()->tools.Find(id) : nullptr;
}
const SpecialItemData* ConfigWrapperItem::GetSpecialItemData(const std::string& id) {
    return Instance() ? Instance()->specialItems.Find(id) : nullptr;
}
const BoosterTimeData* ConfigWrapperItem::GetBoosterTimeData(const std::string& id) {
    if (!Instance()) return nullptr;
    auto it = Instance()->boostersTime.find(id);
    return it == Instance()->boostersTime.end() ? nullptr : it->second;
}
const FishCollectionRewardData* ConfigWrapperItem::GetFishCollectionRewardData(const std::string& id) {
    return Instance() ? Instance()->fishCollectionRewards.Find(id) : nullptr;
}

const std::vector<MaterialData>& ConfigWrapperItem::GetAllMaterialData() {
    return Instance() ? Instance()->materials.Rows() : NO_MATERIALS;
}
const std::vector<ToolData>& ConfigWrapperItem::GetAllToolData() {
    return Instance() ? Instance()->tools.Rows() : NO_TOOLS;
}
const std::vector<SpecialItemData>& ConfigWrapperItem::GetAllSpecialItemData() {
    return Instance() ? Instance()->specialItems.Rows() : NO_SPECIALS;
}
const std::vector<BoosterTimeData>& ConfigWrapperItem::GetAllBoosterTimeData() {
    return Instance() ? Instance()->boostersTimeDatas : NO_BOOSTERS;
}
const std::vector<std::string>& ConfigWrapperItem::GetListToolRandom() {
    return Instance() ? Instance()->listToolRandom : NO_IDS;
}

// Looks at the prefix only, so an id without a row passes as well.
bool ConfigWrapperItem::IsInventoryItem(const std::string& id) {
    return id.rfind("m_", 0) == 0 || id.rfind("t_", 0) == 0;
}

bool ConfigWrapperItem::IsFish(const std::string& id) {
    return Instance() && Instance()->fishIds.count(id) != 0;
}

// The field function is compiled for all four row types, so a field read through it must exist in
// each of them. The first two characters must match exactly: "ss_001" starts with "ss", not "s_",
// and gives 0, as do ids shorter than two characters and ids without a row.
template <class F>
float ConfigWrapperItem::ItemValue(const std::string& id, F field) {
    if (id.size() < 2) return 0;
    std::string prefix = id.substr(0, 2);
    if (prefix == "m_") {
        if (auto* r = GetMaterialData(id)) return field(*r);
    } else if (prefix == "t_") {
        if (auto* r = GetToolData(id)) return field(*r);
    } else if (prefix == "s_") {
        if (auto* r = GetSpecialItemData(id)) return field(*r);
    } else if (prefix == "bs") {
        if (auto* r = GetBoosterTimeData(id)) return field(*r);
    }
    return 0;
}

float ConfigWrapperItem::GetItemCost(const std::string& id) {
    return ItemValue(id, [](const auto& r) { return static_cast<float>(r.gemPerOne); });
}
float ConfigWrapperItem::GetItemToCoin(const std::string& id) {
    return ItemValue(id, [](const auto& r) { return static_cast<float>(r.coinPerOne); });
}
float ConfigWrapperItem::GetItemToExp(const std::string& id) {
    return ItemValue(id, [](const auto& r) { return static_cast<float>(r.toExp); });
}
// The level passes through float and back, which is exact for whole numbers up to 2^24. An id
// without a row gives 0.
int ConfigWrapperItem::GetItemUnlockLevel(const std::string& id) {
    return static_cast<int>(ItemValue(id, [](const auto& r) { return static_cast<float>(r.unlockLevel); }));
}

std::optional<std::string> ConfigWrapperItem::GetToolCraftFrom(const std::string& toolId) {
    if (!Instance()) return std::nullopt;
    auto it = Instance()->toolCraftFrom.find(toolId);
    if (it == Instance()->toolCraftFrom.end()) return std::nullopt;
    return it->second;
}

std::string ConfigWrapperItem::GetFoodFor(const std::string& toolId) {
    const ToolData* tool = GetToolData(toolId);
    return tool ? tool->foodFor : std::string();
}

// Tools come before materials, each in table order. Fish are left out even when their row has
// showOnLevelUp set.
std::vector<std::string> ConfigWrapperItem::GetUnlockByLevelUp(int level) {
    std::vector<std::string> ids;
    for (const ToolData& t : GetAllToolData())
        if (t.unlockLevel == level && t.showOnLevelUp) ids.push_back(t.id);
    for (const MaterialData& m : GetAllMaterialData())
        if (m.unlockLevel == level && !m.IsFish() && m.showOnLevelUp) ids.push_back(m.id);
    return ids;
}

std::optional<std::string> ConfigWrapperItem::GetRandomToolUnlock(int level) {
    std::vector<std::string> unlocked;
    for (const std::string& id : GetListToolRandom())
        if (GetItemUnlockLevel(id) <= level) unlocked.push_back(id);
    // This return also covers a missing instance, whose tool list is empty; that is why Instance()
    // can be used below without a check.
    if (unlocked.empty()) {
        engine::Log::Warn("ConfigWrapperItem",
                          "Không tìm thấy công cụ nào đã mở khóa ở cấp độ: " + std::to_string(level));
        return std::nullopt;
    }
    int pick = Instance()->randomIndex ? Instance()->randomIndex(static_cast<int>(unlocked.size())) : 0;
    // An index out of range from a replaced randomIndex falls back to the first unlocked tool.
    if (pick < 0 || pick >= static_cast<int>(unlocked.size())) pick = 0;
    return unlocked[pick];
}

// The pointers lead into the wrapper's own rows and hold only until the next load.
std::vector<const MaterialData*> ConfigWrapperItem::GetAllFishData() {
    std::vector<const MaterialData*> fish;
    for (const MaterialData& m : GetAllMaterialData())
        if (m.IsFish()) fish.push_back(&m);
    return fish;
}

std::vector<const MaterialData*> ConfigWrapperItem::GetAllFishDataByLevel(int level) {
    std::vector<const MaterialData*> fish;
    // The level is compared with energyPerOne, not unlockLevel. The test for more than 0 keeps
    // level 0 from matching materials that have no energy value.
    for (const MaterialData& m : GetAllMaterialData())
        if (m.energyPerOne > 0 && m.energyPerOne == level) fish.push_back(&m);
    return fish;
}

}  // namespace isle::data
