// The shipped content: every table loads cleanly and every id a table refers to exists (items, quests,
// dialogs, successors, translation keys). A failure names the file and the dangling id.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/config_controller.h"
#include "data/config_wrapper_animal.h"
#include "data/config_wrapper_building.h"
#include "data/config_wrapper_decoration.h"
#include "data/config_wrapper_item.h"
#include "data/config_wrapper_level.h"
#include "data/config_wrapper_map.h"
#include "data/config_wrapper_order.h"
#include "data/config_wrapper_quest.h"
#include "data/config_wrapper_resource.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/constants.h"

namespace isle::data {
namespace {

namespace fs = std::filesystem;
// Built from the source directory's path, so the tests read the tree's own content folder whatever
// the working directory is.
const fs::path CONTENT = fs::path(ISLE_SOURCE_DIR) / "content";

// Parses with exceptions off: a missing, empty or malformed file comes back as a discarded value
// instead of throwing. Callers that care must ask is_discarded() or is_object().
nlohmann::json ReadJsonFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

// GoogleTest builds a new fixture object for each test, so the tables are loaded again every time
// and no test sees another's dangling list.
class ShippedContent : public ::testing::Test {
protected:
    // Load problems are only stored here. The first test asserts on them, so a bad table gives one
    // clear failure there and the other tests still report their own dangling ids.
    void SetUp() override {
        // The capture has to exist before Initialize, since the complaints of the load are read
        // back from it.
        engine::LogCapture log;
        controller.Initialize();
        for (const engine::LogLine& line : log.Lines())
            if (line.level != engine::LogLevel::Info) loadProblems.push_back(line.text);
        strings = ReadJsonFile(CONTENT / "strings" / "string_table_collection.en.json");
        // Comes after Initialize because the id sets are filled from the tables the wrappers hold.
        CollectIds();
    }

    // Builds the sets the checks look ids up in. `items` is the union of everything that can be
    // counted or rewarded, while the narrower sets such as `tools` or `animals` serve fields that
    // accept one kind only. An id must enter `items` here before a table may refer to it through
    // NeedItem.
    void CollectIds() {
        for (auto& r : ConfigWrapperItem::GetAllMaterialData()) items.insert(r.id);
        // The comma joins both inserts into one loop body; a semicolon in its place would leave
        // the second insert outside the loop, where `r` doesn't exist.
        for (auto& r : ConfigWrapperItem::GetAllToolData()) items.insert(r.id), tools.insert(r.id);
        for (auto& r : ConfigWrapperItem::GetAllSpecialItemData()) items.insert(r.id);
        for (auto& r : ConfigWrapperItem::GetAllBoosterTimeData()) items.insert(r.id);
        // A building has a row per level, and the sets fold the repeated ids into one.
        for (auto& r : ConfigWrapperBuilding::GetAllBuildings()) items.insert(r.id), buildings.insert(r.id);
        for (auto& r : ConfigWrapperResource::GetAllResources()) items.insert(r.id), resources.insert(r.id);
        for (auto& r : ConfigWrapperBridge::GetAllBridges()) items.insert(r.id);
        for (auto& r : ConfigWrapperDecoration::GetAllDecorationData()) items.insert(r.id);
        for (auto& r : ConfigWrapperAnimal::GetAllAnimals()) items.insert(r.id), animals.insert(r.id);
        for (auto& r : ConfigWrapperTree::GetAllTrees()) items.insert(r.id);
        for (auto& r : ConfigWrapperPlant::GetAllPlants()) items.insert(r.id);
        // These ids are listed by hand, not collected from a table, so a new one that content
        // refers to has to be added to this list.
        for (const char* id : {"ss_000", "ss_001", "ss_002", "ss_003", "ss_004", "ss_005", "ss_007", "ss_008", "ss_999"})
            items.insert(id);
        auto rules = ReadJsonFile(CONTENT / "Config" / "ConfigCardExchangeRules.json");
        // Card pack ids are derived from the rarity: a rule with rarity 3 makes "card_pack_3"
        // known. A rule without a rarity yields "card_pack_-1", which leaves the real pack
        // unknown.
        for (auto& rule : rules) items.insert("card_pack_" + std::to_string(rule.value("rarity", -1)));
        for (auto& q : ConfigWrapperQuest::GetAllQuest()) quests.insert(q.id);
    }

