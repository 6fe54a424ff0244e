// The developer tool's load of another player's cloud save over a scripted store: every island read at
// once with the misses only logged, the swap with what was read, no island at all refused, an island
// with two resources on one cell refused, and a device the tester rule does not unlock refused.
#include "cloud/cloud_links.h"
#include "cloud/save/cloud_save_fixture.h"
#include "data/save/save_record.h"
#include "engine/log.h"
#include "frame/dev/tester_gate.h"

namespace isle::cloud {
namespace {
using Cloud = FirebaseServiceController;

// Drives the whole load through LoadUserDataForTest against the fixture's store and checks the
// answers, the requests sent and the log. SetUp unlocks the tester gate, stands a recorder in for
// the swap and stores a main record for the player "other"; each test then adds the islands it
// needs with Put. Load starts the tool and runs frames until a callback fills outcome. A test that
// loads more than once must reset outcome in between, or Load would return the earlier answer at
// once.
struct TestLoaders : CloudSaveFixture {
    std::vector<std::string> swapped;  // "user: island ids"
    std::optional<std::string> outcome;

    void SetUp() override {
        // Four islands make five reads per full load: one of Main and one each of Map_0 to Map_3.
        islands = 4;
        ASSERT_NO_FATAL_FAILURE(StartWithSave());
        // The gate's two inputs are set so that it opens; the last test turns off isTester alone.
        frame::FirebaseServiceController::Get().isTester = true;
        frame::TesterGate::Get().buildKind = frame::BuildKind::Developer;
        // Records the user and island ids in the order received, then answers success itself, so
        // no data on the device is replaced.
        DevLoaderLinks::Get().ReplaceCurrentDataWithTestData = [this](std::shared_ptr<data::GameData> record,
                                                                      const std::string& id, DevLoaderLinks::Text ok,
                                                                      DevLoaderLinks::Text) {
            std::string ids;
            for (const auto& m : record->maps) ids += " " + std::to_string(m->id);
            swapped.push_back(id + ":" + ids);
            ok("swapped");
        };
        data::GameData other;
        other.level = 12;
        Put("Main", data::SaveRecord::JsonText(other));
    }
    // Stores the text in the "data" field the loaders read, then runs a frame so that the write
    // can settle before the test goes on.
    void Put(const std::string& collection, const std::string& text) {
        hosted::WriteBatch b;
        b.Set(collection, "other", hosted::CloudJson{{"data", text}});
        store->Commit(std::move(b));
        Run(FRAME);
    }
    // With sharedCell, two resources with different ids are placed on cell (2, 2), which makes an
    // island that parses but fails validation.
    static std::string IslandText(int id, bool sharedCell = false) {
        data::MapState m = data::testing::Island(id, 5);
        if (sharedCell)
            for (const char* r : {"r_a", "r_b"}) {
                auto res = std::make_shared<data::ResourceState>(data::Vector2IntSerializable(2, 2));
                res->id = r;
                m.resourceStates.push_back(res);
            }
        return data::SaveRecord::JsonText(m);
    }
    std::string Load(const std::string& id = "other") {
        // Drops the requests recorded so far, so the list holds only what this load sends.
        store->requests.clear();
        Cloud()->LoadUserDataForTest(id, [this](const std::string& t) { outcome = "ok: " + t; },
                                     [this](const std::string& t) { outcome = "fail: " + t; });
        // Gives up after 120 frames, and "no answer" then shows up in the failed comparison
        // instead of the test hanging.
        for (int i = 0; i < 120 && !outcome; ++i) Run(FRAME);
        return outcome.value_or("no answer");
    }
};

TEST_F(TestLoaders, EveryIslandIsReadAtOnceTheMissesAreLoggedAndTheSwapTakesTheRest) {
    Put("Map_0", IslandText(0));
    Put("Map_1", IslandText(1));
    engine::LogCapture log;
    EXPECT_EQ(Load(), "ok: swapped");
    // Islands 2 and 3 have no document, so two loaded plus two failed reaches four and the swap
    // gets 0 and 1.
    EXPECT_EQ(swapped, std::vector<std::string>{"other: 0 1"});
    EXPECT_EQ(store->requests, (std::vector<std::string>{"get Main/other", "get Map_0/other", "get Map_1/other",
                                                         "get Map_2/other", "get Map_3/other"}));
    for (int id : {2, 3})
        EXPECT_TRUE(log.Contains("LoadAllMapsForTest: Failed to load map " + std::to_string(id) + ": Map " +
                                 std::to_string(id) + " does not exist for user other"));
}

TEST_F(TestLoaders, NoIslandASharedCellOrAnUnknownPlayerIsRefused) {
    // The only stored island is a bad one and the other three are missing, so none loads and all
    // four count as failed.
    Put("Map_1", IslandText(1, true));
    engine::LogCapture log;
    EXPECT_EQ(Load(), "fail: Failed to load any maps for user other");
    EXPECT_TRUE(log.Contains("LoadSingleMapForTest: Invalid map data for map 1, skipping"));
    EXPECT_EQ(store->requests.size(), 5u) << "the answer after every read";
    EXPECT_TRUE(swapped.empty());
    outcome.reset();
    EXPECT_EQ(Load("nobody"), "fail: User with Firebase ID nobody does not exist in database");
    outcome.reset();
    EXPECT_EQ(Load(""), "fail: Firebase User ID cannot be empty.");
}

TEST_F(TestLoaders, ADeviceTheTesterRuleDoesNotUnlockIsRefusedAndReadsNothing) {
    Put("Map_0", IslandText(0));
    // Islands and records are in place, so the refusal can only come from the gate.
    frame::FirebaseServiceController::Get().isTester = false;
    engine::LogCapture log;
    EXPECT_EQ(Load(), "fail: This device is not a confirmed tester");
    EXPECT_TRUE(log.Contains("LoadUserDataForTest refused - this device is not a confirmed tester"));
    // The gate stands before the first read, so not even the main record is requested.
    EXPECT_TRUE(store->requests.empty());
    EXPECT_TRUE(swapped.empty());
}

}  // namespace
}  // namespace isle::cloud
