// A visit to another player's island as the save controller holds it: the visited record and its files,
// the backup of the player's own data across a kill, and the way back to the player's own files.
#include <gtest/gtest.h>

#include "data/save/data_controller.h"
#include "data/save/data_controller_fixture.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/follow_controller_hook.h"
#include "frame/player_pref_controller.h"

namespace isle::data {
namespace {
using testing::Island;
using testing::Player;
using testing::SaveFixture;

// A returning player (exp 7, island 0 marked 11, island 1 marked 21) and a follow manager whose flag the
// test sets.
struct VisitFixture : SaveFixture {
    // The hook set in StartWatched reads this at each call, so a test starts or ends the visit
    // just by assigning it.
    bool visiting = false;

    // The files are planted before the start because the controller reads them while starting.
    DataController& StartReturning() {
        Plant("data.dat", Player(7));
        Plant("MAP_0.dat", Island(0, 11));
        Plant("MAP_1.dat", Island(1, 21));
        return StartWatched();
    }
    DataController& StartWatched() {
        auto& c = Start();
        FollowControllerHook::SetIsVisitorMode([this] { return visiting; });
        return c;
    }
    // The visited player: exp 900, the given islands marked 900 + id.
    static std::shared_ptr<GameData> Friend(std::initializer_list<int> islands) {
        auto d = std::make_shared<GameData>(Player(900));
        for (int id : islands) d->maps.push_back(std::make_shared<MapState>(Island(id, 900 + id)));
        return d;
    }
    // Reads the file on disk, not the controller's memory, so it shows what was really written. A
    // file that cannot be read fails the test but does not stop it.
    int FileExp(const std::string& name) {
        GameData d;
        EXPECT_TRUE(ReadBack(name, d)) << name;
        return d.exp;
    }
    // totalPlayTime serves as the marker that tells one island copy from another.
    int FileMarker(const std::string& name) {
        MapState m;
        EXPECT_TRUE(ReadBack(name, m)) << name;
        return m.totalPlayTime;
    }
    // The visit as the loader and the reset scene make it: backup, swap, flag, reset.
    void EnterVisit(DataController& c, std::shared_ptr<GameData> friendData) {
        if (c.ShouldBackupOriginalUserData()) c.BackupOriginalUserData();
        ASSERT_TRUE(c.ReplaceData(friendData));
        c.BackupFriendData(*friendData);
        visiting = true;
        c.RestoreFriendDataAfterReset();
        c.InitializeWrappers();
        c.ClearFriendDataBackup();
    }
};

// Each case breaks one check of ReplaceData. The current island is compared by pointer, so even an
// equal copy in its place would fail.
TEST_F(VisitFixture, AVisitedRecordWithoutAHomeIslandIsRefusedAndChangesNothing) {
    auto& c = StartReturning();
    const auto current = DataWrapperInfo::CurrentMap();
    struct Case {
        const char* what;
        std::shared_ptr<GameData> data;
        const char* log;
    } cases[] = {
        {"no record", nullptr, "ReplaceData: Friend's gameData is null"},
        {"no islands", Friend({}), "ReplaceData: Friend's gameData.maps is null or empty"},
        {"islands 1 and 2", Friend({1, 2}), "ReplaceData: Friend's map_0 not found in newData.maps"},
    };
    for (const auto& k : cases) {
        EXPECT_FALSE(c.ReplaceData(k.data)) << k.what;
        EXPECT_TRUE(log->Contains(k.log)) << k.what;
        EXPECT_FALSE(c.HasFriendData()) << k.what;
        EXPECT_EQ(DataWrapperInfo::CurrentMap(), current) << k.what;
        EXPECT_FALSE(Exists("friend_data.dat")) << k.what;
    }
}

TEST_F(VisitFixture, TheVisitedPlayersFilesHoldTheRecordAndEachIslandAndGoTogether) {
    auto& c = StartReturning();
    // Island 3 shows that every island gets a file, not just the home island.
    ASSERT_TRUE(c.ReplaceData(Friend({0, 3})));
    EXPECT_TRUE(Exists("friend_data.dat"));
    EXPECT_TRUE(Exists("FRIEND_MAP_0.dat"));
    EXPECT_TRUE(Exists("FRIEND_MAP_3.dat"));
    EXPECT_EQ(FileExp("friend_data.dat"), 900);
    EXPECT_EQ(DataWrapperInfo::CurrentMap()->totalPlayTime, 900);

    // The island files win over the islands inside the record file.
    MapState newer = Island(0, 950);
    Plant("FRIEND_MAP_0.dat", newer);
    // Only the record is dropped. friendCurrentMap still points to the island marked 900, so the
    // 950 below proves that loading replaced it.
    c.friendGameData.reset();
    ASSERT_TRUE(c.LoadFriendDataFromFile());
    ASSERT_TRUE(c.friendCurrentMap);
    EXPECT_EQ(c.friendCurrentMap->totalPlayTime, 950);
    EXPECT_EQ(c.friendGameData->exp, 900);

    c.ClearFriendData();
    EXPECT_FALSE(c.HasFriendData());
    for (const char* gone : {"friend_data.dat", "FRIEND_MAP_0.dat", "FRIEND_MAP_3.dat"}) EXPECT_FALSE(Exists(gone)) << gone;
    // The player's own files lie in the same folder and must survive the clean-up.
    EXPECT_TRUE(Exists("data.dat"));
    EXPECT_TRUE(Exists("MAP_0.dat"));
}

// Calls each saver during a visit and then looks at the files: 900 in either of them would mean
// that the visited player had overwritten the owner.
TEST_F(VisitFixture, NoOwnFileIsWrittenWhileTheVisitedRecordIsInUse) {
    auto& c = StartReturning();
    EnterVisit(c, Friend({0}));
    EXPECT_EQ(c.gameData->exp, 900);  // the slot holds a copy of the visited record
    EXPECT_EQ(c.CurrentGameData()->exp, 900);

    c.SaveData(true);
    // With both flags raised there is work waiting, so the false below comes from the block and
    // not from having nothing to save.
    c.shouldSave = c.shouldSaveMap = true;
    EXPECT_FALSE(c.CheckSaveData(true));
    c.SaveMap(0);
    c.ForceSaveCurrentMap();
    c.ForceSaveMapToFile(0);
    c.SaveAllData();
    c.BackupOriginalUserData();
    // Island writes may still be under way; without the wait, a wrong one could land after the
    // check.
    c.WaitForIslandWrites();
    EXPECT_EQ(FileExp("data.dat"), 7);
    EXPECT_EQ(FileMarker("MAP_0.dat"), 11);
    for (const char* line : {"SaveData blocked", "CheckSaveData blocked", "SaveMap blocked for map 0", "SaveAllData blocked",
                             "BackupOriginalUserData: Skipping backup"})
        EXPECT_TRUE(log->Contains(line)) << line;
}

TEST_F(VisitFixture, AKillMidVisitFindsTheBackupInThePreferencesAndLeavingRestoresIt) {
    auto& c = StartReturning();
    // Makes island 1 current, so that the separate island copy in the backup is not the home
    // island.
    DataWrapperInfo::CurrentMap() = c.LoadMapData(1, false, false);
    Map(1)->totalPlayTime = 22;  // a change not saved yet: the backup holds it
    EnterVisit(c, Friend({0}));
    EXPECT_FALSE(c.originalUserDataBackup.empty());

    // Killed: a new run finds the player's own files untouched and the backup in the preferences.
    visiting = false;
    auto& again = Restart();
    EXPECT_EQ(again.gameData->exp, 7);
    // The new run starts with no backup in memory. The question on the next line is what loads it
    // from the preferences.
    EXPECT_TRUE(again.originalUserDataBackup.empty());
    EXPECT_TRUE(again.HasOriginalUserDataBackup());
    EXPECT_FALSE(again.originalUserDataBackup.empty());
    EXPECT_FALSE(again.originalUserMapBackup.empty());

    again.RestoreOriginalUserData();
    again.WaitForIslandWrites();
    EXPECT_EQ(again.gameData->exp, 7);
    ASSERT_TRUE(Map(1));
    // 22 can come only from the backup; the island's file still says 21.
    EXPECT_EQ(Map(1)->totalPlayTime, 22);
    EXPECT_EQ(DataWrapperInfo::CurrentMap()->id, 0);
    EXPECT_EQ(FileMarker("MAP_0.dat"), 11);  // island 0 written again, as it was
    EXPECT_FALSE(again.HasOriginalUserDataBackup());
    EXPECT_FALSE(rt->prefs().HasKey(DataController::VISIT_BACKUP_DATA_KEY));
    EXPECT_FALSE(rt->prefs().HasKey(DataController::VISIT_BACKUP_MAP_KEY));
}

// The second visit starts while gameData holds the first visited player. A new backup at that
// point would store exp 900 as the player's own, so the first one has to stay.
TEST_F(VisitFixture, AVisitStartedDuringAVisitKeepsTheFirstBackup) {
    auto& c = StartReturning();
    EnterVisit(c, Friend({0}));
    const std::string first = c.originalUserDataBackup;
    auto second = Friend({0});
    // Tells the second visited player from the first, since both records are otherwise alike.
    second->exp = 901;
    EnterVisit(c, second);
    EXPECT_EQ(c.originalUserDataBackup, first);
    EXPECT_EQ(c.gameData->exp, 901);

    visiting = false;
    c.RestoreOriginalUserData();
    EXPECT_EQ(c.gameData->exp, 7);
}

TEST_F(VisitFixture, APendingTutorialSnapshotNeitherBlocksNorBecomesTheVisitBackup) {
    auto& c = StartReturning();
    c.SaveBackUp();  // the tutorial's snapshot: exp 7
    // The snapshot holds 7 and the live record 8, so the value after the visit shows which of the
    // two was restored.
    c.gameData->exp = 8;
    EXPECT_TRUE(c.ShouldBackupOriginalUserData());
    EnterVisit(c, Friend({0}));
    EXPECT_FALSE(c.gameDataBackUp.empty());

    visiting = false;
    c.RestoreOriginalUserData();
    EXPECT_EQ(c.gameData->exp, 8);
    EXPECT_FALSE(c.gameDataBackUp.empty());  // still the tutorial's, for its own save
}

// Here visiting is already false but the visited record still fills the slot, the state in which
// visitedRecordInUse_ alone has to hold back the savers.
TEST_F(VisitFixture, LeavingWithoutABackupReadsTheOwnFilesBeforeAnythingIsSaved) {
    auto& c = StartReturning();
    EnterVisit(c, Friend({0}));
    // Both the stored and the in-memory copy must go, since either one counts as a backup.
    rt->prefs().DeleteKey(DataController::VISIT_BACKUP_DATA_KEY);
    c.originalUserDataBackup.clear();
    visiting = false;

    EXPECT_FALSE(c.HasOriginalUserDataBackup());
    c.SaveData(true);
    c.shouldSave = true;
    c.CheckSaveData(true);
    EXPECT_EQ(FileExp("data.dat"), 7);  // refused: the slot still holds the visited record

    c.ReloadOwnDataAfterVisit();
    EXPECT_EQ(c.gameData->exp, 7);
    EXPECT_EQ(DataWrapperInfo::CurrentMap()->totalPlayTime, 11);
    // Saving must work again after the reload: the new value 9 has to reach the file.
    c.gameData->exp = 9;
    c.SaveData(true);
    EXPECT_TRUE(c.CheckSaveData(true));
    EXPECT_EQ(FileExp("data.dat"), 9);
}

TEST_F(VisitFixture, StaleFriendCopiesGoAtStartUpUnlessAVisitIsOn) {
    // The same steps run without and with a visit. The copies and the key should remain exactly
    // when one is on, so the expected value is the loop variable itself.
    for (bool on : {false, true}) {
        auto& c = StartReturning();
        c.BackupFriendData(*Friend({0}));
        // Planted by hand because BackupFriendData keeps its copies in memory only.
        rt->prefs().SetString(DataController::VISIT_FRIEND_DATA_KEY, "{}");
        visiting = on;
        c.CheckAndClearStaleFriendDataBackup();
        EXPECT_EQ(c.HasFriendDataBackup(), on) << on;
        EXPECT_EQ(rt->prefs().HasKey(DataController::VISIT_FRIEND_DATA_KEY), on) << on;
        visiting = false;
        StartOver();
    }
}

TEST_F(VisitFixture, TheFriendCopyAfterTheResetTakesItsIslandAndASecondPassChangesNothing) {
    auto& c = StartReturning();
    auto friendData = Friend({0});
    ASSERT_TRUE(c.ReplaceData(friendData));
    c.BackupFriendData(*friendData);
    friendData->maps[0]->totalPlayTime = 1;  // the copies were taken before: they are what comes back
    // The record copy still has island 0 marked 900, so 977 shows that the separate island copy
    // wins. The size of 1 checked below shows that it replaced the island and was not added beside
    // it.
    c.friendMapDataBackup = SaveRecord::JsonText(Island(0, 977));
    visiting = true;
    c.RestoreFriendDataAfterReset();
    EXPECT_EQ(c.gameData->exp, 900);
    ASSERT_EQ(c.gameData->maps.size(), 1u);
    EXPECT_EQ(c.gameData->maps[0]->totalPlayTime, 977);
    EXPECT_FALSE(c.HasFriendDataBackup());

    // The copies were used up by the first pass, so this one must only log and leave the record in
    // place.
    c.RestoreFriendDataAfterReset();
    EXPECT_TRUE(log->Contains("No friend data backup found, cannot restore"));
    EXPECT_EQ(c.gameData->maps[0]->totalPlayTime, 977);
}

TEST_F(VisitFixture, TheHomeIslandOfTheRecordInUseBecomesCurrentReadFromItsFileWhenAbsent) {
    auto& c = StartReturning();
    auto& maps = c.gameData->maps;
    // Takes island 0 out of memory while MAP_0.dat stays on disk, so the marker 11 below can come
    // only from the file.
    maps.erase(std::remove_if(maps.begin(), maps.end(), [](const auto& m) { return m->id == 0; }), maps.end());
    DataWrapperInfo::CurrentMap() = c.LoadMapData(1, false, false);
    c.PrepareHomeIsland();
    ASSERT_TRUE(DataWrapperInfo::CurrentMap());
    EXPECT_EQ(DataWrapperInfo::CurrentMap()->id, 0);
    EXPECT_EQ(DataWrapperInfo::CurrentMap()->totalPlayTime, 11);

    EnterVisit(c, Friend({0}));
    // Cleared so that the 900 below must come from PrepareHomeIsland. A marker of 11 would mean
    // that the player's own file had been read during the visit.
    DataWrapperInfo::CurrentMap() = nullptr;
    c.PrepareHomeIsland();
    EXPECT_EQ(DataWrapperInfo::CurrentMap()->totalPlayTime, 900);
}

}  // namespace
}  // namespace isle::data