    // Records a failure instead of asserting, so one run lists every dangling id. A test that uses
    // the Need helpers must therefore end by expecting `dangling` to be empty, or its findings are
    // lost.
    void Need(bool known, const std::string& file, const std::string& id, const std::string& where) {
        if (!known) dangling.push_back(file + ": dangling id \"" + id + "\" in " + where);
    }
    // An empty id gets no exemption here, unlike in NeedQuest and NeedDialog. Callers with an
    // optional item field test for empty first.
    void NeedItem(const std::string& file, const std::string& id, const std::string& where) {
        Need(items.count(id) != 0, file, id, where);
    }
    void NeedCounts(const std::string& file, const std::vector<CountObject>& counts, const std::string& where) {
        for (const CountObject& c : counts) NeedItem(file, c.id, where);
    }
    // An empty id means that the row names no quest, so it passes.
    void NeedQuest(const std::string& file, const std::string& id, const std::string& where) {
        if (!id.empty()) Need(quests.count(id) != 0, file, id, where);
    }
    void NeedDialog(const std::string& file, const std::string& id, const std::string& where) {
        if (!id.empty()) Need(ConfigWrapperDialog::HasDialog(id), file, id, where);
    }
    // If the string table did not parse into an object, each key asked for is reported as
    // dangling.
    void NeedText(const std::string& file, const std::string& key) {
        if (!strings.is_object() || !strings.contains(key))
            dangling.push_back(file + ": dangling translation key \"" + key + "\"");
    }

    // Every entry starts with a line break, so the list begins below the assertion's own message.
    static std::string Report(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += "\n  " + l;
        return text;
    }

