// The checks of cloud copies: a record's ranges rule by rule, an island's cells cleaned from the cloud
// and only checked from the device, the fallback island, the island list put in order, and the gate of
// the developer operations.
#include "cloud/firebase_service_controller.h"
#include "cloud/save/cloud_save_fixture.h"
#include "data/save/save_record.h"
#include "engine/log.h"

namespace isle::cloud {
namespace {

using data::MapState;
using data::Vector2IntSerializable;
using Json = nlohmann::ordered_json;

// Feeds hand-made records and islands to the service's checks and compares results, changed lists
// and log lines. The helpers build the input: RecordText for a whole record as JSON, Island and
// Resource for objects in memory. SetUp starts the service without a save, which is enough for
// checks that work on their arguments. The test of the developer operations needs a live record
// and calls StartWithSave itself.
struct CloudChecks : CloudSaveFixture {
    void SetUp() override {
        Start();
        Run(0.1f);
    }
    // A valid cloud record's JSON, changed by `edit`.
    static std::string RecordText(const std::function<void(Json&)>& edit) {
        // The edit is made on the JSON and not on the struct, because cases such as an erased key
        // or a null list cannot be expressed in a GameData. Level 12 puts the unedited record
        // inside the accepted range.
        data::GameData d;
        d.level = 12;
        auto j = Json::parse(data::SaveRecord::JsonText(d));
        edit(j);
        return j.dump();
    }
    // Builds an array of exactly `n` entries, used to land on a list limit or one past it.
    static Json Ids(size_t n, const std::function<Json(size_t)>& of) {
        Json a = Json::array();
        for (size_t i = 0; i < n; ++i) a.push_back(of(i));
        return a;
    }
    static std::shared_ptr<MapState> Island(int id) {
        auto m = std::make_shared<MapState>();
        m->id = id;
        return m;
    }
    static std::shared_ptr<data::ResourceState> Resource(const char* id, int x, int y) {
        auto r = std::make_shared<data::ResourceState>(Vector2IntSerializable(x, y));
        r->id = id;
        return r;
    }
};

// Each refused row breaks a single rule of an otherwise valid record, so a failure points to that
// rule. The row with 5000 followed ids is accepted, which pins down that this list has no upper
// limit.
TEST_F(CloudChecks, ACloudRecordIsTakenOnlyWithinEveryRange) {
    const struct {
        const char* name;
        std::function<void(Json&)> edit;
        bool accepted;
    } cases[] = {
        {"as made", [](Json&) {}, true},
        {"level 0", [](Json& j) { j["level"] = 0; }, false},
        {"level 1000", [](Json& j) { j["level"] = 1000; }, false},
        {"negative exp", [](Json& j) { j["exp"] = -1; }, false},
        {"randIndex -0.1", [](Json& j) { j["randIndex"] = -0.1; }, false},
        {"randIndex 1.5", [](Json& j) { j["randIndex"] = 1.5; }, false},
        {"no followingIds", [](Json& j) { j.erase("followingIds"); }, false},
        {"maps null", [](Json& j) { j["maps"] = nullptr; }, false},
        {"5000 following ids", [](Json& j) { j["followingIds"] = Ids(5000, [](size_t i) { return "u" + std::to_string(i); }); },
         true},
        {"101 islands", [](Json& j) { j["maps"] = Ids(101, [](size_t i) { return Json{{"id", i}}; }); }, false},
        {"10001 inventory entries",
         [](Json& j) { j["inventory"] = Ids(10001, [](size_t i) { return Json{{"id", "m_" + std::to_string(i)}, {"amount", 1}}; }); },
         false},
        {"1001 tutorials", [](Json& j) { j["tutorials"] = Ids(1001, [](size_t i) { return "t" + std::to_string(i); }); }, false},
        {"mapDataCount 101", [](Json& j) { j["mapDataCount"] = 101; }, false},
        {"mapDataCount -1", [](Json& j) { j["mapDataCount"] = -1; }, false},
        {"totalPlayTime 1,000,000,000", [](Json& j) { j["totalPlayTime"] = 1'000'000'000; }, false},
        {"every upper bound",
         [](Json& j) {
             // These are the last accepted values. The rows above show that one more of each is
             // refused: level 1000, mapDataCount 101, 1001 tutorials and a play time of
             // 1,000,000,000.
             j["level"] = 999;
             j["mapDataCount"] = 100;
             j["tutorials"] = Ids(1000, [](size_t i) { return "t" + std::to_string(i); });
             j["totalPlayTime"] = 999'999'999;
         },
         true},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure message, which otherwise would not tell the rows apart.
        SCOPED_TRACE(c.name);
        auto read = Cloud()->ReadRemoteGameData(RecordText(c.edit));
        EXPECT_EQ(read.has_value(), c.accepted);
    }
    // Neither a null record nor a text that is not JSON may crash; both come back as a refusal.
    EXPECT_FALSE(Cloud()->ValidateRemoteGameData(nullptr));
    EXPECT_FALSE(Cloud()->ReadRemoteGameData("not a record"));
}

TEST_F(CloudChecks, ACloudIslandKeepsTheFirstObjectOfACellWhileALocalOneIsRefused) {
    // A fresh island for each half, because the cloud path edits the one it is given. It holds two
    // resources on (4, 7), one on (1, 1) and one without a position.
    auto island = [] {
        auto m = Island(4);
        m->resourceStates = {Resource("r_first", 4, 7), Resource("r_second", 4, 7), Resource("r_other", 1, 1)};
        auto unplaced = std::make_shared<data::ResourceState>();
        unplaced->id = "r_nowhere";
        m->resourceStates.push_back(unplaced);
        return m;
    };
    engine::LogCapture log;
    auto local = island();
    EXPECT_FALSE(Cloud()->ValidateMapData(local.get()));
    EXPECT_TRUE(log.Contains("ValidateMapDataPositions: Duplicate resource position at (4, 7) in map 4"));
    EXPECT_TRUE(log.Contains("ValidateMapDataConsistent: Map 4 has duplicate positions"));
    // All four entries are still there, including the second one on (4, 7) and the one without a
    // position.
    EXPECT_EQ(local->resourceStates.size(), 4u) << "a local island is only checked";

    auto cloud = island();
    // The same content is accepted once it counts as a cloud copy: r_second goes because its cell
    // is taken, r_nowhere because it has no cell.
    EXPECT_TRUE(Cloud()->ValidateMapDataConsistent(cloud.get(), true));
    std::vector<std::string> kept;
    for (const auto& r : cloud->resourceStates) kept.push_back(r->id);
    EXPECT_EQ(kept, (std::vector<std::string>{"r_first", "r_other"})) << "first per cell wins; no position, no entry";
    EXPECT_TRUE(log.Contains("CleanDuplicatePositionsInMap: Removed duplicate resource at position (4, 7) in map 4"));

    // The same cell in two lists is no clash; twice in one list is.
    auto mixed = Island(5);
    // The resource and the cloud share (2, 2), which is allowed as each list is checked by itself.
    // The check therefore gets as far as the loots and reports (3, 3).
    mixed->resourceStates = {Resource("r_a", 2, 2)};
    mixed->cloudStates = {std::make_shared<data::CloudState>("c_a", Vector2IntSerializable(2, 2), true)};
    mixed->loots = {std::make_shared<data::LootState>("l_a", std::vector<data::CountObject>{}, Vector2IntSerializable(3, 3)),
                    std::make_shared<data::LootState>("l_b", std::vector<data::CountObject>{}, Vector2IntSerializable(3, 3))};
    log.Clear();
    EXPECT_FALSE(Cloud()->ValidateMapDataPositions(mixed.get()));
    EXPECT_TRUE(log.Contains("ValidateMapDataPositions: Duplicate loot position at (3, 3) in map 5"));

    auto bridges = Island(6);
    // 101 bridges are one over the limit. Cleaning is limited to the placed lists and could not
    // help, so the island is refused even with the cloud flag set.
    for (int i = 0; i < 101; ++i) bridges->bridgeStates.push_back(std::make_shared<data::BridgeState>("br_6_" + std::to_string(i)));
    log.Clear();
    EXPECT_FALSE(Cloud()->ValidateMapDataConsistent(bridges.get(), true));
    EXPECT_TRUE(log.Lines().empty()) << "refused before any position is looked at";
}

// The rows cover sorting, an absent island 0, a count that is already higher and an empty list.
// For ids 1 and 3 with count 2, island 0 is added and the highest id 3 raises the count to 4; a
// count of 9 over island 0 alone stays 9.
TEST_F(CloudChecks, TheIslandListIsSortedWithIslandZeroAndItsCountPastTheHighestId) {
    const struct {
        std::vector<int> ids;
        int count;
        std::vector<int> sorted;
        int countAfter;
        bool fallback;
    } cases[] = {
        {{2, 0, 5}, 1, {0, 2, 5}, 6, false},
        {{1, 3}, 2, {0, 1, 3}, 4, true},
        {{0}, 9, {0}, 9, false},
        {{}, 0, {0}, 1, true},
    };
    for (const auto& c : cases) {
        data::GameData d;
        // The row's ids have to be the whole list, whatever a new record starts with.
        d.maps.clear();
        for (int id : c.ids) d.maps.push_back(Island(id));
        d.mapDataCount = c.count;
        // A new capture per row, so a warning from an earlier row cannot satisfy this one.
        engine::LogCapture log;
        Cloud()->VerifyAndFixMapDataIntegrity(&d);
        std::vector<int> sorted;
        for (const auto& m : d.maps) sorted.push_back(m->id);
        EXPECT_EQ(sorted, c.sorted);
        EXPECT_EQ(d.mapDataCount, c.countAfter);
        EXPECT_EQ(log.Contains("VerifyAndFixMapDataIntegrity: Map 0 missing, creating fallback"), c.fallback);
        if (c.fallback) {
            ASSERT_EQ(d.maps[0]->bridgeStates.size(), 1u);
            EXPECT_EQ(d.maps[0]->bridgeStates[0]->id, "br_0_0");
        }
    }
    auto fallback = Cloud()->CreateFallbackMap(3);
    // Compared as JSON text with an island built by hand. That one has no call to
    // UpdateDictionary, so the match also shows that the call leaves no trace in the saved text.
    EXPECT_EQ(data::SaveRecord::JsonText(*fallback), [] {
        MapState m;
        m.id = 3;
        auto b = std::make_shared<data::BridgeState>("br_3_0");
        b->isUnlocked = true;
        m.bridgeStates.push_back(b);
        return data::SaveRecord::JsonText(m);
    }());
}

TEST_F(CloudChecks, TheDeveloperOperationsRunOnlyInTestModeOrOnATesterDevice) {
    StartWithSave();
    // With island 0 already in the record, the list now reads 0, 3, 1: out of order, and island 3
    // has two resources on one cell. That gives each of the two operations something to find.
    Record().maps.push_back(Island(3));
    Record().maps.back()->resourceStates = {Resource("r_a", 1, 1), Resource("r_b", 1, 1)};
    Record().maps.push_back(Island(1));
    engine::LogCapture log;
    Cloud()->TestMapDataConsistency();
    Cloud()->ForceRegenerateMapIntegrity();
    EXPECT_TRUE(log.Contains("TestMapDataConsistency: Function only available in test mode"));
    EXPECT_TRUE(log.Contains("ForceRegenerateMapIntegrity: Function only available in test mode"));
    // Had the list been sorted, island 3 would be last.
    EXPECT_EQ(Record().maps.back()->id, 1) << "nothing changed";

    // Either seam flag opens the gate; this test uses isTestMode.
    frame::FirebaseServiceController::Get().isTestMode = true;
    Cloud()->TestMapDataConsistency();
    EXPECT_TRUE(log.Contains("Map 3 failed validation - this may cause sync issues!"));
    // Index 1 is still island 3 here, as the list has not been sorted yet. Both resources on (1,
    // 1) remain because the check runs with the device rules.
    EXPECT_EQ(Record().maps[1]->resourceStates.size(), 2u) << "the test changes nothing";
    Cloud()->ForceRegenerateMapIntegrity();
    std::vector<int> ids;
    for (const auto& m : Record().maps) ids.push_back(m->id);
    // The second operation does change the record: the list is now in order of id.
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 3}));
}

}  // namespace
}  // namespace isle::cloud
