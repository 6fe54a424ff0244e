// The shipped content: every table loads cleanly and every id a table refers to exists (items, quests,
// dialogs, successors, translation keys, zones, store packs). A failure names the file and the dangling id.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/bounded_json.h"
#include "data/config/config_controller.h"
#include "data/config/config_loader.h"
#include "data/config/config_records.h"
#include "data/config/config_shop_records.h"
#include "data/config/config_wrapper_bridge.h"
#include "data/config/config_wrapper_dialog.h"
#include "data/config/config_wrapper_plant.h"
#include "data/config/config_wrapper_tree.h"
#include "data/config/config_zone.h"
#include "data/config/config_wrapper_animal.h"
#include "data/config/config_wrapper_building.h"
#include "data/config/config_wrapper_decoration.h"
#include "data/config/config_wrapper_item.h"
#include "data/config/config_wrapper_level.h"
#include "data/config/config_wrapper_map.h"
#include "data/config/config_wrapper_order.h"
#include "data/config/config_wrapper_quest.h"
#include "data/config/config_wrapper_resource.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/constants.h"
#include "isle/source_dir.h"

namespace isle::data {
namespace {

namespace fs = std::filesystem;
// Loads the shipped content through the real config controller, gathers the known ids into sets,
// and then walks tables, scenes and templates looking for references that lead nowhere. The
// fixture does the loading and collecting before each test; the helpers add a line to a shared
// list for each broken reference, and each test ends by expecting that list to be empty. The later
// tests go beyond single references: they flood-fill zones, count what stands in a scene, and play
// the quest chain to see that it can be finished.
const fs::path CONTENT = fs::path(ISLE_SOURCE_DIR) / "content";

// Invalid text comes back as a discarded value, which the syntax check in the first test looks
// for. A file that cannot be opened hands empty text to the same parser.
nlohmann::json ReadJsonFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return engine::ParseJsonText(text.str(), false);
}

// ---- what the shipped islands hold -------------------------------------------------------------

namespace islands {
// The objects of a generated scene or template that carry a component of one of `types`: the
// component's fields and the cell the object stands on (its position is the centre of an isometric
// cell of 1 x 0.5).
struct Placed {
    std::string type;
    nlohmann::json fields;
    std::pair<int, int> cell;
};

// Goes depth first and records an object's own components before those of its children, an order
// KindOf depends on. An object without a position gets cell (0, 0). A child's position is taken as
// it is written, without adding its parent's.
void Walk(const nlohmann::json& o, std::vector<Placed>& out) {
    if (!o.is_object()) return;
    std::pair<int, int> cell{0, 0};
    if (auto p = o.find("position"); p != o.end() && p->is_array() && p->size() >= 2) {
        const double x = (*p)[0].get<double>(), y = (*p)[1].get<double>();
        // Inverts x = (cx - cy) / 2 and y = (cx + cy + 1) / 4, the centre of cell (cx, cy). For
        // position (1, 1.25) this gives (2 + 5 - 1) / 2 = 3 and (5 - 1 - 2) / 2 = 1, so cell (3,
        // 1). Rounding to the nearest integer absorbs small errors in the stored decimals.
        cell = {int(std::lround((2 * x + 4 * y - 1) / 2)), int(std::lround((4 * y - 1 - 2 * x) / 2))};
    }
    for (const auto& c : o.value("components", nlohmann::json::array()))
        if (c.is_object() && c.contains("type"))
            out.push_back({c["type"].get<std::string>(), c.value("fields", nlohmann::json::object()), cell});
    for (const auto& child : o.value("children", nlohmann::json::array())) Walk(child, out);
}

// A scene keeps its roots in an "objects" array, unlike a template, whose document is itself the
// root object.
std::vector<Placed> Scene(int map) {
    std::vector<Placed> out;
    const auto doc = ReadJsonFile(CONTENT / "scenes" / ("MAP_" + std::to_string(map) + ".json"));
    for (const auto& o : doc.value("objects", nlohmann::json::array())) Walk(o, out);
    return out;
}

// The component type of a building's template: its kind.
std::string KindOf(const std::string& building) {
    std::vector<Placed> parts;
    Walk(ReadJsonFile(CONTENT / "templates" / (building + ".json")), parts);
    // The first entry is the root's first component when the root has one. A template that yields
    // no component gives an empty kind, which matches none of the kinds the tests compare with.
    return parts.empty() ? std::string() : parts.front().type;
}

// The component types that count towards a mining goal. MineralAds and NonHarvestableMineral are
// placed in scenes too but are left out, so they do not help to meet such a goal.
const std::set<std::string> MINERAL_KINDS = {"Mineral", "MineralChest", "MineralBomb", "MineralSupply",
                                             "MineralSupplyManual"};
// Adding an island here makes the tests read scenes/MAP_<id>.json for it. The mining check also
// skips a fixed five characters of a bridge id, which fits "br_" plus a one-digit island.
const int ISLANDS_WITH_SCENES[] = {0, 1, 2, 3};
}  // namespace islands

// Loads the content afresh for each test, as the test framework builds a new fixture every time.
// Broken references are gathered in `dangling` instead of stopping at the first, so one run
// reports all that a test finds.
class ShippedContent : public ::testing::Test {
protected:
    void SetUp() override {
        // Captures from before the load starts. Any line above or below Info level is kept as a
        // load problem, and the first test alone judges those, so the others can still report
        // their own findings.
        engine::LogCapture log;
        controller.Initialize();
        for (const engine::LogLine& line : log.Lines())
            if (line.level != engine::LogLevel::Info) loadProblems.push_back(line.text);
        strings = ReadJsonFile(CONTENT / "strings" / "string_table_collection.en.json");
        // Must follow the controller's initialization: the static getters used to collect ids
        // answer from the loaded wrappers.
        CollectIds();
    }

    // `items` is the broad set of everything that may be counted or rewarded. The narrower sets
    // serve references that must be of one kind, so a building id in a field meant for tools is
    // still caught.
    void CollectIds() {
        for (auto& r : ConfigWrapperItem::GetAllMaterialData()) items.insert(r.id);
        for (auto& r : ConfigWrapperItem::GetAllToolData()) items.insert(r.id), tools.insert(r.id);
        for (auto& r : ConfigWrapperItem::GetAllSpecialItemData()) items.insert(r.id);
        for (auto& r : ConfigWrapperItem::GetAllBoosterTimeData()) items.insert(r.id);
        for (auto& r : ConfigWrapperBuilding::GetAllBuildings()) items.insert(r.id), buildings.insert(r.id);
        for (auto& r : ConfigWrapperResource::GetAllResources()) items.insert(r.id), resources.insert(r.id);
        for (auto& r : ConfigWrapperBridge::GetAllBridges()) items.insert(r.id);
        for (auto& r : ConfigWrapperDecoration::GetAllDecorationData()) items.insert(r.id);
        for (auto& r : ConfigWrapperAnimal::GetAllAnimals()) items.insert(r.id), animals.insert(r.id);
        for (auto& r : ConfigWrapperTree::GetAllTrees()) items.insert(r.id);
        for (auto& r : ConfigWrapperPlant::GetAllPlants()) items.insert(r.id);
        // Ids that are accepted without a row in the tables read above. ss_006 is not among them,
        // so a reference to it is reported unless one of those tables defines it.
        for (const char* id : {"ss_000", "ss_001", "ss_002", "ss_003", "ss_004", "ss_005", "ss_007", "ss_008", "ss_999"})
            items.insert(id);
        auto rules = ReadJsonFile(CONTENT / "Config" / "ConfigCardExchangeRules.json");
        // Each exchange rule makes a pack id from its rarity: 3 gives "card_pack_3". A rule
        // without a rarity gives "card_pack_-1", which no proper reference would use.
        for (auto& rule : rules) items.insert("card_pack_" + std::to_string(rule.value("rarity", -1)));
        for (auto& q : ConfigWrapperQuest::GetAllQuest()) quests.insert(q.id);
    }