    // Members are constructed in declaration order and destroyed in reverse, so the runtime exists
    // before the controller and outlives it. Keep it first.
    engine::Runtime runtime;  // shipped content/, no remote values
    ConfigController controller;
    std::vector<std::string> loadProblems;
    std::vector<std::string> dangling;
    nlohmann::json strings;
    std::set<std::string> items, tools, buildings, resources, animals, quests;
};

TEST_F(ShippedContent, EveryTableLoadsWithoutAComplaint) {
    EXPECT_TRUE(loadProblems.empty()) << Report(loadProblems);
    // The island and level counts are pinned on purpose: content that adds an island or a level
    // must change these numbers too.
    EXPECT_EQ(ConfigWrapperMap::MaxMap(), 11);
    EXPECT_EQ(ConfigWrapperLevel::GetMaxLevel(), 30);
    for (int map : ConfigWrapperQuest::SIDE_QUEST_MAPS) EXPECT_NE(ConfigWrapperQuest::GetSideQuestData(map), nullptr) << map;
    // Walks all subfolders, so a broken .json file is caught even if no loader reads it. The other
    // tests depend on this, as a discarded file simply gives their walks nothing to visit.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(CONTENT))
        if (e.path().extension() == ".json" && ReadJsonFile(e.path()).is_discarded())
            dangling.push_back(fs::relative(e.path(), CONTENT).string() + ": not valid JSON");
    EXPECT_TRUE(dangling.empty()) << Report(dangling);
}

// Works on the raw JSON and not on the wrappers' records, so it also covers counted entries in
// files that have no wrapper check of their own.
TEST_F(ShippedContent, EveryCountedItemOfEveryFileExists) {
    // Any {"id", "count"} / {"id", "quantity"} / {"id", "minCount"} object is an item reference. A quest goal
    // may also name a quest, an order source or a whale counter.
    const std::set<std::string> goalKeys = {"os_0", "os_1", "whale_save", "whale_visit", frame::Constants::ID::HIDDEN_QUEST_ID};
    // A std::function and not `auto`, because the lambda calls itself by name through the
    // reference capture. `member` carries the name of the enclosing field down the recursion and
    // decides whether goal ids are allowed.
    std::function<void(const std::string&, const nlohmann::json&, const std::string&)> walk =
        [&](const std::string& file, const nlohmann::json& j, const std::string& member) {
            if (j.is_object()) {
                if (j.contains("id") && j["id"].is_string() &&
                    (j.contains("count") || j.contains("quantity") || j.contains("minCount"))) {
                    std::string id = j["id"];
                    // An entry with an empty id passes as a placeholder if its amounts are zero or
                    // absent. For example {"id": "", "count": "0"} is skipped, while {"id": "",
                    // "count": "5"} is reported. The count is compared as a string and the
                    // quantity as a number.
                    bool empty = id.empty() && j.value("count", std::string("0")) == "0" && j.value("quantity", 0) == 0;
                    // Quest ids and goal keys count only directly under "requirement". The same id
                    // under a reward field must be a real item.
                    bool goal = member == "requirement" && (quests.count(id) || goalKeys.count(id));
                    if (!empty && !goal) NeedItem(file, id, "a counted entry of \"" + member + "\"");
                }
                // Runs for counted objects too, so entries nested inside another entry are also
                // checked.
                for (auto& [k, v] : j.items()) walk(file, v, k);
            } else if (j.is_array()) {
                // Elements inherit the name of their array: each object in a "requirement" list is
                // still seen as a requirement.
                for (auto& v : j) walk(file, v, member);
            }
        };
    // Not recursive: the files lying directly in these two folders are read. One that fails to
    // parse is neither object nor array, so the walk passes over it.
    for (const char* folder : {"Config", "SideQuest"})
        for (const fs::directory_entry& e : fs::directory_iterator(CONTENT / folder))
            walk(std::string(folder) + "/" + e.path().filename().string(), ReadJsonFile(e.path()), "");
    EXPECT_TRUE(dangling.empty()) << Report(dangling);
}

// Checks each reference against the narrowest set that fits the field. A building id in a tool
// list is an error here even though `items` knows it.
TEST_F(ShippedContent, EveryReferenceBetweenTablesResolves) {
    for (auto& m : ConfigWrapperItem::GetAllMaterialData())
        for (auto& r : m.createFrom) Need(resources.count(r) != 0, "ConfigMaterials", r, m.id + ".createFrom");
    for (auto& s : ConfigWrapperItem::GetAllSpecialItemData())
        for (auto& r : s.createFrom) Need(resources.count(r) != 0, "ConfigSpecials", r, s.id + ".createFrom");
    for (auto& t : ConfigWrapperItem::GetAllToolData()) {
        if (!t.rewardId.empty()) Need(resources.count(t.rewardId) != 0, "ConfigTools", t.rewardId, t.id + ".rewardId");
        if (!t.foodFor.empty()) Need(animals.count(t.foodFor) != 0, "ConfigTools", t.foodFor, t.id + ".foodFor");
        for (auto& f : t.canCraft) Need(ConfigWrapperItem::IsFish(f), "ConfigTools", f, t.id + ".canCraft (a fish)");
        // Looks in the opposite direction from the other checks: the tool exists, and what must be
        // found is a building that crafts it.
        Need(ConfigWrapperItem::GetToolCraftFrom(t.id).has_value(), "ConfigTools", t.id, "the canCraft of any building");
    }
    for (auto& b : ConfigWrapperBuilding::GetAllBuildings()) {
        // The level is part of the label because several rows share a building id; the id alone
        // would not tell which row is wrong.
        std::string row = b.id + " level " + std::to_string(b.level);
        for (auto& t : b.canCraft) Need(tools.count(t) != 0, "ConfigBuildings", t, row + ".canCraft");
        // Ingredients must be materials, so a tool id fails here although NeedItem would accept
        // it.
        for (auto& i : b.ingredient) Need(ConfigWrapperItem::GetMaterialData(i) != nullptr, "ConfigBuildings", i, row + ".ingredient");
        for (auto& q : b.unlockQuest) NeedQuest("ConfigBuildings", q, row + ".unlockQuest");
        if (!b.baseID.empty()) Need(buildings.count(b.baseID) != 0, "ConfigBuildings", b.baseID, row + ".baseID");
    }
    for (auto& r : ConfigWrapperResource::GetAllResources()) {
        if (!r.spawn.empty()) Need(resources.count(r.spawn) != 0, "ConfigResources", r.spawn, r.id + ".spawn");
        NeedQuest("ConfigResources", r.unlockQuest, r.id + ".unlockQuest");
        for (auto& c : r.createFrom) Need(resources.count(c) != 0, "ConfigResources", c, r.id + ".createFrom");
        // The rates are cumulative bounds, one per reward set. Two sets with rates {30, 100} pass;
        // {30, 70} fails because it does not end at 100, and {100, 30} because it is not sorted.
        // Equal neighbours pass, and so do two empty lists.
        bool ratesOk = r.randomRates.size() == r.randomRewards.size() &&
                       std::is_sorted(r.randomRates.begin(), r.randomRates.end()) &&
                       (r.randomRates.empty() || r.randomRates.back() == 100);
        Need(ratesOk, "ConfigResources", r.id, "randomRates (one rising threshold per reward set, ending at 100)");
        // Either kind of reward is enough; a resource with neither would be harvested for nothing.
        Need(!r.rewards.empty() || !r.randomRewards.empty(), "ConfigResources", r.id, "rewards (it gives nothing)");
    }
    for (auto& b : ConfigWrapperBridge::GetAllBridges()) {
        NeedQuest("ConfigBridges", b.unlockQuest, b.id + ".unlockQuest");
        // rfind with position 0 tests for a prefix. The closing underscore matters: for map 1 the
        // prefix is "br_1_", which "br_10_2" does not match.
        Need(b.id.rfind("br_" + std::to_string(b.mapId) + "_", 0) == 0, "ConfigBridges", b.id, "its island's br_<map>_ prefix");
    }
    for (auto& d : ConfigWrapperDecoration::GetAllDecorationData())
        for (auto& q : d.unlockQuest) NeedQuest("ConfigDecorations", q, d.id + ".unlockQuest");
    for (auto& q : ConfigWrapperQuest::GetAllQuest()) {
        std::string file = "ConfigQuests_" + std::to_string(q.mapId);
        for (auto& p : q.previous) NeedQuest(file, p, q.id + ".previous");
        NeedQuest(file, q.autoComplete, q.id + ".autoComplete");
        NeedDialog(file, q.dialogId, q.id + ".dialogId");
        // The id reported here is the quest's own, since the fault is a missing goal and not a
        // wrong reference.
        Need(!q.requirement.empty(), file, q.id, "requirement (no goal)");
        for (auto& r : q.requirement) {
            if (q.type == 7) NeedQuest(file, r.id, q.id + ".requirement (a quest)");
            // For types other than 2 the first condition is already true, so nothing is looked up.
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
    // Existing is not enough for an item on the order list: its cost must be above zero.
    for (auto& i : ConfigWrapperOrder::GetListItems())
        Need(ConfigWrapperItem::GetItemCost(i) > 0, "ConfigOrdersBoard", i, "listItem (an item with a gem value)");
    // Resolves the three reward keys 0 to 2 of the board in two steps, key to id and then id to
    // data, and reports the id if the data is absent.
    for (int k = 0; k < 3; ++k) {
        std::string id = ConfigWrapperOrder::GetOrderRewardId("os_0", k);
        Need(ConfigWrapperOrder::GetOrderRewardData(id) != nullptr, "ConfigOrderRewards", id, "the board's rewards");
    }
    auto events = ReadJsonFile(CONTENT / "Config" / "ConfigEventPass.json");
    for (auto& e : events["eventsData"]) {
        // An event's table is found by name: eventName "Foo" requires Config/ConfigFoo.json.
        std::string key = "Config" + e.value("eventName", std::string());
        Need(fs::exists(CONTENT / "Config" / (key + ".json")), "ConfigEventPass", key, "eventsData (its table)");
    }
    auto sales = ReadJsonFile(CONTENT / "Config" / "ConfigSale.json");
    // A sale without a questId reads as an empty id, which NeedQuest accepts as tied to no quest.
    for (auto& s : sales) NeedQuest("ConfigSale", s.value("questId", std::string()), "questId");
    NeedQuest("ConfigDailyReward", ReadJsonFile(CONTENT / "Config" / "ConfigDailyReward.json").value("questID", std::string()), "questID");
    EXPECT_TRUE(dangling.empty()) << Report(dangling);
}

TEST_F(ShippedContent, LevelsClimb) {
    const auto& levels = ConfigWrapperLevel::GetAllLevelData();
    for (size_t i = 0; i < levels.size(); ++i) {
        // Row i must hold level i + 1, so a gap, a duplicate or a swapped pair shows up at the
        // first row out of step.
        Need(levels[i].level == static_cast<int>(i) + 1, "ConfigLevels", std::to_string(levels[i].level), "level order 1..30");
        if (i > 0) {
            // Experience must rise strictly, whereas the energy cap below may stay the same from
            // one level to the next.
            Need(levels[i].expNeed > levels[i - 1].expNeed, "ConfigLevels", std::to_string(levels[i].level), "expNeed (rising)");
            Need(levels[i].maxEnergy >= levels[i - 1].maxEnergy, "ConfigLevels", std::to_string(levels[i].level), "maxEnergy");
        }
        NeedCounts("ConfigLevels", levels[i].rewards, "level " + std::to_string(levels[i].level) + ".rewards");
    }
    // With MaxMap at 11 this asks for islands 0 to 10, so the ids must run without a gap.
    for (int id = 0; id < ConfigWrapperMap::MaxMap(); ++id)
        Need(ConfigWrapperMap::GetMapDataById(id) != nullptr, "ConfigMapDatas", std::to_string(id), "island ids 0..MaxMap-1");
    EXPECT_TRUE(dangling.empty()) << Report(dangling);
}

// Covers ids that are written in code and not in a table. Renaming such an id in the content
// breaks no table reference, so it would go unnoticed by the other tests.
TEST_F(ShippedContent, EveryFixedIdTheGameNamesExists) {
    using ID = frame::Constants::ID;
    using SP = frame::Constants::SpecialID;
    for (const char* id : {ID::FARM_ID, ID::MAIN_HOUSE_ID, ID::EXTRA_HOUSE_ID, ID::SALVAGE_ID, ID::MILL_ID, ID::POOL_ID,
                           ID::TEMPLE_ID, ID::GEM_ADS_MINERAL, ID::LOOT_RESOURCE, ID::LOOT_CROP, ID::SUPPLY_MANUAL,
                           ID::CLOCK_ITEM_ID, ID::FERTILIZER_ITEM_ID, ID::ANIMAL_PROTEIN_ID, ID::PLANT_1_ID, "m_01", "m_02",
                           "m_10", "m_24", "m_35", "t_41", "t_69", "t_91", "b_0_11", "b_0_18", "b_121", "b_504", "r_002",
                           "r_003", "r_004", "r_102"})
        NeedItem("fixed ids", id, "the tables");
    // Expands to s_48 up to s_57, both ends included.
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
    // Every known item needs a display name under its id, as "m_01" needs "name_m_01". Adding an
    // id in CollectIds therefore also demands a translation.
    for (const std::string& id : items) NeedText("string_table_collection.en", "name_" + id);
    for (const char* key : {"name_quest_harvest_energy", "name_quest_harvest", "name_quest_collect", "name_quest_build_animal",
                            "name_quest_build", "name_quest_feed_animal", "name_quest_plant", "name_quest_order",
                            "name_quest_create", "name_quest_use", "name_quest_cooking", "name_quest_fire",
                            "name_quest_fishing", "name_quest_order_board", "name_quest_trade_boat", "name_quest_decor",
                            "name_quest_decor_multiple", "name_quest_plant_tree", "name_quest_save_whale",
                            "name_quest_use_whale"})
        NeedText("string_table_collection.en", key);
    for (auto& q : ConfigWrapperQuest::GetAllQuest())
        for (auto& r : q.requirement)
            if (q.type != 7 && q.type != 5) NeedText("ConfigQuests_" + std::to_string(q.mapId), "name_" + r.id);
    for (auto& d : ConfigWrapperQuest::GetAllDailyQuest()) NeedText("ConfigDailyQuests", "des_" + d.id);
    for (int id = 0; id < ConfigWrapperMap::MaxMap(); ++id) NeedText("ConfigMapDatas", "island_" + std::to_string(id));
    auto list = ReadJsonFile(CONTENT / "Dialog" / "dialog_files.json");
    // Goes from the dialog list to each dialog's lines, so a missing key is reported under the
    // dialog that uses it.
    for (auto& name : list)
        for (const DialogData& line : ConfigWrapperDialog::GetDialogById(name.get<std::string>()))
            NeedText("Dialog/" + name.get<std::string>(), line.dialogTranslationKey);
    EXPECT_TRUE(dangling.empty()) << Report(dangling);
}

}  // namespace
}  // namespace isle::data
