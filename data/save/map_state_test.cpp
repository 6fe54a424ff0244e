/*
 * Checks that an island's dictionaries and decoration counters can be rebuilt from its lists
 * alone, and that saving writes the lists without them. Small builders make records with chosen
 * ids and cells; the tests put these in a MapState, run UpdateDictionary and compare the result,
 * in one case together with the captured warnings. Further tests cover instance numbering, the
 * starting values of single records and a JSON round trip. Where timestamps are compared, ClockAt
 * fixes the clock first, because the constructors stamp the current time.
 */
#include "data/save/map_state.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/time_manager.h"

namespace isle::data {
namespace {

using OJson = nlohmann::ordered_json;

struct ClockAt {
    explicit ClockAt(int now) { frame::TimeManager::State().unixTimeNow = now; }
    engine::Runtime runtime;  // made before the constructor body sets its clock
};

std::shared_ptr<ResourceState> Resource(const char* id, int x, int y) {
    auto r = std::make_shared<ResourceState>(Vector2IntSerializable(x, y));
    r->id = id;
    return r;
}

// All decorations share cell (1, 1). That does no harm here, since decorations are not indexed by
// cell and only the kind, the instance id and the storage flag matter to the counters.
std::shared_ptr<DecorationState> Decor(const char* kind, const char* currentID, bool inStorage = false) {
    auto d = std::make_shared<DecorationState>(kind, Vector2IntSerializable(1, 1), currentID, false, 1);
    d->isInStorage = inStorage;
    return d;
}

TEST(MapState, CellDictionariesKeepTheFirstEntryPerCell) {
    MapState m;
    // Five entries leave two cells: r_002 loses (3, 4) to r_001, the null entry is skipped, and
    // the default-made record has no position.
    m.resourceStates = {Resource("r_001", 3, 4), Resource("r_002", 3, 4), nullptr, Resource("r_003", -2, 0),
                        std::make_shared<ResourceState>()};
    m.cloudStates = {std::make_shared<CloudState>("c1", Vector2IntSerializable(1, 1), true),
                     std::make_shared<CloudState>("c2", Vector2IntSerializable(1, 1), false)};
    m.loots = {std::make_shared<LootState>("l1", std::vector<CountObject>{}, Vector2IntSerializable(5, 6))};
    // An entry with no counterpart in the list; it has to be gone afterwards, which the size of 2
    // below proves.
    m.resourceDict[{9, 9}] = Resource("stale", 9, 9);

    engine::LogCapture log;
    m.UpdateDictionary();
    EXPECT_EQ(m.resourceDict.size(), 2u);
    EXPECT_EQ(m.resourceDict.at({3, 4})->id, "r_001");
    EXPECT_EQ(m.resourceDict.at({3, 4}), m.resourceStates[0]);  // the very record of the list
    EXPECT_EQ(m.resourceStates.size(), 5u);
    EXPECT_EQ(m.cloudDict.at({1, 1})->id, "c1");
    EXPECT_EQ(m.lootDict.size(), 1u);
    EXPECT_EQ(log.Count("MapState.UpdateDictionary: Duplicate resource position detected at (3, 4), skipping duplicate"),
              1u);
    EXPECT_EQ(log.Count("MapState.UpdateDictionary: Duplicate cloud position detected at (1, 1), skipping duplicate"),
              1u);
    // Only the two duplicates are logged, so the null entry and the one without a position passed
    // without a warning.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(MapState, InstanceNumbersAreTheLastPartReadAsASavedInteger) {
    struct Case {
        const char* id;
        std::optional<int> number;
    };
    // Signs and surrounding spaces are accepted, while a letter before the digits, an empty last
    // part, a double sign and a value too large for int give no number. "d_25" fails earlier,
    // having a single underscore.
    const Case cases[] = {
        {"d_25_032", 32},     {"a_b_0007", 7},        {"d_25_+5", 5},         {"d_25_ 8 ", 8},
        {"d_25_-3", -3},      {"d_25_x07", std::nullopt}, {"d_25", std::nullopt}, {"d_25_", std::nullopt},
        {"d_25_+-1", std::nullopt}, {"d_25_99999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DecorType::InstanceNumber(c.id), c.number) << c.id;
}

TEST(MapState, DecorTypesFollowTheHighestInstanceNumber) {
    struct Case {
        std::vector<std::shared_ptr<DecorationState>> decorations;
        const char* kind;
        int currentID;  // -1: the kind has no DecorType
    };
    // The first row puts the highest number first, so taking the last one seen would fail. The
    // next two show that a stored decoration does not raise the counter, and alone does not even
    // create the kind. An id without a readable number still creates the kind, at 0. In the last
    // row the kind comes from the record's id, not from the text of its instance id.
    const Case cases[] = {
        {{Decor("d_010", "d_010_012"), Decor("d_010", "d_010_003")}, "d_010", 12},
        {{Decor("d_010", "d_010_003"), Decor("d_010", "d_010_040", true)}, "d_010", 3},
        {{Decor("d_010", "d_010_040", true)}, "d_010", -1},
        {{Decor("d_010", "d_010")}, "d_010", 0},
        {{Decor("d_010", "d_010_x")}, "d_010", 0},
        {{Decor("d_010", "")}, "d_010", 0},
        {{Decor("d_010", "d_a_b_7"), nullptr}, "d_010", 7},
    };
    for (const Case& c : cases) {
        MapState m;
        m.decoration = c.decorations;
        m.UpdateDictionary();
        // Uses find because operator[] would add the missing kind and hide the -1 case.
        auto it = m.decorTypes.find(c.kind);
        if (c.currentID < 0) {
            EXPECT_EQ(it, m.decorTypes.end());
            continue;
        }
        ASSERT_NE(it, m.decorTypes.end());
        EXPECT_EQ(it->second.CurrentID, c.currentID);
        // A fresh state, so the counters must come from UpdateDecorTypesOnly itself and not from
        // the full rebuild above.
        MapState only;
        only.decoration = c.decorations;
        only.UpdateDecorTypesOnly();
        EXPECT_EQ(only.decorTypes.at(c.kind).CurrentID, c.currentID);
    }
}

TEST(DecorType, AssignsIncreasingZeroPaddedIds) {
    DecorType t("d_010");
    t.SetCurrentID(7);
    EXPECT_EQ(t.AssignID(), "d_010_008");
    // A lower number is ignored: after handing out 8 the counter stays at 8, so 6 to 8 are not
    // given out again.
    t.SetCurrentID(5);
    EXPECT_EQ(t.CurrentID, 8);
    t.SetCurrentID(999);
    EXPECT_EQ(t.AssignID(), "d_010_1000");
}

TEST(MapObjectStates, ConstructionAndDerivedValues) {
    ClockAt clock(4242);
    BuildingState b("b_0_11");
    EXPECT_EQ(b.level, -1);
    EXPECT_FALSE(b.ExistedOnMap());
    EXPECT_EQ(b.craftingLimit, 2);
    EXPECT_FALSE(b.position.has_value());
    // An unset position is still written, as the zero cell, so the saved text alone does not show
    // that it was unset.
    EXPECT_EQ(OJson(b)["position"].dump(), R"({"x":0,"y":0})");
    b.level = 0;
    EXPECT_TRUE(b.ExistedOnMap());

    EXPECT_EQ(ToolState("t_41", "b_0_11").timeStampCreate, 4242);
    EXPECT_TRUE(TreeState("p_tree", {1, 2}).isGrowing);
    EXPECT_TRUE(AnimalState("a_01", {0, 0}).IsHungry());
    EXPECT_FALSE(FarmState(0, {0, 0}).IsPlanting());
    OrderState order("o1", {CountObject("m_01", 2)}, 3);
    EXPECT_EQ(order.charID, -1);
    EXPECT_FALSE(order.IsRefreshing());
    EXPECT_TRUE(WheelState{}.freeSpinToday);

    QuestData withDialog;
    withDialog.id = "q_0_05";
    withDialog.mapId = 1;
    withDialog.dialogId = "dl_5";
    QuestState q(withDialog);
    EXPECT_EQ(q.mapId, 1);
    EXPECT_FALSE(q.hasPlayDialog);
    EXPECT_EQ(q.spawnTimestamp, 4242);
    QuestData silent;
    silent.id = "q_0_05";
    EXPECT_TRUE(QuestState(silent).hasPlayDialog);
    // The two differ in hasPlayDialog, so this would fail if equality compared every member.
    EXPECT_EQ(QuestState(silent), q);  // equal by id
}

TEST(MapState, JsonKeepsListsAndDropsDictionaries) {
    MapState m;
    m.id = 2;
    m.resourceStates = {Resource("r_010", 3, 4), nullptr};
    m.buildingStates = {std::make_shared<BuildingState>("b_0_1", Vector2IntSerializable(-5, 7))};
    m.achievement = {std::make_shared<AchievementState>(AchievementState{1, "m_01", 9})};
    m.UpdateDictionary();
    OJson j = m;
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // ordered_json keeps the order of insertion, so this pins both the set of saved keys and their
    // order. The dictionaries and decorTypes must not appear.
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "id", "currentSessionStartTime", "totalPlayTime", "mineralAdsInitTimeStamp", "bridgeStates",
                        "buildingStates", "toolStates", "resourceStates", "animalStates", "treeStates", "farmStates",
                        "questStates", "questsCompleted", "orderSources", "loots", "clouds", "cloudStates",
                        "achievement", "decoration", "wheelState", "mapEventTimeEnd"}));
    // A null list entry is written as a default record and keeps its place in the list.
    EXPECT_EQ(j["resourceStates"][1].dump(), R"({"id":"","position":{"x":0,"y":0},"timeStampHarvest":0})");
    EXPECT_EQ(j["wheelState"].dump(), R"({"resetTimeStamp":0,"progress":0,"freeSpinToday":true,"adsSpinToday":0})");

    MapState back;
    ASSERT_TRUE(engine::ReadJson(j.dump(), back, "MapState"));
    EXPECT_TRUE(back.resourceDict.empty());  // rebuilt by the loader, not by reading
    back.UpdateDictionary();
    EXPECT_EQ(back.resourceDict.at({3, 4})->id, "r_010");
    EXPECT_EQ(back.buildingStates[0]->position, Vector2IntSerializable(-5, 7));
    // Writing what was read gives the same text, so nothing saved is lost or reordered on the way.
    EXPECT_EQ(engine::WriteJson(back), j.dump());

    MapState old;
    // Keys absent from the text leave the members at their initial values, and the unknown key
    // "extra" does not make the read fail.
    ASSERT_TRUE(engine::ReadJson(R"({"id":4,"resourceStates":[{"id":"r_1"}],"extra":true})", old, "MapState"));
    EXPECT_EQ(old.id, 4);
    EXPECT_FALSE(old.resourceStates[0]->position.has_value());
    EXPECT_TRUE(old.wheelState.freeSpinToday);
}

}  // namespace
}  // namespace isle::data