    // Records a failure and carries on, so callers must still guard their own pointers and indexes
    // after a failed check.
    void Need(bool known, const std::string& file, const std::string& id, const std::string& where) {
        if (!known) dangling.push_back(file + ": dangling id \"" + id + "\" in " + where);
    }
    void NeedItem(const std::string& file, const std::string& id, const std::string& where) {
        Need(items.count(id) != 0, file, id, where);
    }
    void NeedCounts(const std::string& file, const std::vector<CountObject>& counts, const std::string& where) {
        for (const CountObject& c : counts) NeedItem(file, c.id, where);
    }
    // An empty id means that no quest is named and passes. Where a quest is mandatory, the caller
    // has to check for emptiness as well.
    void NeedQuest(const std::string& file, const std::string& id, const std::string& where) {
        if (!id.empty()) Need(quests.count(id) != 0, file, id, where);
    }
    // Empty passes here too, since a dialog is optional in the rows that use this.
    void NeedDialog(const std::string& file, const std::string& id, const std::string& where) {
        if (!id.empty()) Need(ConfigWrapperDialog::HasDialog(id), file, id, where);
    }
    void NeedText(const std::string& file, const std::string& key) {
        // The object test comes first, so an unreadable string table has each key reported as
        // dangling.
        if (!strings.is_object() || !strings.contains(key))
            dangling.push_back(file + ": dangling translation key \"" + key + "\"");
    }

    // A shipped asset outside Config/ read as one record; a missing or unreadable asset (or a member of the
    // wrong type) is reported against the asset.
    template <class T>
    T LoadAsset(const std::string& key, bool isArray = false) {
        T out{};
        // Opened before the read, so that complaints about single members are caught and can be
        // tied to this asset below.
        engine::LogCapture log;
        auto text = assets.LoadTextAsset(key);
        bool ok = false;
        if (!text) {
            dangling.push_back(key + ": missing");
            // The caller gets a default record and goes on with its checks, so one missing asset
            // can add several more lines to the report.
            return out;
        }
        // Chosen at compile time: a type with a value_type, such as a vector, goes to the array
        // reader and any other to the object reader. A vector type also needs isArray set to true;
        // left false, nothing is read and the asset is reported as not readable.
        if constexpr (requires { typename T::value_type; }) {
            if (isArray) out = ReadTableArray<typename T::value_type>(*text, key, &ok);
        } else {
            ok = ReadTableObject(*text, out, key);
        }
        if (!ok) dangling.push_back(key + ": not readable");
        // Looks at the log even when the read succeeded, because a record can be accepted while
        // one of its members drew a warning.
        for (const engine::LogLine& line : log.Lines())
            if (line.level != engine::LogLevel::Info) dangling.push_back(key + ": " + line.text);
        return out;
    }

    static std::string Report(const std::vector<std::string>& lines) {
        std::string text;
        // Each entry begins with a line break, so the list starts below the framework's own
        // failure text.
        for (const std::string& l : lines) text += "\n  " + l;
        return text;
    }

