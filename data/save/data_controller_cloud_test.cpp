// The save controller's cloud entry points: a cloud copy made the player's data, an island's file
// exported for upload, the automatic upload's status line, the forced upload, and the account id kept
// in step with the signed-in account.
#include "data/save/data_controller_fixture.h"
#include "data/wrappers/data_wrapper_info.h"
#include "frame/cloud_seams.h"
#include "frame/player_pref_controller.h"

namespace isle::data::testing {
namespace {

// A returning player (its introduction done) with islands 0 and 1 on disk.
struct CloudEntryPoints : SaveFixture {
    // Six islands make ids 0 to 5 valid, so in the tests below `islands` (6) is the first id out
    // of range and `islands - 1` (5) is the last one in it, with no file planted.
    CloudEntryPoints() { islands = 6; }
    // The files are planted before a test calls Start(), so the controller's first load finds a
    // returning player instead of creating one.
    void SetUp() override {
        SaveFixture::SetUp();
        GameData player = Player(3);
        Plant("data.dat", player);
        Plant("MAP_0.dat", Island(0, 100));
        Plant("MAP_1.dat", Island(1, 101));
    }
    // Islands are added in the order given, so a test can place island 0 at an index other than 0.
    // The values 777 and 500 + id differ from the planted 3, 100 and 101, which shows whose data
    // is in use.
    static std::shared_ptr<GameData> CloudCopy(std::vector<int> islands) {
        auto d = std::make_shared<GameData>(Player(777));
        d->level = 14;
        for (int id : islands) d->maps.push_back(std::make_shared<MapState>(Island(id, 500 + id)));
        return d;
    }
};

TEST_F(CloudEntryPoints, ACloudCopyWithoutIslandZeroIsRefusedAndChangesNothing) {
    auto& c = Start();
    // Holding this pointer keeps the old record alive, so the equality below can only mean that
    // the controller still holds the same object.
    const auto mine = c.gameData;
    const struct {
        const char* name;
        std::shared_ptr<GameData> copy;
        const char* line;
    } cases[] = {
        {"none", nullptr, "ReplaceWithCloudData: Cloud gameData is null"},
        {"no islands", CloudCopy({}), "ReplaceWithCloudData: Cloud gameData.maps is null or empty"},
        {"islands 1 and 2 only", CloudCopy({1, 2}), "ReplaceWithCloudData: Map_0 not found in cloudData.maps"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Without the clear, a line logged for an earlier case could satisfy this one.
        log->Clear();
        EXPECT_FALSE(c.ReplaceWithCloudData(k.copy.get()));
        EXPECT_TRUE(log->Contains(k.line));
        EXPECT_EQ(c.gameData, mine);
    }
}

TEST_F(CloudEntryPoints, AReplacedSaveIsACopyWhoseIslandZeroIsPlayedAndSaved) {
    auto& c = Start();
    // Starting on island 1 makes the later check for 0 prove that the replacement itself moved the
    // player.
    frame::PlayerPrefController::SetCurrentMap(1);
    // Island 0 sits at index 1 here, so taking the first entry instead of searching by id would
    // pick island 1 and fail below.
    auto cloud = CloudCopy({1, 0});
    ASSERT_TRUE(c.ReplaceWithCloudData(cloud.get()));
    EXPECT_TRUE(log->Contains("ReplaceWithCloudData: Successfully replaced gameData. Level: 14, Maps count: 2"));
    EXPECT_EQ(c.gameData->exp, 777);
    EXPECT_EQ(frame::PlayerPrefController::CurrentMap(), 0);
    ASSERT_EQ(c.gameData->maps.size(), 2u);
    EXPECT_NE(c.gameData->maps[1], cloud->maps[1]) << "copied, not shared";
    auto current = DataWrapperInfo::CurrentMap();
    ASSERT_TRUE(current);
    EXPECT_EQ(current, c.gameData->maps[1]) << "island 0 of the new save is the one played";
    // The two objects get different values, 4242 in the save and 1 in the cloud copy, so the file
    // read back shows which one was written.
    current->totalPlayTime = 4242;
    cloud->maps[1]->totalPlayTime = 1;  // the cloud's objects are no longer the save's

    c.SaveAllData();
    // Island files are written by the island writer, so reading MAP_0.dat before it finishes could
    // find the planted one.
    c.WaitForIslandWrites();
    MapState onDisk;
    ASSERT_TRUE(ReadBack("MAP_0.dat", onDisk));
    EXPECT_EQ(onDisk.totalPlayTime, 4242);
}

TEST_F(CloudEntryPoints, AnIslandIsExportedAsTheLoaderKeepsItAndADamagedOneNotAtAll) {
    auto& c = Start();
    MapState shared = Island(2, 7);
    shared.loots = {std::make_shared<LootState>("l_first", std::vector<CountObject>{}, Vector2IntSerializable(3, 4)),
                    std::make_shared<LootState>("l_second", std::vector<CountObject>{}, Vector2IntSerializable(3, 4))};
    Plant("MAP_2.dat", shared);
    PlantBytes("MAP_3.dat", "not an island file");
    MapState kept = shared;  // island 2 as the loader keeps it: one loot on the cell, the first
    // Drops l_second from the copy only; the file planted above still holds both loots on cell (3,
    // 4).
    kept.loots.pop_back();

    const struct {
        int id;
        std::optional<std::string> json;
    } cases[] = {
        {-1, std::nullopt},
        {islands, std::nullopt},
        {1, SaveRecord::JsonText(Island(1, 101))},
        {2, SaveRecord::JsonText(kept)},
        {3, std::nullopt},  // unreadable: the cloud keeps its copy
        {islands - 1, SaveRecord::JsonText(Island(islands - 1, 0))},  // no file: a new island
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        // Compares optionals: a refused export must be nullopt, and an empty text would not pass
        // for it.
        EXPECT_EQ(c.GetMapDataJSON(k.id), k.json);
    }
    EXPECT_TRUE(log->Contains("GetMapDataJSON: Map -1 is outside valid range (0-5), returning null"));
    EXPECT_TRUE(log->Contains("GetMapDataJSON: Error loading map 3 JSON: "));
    EXPECT_TRUE(Exists("MAP_3.dat")) << "an export moves nothing aside";

    // The queued write of an island reaches its file before the export reads it.
    c.LoadMapData(1, false, false)->totalPlayTime = 9001;
    c.SaveMap(1);
    // A failed export becomes an empty text, in which "9001" is not found, so the check fails
    // instead of throwing.
    EXPECT_NE(c.GetMapDataJSON(1).value_or("").find("9001"), std::string::npos);
}

TEST_F(CloudEntryPoints, TheAutomaticUploadReportsItsTimerAndAForcedOneIsThePlayersAction) {
    auto& c = Start();
    rt->StepFor(20, 0.5f);
    // 12.34 s ago prints as 12.3, and the 30 - 12.34 = 17.66 s left as 17.7.
    c.lastAutoPushTime = static_cast<float>(rt->time().time - 12.34);
    EXPECT_EQ(c.GetAutoPushStatus(), "Auto-push: ON, Interval: 30s, Last push: 12.3s ago, Next push in: 17.7s");
    c.enableAutoPush = false;
    // At 45 s the remaining time would be 30 - 45 = -15, which the status shows as 0.0; it gives
    // both times even with the upload off.
    c.lastAutoPushTime = static_cast<float>(rt->time().time - 45);
    EXPECT_EQ(c.GetAutoPushStatus(), "Auto-push: OFF, Interval: 30s, Last push: 45.0s ago, Next push in: 0.0s");

    std::vector<std::string> pushes;
    auto& links = DataLinks::Get();
    // Each push is recorded as two digits, `all` then `user`, so "01" is a push of the player
    // without all the data. The lambdas refer to locals of this test and are valid only while it
    // runs.
    links.postData = [&](bool all, bool user) { pushes.push_back(std::to_string(all) + std::to_string(user)); };
    bool fully = false;
    links.isFullyAuthenticated = [&] { return fully; };
    frame::FirebaseServiceController::Get().exists = true;
    const float stamp = c.lastAutoPushTime;
    // Not fully authenticated yet, so this call must push nothing; the single entry expected below
    // comes from the second call.
    c.ForcePushToCloud();
    fully = true;
    c.ForcePushToCloud();
    EXPECT_EQ(pushes, std::vector<std::string>{"01"});
    // A forced upload leaves the automatic timer where it was.
    EXPECT_EQ(c.lastAutoPushTime, stamp);
}

TEST_F(CloudEntryPoints, ThePendingAccountIdIsTakenInOnlyWhenItIsTheSignedInAccounts) {
    const struct {
        const char* name;
        std::string pending, saved, expected;
        bool asked;  // the cloud service is asked to make one
    } cases[] = {
        {"pending and equal", "ABC123", "", "ABC123", false},
        {"pending for another account", "ZZZ999", "", "", true},
        {"saved already", "", "ABC123", "ABC123", false},
        {"none at all", "", "", "", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto& c = Restart();
        auto& prefs = rt->prefs();
        // The original id is filled in for an already matching record only when it is empty, so a
        // value left from an earlier case would hide whether this one set it.
        prefs.DeleteKey(frame::PlayerPrefController::OriginalUserAccountId_KEY);
        if (k.pending.empty()) prefs.DeleteKey(DataController::TEMP_ACCOUNT_ID);
        else prefs.SetString(DataController::TEMP_ACCOUNT_ID, k.pending);
        c.gameData->accountId = k.saved;
        bool asked = false;
        c.SyncAccountIdFromPlayerPrefsToGameData("ABC123", [&] { asked = true; });
        EXPECT_EQ(asked, k.asked);
        // No frame has run since the call, so the follow-up task has not taken anything in: both
        // cases that ask for an id still show an empty one.
        EXPECT_EQ(c.gameData->accountId, k.expected);
        // Holds in every case: a matching id is deleted after use, another account's is dropped,
        // and the other two cases begin without the key.
        EXPECT_FALSE(prefs.HasKey(DataController::TEMP_ACCOUNT_ID));
        if (!k.expected.empty()) {
            EXPECT_EQ(frame::PlayerPrefController::OriginalUserAccountId(), "ABC123");
        }
    }
    // What the cloud service made meanwhile is taken in one frame later.
    auto& c = Restart();
    // The follow-up task gives up when the record already has an id, so it must start empty.
    c.gameData->accountId.clear();
    rt->prefs().DeleteKey(DataController::TEMP_ACCOUNT_ID);
    // The callback runs inside the call, before the task is started, so the pending id is already
    // there when the task resumes.
    c.SyncAccountIdFromPlayerPrefsToGameData("QWE456", [&] { rt->prefs().SetString(DataController::TEMP_ACCOUNT_ID, "QWE456"); });
    // The task waits for the next frame before reading the pending id, so nothing has changed yet.
    EXPECT_EQ(c.gameData->accountId, "");
    rt->StepFor(0.1f, 0.02f);
    EXPECT_EQ(c.gameData->accountId, "QWE456");
    EXPECT_FALSE(rt->prefs().HasKey(DataController::TEMP_ACCOUNT_ID));
    // Taking the id in goes through SaveData(true), which flags both the player and the island for
    // saving.
    EXPECT_TRUE(c.shouldSave && c.shouldSaveMap);
}

}  // namespace
}  // namespace isle::data::testing