    // Being declared first, it is constructed before the controller and the asset source and
    // destroyed after them.
    engine::Runtime runtime;  // shipped content/, no remote values
    ConfigController controller;
    ConfigSource assets;
    std::vector<std::string> loadProblems;
    // Failures of the current test, as filled by Need, NeedText and LoadAsset.
    std::vector<std::string> dangling;
    nlohmann::json strings;
    std::set<std::string> items, tools, buildings, resources, animals, quests;
};

TEST_F(ShippedContent, EveryTableLoadsWithoutAComplaint) {
    EXPECT_TRUE(loadProblems.empty()) << Report(loadProblems);
    // The island count and the top level are pinned, so a table that loads cleanly but lost rows
    // still fails. Adding an island or a level means changing these numbers too.
    EXPECT_EQ(ConfigWrapperMap::MaxMap(), 11);
    EXPECT_EQ(ConfigWrapperLevel::GetMaxLevel(), 30);
    for (int map : ConfigWrapperQuest::SIDE_QUEST_MAPS) {
        const SideQuestMapData* set = ConfigWrapperQuest::GetSideQuestData(map);
        // Stops the test on null, because the next check reads through the pointer.
        ASSERT_NE(set, nullptr) << map;
        // in hours: a set lasts days (a week's seconds read as hours would be 69 years)
        EXPECT_TRUE(set->lifeTime > 0 && set->lifeTime <= 24 * 31) << map << ": " << set->lifeTime;
    }
    // Covers the whole content tree, including files that no wrapper loads. This is a syntax check
    // only; the references inside are left to the other tests.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(CONTENT))
        if (e.path().extension() == ".json" && ReadJsonFile(e.path()).is_discarded())
            dangling.push_back(fs::relative(e.path(), CONTENT).string() + ": not valid JSON");
    EXPECT_TRUE(dangling.empty()) << Report(dangling);
}

TEST_F(ShippedContent, EveryCountedItemOfEveryFileExists) {
    // Any {"id", "count"} / {"id", "quantity"} / {"id", "minCount"} object is an item reference. A quest goal
    // may also name a quest, an order source or a whale counter.
    const std::set<std::string> goalKeys = {"os_0", "os_1", "whale_save", "whale_visit", frame::Constants::ID::HIDDEN_QUEST_ID};
    // The third argument is the name of the member that led here. Object members replace it and
    // arrays pass it on, so an entry of "requirement": [{...}] is still known to belong to
    // "requirement".
    std::function<void(const std::string&, const nlohmann::json&, const std::string&)> walk =
        [&](const std::string& file, const nlohmann::json& j, const std::string& member) {
            if (j.is_object()) {
                if (j.contains("id") && j["id"].is_string() &&
                    (j.contains("count") || j.contains("quantity") || j.contains("minCount"))) {
                    std::string id = j["id"];
                    // An entry with an empty id and nothing counted is a placeholder and is
                    // skipped. With {"id": "", "count": "5"} the entry counts something, so it
                    // goes on to the item check.
                    bool empty = id.empty() && j.value("count", std::string("0")) == "0" && j.value("quantity", 0) == 0;
                    // The wider choice of goal ids holds only directly under "requirement". The
                    // same id under a reward must still be an item.
                    bool goal = member == "requirement" && (quests.count(id) || goalKeys.count(id));
                    if (!empty && !goal) NeedItem(file, id, "a counted entry of \"" + member + "\"");
                }
                // Goes on into the entry just checked, so counted entries nested inside it are
                // found as well.
                for (auto& [k, v] : j.items()) walk(file, v, k);
            } else if (j.is_array()) {
                for (auto& v : j) walk(file, v, member);
            }
        };
    for (const char* folder : {"Config", "SideQuest"})
        for (const fs::directory_entry& e : fs::directory_iterator(CONTENT / folder))
            walk(std::string(folder) + "/" + e.path().filename().string(), ReadJsonFile(e.path()), "");
    // Takes only the files directly in the content folder. Scenes, templates, strings and dialogs
    // lie in subfolders and are not walked here.
    for (const fs::directory_entry& e : fs::directory_iterator(CONTENT))  // the assets outside the folders
        if (e.is_regular_file() && e.path().extension() == ".json")
            walk(e.path().filename().string(), ReadJsonFile(e.path()), "");
    EXPECT_TRUE(dangling.empty()) << Report(dangling);
}

TEST_F(ShippedContent, EveryReferenceBetweenTablesResolves) {
    // A material's sources must be resources. Membership in the broad item set would be too weak,
    // since it would let a tool or a building through.
    for (auto& m : ConfigWrapperItem::GetAllMaterialData())
        for (auto& r : m.createFrom) Need(resources.count(r) != 0, "ConfigMaterials", r, m.id + ".createFrom");
    for (auto& s : ConfigWrapperItem::GetAllSpecialItemData())
        for (auto& r : s.createFrom) Need(resources.count(r) != 0, "ConfigSpecials", r, s.id + ".createFrom");
    for (auto& t : ConfigWrapperItem::GetAllToolData()) {
        if (!t.rewardId.empty()) Need(resources.count(t.rewardId) != 0, "ConfigTools", t.rewardId, t.id + ".rewardId");
        if (!t.foodFor.empty()) Need(animals.count(t.foodFor) != 0, "ConfigTools", t.foodFor, t.id + ".foodFor");
        for (auto& f : t.canCraft) Need(ConfigWrapperItem::IsFish(f), "ConfigTools", f, t.id + ".canCraft (a fish)");
        // Looks from the other side: besides its own references being right, each tool must be
        // named by some building that can craft it.
        Need(ConfigWrapperItem::GetToolCraftFrom(t.id).has_value(), "ConfigTools", t.id, "the canCraft of any building");
    }
    for (auto& b : ConfigWrapperBuilding::GetAllBuildings()) {
        // A building has one row per level, so the level is part of the report; the same id may be
        // fine at one level and broken at another.
        std::string row = b.id + " level " + std::to_string(b.level);
        // A cooking house's canCraft is its product, a fishing spot's ingredients are its baits.
        const std::string kind = islands::KindOf(b.id);
        // Outside cooking houses canCraft must name tools. A cooking house may name any known item
        // as its product.
        for (auto& t : b.canCraft)
            Need(kind == "CookingBuilding" ? items.count(t) != 0 : tools.count(t) != 0, "ConfigBuildings", t, row + ".canCraft");
        // For kinds other than fishing spots an ingredient must have a material row, so an id
        // known only as a tool is reported.
        for (auto& i : b.ingredient)
            Need(kind == "FishingBuilding" ? tools.count(i) != 0 : ConfigWrapperItem::GetMaterialData(i) != nullptr,
                 "ConfigBuildings", i, row + ".ingredient");
        for (auto& q : b.unlockQuest) NeedQuest("ConfigBuildings", q, row + ".unlockQuest");
        if (!b.baseID.empty()) Need(buildings.count(b.baseID) != 0, "ConfigBuildings", b.baseID, row + ".baseID");
    }
    for (auto& r : ConfigWrapperResource::GetAllResources()) {
        if (!r.spawn.empty()) Need(resources.count(r.spawn) != 0, "ConfigResources", r.spawn, r.id + ".spawn");
        NeedQuest("ConfigResources", r.unlockQuest, r.id + ".unlockQuest");
        for (auto& c : r.createFrom) Need(resources.count(c) != 0, "ConfigResources", c, r.id + ".createFrom");
        // Rates of 30, 70, 100 with three reward sets pass. 30, 70 with two sets fails because the
        // last threshold is not 100, and three rates with two sets fail on the sizes. Two empty
        // lists pass, and equal neighbours count as sorted.
        bool ratesOk = r.randomRates.size() == r.randomRewards.size() &&
                       std::is_sorted(r.randomRates.begin(), r.randomRates.end()) &&
                       (r.randomRates.empty() || r.randomRates.back() == 100);
        Need(ratesOk, "ConfigResources", r.id, "randomRates (one rising threshold per reward set, ending at 100)");
        Need(!r.rewards.empty() || !r.randomRewards.empty(), "ConfigResources", r.id, "rewards (it gives nothing)");
    }
    for (auto& b : ConfigWrapperBridge::GetAllBridges()) {
        NeedQuest("ConfigBridges", b.unlockQuest, b.id + ".unlockQuest");
        // rfind with position 0 is a starts-with test. The trailing underscore matters: without it
        // "br_1" would also match "br_10_2".
        Need(b.id.rfind("br_" + std::to_string(b.mapId) + "_", 0) == 0, "ConfigBridges", b.id, "its island's br_<map>_ prefix");
    }
    for (auto& d : ConfigWrapperDecoration::GetAllDecorationData())
        for (auto& q : d.unlockQuest) NeedQuest("ConfigDecorations", q, d.id + ".unlockQuest");
    for (auto& q : ConfigWrapperQuest::GetAllQuest()) {
        std::string file = "ConfigQuests_" + std::to_string(q.mapId);
        for (auto& p : q.previous) NeedQuest(file, p, q.id + ".previous");
        NeedQuest(file, q.autoComplete, q.id + ".autoComplete");
        NeedDialog(file, q.dialogId, q.id + ".dialogId");
        Need(!q.requirement.empty(), file, q.id, "requirement (no goal)");
        for (auto& r : q.requirement) {
            // A goal of type 7 must name a quest, so it is looked up among the quests and not
            // among the items.
            if (q.type == 7) NeedQuest(file, r.id, q.id + ".requirement (a quest)");
            Need(q.type != 2 || buildings.count(r.id) || items.count(r.id), file, r.id, q.id + ".requirement (something built)");
        }
    }
    for (auto& m : ConfigWrapperMap::GetAllMapData()) {
        NeedQuest("ConfigMapDatas", m.finalQuest, "island " + std::to_string(m.mapId) + ".finalQuest");
        NeedQuest("ConfigMapDatas", m.lastHiddenQuest, "island " + std::to_string(m.mapId) + ".lastHiddenQuest");
        NeedDialog("ConfigMapDatas", m.dialogId, "island " + std::to_string(m.mapId) + ".dialogId");
    }
    for (auto& t : ConfigWrapperItem::GetListToolRandom()) Need(tools.count(t) != 0, "ConfigRandomTool", t, "the list");
    for (auto& t : ConfigWrapperQuest::GetRandomQuestData()->listTool) Need(tools.count(t) != 0, "ConfigRandomQuest", t, "listTool");
    // Being a known item is not enough on the order board: a cost of 0 would leave an order with
    // no value to work from.
    for (auto& i : ConfigWrapperOrder::GetListItems())
        Need(ConfigWrapperItem::GetItemCost(i) > 0, "ConfigOrdersBoard", i, "listItem (an item with a gem value)");
    // The order source "os_0" has reward rows for the indexes 0, 1 and 2, and each id built from
    // them must have its data.
    for (int k = 0; k < 3; ++k) {
        std::string id = ConfigWrapperOrder::GetOrderRewardId("os_0", k);
        Need(ConfigWrapperOrder::GetOrderRewardData(id) != nullptr, "ConfigOrderRewards", id, "the board's rewards");
    }
    auto events = ReadJsonFile(CONTENT / "Config" / "ConfigEventPass.json");
    for (auto& e : events["eventsData"]) {
        // An event named X needs a table ConfigX.json beside this one. The name is only joined
        // here, so a wrong spelling shows as a missing file.
        std::string key = "Config" + e.value("eventName", std::string());
        Need(fs::exists(CONTENT / "Config" / (key + ".json")), "ConfigEventPass", key, "eventsData (its table)");
    }
    auto sales = ReadJsonFile(CONTENT / "Config" / "ConfigSale.json");
    // A sale without a questId yields an empty id, which passes as having no quest.
    for (auto& s : sales) NeedQuest("ConfigSale", s.value("questId", std::string()), "questId");
    NeedQuest("ConfigDailyReward", ReadJsonFile(CONTENT / "Config" / "ConfigDailyReward.json").value("questID", std::string()), "questID");
    EXPECT_TRUE(dangling.empty()) << Report(dangling);
}

TEST_F(ShippedContent, LevelsClimb) {
    const auto& levels = ConfigWrapperLevel::GetAllLevelData();
    for (size_t i = 0; i < levels.size(); ++i) {
        // Row i must hold level i + 1, so row 0 is level 1. This rules out gaps, repeats and a
        // wrong order in one test.
        Need(levels[i].level == static_cast<int>(i) + 1, "ConfigLevels", std::to_string(levels[i].level), "level order 1..30");
        if (i > 0) {
            // Experience must rise strictly from one level to the next, while the energy cap may
            // stay the same but not drop. The first row has nothing to compare with.
            Need(levels[i].expNeed > levels[i - 1].expNeed, "ConfigLevels", std::to_string(levels[i].level), "expNeed (rising)");
            Need(levels[i].maxEnergy >= levels[i - 1].maxEnergy, "ConfigLevels", std::to_string(levels[i].level), "maxEnergy");
        }
        NeedCounts("ConfigLevels", levels[i].rewards, "level " + std::to_string(levels[i].level) + ".rewards");
    }
    // Island ids must run from 0 without gaps, since loops elsewhere in these tests count up to
    // MaxMap and ask for each id.
    for (int id = 0; id < ConfigWrapperMap::MaxMap(); ++id)
        Need(ConfigWrapperMap::GetMapDataById(id) != nullptr, "ConfigMapDatas", std::to_string(id), "island ids 0..MaxMap-1");
    EXPECT_TRUE(dangling.empty()) << Report(dangling);
}

TEST_F(ShippedContent, EveryFixedIdTheGameNamesExists) {
    using ID = frame::Constants::ID;
    using SP = frame::Constants::SpecialID;
    // These ids are written into the game's code or constants, so the table walk above cannot
    // discover them. Renaming one in the content alone would break the code that asks for it.
    for (const char* id : {ID::FARM_ID, ID::MAIN_HOUSE_ID, ID::EXTRA_HOUSE_ID, ID::SALVAGE_ID, ID::MILL_ID, ID::POOL_ID,
                           ID::TEMPLE_ID, ID::GEM_ADS_MINERAL, ID::LOOT_RESOURCE, ID::LOOT_CROP, ID::SUPPLY_MANUAL,
                           ID::CLOCK_ITEM_ID, ID::FERTILIZER_ITEM_ID, ID::ANIMAL_PROTEIN_ID, ID::PLANT_1_ID, "m_01", "m_02",
                           "m_10", "m_24", "m_35", "t_41", "t_69", "t_91", "b_0_11", "b_0_18", "b_121", "b_504", "r_002",
                           "r_003", "r_004", "r_102"})
        NeedItem("fixed ids", id, "the tables");
    // Covers s_48 to s_57, both ends included.
    for (int page = 48; page <= 57; ++page) NeedItem("fixed ids", "s_" + std::to_string(page), "ConfigSpecials");
    for (const char* q : {ID::QUEST_RANDOM_ID, "q_0_01", "q_0_05", "q_3_02", SP::QUEST_TEMPLE, SP::QUEST_START_ISLAND_10,
                          SP::QUEST_ANIMAL, SP::QUEST_AFTER_USE_BOOM, SP::QUEST_COOKING, SP::QUEST_FARM, SP::QUEST_DECORATION,
                          SP::QUEST_SAVE_WHALE, SP::QUEST_USE_WHALE, SP::QUEST_SUPPLY, SP::QUEST_GRAYSON})
        NeedQuest("fixed ids", q, "the quest tables");
    for (const char* d : {SP::DIALOG_FISHING, SP::DIAGLOG_ENERGY, SP::DIAGLOG_EVENT_PASS, SP::DIAGLOG_ACTIVE_UPGRADE,
                          SP::DIALOG_FRANKLIN})
        NeedDialog("fixed ids", d, "the dialog list");
    EXPECT_TRUE(dangling.empty()) << Report(dangling);
}

TEST_F(ShippedContent, EveryTranslationKeyTheTablesNeedExists) {
    // Anything that can be counted or rewarded needs a display name under "name_" plus its id;
    // m_01 needs "name_m_01".
    for (const std::string& id : items) NeedText("string_table_collection.en", "name_" + id);
    for (const char* key : {"name_quest_harvest_energy", "name_quest_harvest", "name_quest_collect", "name_quest_build_animal",
                            "name_quest_build", "name_quest_feed_animal", "name_quest_plant", "name_quest_order",
                            "name_quest_create", "name_quest_use", "name_quest_cooking", "name_quest_fire",
                            "name_quest_fishing", "name_quest_order_board", "name_quest_trade_boat", "name_quest_decor",
                            "name_quest_decor_multiple", "name_quest_plant_tree", "name_quest_save_whale",
                            "name_quest_use_whale"})
        NeedText("string_table_collection.en", key);
    // Goals of types 5 and 7 are left out. A type 7 goal names a quest, so it has no item name to
    // show.
    for (auto& q : ConfigWrapperQuest::GetAllQuest())
        for (auto& r : q.requirement)
            if (q.type != 7 && q.type != 5) NeedText("ConfigQuests_" + std::to_string(q.mapId), "name_" + r.id);
    for (auto& d : ConfigWrapperQuest::GetAllDailyQuest()) NeedText("ConfigDailyQuests", "des_" + d.id);
    for (int id = 0; id < ConfigWrapperMap::MaxMap(); ++id) NeedText("ConfigMapDatas", "island_" + std::to_string(id));
    // The list of dialog names drives the check, so a dialog file must be listed there for its
    // lines to be examined.
    auto list = ReadJsonFile(CONTENT / "Dialog" / "dialog_files.json");
    for (auto& name : list)
        for (const DialogData& line : ConfigWrapperDialog::GetDialogById(name.get<std::string>()))
            NeedText("Dialog/" + name.get<std::string>(), line.dialogTranslationKey);
    EXPECT_TRUE(dangling.empty()) << Report(dangling);
}


TEST_F(ShippedContent, EveryIslandsZoneTableFitsItsBridgesAndLayout) {
    // Per island, the zones that have a bridge. The sets are filled before the island loop because
    // the check runs both ways: from a zone to its bridge and from a bridge to its zone.
    std::map<int, std::set<int>> bridgeZones;
    for (auto& b : ConfigWrapperBridge::GetAllBridges()) {
        std::string prefix = "br_" + std::to_string(b.mapId) + "_";
        // The zone number is the text after the prefix: "br_2_5" on island 2 gives zone 5. A
        // bridge whose id has the wrong prefix is passed over, as the reference test reports it.
        if (b.id.rfind(prefix, 0) == 0) bridgeZones[b.mapId].insert(std::atoi(b.id.c_str() + prefix.size()));
    }
    // A zone without a bridge opens by the gate of its decoration area in the island's scene.
    std::map<int, std::set<int>> gatedZones;
    for (int map : islands::ISLANDS_WITH_SCENES)
        for (const islands::Placed& p : islands::Scene(map))
            if (p.type == "DecorArea") gatedZones[map].insert(p.fields.value("zoneId", -1));
    for (int map = 0; map < ConfigWrapperMap::MaxMap(); ++map) {
        std::string file = ConfigZone::GetZoneAssetKey(map);
        // One asset is read twice into two records, each taking its own members. An unreadable
        // asset is therefore reported twice.
        auto config = LoadAsset<ZoneConfig>(file);
        auto layout = LoadAsset<ZoneLayout>(file);
        Need(config.mapId == map, file, std::to_string(config.mapId), "mapId");
        std::set<int> ids;
        for (const ZoneData& z : config.zones) {
            // insert tells whether the id was new, so collecting the ids and spotting a repeat
            // happen in the same step.
            Need(ids.insert(z.zoneId).second, file, std::to_string(z.zoneId), "zones (listed twice)");
            Need(!z.positionsWithin.empty(), file, std::to_string(z.zoneId), "positionsWithin (no cells)");
            // Zone 0 is open from the start and needs no opener. Any other zone needs a bridge or
            // a gate, or the player could never enter it.
            Need(z.zoneId == 0 || bridgeZones[map].count(z.zoneId) || gatedZones[map].count(z.zoneId), file,
                 "br_" + std::to_string(map) + "_" + std::to_string(z.zoneId),
                 "ConfigBridges (the bridge that opens the zone) or a decoration area of the scene");
        }
        Need(ids.count(0) != 0, file, "0", "zones (the starting zone)");
        // The opposite direction: a bridge that leads to a zone the table does not list would open
        // nothing.
        for (int z : bridgeZones[map]) Need(ids.count(z) != 0, "ConfigBridges", "br_" + std::to_string(map) + "_" + std::to_string(z), file + " zones");
        // Shared by all zones of the island, so it catches a cell listed by two zones as well as
        // one listed twice by the same zone.
        std::set<std::pair<int, int>> seen;
        for (const ZoneData& z : config.zones)
            for (auto& c : z.positionsWithin)
                Need(seen.insert({c.x, c.y}).second, file, c.ToString(), "positionsWithin (a cell in two zones)");
        // Built from a copy of the table and used to ask where an anchor really lies, through the
        // same lookup the game code offers.
        ConfigZone zones(config);
        for (int z : ids) {
            // The size test stands first, so a zone beyond the end of the anchor list is reported
            // instead of being indexed. An anchor that exists but lies in another zone fails too.
            bool anchored = z < static_cast<int>(layout.pathFinderAnchors.size()) &&
                            zones.GetZone(layout.pathFinderAnchors[static_cast<size_t>(z)]) == z;
            Need(anchored, file, std::to_string(z), "pathFinderAnchors (an anchor cell inside the zone)");
        }
        std::map<int, std::vector<int>> adjacent;
        for (const ZoneAdjancent& a : layout.zoneAdjancents) {
            Need(ids.count(a.zoneId) != 0, file, std::to_string(a.zoneId), "zoneAdjancents");
            for (int b : a.adjancentZones) Need(ids.count(b) != 0, file, std::to_string(b), "zoneAdjancents of " + std::to_string(a.zoneId));
            // Links are kept one way, as the table gives them. A second entry for the same zone
            // replaces the first.
            adjacent[a.zoneId] = a.adjancentZones;
        }
        // Spreads out from zone 0 along the links. A zone enters the open list only when it is
        // first reached, so loops between zones come to an end. With 0 -> {3} and 3 -> {} the
        // reached set is {0, 3}; a lone link 3 -> 0 would leave zone 3 unreached.
        std::set<int> reached = {0};
        for (std::vector<int> open = {0}; !open.empty();) {
            int z = open.back();
            open.pop_back();
            for (int b : adjacent[z])
                if (reached.insert(b).second) open.push_back(b);
        }
        for (int z : ids) Need(reached.count(z) != 0, file, std::to_string(z), "zoneAdjancents (not reachable from zone 0)");
        for (int z : layout.unbuildableZones) Need(ids.count(z) != 0, file, std::to_string(z), "unbuildableZones");
    }
    EXPECT_TRUE(dangling.empty()) << Report(dangling);
}

TEST_F(ShippedContent, EveryStorePackTheGameNamesIsInTheCatalogue) {
    auto tiers = LoadAsset<std::vector<PackTier>>("iap_tiers", true);
    std::map<std::string, float> price;
    // emplace refuses a second tier with the same id, which makes its flag the uniqueness test.
    // The map then serves the lookups by pack below.
    for (auto& t : tiers) Need(price.emplace(t.id, t.price).second && t.price >= 0, "iap_tiers", t.id, "ids (unique, price not negative)");
    auto packs = LoadAsset<Packs>("iap_packs");
    std::set<std::string> names;
    for (const Pack& p : packs.packs) {
        Need(names.insert(p.name).second, "iap_packs", p.name, "names (listed twice)");
        // A pack points at its price tier by id; several packs may share one tier.
        Need(price.count(p.id) != 0, "iap_packs", p.id, p.name + ".id (a tier of iap_tiers)");
        Need(p.items.size() == p.amounts.size(), "iap_packs", p.name, "items and amounts (one amount per item)");
        for (size_t i = 0; i < p.items.size(); ++i) {
            NeedItem("iap_packs", p.items[i], p.name + ".items");
            // An item without an amount was already reported by the size comparison, so the index
            // test here avoids both a second line and a read past the end.
            Need(i >= p.amounts.size() || p.amounts[i] > 0, "iap_packs", p.name, "amounts (above 0)");
        }
    }
    // Names the tables carry, then the names the shop features build themselves.
    std::vector<std::pair<std::string, std::string>> wanted;
    // Collects non-empty pack names found under four member names at any depth. They are only
    // gathered here and are compared with the catalogue once all sources have been added.
    std::function<void(const std::string&, const nlohmann::json&)> walk = [&](const std::string& file, const nlohmann::json& j) {
        if (j.is_object()) {
            for (auto& [k, v] : j.items()) {
                if ((k == "packName" || k == "salePackName" || k == "premiumPackName" || k == "normalPackName") &&
                    v.is_string() && !v.get<std::string>().empty())
                    wanted.emplace_back(file, v.get<std::string>());
                walk(file, v);
            }
        } else if (j.is_array()) {
            for (auto& v : j) walk(file, v);
        }
    };
    for (const char* folder : {"Config", "SideQuest"})
        for (const fs::directory_entry& e : fs::directory_iterator(CONTENT / folder))
            walk(std::string(folder) + "/" + e.path().filename().string(), ReadJsonFile(e.path()));
    // Names with no table behind them must be listed by hand. The loops below add flash_energy_1
    // to flash_energy_4 and sale_gem_t0 to sale_gem_t6.
    for (const char* n : {"energy_bank", "piggy_bank", "starter_pack", "starter_pack_50", "pre_order"}) wanted.emplace_back("the shop", n);
    for (int i = 1; i <= 4; ++i) wanted.emplace_back("the flash sale", "flash_energy_" + std::to_string(i));
    for (int c = 0; c <= 6; ++c) wanted.emplace_back("the gem sale", "sale_gem_t" + std::to_string(c));
    for (auto& [file, name] : wanted) Need(names.count(name) != 0, file, name, "iap_packs (a store pack)");
    for (const char* bank : {"energy_bank", "piggy_bank"}) {
        const Pack* p = packs.GetPackByName(bank);
        // The bank reads its target from the pack's amounts, so a pack that merely exists is not
        // enough.
        Need(p && !p->amounts.empty(), "iap_packs", bank, "amounts (the bank's target)");
    }

    auto coins = LoadAsset<Packs>("coin_packs");
    int lastPrice = 0, lastCoins = 0;
    for (const Pack& p : coins.packs) {
        // The coins must come first, because the comparison below reads amounts[0] as the coin
        // count. The flag also protects that read when a pack has no amounts.
        bool shaped = !p.items.empty() && p.items[0] == "ss_003" && !p.amounts.empty();
        Need(shaped, "coin_packs", p.name, "items/amounts (coins first)");
        // Both values must rise strictly and start above 0. Packs priced 10 and 20 with 100 and
        // 100 coins fail, since the dearer one gives no more.
        Need(p.price > lastPrice && shaped && p.amounts[0] > lastCoins, "coin_packs", p.name, "price and coins (rising)");
        lastPrice = p.price;
        // A badly formed pack leaves the last coin count alone, so the next pack is compared with
        // the last good one.
        lastCoins = shaped ? p.amounts[0] : lastCoins;
    }
    // Without this an empty list would pass, as the loop above would have nothing to check.
    EXPECT_FALSE(coins.packs.empty());
    EXPECT_TRUE(dangling.empty()) << Report(dangling);
}

TEST_F(ShippedContent, EveryAdvertBankAndWheelAssetResolves) {
    const std::vector<std::string> placements = {"energy", "free_buy_energy", "golden_order", "x2_reward_order",
                                                 "refresh_order", "cooking_time", "reduce_time", "pirate_wheel",
                                                 "relax", "chain_pack", "remove_adsfull", "ad_interstitial", "pearl_gem"};
    // The player classes are numbered 0 to 6. Both per-class lists and the ads_relax assets must
    // match this count.
    const size_t classes = 7;
    auto classify = LoadAsset<PlayerClassifyData>("player_classify_data");
    Need(classify.adsSettingsCollection.size() == classes, "player_classify_data", "adsSettingsCollection", "one entry per class 0..6");
    Need(classify.adsFullConditions.size() == classes, "player_classify_data", "adsFullConditions", "one entry per class 0..6");
    // Only the order is checked: equal neighbours are accepted, a drop is not.
    Need(std::is_sorted(classify.levelThresholds.begin(), classify.levelThresholds.end()) &&
             std::is_sorted(classify.moneyThresholds.begin(), classify.moneyThresholds.end()),
         "player_classify_data", "levelThresholds/moneyThresholds", "rising bounds");
    // Loops over the entries really present, since a wrong count has been reported above. Each
    // placement needs a rule in each class, so one missing pair names both the class and the
    // placement.
    for (size_t c = 0; c < classify.adsSettingsCollection.size(); ++c)
        for (const std::string& p : placements)
            Need(classify.adsSettingsCollection[c].GetAdsSetting(p) != nullptr, "player_classify_data", p,
                 "adsSettingsCollection[" + std::to_string(c) + "] (a rule per placement)");

    auto rewards = LoadAsset<std::vector<AdsRewardValue>>("ads_reward", true);
    // the ad mineral's placement too: without its row each of its items pays the fallback of 1
    for (const char* p : {"energy", "free_buy_energy", "reduce_time", "pearl_gem"}) {
        // Finds the first row for the placement; the end test in the next check has to come before
        // the row is read.
        auto it = std::find_if(rewards.begin(), rewards.end(), [&](auto& r) { return r.adsName == p; });
        Need(it != rewards.end() && it->intValue > 0, "ads_reward", p, "the placements that pay an amount");
    }
    for (auto& r : rewards) {
        if (!r.stringValue.empty()) NeedItem("ads_reward", r.stringValue, r.adsName + ".stringValue");
        // Guards against a misspelt name: a reward row for a placement not in the list would never
        // be asked for by one of the names above.
        Need(std::find(placements.begin(), placements.end(), r.adsName) != placements.end(), "ads_reward", r.adsName, "a placement of the game");
    }

    for (size_t c = 0; c < classes; ++c) {
        // Reads ads_relax0 to ads_relax6, one ladder per player class.
        std::string file = "ads_relax" + std::to_string(c);
        auto relax = LoadAsset<AdsRelaxConfig>(file);
        Need(relax.level >= 1 && relax.level <= ConfigWrapperLevel::GetMaxLevel(), file, std::to_string(relax.level), "level");
        Need(!relax.config.empty(), file, "config", "the ladder (no rewards)");
        NeedCounts(file, relax.config, "config");
    }
    for (const char* bank : {"energy_bank", "piggy_bank"}) {
        auto data = LoadAsset<PiggyBankData>(bank);
        NeedQuest(bank, data.questId, "questId");
        // The quest lookup accepts an empty id, so the bank's need for a quest is enforced
        // separately here, along with its two rates.
        Need(!data.questId.empty() && data.energyRate > 0 && data.gemRate > 0, bank, data.questId, "questId and rates");
    }
    for (auto& q : LoadAsset<RateConfig>("rate_configs").quest_id) NeedQuest("rate_configs", q, "quest_id");
    float share = LoadAsset<InAppProcessedPercent>("inapp_processed_percent").processedPercent;
    // The value is a fraction: 0.25 passes, while 25, a percentage written as a whole number,
    // fails.
    Need(share > 0 && share <= 1, "inapp_processed_percent", std::to_string(share), "processedPercent (a share in 0..1)");

    auto wheel = LoadAsset<WheelData>("PirateWheelData");
    Need(wheel.rewards.size() == 10, "PirateWheelData", "rewards", "ten segments");
    Need(wheel.mileStoneRewards.size() == 5, "PirateWheelData", "mileStoneRewards", "five boxes");
    int lastRate = 0;
    for (auto& r : wheel.rewards) {
        NeedItem("PirateWheelData", r.id, "rewards");
        // The rates are rising thresholds and not separate chances. Ten segments at 10, 20 and so
        // on up to 100 pass; a repeated value fails, because its segment would have no range of
        // its own.
        Need(r.quantity > 0 && r.rate > lastRate, "PirateWheelData", r.id, "rewards (quantity above 0, rate rising)");
        lastRate = r.rate;
    }
    // With the last threshold below 100, part of the range would belong to no segment.
    Need(lastRate == 100, "PirateWheelData", std::to_string(lastRate), "the last rate (100)");
    for (auto& box : wheel.mileStoneRewards) {
        Need(!box.array.empty(), "PirateWheelData", "mileStoneRewards", "a box with nothing inside");
        NeedCounts("PirateWheelData", box.array, "mileStoneRewards");
    }

    auto dup = LoadAsset<std::vector<DuplicateAssetMapping>>("DuplicateAssetKey", true);
    std::set<std::string> duplicates;
    // All duplicates are gathered before the checks start, as a source key may appear as a
    // duplicate further down the table.
    for (auto& d : dup) duplicates.insert(d.duplicateAssetKey);
    auto pictureId = [](const std::string& key) {
        // Cuts the folder and the ".png" ending: "Icons/m_01.png" has 14 characters, and taking
        // off 6 and 4 leaves "m_01". A key of another shape gives an empty id, which is then
        // looked up like any other. The length test comes before compare so that size() - 4 cannot
        // wrap around.
        for (const char* folder : {"Icons/", "Gameplay/", "Cards/"})
            if (key.rfind(folder, 0) == 0 && key.size() > 4 && key.compare(key.size() - 4, 4, ".png") == 0)
                return key.substr(std::string(folder).size(), key.size() - std::string(folder).size() - 4);
        return std::string();
    };
    for (auto& d : dup) {
        NeedItem("DuplicateAssetKey", pictureId(d.duplicateAssetKey), d.duplicateAssetKey);
        NeedItem("DuplicateAssetKey", pictureId(d.sourceKey), d.sourceKey);
        // A mapping must lead straight to a real picture. If A pointed to B and B to C, resolving
        // A once would end at another duplicate.
        Need(!duplicates.count(d.sourceKey), "DuplicateAssetKey", d.sourceKey, "sourceKey (itself a duplicate)");
    }
    EXPECT_TRUE(dangling.empty()) << Report(dangling);
}


// Each building kind's panel or map loop reads rows that make it work: a cooking house has a product and
// ingredients that add energy points, a fishing spot baits that catch fish the stall buys, a salvage yard recipes that
// give a resource's rewards, a one-time reward building its reward, an energy building its energy.
TEST_F(ShippedContent, EveryBuildingKindHasTheRowsItsLoopReads) {
    std::set<std::string> kinds;
    for (const std::string& b : buildings) {
        const std::string kind = islands::KindOf(b);
        // Remembered for the closing check, which needs to know the kinds that really occur.
        kinds.insert(kind);
        for (auto& row : ConfigWrapperBuilding::GetAllBuildings()) {
            if (row.id != b) continue;
            const std::string where = b + " level " + std::to_string(row.level);
            // every building stands at level 0 until it is built, and a build with nothing to deliver never ends
            Need(row.level < 1 || !row.requirements.empty(), "ConfigBuildings", b, where + ".requirements (what its build asks)");
            if (kind == "CookingBuilding") {
                // The product is the first canCraft entry; further entries are not examined here.
                Need(!row.canCraft.empty() && items.count(row.canCraft.front()), "ConfigBuildings", b, where + ".canCraft (the product)");
                Need(row.maxCraftPerTurn > 0, "ConfigBuildings", b, where + ".maxCraftPerTurn (the product per bar)");
                Need(!row.ingredient.empty(), "ConfigBuildings", b, where + ".ingredient");
                for (auto& i : row.ingredient) {
                    const auto* m = ConfigWrapperItem::GetMaterialData(i);
                    Need(m && m->energyPoint > 0, "ConfigBuildings", i, where + ".ingredient (energy points)");
                }
            }
            if (kind == "SalvageBuilding")
                for (auto& t : row.canCraft) {
                    const auto* tool = ConfigWrapperItem::GetToolData(t);
                    // Follows the recipe from tool to rewardId to resource row. A break at any
                    // step leaves a null source, so a missing tool and a missing resource end in
                    // the same report.
                    const auto* source = tool ? ConfigWrapperResource::GetResourceData(tool->rewardId) : nullptr;
                    Need(source && (!source->rewards.empty() || !source->randomRewards.empty()), "ConfigBuildings", t,
                         where + ".canCraft (a recipe that names a resource's rewards)");
                }
            if (kind == "EnergyBuilding" || kind == "EnergyTradeBuilding")
                Need(row.reward.id != "ss_004" && std::atoi(row.reward.count.c_str()) > 0, "ConfigBuildings", b,
                     where + ".reward (what a collect pays)");
        }
        if (kind == "FishingBuilding") {
            // Only the top level is examined, because it is the one that must fill all three
            // slots; lower levels may offer fewer baits.
            const auto* top = ConfigWrapperBuilding::GetMaxBuildingData(b);
            Need(top && top->ingredient.size() >= 3, "ConfigBuildings", b, "its top level's ingredient (a bait per slot)");
            // Without a top row the loop runs over an empty list, so only the missing level is
            // reported. The conditional makes a temporary copy, which the range-for keeps alive
            // until the loop ends.
            for (auto& bait : top ? top->ingredient : std::vector<std::string>{}) {
                const auto* tool = ConfigWrapperItem::GetToolData(bait);
                Need(tool && !tool->canCraft.empty(), "ConfigBuildings", bait, b + ".ingredient (a bait that catches fish)");
                // A bait that catches fish is still useless if the player has no building to craft
                // it in.
                Need(ConfigWrapperItem::GetToolCraftFrom(bait).has_value(), "ConfigTools", bait, "a building that crafts the bait");
                // what it catches sells at the fish stall
                for (auto& fish : tool ? tool->canCraft : std::vector<std::string>{}) {
                    const auto* m = ConfigWrapperItem::GetMaterialData(fish);
                    Need(m && m->energyPerOne > 0, "ConfigMaterials", fish, bait + " catches it (energyPerOne: what the fish stall pays)");
                }
            }
        }
        if (kind == "SingleRewardBuilding") {
            // A one-time reward is judged by the top level's row, and lower levels may have no
            // reward.
            const auto* top = ConfigWrapperBuilding::GetMaxBuildingData(b);
            Need(top && top->reward.id != "ss_004" && std::atoi(top->reward.count.c_str()) > 0, "ConfigBuildings", b,
                 "its top level's reward");
        }
    }
    // The branches above run only for kinds that occur. If no template had one of these, its rules
    // would pass without having checked anything.
    for (const char* kind : {"CookingBuilding", "FishingBuilding", "FishStallBuilding", "SalvageBuilding",
                             "SingleRewardBuilding", "EnergyTradeBuilding", "DecorBuilding", "Obstacle"})
        Need(kinds.count(kind) != 0, "ConfigBuildings", kind, "a building of that kind");
    EXPECT_TRUE(dangling.empty()) << Report(dangling);
}

// Every kind of map object the game builds stands on island 0 or 1 from the start, or is sold (the
// animals, trees and plots of the build shop, the bombs of the bomb panel).
TEST_F(ShippedContent, EveryMapObjectKindStandsOnAShippedIsland) {
    // Both sets are pooled over all the islands with scenes, so one object on any of them is
    // enough for its kind.
    std::set<std::string> types;
    std::set<int> categories;
    for (int map : islands::ISLANDS_WITH_SCENES)
        for (const auto& p : islands::Scene(map)) {
            types.insert(p.type);
            // A decoration without the field counts as category 0.
            if (p.type == "Decoration") categories.insert(p.fields.value("decorCategory", 0));
        }
    for (const char* kind : {"CookingBuilding", "CraftingBuilding", "SalvageBuilding", "EnergyBuilding", "EnergyTradeBuilding",
                             "SingleRewardBuilding", "OrderBoardBuilding", "SkyTradeBuilding", "FishingBuilding",
                             "FishStallBuilding", "StorageBuilding", "NonFunctionalBuilding", "Obstacle", "DecorBuilding",
                             "Farm", "Mineral", "MineralAds", "MineralChest", "MineralBomb", "MineralSupply",
                             "MineralSupplyManual", "NonHarvestableMineral", "Decoration", "Bridge", "Cloud",
                             "OrderSourceObject", "DetailButton"})
        Need(types.count(kind) != 0, "scenes/MAP_0, MAP_1", kind, "the objects (a kind nothing places)");
    // The categories 0 to 4 must each be seen at least once.
    for (int category = 0; category <= 4; ++category)
        Need(categories.count(category) != 0, "scenes/MAP_0, MAP_1", std::to_string(category), "the decorations' categories");
    for (const char* table : {"a_01", "tr_01"})
        for (const char* part : {"DetailButton"}) {
            std::vector<islands::Placed> parts;
            islands::Walk(ReadJsonFile(CONTENT / "templates" / (std::string(table) + ".json")), parts);
            // The button may sit anywhere in the template, on the root or on a child, since Walk
            // has flattened the tree.
            bool found = std::any_of(parts.begin(), parts.end(), [&](const auto& p) { return p.type == part; });
            Need(found, std::string("templates/") + table, part, "its detail panel");
        }
    EXPECT_TRUE(dangling.empty()) << Report(dangling);
}

// Each island's main chain can be met with what stands on it: a mining goal finds enough of its resource
// (or of one that respawns as it) in the zones open by then, a cooking goal a cooking house with a
// product, a fishing goal a bait of the island's fishing spot that catches the fish, a crafting goal the
// building that makes the tool, a building goal the building on the island or in the shop.
TEST_F(ShippedContent, EachIslandsMainChainCanBeMetWithWhatStandsOnIt) {
    for (int map : islands::ISLANDS_WITH_SCENES) {
        const std::string file = "ConfigQuests_" + std::to_string(map);
        auto zoneConfig = LoadAsset<ZoneConfig>(ConfigZone::GetZoneAssetKey(map));
        ConfigZone zones(zoneConfig);
        const auto scene = islands::Scene(map);
        // The ids of whatever was placed, of any component type. The building, crafting, cooking
        // and fishing goals below ask this set.
        std::set<std::string> standing;
        for (const auto& p : scene)
            if (p.fields.contains("id") && p.fields["id"].is_string()) standing.insert(p.fields["id"].get<std::string>());
        std::map<std::string, const QuestData*> byId;
        for (auto& q : ConfigWrapperQuest::GetAllQuest())
            if (q.mapId == map) byId[q.id] = &q;
        // Gathers every quest that must come before q by following `previous` back through the
        // island's chain. If C follows B and B follows A, C gives {B, A}. The seen set also stops
        // loops. An id from another island is noted but not followed, as byId holds this island's
        // quests only.
        const auto before = [&](const QuestData& q) {
            std::set<std::string> seen;
            std::vector<std::string> open(q.previous.begin(), q.previous.end());
            while (!open.empty()) {
                std::string id = open.back();
                open.pop_back();
                if (!seen.insert(id).second || !byId.count(id)) continue;
                for (auto& p : byId.at(id)->previous) open.push_back(p);
            }
            return seen;
        };
        for (auto& [id, q] : byId) {
            // A quest with unlock level 99 or more is treated as not offered. The random quest is
            // skipped too.
            if (q->unlockLevel >= 99 || q->requirement.empty() || q->id == frame::Constants::ID::QUEST_RANDOM_ID) continue;
            // Only the first goal of a quest is examined from here on.
            const auto& goal = q->requirement.front();
            const int count = std::atoi(goal.count.c_str());
            const std::string where = id + " (" + goal.id + " x" + goal.count + ")";
            if (q->type == 0) {
                // Zone 0 is always open. A further zone counts when a quest before this one asked
                // for its bridge, so a resource behind a bridge built later does not help.
                std::set<int> open = {0};
                for (const std::string& p : before(*q))
                    if (byId.count(p) && byId.at(p)->type == 2)
                        for (auto& r : byId.at(p)->requirement)
                            if (r.id.rfind("br_" + std::to_string(map) + "_", 0) == 0)
                                open.insert(std::atoi(r.id.c_str() + 5));
                int found = 0;
                for (const auto& p : scene) {
                    if (!islands::MINERAL_KINDS.count(p.type)) continue;
                    const std::string rid = p.fields.value("id", std::string());
                    const auto* row = ConfigWrapperResource::GetResourceData(rid);
                    // An object counts if it is the wanted resource or if its row names that
                    // resource as its spawn.
                    const bool counts = rid == goal.id || (row && row->spawn == goal.id);
                    // An object outside all zones gets NO_ZONE, which is -1 and not among the open
                    // zones, so it does not count.
                    if (counts && open.count(zones.GetZone({p.cell.first, p.cell.second}))) ++found;
                }
                // The number found is put in the report: a goal of 5 with 4 standing shows how far
                // the scene falls short.
                Need(found >= count, file, where, "the island's open zones by then (" + std::to_string(found) + " stand there)");
            }
            if (q->type == 2 && goal.id.rfind("b_", 0) == 0) {
                // Level 1 is the row a first build uses, so its buildable flag tells whether the
                // shop can supply a building the scene lacks.
                const auto* row = ConfigWrapperBuilding::GetBuildingData(goal.id, 1);
                Need(standing.count(goal.id) || (row && row->buildable), file, where, "the island or the build shop");
            }
            if (q->type == 3 && tools.count(goal.id)) {
                auto maker = ConfigWrapperItem::GetToolCraftFrom(goal.id);
                // The optional is tested before it is read. Knowing the maker is not enough: it
                // must stand on this very island.
                Need(maker && standing.count(*maker), file, where, "the island (the building that crafts it)");
            }
            if (q->type == 10) {
                const auto* row = ConfigWrapperBuilding::GetBuildingData(goal.id, 1);
                // Both parts are needed: the house in this island's scene and a product in its
                // level 1 row.
                Need(standing.count(goal.id) && row && !row->canCraft.empty(), file, where, "the island (a cooking house with a product)");
            }
            if (q->type == 11) {
                // Searches each fishing building on the island, each bait of its top level and
                // each fish of that bait. One match anywhere is enough.
                bool caught = false;
                for (const std::string& b : standing)
                    if (islands::KindOf(b) == "FishingBuilding")
                        if (const auto* top = ConfigWrapperBuilding::GetMaxBuildingData(b))
                            for (auto& bait : top->ingredient)
                                if (const auto* tool = ConfigWrapperItem::GetToolData(bait))
                                    caught |= std::count(tool->canCraft.begin(), tool->canCraft.end(), goal.id) > 0;
                Need(caught, file, where, "a bait of the island's fishing spot that catches it");
            }
        }
    }
    EXPECT_TRUE(dangling.empty()) << Report(dangling);
}

// The road through the islands, played by a player who earns experience from quests alone (buildings,
// orders and the rest only make it quicker): every quest of an open island is begun in its turn, at a
// level that player has, once its island is open; what it asks for (its resource, building, bridge, tool
// or decoration) opens by then and stands on that island or one before it. A quest that waits on a quest
// of a closed island waits with it. Islands without a scene are closed, and those past the third hold no
// quest but the event island's start, which the game names.
TEST_F(ShippedContent, EveryQuestOfAnOpenIslandIsReachedByTheQuestsBeforeIt) {
    const int top = ConfigWrapperLevel::GetMaxLevel();
    // An island whose unlock level lies above the top level can never be entered and counts as
    // closed: with a top level of 30, an unlock level of 31 closes it.
    const auto isOpen = [&](int map) {
        const MapData* row = ConfigWrapperMap::GetMapDataById(map);
        return row && row->unlockLevel <= top;
    };
    std::set<int> withScenes(std::begin(islands::ISLANDS_WITH_SCENES), std::end(islands::ISLANDS_WITH_SCENES));
    for (int map = 0; map < ConfigWrapperMap::MaxMap(); ++map) {
        // An island may lack a scene only while it is closed, or the player would enter one with
        // nothing to show.
        if (!withScenes.count(map)) Need(!isOpen(map), "ConfigMapDatas", std::to_string(map), "islands open (it has no scene)");
        if (map > 3)
            for (auto& q : ConfigWrapperQuest::GetAllQuest())
                if (q.id != frame::Constants::SpecialID::QUEST_START_ISLAND_10)  // the game names it
                    Need(q.mapId != map, "ConfigQuests_" + std::to_string(map), q.id, "the quests of an island not open");
    }
    // what stands on each island, and what the build shop sells
    std::map<int, std::set<std::string>> standing;
    for (int map : islands::ISLANDS_WITH_SCENES)
        for (const auto& p : islands::Scene(map))
            if (p.fields.contains("id") && p.fields["id"].is_string()) standing[map].insert(p.fields["id"].get<std::string>());
    // Earlier islands count as well, since a player who has reached this island can go back to
    // them. A later one does not.
    const auto standsBy = [&](const std::string& id, int map) {
        for (auto& [m, ids] : standing)
            if (m <= map && ids.count(id)) return true;
        return false;
    };

    // The quests the simulated player can be given, sorted by id. The two exclusions match those
    // of the main chain test.
    std::map<std::string, const QuestData*> offered;
    for (auto& q : ConfigWrapperQuest::GetAllQuest())
        if (q.unlockLevel < 99 && q.id != frame::Constants::ID::QUEST_RANDOM_ID) offered[q.id] = &q;
    std::set<std::string> done;
    std::map<std::string, int> begunAt;
    // `exp` is what has been earned towards the next level, not the total.
    int level = 1, exp = 0;
    // Reads `level` and `done` by reference, so its answer changes as the play goes on. An island
    // locked by the one before it also needs that island's final quest; if there is no earlier
    // row, the lock has no effect.
    const auto islandOpen = [&](int map) {
        const MapData* row = ConfigWrapperMap::GetMapDataById(map);
        if (!row || !isOpen(map) || level < row->unlockLevel) return false;
        const MapData* before = ConfigWrapperMap::GetMapDataById(map - 1);
        return !row->lockByPreviousMap || !before || done.count(before->finalQuest);
    };
    // Passes over the quests until one pass completes nothing. A single pass is not enough,
    // because the map is sorted by id and a quest may come before the one it waits for. Each
    // further pass requires at least one new finished quest, so the loop ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (auto& [id, q] : offered) {
            if (done.count(id) || q->unlockLevel > level || !islandOpen(q->mapId)) continue;
            // A predecessor that is not offered is never done, so whatever waits on it stays
            // unreached and is reported further down.
            if (!std::all_of(q->previous.begin(), q->previous.end(), [&](const std::string& p) { return done.count(p) != 0; })) continue;
            // Noted before this quest's own experience is added, since its goals must be possible
            // at the level where it begins.
            begunAt[id] = level;
            done.insert(id);
            exp += q->exp;
            // One reward can lift the player several levels. With 250 points at level 1 and needs
            // of 100 and 120, the player reaches level 3 with 30 left. The top level stops the
            // climb.
            for (const LevelData* row; level < top && (row = ConfigWrapperLevel::GetLevelData(level)) && exp >= row->expNeed;) {
                exp -= row->expNeed;
                ++level;
            }
            moved = true;
        }
    }
    // a quest that follows one of a closed island's waits for that island
    std::function<bool(const std::string&)> waitsOnAClosedIsland = [&](const std::string& id) {
        auto it = offered.find(id);
        if (it == offered.end()) return false;
        if (!isOpen(it->second->mapId)) return true;
        return std::any_of(it->second->previous.begin(), it->second->previous.end(), waitsOnAClosedIsland);
    };
    for (auto& [id, q] : offered) {
        if (!isOpen(q->mapId) || waitsOnAClosedIsland(id)) continue;
        const std::string file = "ConfigQuests_" + std::to_string(q->mapId);
        if (!begunAt.count(id)) {
            // Names the level and the first predecessor, the two things most likely to explain why
            // the quest was never begun.
            Need(false, file, id, "the quests a player reaches (level " + std::to_string(q->unlockLevel) + " after " +
                                      (q->previous.empty() ? std::string("nothing") : q->previous.front()) + ")");
            continue;
        }
        const int at = begunAt[id];
        const std::string where = id + " (begun at level " + std::to_string(at) + ")";
        for (const CountObject& goal : q->requirement) {
            // These defaults pass, so a goal that matches none of the branches below is not judged
            // here.
            int opens = 0;
            bool stands = true;
            // The branches are tried in order, and most also ask for the quest type, because one
            // id may be known to several tables. The type decides which meaning the goal has.
            if (const ResourceData* r = ConfigWrapperResource::GetResourceData(goal.id); r && q->type == 0) {
                opens = r->unlockLevel;
                stands = standsBy(goal.id, q->mapId);
                // Mining needs the tool as well as the resource, so the later of the two levels
                // counts: a resource at level 4 that costs a tool of level 6 opens at 6.
                if (const ToolData* tool = ConfigWrapperItem::GetToolData(r->cost.id)) opens = std::max(opens, tool->unlockLevel);
            } else if (const BridgeData* b = ConfigWrapperBridge::GetBridgeData(goal.id)) {
                opens = b->unlockLevel;
                // standsBy accepts earlier islands, which is too loose for a bridge, so the
                // bridge's own island is compared as well.
                stands = b->mapId == q->mapId && standsBy(goal.id, q->mapId);
            } else if (const BuildingData* b = ConfigWrapperBuilding::GetBuildingData(goal.id, 1); b && q->type == 2) {
                opens = b->unlockLevel;
                // A building that can be bought need not stand anywhere yet.
                stands = standsBy(goal.id, q->mapId) || b->buildable;
            } else if (const ToolData* t = ConfigWrapperItem::GetToolData(goal.id); t && q->type == 3) {
                opens = t->unlockLevel;
                auto maker = ConfigWrapperItem::GetToolCraftFrom(goal.id);
                // For a tool it is the crafting building that must stand, here or on an earlier
                // island.
                stands = maker && standsBy(*maker, q->mapId);
            } else if (q->type == 6 || q->type == 15) {
                const DecorationData* d = ConfigWrapperDecoration::GetDecorationData(goal.id, 1, "");
                stands = d != nullptr;
                // For type 15 it is enough that the decoration exists; the unlock level is
                // compared for type 6 alone.
                if (d && q->type == 6) opens = d->unlockLevel;
            }
            Need(opens <= at, file, where, goal.id + " (it opens at level " + std::to_string(opens) + ")");
            Need(stands, file, where, goal.id + " (on its island or one before it)");
        }
    }
    // and each open island is opened (its quests begin only at its unlock level) and completed by play
    for (int map = 1; map < ConfigWrapperMap::MaxMap(); ++map) {
        if (!isOpen(map)) continue;
        const MapData* row = ConfigWrapperMap::GetMapDataById(map);
        Need(done.count(row->finalQuest) != 0, "ConfigMapDatas", row->finalQuest, "island " + std::to_string(map) + "'s completion by play");
    }
    EXPECT_TRUE(dangling.empty()) << Report(dangling);
}

}  // namespace
}  // namespace isle::data
