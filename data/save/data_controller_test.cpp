// The save controller's start-up fallbacks, validation and the writing of the save files.
#include "data/save/data_controller.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "data/save/data_controller_fixture.h"
#include "data/save/data_controller_wiring.h"
#include "data/save/save_samples.h"
#include "data/wrappers/achievement_counters.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_offer.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/files.h"
#include "frame/cloud_seams.h"
#include "frame/constants.h"
#include "frame/player_pref_controller.h"

namespace isle::data {
namespace {
using testing::Island;
using testing::Player;
using testing::SaveFixture;

// ---- start-up and fallbacks ------------------------------------------------------------------

TEST_F(SaveFixture, FirstStartMakesANewPlayerAndWritesNothing) {
    // With an empty folder the start has to build the player itself. The checks fix what a new
    // record holds: level 1, one home island and its one unlocked bridge.
    auto& c = Start();
    ASSERT_TRUE(c.gameData);
    EXPECT_EQ(c.gameData->level, 1);
    ASSERT_EQ(c.gameData->maps.size(), 1u);
    auto island = c.gameData->maps[0];
    EXPECT_EQ(island->id, 0);
    ASSERT_EQ(island->bridgeStates.size(), 1u);
    EXPECT_EQ(island->bridgeStates[0]->id, "br_0_0");
    EXPECT_TRUE(island->bridgeStates[0]->isUnlocked);
    EXPECT_EQ(c.gameData->mapDataCount, 1);
    // Compares pointers: the current map must be the very object held in the player's list, since
    // changes made through one have to be seen through the other.
    EXPECT_EQ(c.CurrentMap(), island);
    // 120 s is four times the delayed saver's 30 s interval. Missing files therefore mean that
    // nothing was marked dirty, not that the check had yet to come round.
    rt->StepFor(120, 1.0f);
    EXPECT_FALSE(Exists("data.dat"));
    EXPECT_FALSE(Exists("MAP_0.dat"));
}

// A new player is made twice at the first start (no file, then no introduction): the home island's
// side-quest track must land in the record the player keeps, not in the one made first.
TEST_F(SaveFixture, ANewPlayersHomeIslandHoldsItsSideQuestTrack) {
    rt->assets().Set("SideQuest/side_quest_0", R"({"mapId":0,"lifeTime":24,"premiumPackName":"p","milestones":[],
        "quests":[{"id":"sq_a","mapId":0,"type":0,"requirement":[{"id":"r_001","count":"2"}],"rewards":[{"id":"ss_003","count":"5"}]}]})");
    auto& c = Start();
    // Proves that the second making of the player really took place; without it the checks below
    // would not cover the hand-over from the first record to the second.
    EXPECT_TRUE(log->Contains("ResetData"));
    // Exactly one track: a second entry would mean that both makings wrote into the record that
    // was kept.
    ASSERT_EQ(c.gameData->sideQuestStates.size(), 1u);
    const SideQuestState& track = c.gameData->sideQuestStates[0];
    EXPECT_EQ(track.mapId, 0);
    EXPECT_EQ(track.initTimeStamp, serverNow);
    ASSERT_EQ(track.quests.size(), 1u);
    // Asks the quest wrapper by quest id instead of reading the record, so the check also covers
    // the wrapper's lookup.
    EXPECT_NE(DataWrapperQuest::GetSideQuestElementState("sq_a"), nullptr) << "the lookup holds the kept track";
}

// The exp value tells which source was loaded: 7 is the main file, 6 the backup, 9 the main file
// that must be refused. The expected value -1 stands for a new player, recognised by exp 0 and
// level 1.
TEST_F(SaveFixture, PlayerFileFallsBackToItsBackupAndKeepsBadFilesAside) {
    struct Case {
        const char* name;
        std::function<void(SaveFixture&)> plant;
        int expectExp;  // -1: a new player
        std::vector<std::string> asideFiles;
        const char* logged;
    };
    auto goodMain = [](SaveFixture& f) { f.Plant("data.dat", Player(7)); };
    auto goodBackup = [](SaveFixture& f) { f.Plant("data_backup.dat", Player(6)); };
    auto truncatedMain = [](SaveFixture& f) {
        // Cuts a file that was written properly, so it must already be planted; the case lists
        // therefore call goodMain first.
        auto bytes = *engine::ReadFile(f.Path("data.dat"));
        f.PlantBytes("data.dat", bytes.substr(0, bytes.size() / 2));
    };
    auto invalidMain = [](SaveFixture& f) {
        GameData bad = Player(9);
        // The record still parses, but level 0 lies below the lowest valid level. This reaches the
        // validation branch instead of the parse error, and the two log different messages.
        bad.level = 0;
        f.Plant("data.dat", bad);
    };
    const std::vector<Case> cases = {
        {"main good", [&](SaveFixture& f) { goodMain(f); goodBackup(f); }, 7, {}, nullptr},
        {"main truncated, backup good",
         [&](SaveFixture& f) { goodMain(f); truncatedMain(f); goodBackup(f); }, 6, {"data.dat.invalid"},
         "LoadData: Error loading data from"},
        {"main valid JSON but invalid, backup good",
         [&](SaveFixture& f) { invalidMain(f); goodBackup(f); }, 6, {"data.dat.invalid"},
         "LoadData: Loaded data validation failed"},
        {"main empty text, backup good",
         [&](SaveFixture& f) { f.PlantBytes("data.dat", SaveFile::EncodeEnvelope("")); goodBackup(f); }, 6,
         {"data.dat.invalid"}, "LoadData: Deserialized data is empty"},
        {"main not JSON, backup good",
         [&](SaveFixture& f) { f.PlantText("data.dat", "{\"level\":"); goodBackup(f); }, 6, {"data.dat.invalid"},
         "LoadData: Error loading data from"},
        {"both bad",
         [&](SaveFixture& f) {
             // Both copies are spoiled in different ways, one cut in half and one plain garbage,
             // so neither can be decoded and the start has to fall through to a reset.
             goodMain(f);
             truncatedMain(f);
             f.PlantBytes("data_backup.dat", "garbage");
         },
         -1, {"data.dat.invalid", "data_backup.dat.invalid"}, "LoadData: Both main and backup files failed, resetting data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        c.plant(*this);
        auto& dc = Start();
        if (c.expectExp < 0) {
            EXPECT_EQ(dc.gameData->exp, 0);
            EXPECT_EQ(dc.gameData->level, 1);
        } else {
            EXPECT_EQ(dc.gameData->exp, c.expectExp);
        }
        // A new player's start keeps the damaged copies in the folder of the old save.
        const auto kept = AsideFolders();
        // When the backup was loaded, the damaged file stays beside it under its .invalid name.
        // After a reset it has moved, and the last folder listed is the newest.
        const auto where = c.expectExp < 0 && !kept.empty() ? kept.back() : folder.path;
        for (const auto& aside : c.asideFiles) EXPECT_TRUE(std::filesystem::exists(where / aside)) << aside;
        if (c.logged) {
            EXPECT_TRUE(log->Contains(c.logged)) << c.logged;
        }
        // The next save never copies a bad file over the good backup.
        dc.SaveData(false);
        // Forces a write at once. The write first turns the present data.dat into the backup, and
        // that is the moment when a bad main file could replace the good one.
        dc.CheckSaveData(true);
        // Only the cases that loaded the backup have a good copy to protect; the others end with
        // different contents.
        if (c.expectExp == 6) {
            GameData backup;
            ASSERT_TRUE(ReadBack("data_backup.dat", backup));
            EXPECT_EQ(backup.exp, 6);
        }
    }
}

TEST_F(SaveFixture, IslandFileFallsBackToItsBackupThenToANewIsland) {
    Plant("data.dat", Player(1));
    // The second argument ends up in totalPlayTime and serves as a marker: 11 for the main file,
    // 22 for the backup. The 101 added bridges exceed what validation accepts, so the file parses
    // and is still refused.
    MapState crowded = Island(0, 11);
    for (int i = 0; i < 101; ++i) crowded.bridgeStates.push_back(std::make_shared<BridgeState>("br_0_x"));
    Plant("MAP_0.dat", crowded);
    Plant("MAP_0_backup.dat", Island(0, 22));
    auto& dc = Restart();
    ASSERT_TRUE(Map(0));
    EXPECT_EQ(Map(0)->totalPlayTime, 22);
    EXPECT_TRUE(Exists("MAP_0.dat.invalid"));

    // Now both copies are unreadable, one garbage and one with no bytes at all. What remains is a
    // new island, recognised by play time 0 and the single bridge of a first start.
    PlantBytes("MAP_0.dat", "nonsense");
    PlantBytes("MAP_0_backup.dat", "");
    Restart();
    EXPECT_EQ(Map(0)->totalPlayTime, 0);
    EXPECT_EQ(Map(0)->bridgeStates.size(), 1u);
    EXPECT_TRUE(log->Contains("LoadMapData: Both main and backup files failed for map 0, creating new map"));
    EXPECT_TRUE(Exists("MAP_0_backup.dat.invalid"));
    (void)dc;
}

// A JSON text with one stretch replaced.
std::string Edited(std::string json, const std::string& from, const std::string& to) {
    // Replaces the first match only. If the text is not found, the expectation fails and the JSON
    // comes back unchanged, so a case whose pattern no longer matches the written form is reported
    // instead of quietly testing an undamaged file.
    const size_t at = json.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) json.replace(at, from.size(), to);
    return json;
}

// A start that falls back must leave the folder so that the next start, killed or not, finds the
// same player: the main file is restored from the backup before anything is saved. A file that reads
// but is wrong inside counts as damaged: read leniently it would pass for another player (a new one
// when the introduction looks lost), and the first save would copy it over the good backup.
TEST_F(SaveFixture, AfterAFallbackEveryLaterStartFindsTheSamePlayer) {
    // The base text of the edited cases. Its exp of 7 differs from the backup's 6, so a damaged
    // file that was read after all shows up as a 7 or as a new player's 0.
    const std::string json = engine::WriteJson(Player(7));
    const auto text = [](std::string t) { return [t](SaveFixture& f) { f.PlantText("data.dat", t); }; };
    const auto edit = [&](const std::string& from, const std::string& to) { return text(Edited(json, from, to)); };
    // Puts something other than a regular file at the path. The planted file has to go first,
    // since neither a folder nor a link can be created under a name in use.
    const auto instead = [](std::function<void(const std::filesystem::path&)> make) {
        return [make](SaveFixture& f) {
            std::filesystem::remove(f.Path("data.dat"));
            make(f.Path("data.dat"));
        };
    };
    struct Case {
        const char* name;
        std::function<void(SaveFixture&)> damage;
    };
    // Most cases keep valid JSON and spoil one detail, because those are the ones a lenient reader
    // would accept. The level 4294967301 is 2^32 + 5: cut to 32 bits it would read as 5, the
    // player's true level, and pass every range check.
    const Case cases[] = {
        {"data.dat damaged", [](SaveFixture& f) { f.PlantBytes("data.dat", "\x00\x01 not an envelope"); }},
        {"data.dat missing", [](SaveFixture& f) { std::filesystem::remove(f.Path("data.dat")); }},
        {"data.dat fails validation",
         [](SaveFixture& f) {
             GameData bad = Player(99);
             bad.level = 0;
             f.Plant("data.dat", bad);
         }},
        {"an empty object", text("{}")},
        {"tutorials deleted", edit(R"("tutorials":["tt0_1_7"],)", "")},
        {"tutorials of the wrong kind", edit(R"("tutorials":["tt0_1_7"])", R"("tutorials":"tt0_1_7")")},
        {"tutorials key damaged", edit(R"("tutorials":)", R"("tutorialq":)")},
        {"the introduction's id damaged", edit(R"("tt0_1_7")", R"("tt0_1_6")")},
        {"null", text("null")},
        {"a list of numbers", text("[1,2,3]")},
        {"exp as text", edit(R"("exp":7,)", R"("exp":"x",)")},
        {"level as text", edit(R"("level":5,)", R"("level":"5",)")},
        {"level out of its range", edit(R"("level":5,)", R"("level":4294967301,)")},
        {"an entry of the wrong kind in a list", edit(R"("questsCompleted":[])", R"("questsCompleted":[7])")},
        {"an unreadable record", edit(R"("piggyBankState":{)", R"("piggyBankState":[{)")},
        {"the island's record", text(engine::WriteJson(Island(0, 60)))},
        {"a folder", instead([](const auto& p) { std::filesystem::create_directories(p / "inner"); })},
        {"a link to itself", instead([](const auto& p) { std::filesystem::create_symlink(p.filename(), p); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        Plant("data.dat", Player(7));
        Plant("data_backup.dat", Player(6));
        Plant("MAP_0.dat", Island(0, 60));
        c.damage(*this);
        // Taken after the damage and before the first start, because that start puts a restored
        // data.dat in place. In the missing case there is nothing to set aside, so no .invalid
        // file is expected.
        const bool present = !SaveRecord::Absent(Path("data.dat"));
        // Nothing is saved inside this loop, so each later start sees just what the fallback
        // itself left on disk. Exp 6 with level 5 identifies the backup's player, and play time 60
        // shows that the island file was left alone.
        for (int start = 1; start <= 3; ++start) {  // the second ends like a kill: nothing saved
            SCOPED_TRACE("start " + std::to_string(start));
            auto& dc = Restart();
            EXPECT_EQ(dc.gameData->exp, 6);
            EXPECT_EQ(dc.gameData->level, 5);
            EXPECT_EQ(Map(0)->totalPlayTime, 60);
        }
        EXPECT_EQ(Exists("data.dat.invalid"), present) << "the damaged file is kept aside";
        GameData onDisk;
        // Reads the file itself, not the loaded record: the restore must have reached the disk
        // although no save was requested.
        ASSERT_TRUE(ReadBack("data.dat", onDisk));
        EXPECT_EQ(onDisk.exp, 6);
        // Saving goes on from there; the backup is never worse than the player loaded.
        dc->gameData->exp = 8;
        // First real save after the fallback. It should turn the restored file, exp 6, into the
        // backup and write exp 8 as the new main file.
        dc->SaveData(true);
        dc->CheckSaveData(true);
        ASSERT_TRUE(ReadBack("data_backup.dat", onDisk));
        EXPECT_EQ(onDisk.exp, 6) << "the first save copied the damaged file over the good backup";
        ASSERT_TRUE(ReadBack("data.dat", onDisk));
        EXPECT_EQ(onDisk.exp, 8);
        EXPECT_TRUE(AsideFolders().empty()) << "nothing was reset";
    }
}

// The same for an island file, where a repaired read would drop what the player built.
TEST_F(SaveFixture, AfterAnIslandFallbackEveryLaterStartFindsTheSameIsland) {
    // An island with something to lose: a level 2 building. The marker alone would not do, since a
    // repaired read could keep the play time and still drop the building.
    const auto built = [](int id, int marker) {
        MapState m = Island(id, marker);
        auto b = std::make_shared<BuildingState>("b_0_1", Vector2IntSerializable(3, 4));
        b->level = 2;
        m.buildingStates.push_back(b);
        return m;
    };
    const std::string json = engine::WriteJson(built(0, 99));
    // The building's own JSON, searched for inside the island's text. This relies on a building
    // being written the same way alone and within its list; Edited reports it if that stops being
    // so.
    const std::string building = engine::WriteJson(*built(0, 99).buildingStates[0]);
    const auto edit = [&](const std::string& from, const std::string& to) {
        // The edited text is made when the table is built and stored in the lambda, so a pattern
        // that does not match is reported before the first case runs.
        return [t = Edited(json, from, to)](SaveFixture& f) { f.PlantText("MAP_0.dat", t); };
    };
    struct Case {
        const char* name;
        std::function<void(SaveFixture&)> damage;
    };
    const Case cases[] = {
        {"damaged", [](SaveFixture& f) { f.PlantBytes("MAP_0.dat", "garbage"); }},
        {"missing", [](SaveFixture& f) { std::filesystem::remove(f.Path("MAP_0.dat")); }},
        {"another island's file", [&](SaveFixture& f) { f.Plant("MAP_0.dat", built(1, 99)); }},
        {"id not a number", edit("\"id\":0", "\"id\":\"0\"")},
        {"id key damaged", edit("\"id\":0", "\"iD\":0")},
        {"an unreadable building list", edit(R"("buildingStates":[)" + building + "]", R"("buildingStates":{})")},
        {"a building of the wrong kind", edit(building, R"("b_0_1")")},
        {"a building's level as text", edit(R"("level":2)", R"("level":"2")")},
        {"the bridge list missing", edit(R"("bridgeStates":)", R"("bridgeStatez":)")},
        {"a folder",
         [](SaveFixture& f) {
             std::filesystem::remove(f.Path("MAP_0.dat"));
             std::filesystem::create_directories(f.Path("MAP_0.dat"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        Plant("data.dat", Player(7));
        Plant("MAP_0.dat", built(0, 70));
        Plant("MAP_0_backup.dat", built(0, 22));
        c.damage(*this);
        // Must be read before the starts, which restore MAP_0.dat; only the missing case expects
        // no file set aside.
        const bool present = !SaveRecord::Absent(Path("MAP_0.dat"));
        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            Restart();
            ASSERT_TRUE(Map(0));
            // 22 is the backup's marker; 70 would be the file from before the damage and 99 the
            // edited text. The building check then shows that the island came back whole.
            EXPECT_EQ(Map(0)->totalPlayTime, 22);
            ASSERT_EQ(Map(0)->buildingStates.size(), 1u);
            EXPECT_EQ(Map(0)->buildingStates[0]->level, 2);
        }
        EXPECT_EQ(Exists("MAP_0.dat.invalid"), present) << "the damaged file is kept aside";
        MapState onDisk;
        ASSERT_TRUE(ReadBack("MAP_0.dat", onDisk));
        EXPECT_EQ(onDisk.totalPlayTime, 22);
        Map(0)->totalPlayTime = 23;
        dc->SaveData(true);
        dc->CheckSaveData(true);
        // Island files are written in the background, so reading the backup without this wait
        // could see the state from before the save.
        dc->WaitForIslandWrites();
        ASSERT_TRUE(ReadBack("MAP_0_backup.dat", onDisk));
        EXPECT_EQ(onDisk.totalPlayTime, 22) << "the first save copied the damaged island over its backup";
    }
}

// A list entry that lost a key its type always writes, or its name, is damage like any other: the
// game starts on the backup and the saves that follow never copy the damaged entry over it. One
// damage of each kind per list of the player's and the island's records.
TEST_F(SaveFixture, AListEntryThatLostAKeyStartsOnTheBackupAndLeavesItWhole) {
    // The damaged documents carry the markers 3456 and 70, the good backups 3000 and 22. The value
    // found after a start therefore says which copy was loaded.
    const nlohmann::ordered_json player = samples::EveryListPlayer(3456);
    const nlohmann::ordered_json island = samples::EveryListIsland(0, 70);
    struct Case {
        bool isIsland;
        samples::EntryDamage damage;
    };
    std::vector<Case> cases;
    // One case for each pair of entry and kind: insert reports true only the first time, so the
    // further keys of an entry with the same kind of damage are dropped and the run stays short.
    std::set<std::pair<std::string, int>> seen;  // (entry, kind)
    const auto pick = [&](bool isIsland, const nlohmann::ordered_json& doc) {
        std::vector<samples::EntryDamage> all;
        samples::EntryDamages(doc, all);
        for (const auto& d : all) {
            // An emptied value counts as damage only for id or sourceId, and not in the lists
            // named below. The three later keys are passed over for every kind. So an emptied id
            // in a building is taken, an emptied id in loots is not, and another kind of damage in
            // loots is.
            const bool named = d.kind != samples::EntryDamage::Emptied || d.key == "id" || d.key == "sourceId";
            const bool later = (d.key == "isFlip" || d.key == "spawnTimestamp" || d.key == "requirementID");
            if (!named || later || d.list == "resourceStates" || d.list == "loots" || d.list == "clouds" ||
                d.list == "cloudStates" || d.list == "achievement" || d.list == "activeQuests" || d.list == "quests" ||
                d.list == "activeEvents" || d.list == "activeDailyQuests" || d.list == "activeWeeklyQuests") {
                if (d.kind == samples::EntryDamage::Emptied) continue;
                if (later) continue;
            }
            if (seen.insert({d.entry, d.kind}).second) cases.push_back({isIsland, d});
        }
    };
    pick(false, player);
    pick(true, island);
    // Guards against an empty pass: if the samples or the filter yielded almost nothing, the loop
    // below would succeed without testing.
    ASSERT_GT(cases.size(), 80u);
    const nlohmann::ordered_json goodPlayer = samples::EveryListPlayer(3000);
    const nlohmann::ordered_json goodIsland = samples::EveryListIsland(0, 22);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage.Name());
        StartOver();
        // Only the record under test is damaged; the other one is written whole, so a fallback can
        // be traced to a single file.
        PlantText("data.dat", (c.isIsland ? player : c.damage.Apply(player)).dump());
        PlantText("data_backup.dat", goodPlayer.dump());
        PlantText("MAP_0.dat", (c.isIsland ? c.damage.Apply(island) : island).dump());
        PlantText("MAP_0_backup.dat", goodIsland.dump());
        // Unlike the tests above, both rounds save. If the first save had carried the damaged
        // entry into the backup, the second start would have no good copy to load.
        for (int start = 1; start <= 2; ++start) {  // each start plays on and saves
            SCOPED_TRACE("start " + std::to_string(start));
            auto& dc = Restart();
            if (c.isIsland) {
                ASSERT_TRUE(Map(0));
                EXPECT_EQ(Map(0)->totalPlayTime, 22);
            } else {
                EXPECT_EQ(dc.gameData->exp, 3000);
            }
            dc.SaveData(true);
            dc.CheckSaveData(true);
            dc.WaitForIslandWrites();
        }
        const std::string file = c.isIsland ? "MAP_0" : "data";
        EXPECT_TRUE(Exists(file + ".dat.invalid")) << "the damaged file is kept aside";
        // Reads the backup as text, because both the strict parse and the comparison of keys below
        // need the stored JSON, not a record already filled with defaults.
        RecordRead backup = SaveRecord::ReadText(Path(file + "_backup.dat"));
        ASSERT_TRUE(backup.ok);
        const auto none = [](const nlohmann::ordered_json&) { return std::string(); };
        std::string error;
        GameData playerHeld;
        MapState islandHeld;
        // ParseClean fills a typed record, so there is one holder for the player and one for the
        // island, and the case selects between them.
        EXPECT_TRUE(c.isIsland ? SaveRecord::ParseClean(backup.json, islandHeld, &error, none)
                               : SaveRecord::ParseClean(backup.json, playerHeld, &error, none))
            << "the backup was overwritten by the damaged file: " << error;
        // Play may change the entry's values (energy, counters), never its keys.
        const auto held = nlohmann::ordered_json::parse(backup.json);
        // Collects the names in their stored order, which ordered_json keeps. The comparison below
        // therefore notices a moved key as well as a lost one.
        const auto keys = [](const nlohmann::ordered_json& entry) {
            std::vector<std::string> out;
            for (const auto& [k, v] : entry.items()) out.push_back(k);
            return out;
        };
        // The entry's path is used as a JSON pointer, so the same position can be looked up in the
        // stored backup and in the good sample.
        const nlohmann::ordered_json::json_pointer at(c.damage.entry);
        ASSERT_TRUE(held.contains(at));
        EXPECT_EQ(keys(held[at]), keys((c.isIsland ? goodIsland : goodPlayer)[at]));
    }
}

// Files written before a record type gained a key lack it on purpose: they load as they did.
TEST_F(SaveFixture, AnOlderFileWithoutALaterKeyLoadsAsBefore) {
    nlohmann::ordered_json island = samples::EveryListIsland(0, 70);
    // These erased keys are the ones the damage test above leaves out. Losing them must not count
    // as damage.
    island["buildingStates"][0].erase("isFlip");
    island["decoration"][0].erase("isFlip");
    island["questStates"][0].erase("spawnTimestamp");
    nlohmann::ordered_json player = samples::EveryListPlayer(3456);
    player["eventPassState"]["activeDailyQuests"][0].erase("requirementID");
    PlantText("data.dat", player.dump());
    PlantText("data_backup.dat", engine::WriteJson(samples::EveryListPlayer(3000)));
    PlantText("MAP_0.dat", island.dump());
    PlantText("MAP_0_backup.dat", engine::WriteJson(samples::EveryListIsland(0, 22)));
    auto& dc = Restart();
    // 3456 and 70 are the markers of the main files. The backups with 3000 and 22 are there so
    // that a wrong fallback would be seen.
    EXPECT_EQ(dc.gameData->exp, 3456);
    ASSERT_TRUE(Map(0));
    EXPECT_EQ(Map(0)->totalPlayTime, 70);
    EXPECT_FALSE(Map(0)->decoration[0]->isFlip) << "read as its default";
    // The missing text key reads as an empty string, just as the missing flag above reads as
    // false.
    EXPECT_EQ(dc.gameData->eventPassState.activeDailyQuests[0].requirementID, "");
    EXPECT_FALSE(Exists("data.dat.invalid"));
    EXPECT_FALSE(Exists("MAP_0.dat.invalid"));
}

TEST_F(SaveFixture, ADamagedIslandWithoutABackupIsLoggedBeforeANewOne) {
    Plant("data.dat", Player(7));
    // No backup is planted, so the search ends at once. The test wants two log lines, one for the
    // file that failed and one for the decision to make a new island, so that the loss can be
    // traced.
    PlantBytes("MAP_0.dat", "garbage");
    Restart();
    EXPECT_EQ(Map(0)->totalPlayTime, 0);
    EXPECT_TRUE(log->Contains("LoadMapData: Error loading map 0 from"));
    EXPECT_TRUE(log->Contains("LoadMapData: Both main and backup files failed for map 0, creating new map"));
    EXPECT_TRUE(Exists("MAP_0.dat.invalid"));
}

// Without a good copy the player begins anew, and every copy of the old one is kept aside.
TEST_F(SaveFixture, WithoutAGoodCopyANewPlayerBeginsAndEveryCopyIsKeptAside) {
    const std::string json = engine::WriteJson(Player(7));
    struct Case {
        const char* name;
        bool backup;  // a damaged backup beside the damaged main file, else none
    };
    // Both cases end in a reset; they differ in whether a second damaged copy has to be carried
    // into the kept folder as well.
    for (const Case& c : {Case{"no backup", false}, Case{"a damaged backup", true}}) {
        SCOPED_TRACE(c.name);
        StartOver();
        // The damage is one value of the wrong type in an otherwise complete record, so nearly
        // everything the player had is still in the file that is put aside.
        PlantText("data.dat", Edited(json, R"("exp":7,)", R"("exp":"x",)"));
        if (c.backup) PlantText("data_backup.dat", Edited(json, R"("level":5,)", R"("level":"5",)"));
        Plant("MAP_0.dat", Island(0, 60));
        auto& dc = Restart();
        EXPECT_EQ(dc.gameData->level, 1) << "a new player";
        EXPECT_TRUE(log->Contains("LoadData: Both main and backup files failed, resetting data"));
        const auto kept = AsideFolders();
        ASSERT_EQ(kept.size(), 1u);
        std::vector<std::string> names;
        for (const auto& f : engine::ListFiles(kept[0])) names.push_back(f.filename().string());
        // The comparison is ordered: capitals sort before small letters, and the dot in data.dat
        // before the underscore in data_backup. The island was undamaged and keeps its plain name;
        // the player files carry .invalid.
        std::vector<std::string> expected{"MAP_0.dat", "data.dat.invalid"};
        if (c.backup) expected.push_back("data_backup.dat.invalid");
        EXPECT_EQ(names, expected);
        const auto held = engine::ReadFile(kept[0] / "data.dat.invalid");
        ASSERT_TRUE(held);
        // Compares the decoded text of the kept file with the damaged text planted above, so a
        // copy that had been repaired or rewritten on the way would fail.
        EXPECT_EQ(SaveRecord::DecodeText(*held).json, Edited(json, R"("exp":7,)", R"("exp":"x",)"));
    }
}

// Peak memory of the process (VmHWM) in bytes; `reset` starts a new peak where the system allows.
size_t PeakMemory(bool reset) {
    // On Linux, writing 5 here resets the peak to the present use. Where the write is refused, the
    // older peak remains and the growth is counted from there.
    if (reset) std::ofstream("/proc/self/clear_refs") << "5";
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    // Reached when the system reports no such line. Both measurements are then 0, the growth is 0,
    // and the memory check passes without saying anything.
    return 0;
}

TEST_F(SaveFixture, AnOversizedPlayerFileIsDamagedWithoutBeingRead) {
    Plant("data.dat", Player(7));
    Plant("data_backup.dat", Player(6));
    Plant("MAP_0.dat", Island(0, 60));
    // Grows the file to 1 GiB, which leaves the real record at its start followed by zeros.
    // Reading it whole would take far more memory than the 64 MiB allowed below.
    std::filesystem::resize_file(Path("data.dat"), std::uintmax_t{1} << 30);  // sparse: costs no disk
    // Shut and Boot come before the measurement, so the growth covers the loading alone and not
    // the building of the runtime.
    Shut();
    Boot();
    const size_t before = PeakMemory(true);
    auto& dc = Start();
    const size_t grown = PeakMemory(false) - before;
    EXPECT_EQ(dc.gameData->exp, 6);
    EXPECT_TRUE(Exists("data.dat.invalid"));
    EXPECT_TRUE(log->Contains("over the limit of"));
    EXPECT_LT(grown, size_t{64} << 20) << "the oversized file was read";
}

// A kill between the backup's snapshot and the write leaves the backup as a second name of its file.
TEST_F(SaveFixture, ABackupThatIsASecondNameOfItsFileLeavesNoTemporaryFile) {
    Plant("data.dat", Player(7));
    Plant("MAP_0.dat", Island(0, 70));
    // Two names for one file: writing into it in place would change the backup too. The save has
    // to put a new file under the main name, so that the old contents stay reachable as the
    // backup.
    std::filesystem::create_hard_link(Path("data.dat"), Path("data_backup.dat"));
    std::filesystem::create_hard_link(Path("MAP_0.dat"), Path("MAP_0_backup.dat"));
    auto& dc = Restart();
    dc.gameData->exp = 8;
    Map(0)->totalPlayTime = 80;
    dc.SaveData(true);
    dc.CheckSaveData(true);
    dc.WaitForIslandWrites();
    // A rename between two names of the same file does nothing and leaves the source name behind,
    // so leftovers are looked for explicitly.
    for (const auto& f : engine::ListFiles(folder.path))
        EXPECT_FALSE(engine::IsTempFileName(f.filename().string())) << f;
    GameData player;
    ASSERT_TRUE(ReadBack("data_backup.dat", player));
    // The backup still holds the state from before the save and the main file the new one, so the
    // two names no longer share their contents.
    EXPECT_EQ(player.exp, 7);
    ASSERT_TRUE(ReadBack("data.dat", player));
    EXPECT_EQ(player.exp, 8);
    MapState island;
    ASSERT_TRUE(ReadBack("MAP_0_backup.dat", island));
    EXPECT_EQ(island.totalPlayTime, 70);
}

// Twenty minutes into a session, a save writes them into the island's file; a second save right after
// counts them once.
TEST_F(SaveFixture, ASaveBooksTheIslandSessionSoFarIntoItsFile) {
    Plant("data.dat", Player(7));
    Plant("MAP_0.dat", Island(0, 70));
    auto& dc = Restart();
    // Puts the session's start 1200 s before the server time. The clock is not moved in this test,
    // so the first save has 1200 s to add and the second has none.
    Map(0)->currentSessionStartTime = static_cast<int>(serverNow) - 1200;
    for (int save = 0; save < 2; ++save) {
        dc.SaveData(true);
        dc.CheckSaveData(true);
        dc.WaitForIslandWrites();
        MapState island;
        ASSERT_TRUE(ReadBack("MAP_0.dat", island));
        // Both rounds expect 1270. If booking left the session's start where it was, the second
        // save would write 2470.
        EXPECT_EQ(island.totalPlayTime, 70 + 1200) << save;
    }
}

// An entry nobody can classify stops neither a start, nor a reset, nor the rewrite of every file.
TEST_F(SaveFixture, ALinkLoopInTheDataFolderIsSkipped) {
    // A link that points to itself can't be resolved, so asking for its type or size fails. Code
    // that walks the folder has to step over it and carry on.
    std::filesystem::create_symlink("loop", Path("loop"));
    std::filesystem::create_symlink("old_islands_1", Path("old_islands_1"));
    PlantBytes("data.dat", "garbage");
    Plant("data_backup.dat", Player(6));
    Plant("MAP_0.dat", Island(0, 60));
    auto& dc = Restart();
    EXPECT_EQ(dc.gameData->exp, 6);
    EXPECT_EQ(Map(0)->totalPlayTime, 60);
    // Rewrites all files and deletes old ones, so it walks the same folder with both loops still
    // in it.
    dc.SaveAllData();
    dc.CheckSaveData(true);
    dc.WaitForIslandWrites();
    GameData onDisk;
    ASSERT_TRUE(ReadBack("data.dat", onDisk));
    EXPECT_EQ(onDisk.exp, 6);

    GameData early = Player(3);
    // Without its tutorials the player counts as one who has not finished the introduction, and
    // the start resets. The backup is removed as well, which leaves no other player to fall back
    // on.
    early.tutorials.clear();
    Plant("data.dat", early);
    std::filesystem::remove(Path("data_backup.dat"));
    auto& fresh = Restart();  // a reset, which lists the folder to keep the old files aside
    EXPECT_EQ(fresh.gameData->exp, 0);
    // Only the folder made by this reset counts; the looping link with a similar name is not taken
    // for one.
    EXPECT_EQ(AsideFolders().size(), 1u);
    EXPECT_TRUE(log->Contains("skipped"));
}

TEST_F(SaveFixture, TenResetsKeepTheNewestThreeFoldersAndMoveNothingWhenNothingIsThere) {
    Restart();  // a first start: nothing to keep
    EXPECT_TRUE(AsideFolders().empty());
    GameData early = Player(3);
    early.tutorials.clear();
    for (int reset = 0; reset < 10; ++reset) {
        Plant("data.dat", early);
        // The marker is the number of the reset, 0 to 9, so the contents of a kept folder tell
        // which reset made it.
        Plant("MAP_0.dat", Island(0, reset));
        Restart();
        EXPECT_EQ(dc->gameData->exp, 0);
    }
    const auto kept = AsideFolders();
    ASSERT_EQ(kept.size(), 3u);
    MapState island;
    ASSERT_TRUE(SaveRecord::Read(kept.back() / "MAP_0.dat", island));
    // The folders are listed from old to new: the last holds reset 9 and the first of the three
    // holds reset 7, so resets 0 to 6 were pruned.
    EXPECT_EQ(island.totalPlayTime, 9);
    ASSERT_TRUE(SaveRecord::Read(kept.front() / "MAP_0.dat", island));
    EXPECT_EQ(island.totalPlayTime, 7);
}

// A saved player kept aside, then launches of a new player that never finish the introduction: their
// folders are pruned, the player's copy stays.
TEST_F(SaveFixture, ThePrunedFoldersNeverTakeTheLastCopyOfASavedPlayer) {
    // Has exp but no tutorials: the start resets, yet the record is further on than a new player's
    // and is therefore kept beside the island.
    GameData early = Player(7);
    early.tutorials.clear();
    Plant("data.dat", early);
    Plant("MAP_0.dat", Island(0, 70));
    Restart();
    ASSERT_EQ(AsideFolders().size(), 1u);
    const auto player = AsideFolders().front();
    ASSERT_TRUE(engine::FileExists(player / "data.dat"));
    for (int launch = 0; launch < 4; ++launch) {
        // A default record holds no progress worth keeping, so the folders of these launches may
        // be pruned like any other.
        Plant("data.dat", GameData{});
        Plant("MAP_0.dat", Island(0, launch));
        Restart();
    }
    const auto kept = AsideFolders();
    // One folder from the player and four from the launches make five. The newest three stay, the
    // oldest launch goes, and the player's folder is kept in addition to the three.
    EXPECT_EQ(kept.size(), 4u);
    ASSERT_TRUE(engine::FileExists(player / "data.dat"));
    GameData copy;
    ASSERT_TRUE(SaveRecord::Read(player / "data.dat", copy));
    EXPECT_EQ(copy.exp, 7);
}

TEST_F(SaveFixture, AStartClearsTheTemporaryFilesOfKilledWriters) {
    Plant("data.dat", Player(7));
    // Gets a process id that belongs to nobody: the child ends at once and waitpid collects it.
    // The files named after this id then look like those of a writer that died halfway.
    const pid_t gone = [] {
        const pid_t child = ::fork();
        // _exit leaves without running exit handlers or flushing buffers, which the child has
        // inherited from the test process.
        if (child == 0) ::_exit(0);
        int status = 0;
        ::waitpid(child, &status, 0);
        return child;
    }();
    for (const char* name : {"data.dat", "data_backup.dat", "MAP_0.dat"})
        PlantBytes(std::string(name) + ".tmp" + std::to_string(gone) + "_0", "half a save");
    auto& dc = Restart();
    EXPECT_EQ(dc.gameData->exp, 7);
    for (const auto& f : engine::ListFiles(folder.path))
        EXPECT_FALSE(engine::IsTempFileName(f.filename().string())) << f;
}

TEST_F(SaveFixture, DuplicateCellsAreCleanedOnLoadKeepingTheFirst) {
    Plant("data.dat", Player(1));
    MapState island = Island(0, 5);
    // Three resources share the cell (2, 3). The first in the list stays and the other two are
    // removed, hence the two log lines expected below.
    for (const char* id : {"r_a", "r_b", "r_c"}) {
        auto r = std::make_shared<ResourceState>(Vector2IntSerializable(engine::Vec2Int{2, 3}));
        r->id = id;
        island.resourceStates.push_back(r);
    }
    Plant("MAP_0.dat", island);
    Restart();
    ASSERT_EQ(Map(0)->resourceStates.size(), 1u);
    EXPECT_EQ(Map(0)->resourceStates[0]->id, "r_a");
    EXPECT_EQ(Map(0)->totalPlayTime, 5);
    EXPECT_EQ(log->Count("CleanDuplicatePositionData: Removed duplicate resource at position (2, 3) in map 0"), 2u);
    // The validation has nothing to report, so duplicates are repaired during loading and do not
    // make the island count as damaged.
    EXPECT_FALSE(log->Contains("ValidateMapDataForLoad"));
}

TEST_F(SaveFixture, TutorialUnderWayLoadsTheStateFromBeforeIt) {
    GameData during = Player(50);
    // This flag in the main file makes the start prefer the backups, even though both main files
    // are intact: 40 instead of 50 and 400 instead of 500.
    during.isPlayingTutorial = true;
    Plant("data.dat", during);
    Plant("data_backup.dat", Player(40));
    Plant("MAP_0.dat", Island(0, 500));
    Plant("MAP_0_backup.dat", Island(0, 400));
    auto& dc = Restart();
    EXPECT_EQ(dc.gameData->exp, 40);
    EXPECT_EQ(Map(0)->totalPlayTime, 400);
    // The flag has to be off in the loaded record as well; a later save would otherwise write it
    // back and send the next start to the backup again.
    EXPECT_FALSE(dc.gameData->isPlayingTutorial);
}

TEST_F(SaveFixture, PlayerWithoutTheIntroStartsNewAndOldIslandsAreKeptAside) {
    GameData early = Player(3);
    early.tutorials.clear();
    Plant("data.dat", early);
    Plant("MAP_0.dat", Island(0, 77));
    // Island 2 is not loaded at the start, but its file belongs to the old player. Left in the
    // folder, it would turn up in the new player's game.
    Plant("MAP_2.dat", Island(2, 78));
    auto& dc = Restart();
    EXPECT_EQ(dc.gameData->exp, 0);
    // Island 0 exists again, but as a new one in memory: its play time is 0, and no MAP_0.dat is
    // on disk until something is saved.
    EXPECT_EQ(Map(0)->totalPlayTime, 0);
    EXPECT_TRUE(log->Contains("ResetData"));
    EXPECT_FALSE(Exists("MAP_0.dat"));
    EXPECT_FALSE(Exists("MAP_2.dat"));
    const auto kept = AsideFolders();
    ASSERT_EQ(kept.size(), 1u);
    std::vector<std::string> names;
    for (const auto& f : engine::ListFiles(kept[0])) names.push_back(f.filename().string());
    // The islands are moved; the player, further on than a new one, is copied.
    EXPECT_EQ(names, (std::vector<std::string>{"MAP_0.dat", "MAP_2.dat", "data.dat"}));
}

TEST_F(SaveFixture, StartUpCallsItsNeighboursInOrder) {
    Plant("data.dat", Player(1));
    // The broken island makes the start use its fallback, and still no cloud error or bug entry
    // appears in the expected order below. Those two are reported for the player file.
    PlantBytes("MAP_0.dat", "broken");
    Shut();
    Boot();
    std::vector<std::string> calls;
    auto& links = DataLinks::Get();
    frame::FirebaseServiceController::Get().exists = true;
    links.checkAndClearStaleFriendDataBackup = [&] { calls.push_back("stale friend backup"); };
    links.initializeFollowDataFromLocal = [&] { calls.push_back("follow data"); };
    links.syncAccountIdFromPlayerPrefsToGameData = [&] { calls.push_back("account id"); };
    links.saveErrorData = [&](const std::string&) { calls.push_back("cloud error log"); };
    links.logBug = [&](const std::string& name, const std::string&) {
        calls.push_back("bug " + name);
        return true;
    };
    // Built by hand, not through Start, so that the two wrappers can be registered before
    // Initialize hands them the record.
    dc = std::make_unique<DataController>();
    dc->dataWrappers.push_back({"Recorder", [&](std::shared_ptr<GameData> d) {
                                    calls.push_back(d->isPlayingTutorial ? "wrappers (tutorial)" : "wrappers");
                                }});
    // An exception from one wrapper must not stop the start; it is caught and logged under the
    // wrapper's name.
    dc->dataWrappers.push_back({"Thrower", [](std::shared_ptr<GameData>) { throw std::runtime_error("boom"); }});
    dc->Initialize();
    EXPECT_EQ(calls, (std::vector<std::string>{"stale friend backup", "follow data", "account id", "wrappers"}));
    EXPECT_TRUE(log->Contains("Thrower"));

    // An unreadable player file goes to the cloud error log and to a bug report.
    calls.clear();
    PlantBytes("data.dat", "broken");
    Plant("data_backup.dat", Player(2));
    // Calls the loader alone, so the recorded calls are those of the failed read and not of a
    // whole start. The logBug link returns true, which leads to the success line in the log.
    dc->LoadData(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"cloud error log", "bug Error Load Data"}));
    EXPECT_TRUE(log->Contains("Log Bug Success"));
    EXPECT_EQ(dc->gameData->exp, 2);
}

TEST_F(SaveFixture, TheCheatMarkCountsOnlyWhereTheDeveloperToolsOpen) {
    auto& c = Start();
    c.SetHasCheat(true);
    // Goes through the conditions one at a time. The mark shows with a developer build and a
    // confirmed tester together; taking away either one hides it, while the stored flag is
    // untouched.
    frame::TesterGate::Get().buildKind = frame::BuildKind::Developer;
    EXPECT_FALSE(c.HasCheat());  // a save carried to a player's device
    EXPECT_TRUE(c.gameData->hasCheat);  // kept as written
    frame::FirebaseServiceController::Get().isTester = true;
    EXPECT_TRUE(c.HasCheat());
    frame::TesterGate::Get().buildKind = frame::BuildKind::Release;
    EXPECT_FALSE(c.HasCheat());  // a release build without the back-end's confirmation
}

// ---- validation ------------------------------------------------------------------------------

TEST_F(SaveFixture, ValidateGameDataRanges) {
    struct Case {
        const char* name;
        std::function<void(GameData&)> change;
        bool valid;
    };
    // Most cases come in pairs around a limit: level 999 passes and 1000 fails, a count equal to
    // the number of islands passes and one more fails. Island ids start at 0, so the highest valid
    // id is one less than that number.
    const std::vector<Case> cases = {
        {"as made", [](GameData&) {}, true},
        {"level 0", [](GameData& d) { d.level = 0; }, false},
        {"level 999", [](GameData& d) { d.level = 999; }, true},
        {"level 1000", [](GameData& d) { d.level = 1000; }, false},
        {"negative exp", [](GameData& d) { d.exp = -1; }, false},
        {"mapDataCount = MaxMap", [&](GameData& d) { d.mapDataCount = islands; }, true},
        {"mapDataCount past MaxMap", [&](GameData& d) { d.mapDataCount = islands + 1; }, false},
        {"last island id", [&](GameData& d) { d.maps.push_back(std::make_shared<MapState>(Island(islands - 1, 0))); }, true},
        {"island id MaxMap", [&](GameData& d) { d.maps.push_back(std::make_shared<MapState>(Island(islands, 0))); }, false},
        {"empty island entry", [](GameData& d) { d.maps.push_back(nullptr); }, false},
        {"101 tutorials", [](GameData& d) { d.tutorials.assign(101, "t"); }, false},
        {"totalPlayTime too large", [](GameData& d) { d.totalPlayTime = 1000000000; }, false},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh valid player, so a refusal can only come from the one
        // field that was changed.
        GameData d = Player(0);
        c.change(d);
        EXPECT_EQ(DataController::ValidateGameData(&d), c.valid) << c.name;
    }
    // A missing record is invalid, not an error: the validator must answer false without reading
    // through the pointer.
    EXPECT_FALSE(DataController::ValidateGameData(nullptr));
}

TEST_F(SaveFixture, OverfullFollowListsAreTrimmedAndThePlayerLoads) {
    const std::string friendId = frame::Constants::SpecialID::FRIEND_ID;
    GameData popular = Player(12);
    // The special id stands first and 1500 others follow, 1501 in all. Trimming to 1000 has to
    // leave the first place alone, or the built-in friend would be lost.
    popular.followerIds = {friendId};
    for (int i = 0; i < 1500; ++i) popular.followerIds.push_back("fan" + std::to_string(i));
    Plant("data.dat", popular);
    auto& dc = Restart();
    // Exp 12 shows that the too long list was shortened and the player kept; refusing the record
    // would have led to a new player.
    EXPECT_EQ(dc.gameData->exp, 12);
    ASSERT_EQ(dc.gameData->followerIds.size(), 1000u);
    EXPECT_EQ(dc.gameData->followerIds[0], friendId);
    EXPECT_TRUE(log->Contains("TrimFollowLists: followerIds holds 1501 ids"));
}

TEST_F(SaveFixture, FixMapDataCountFollowsTheIslandsWithinTheTable) {
    GameData d = Player(0);
    // The count is the highest id plus one, not the number of entries: islands 0 and 3 give 4.
    d.maps = {std::make_shared<MapState>(Island(0, 0)), std::make_shared<MapState>(Island(3, 0))};
    DataController::FixMapDataCount(&d);
    EXPECT_EQ(d.mapDataCount, 4);
    // Id 9 would give 10, which is more than the table has, and ValidateGameData refuses a count
    // above the table's size.
    d.maps.push_back(std::make_shared<MapState>(Island(9, 0)));
    DataController::FixMapDataCount(&d);
    EXPECT_EQ(d.mapDataCount, islands);  // capped at MaxMap
    d.maps.clear();
    DataController::FixMapDataCount(&d);
    // Without any island the count is 1 and not 0, which leaves room for the home island.
    EXPECT_EQ(d.mapDataCount, 1);
}

TEST_F(SaveFixture, LoadAllMapBringsEveryTableIslandAndNoMore) {
    Plant("data.dat", Player(1));
    // Only island 2 has a file. The others have to be made new, and the marker 33 shows that the
    // existing one was read and not replaced.
    Plant("MAP_2.dat", Island(2, 33));
    auto& dc = Restart();
    dc.LoadAllMap();
    // The size check catches an island loaded twice: island 0 is already in memory from the start
    // and must not be added again.
    ASSERT_EQ(dc.gameData->maps.size(), static_cast<size_t>(islands));
    for (int id = 0; id < islands; ++id) EXPECT_TRUE(Map(id)) << id;
    EXPECT_EQ(Map(2)->totalPlayTime, 33);
    EXPECT_EQ(dc.gameData->mapDataCount, islands);
}

TEST_F(SaveFixture, LoadUnlockedMapsBringsTheIslandsOfThePlayersLevel) {
    Plant("data.dat", Player(1));  // level 5: islands unlocking at 0 and 5
    auto& dc = Restart();
    // The player's level is equal to the second island's unlock level, so the comparison has to
    // include the limit itself.
    dc.LoadUnlockedMaps();
    EXPECT_TRUE(Map(0));
    EXPECT_TRUE(Map(1));
    EXPECT_FALSE(Map(2));
    EXPECT_EQ(dc.gameData->mapDataCount, 2);
}

// ---- writing ---------------------------------------------------------------------------------

TEST_F(SaveFixture, SaveCheckWritesThePlayerWithoutIslandsAndTheIslandApart) {
    Plant("data.dat", Player(1));
    auto& dc = Restart();
    // Even a forced check writes nothing while no flag is set, so the file still holds exp 1.
    dc.CheckSaveData(true);  // nothing dirty: nothing written
    GameData onDisk;
    ASSERT_TRUE(ReadBack("data.dat", onDisk));
    EXPECT_EQ(onDisk.exp, 1);

    dc.gameData->exp = 2;
    Map(0)->totalPlayTime = 200;
    dc.SaveData(true);
    dc.CheckSaveData(false);
    // Both flags are cleared as soon as the check returns, although the island's write may still
    // be running; the wait below is needed before its file can be relied on.
    EXPECT_FALSE(dc.shouldSave);
    EXPECT_FALSE(dc.shouldSaveMap);
    dc.WaitForIslandWrites();
    auto text = SaveRecord::ReadText(Path("data.dat"));
    ASSERT_TRUE(text.ok);
    // The player's file carries an empty island list, since the islands have files of their own.
    EXPECT_NE(text.json.find("\"maps\":[]"), std::string::npos);
    ASSERT_TRUE(ReadBack("data_backup.dat", onDisk));
    // The backup is the main file as it was before this save, one step behind.
    EXPECT_EQ(onDisk.exp, 1);
    // The list is left out of the written text only. If it stayed empty in memory, the game would
    // lose its islands with the first save.
    EXPECT_EQ(dc.gameData->maps.size(), 1u);  // the islands are back in memory

    auto& again = Restart();
    EXPECT_EQ(again.gameData->exp, 2);
    EXPECT_EQ(Map(0)->totalPlayTime, 200);
}

TEST_F(SaveFixture, SaveCheckBooksLevelTimeAndCopiesNameAndAvatar) {
    Plant("data.dat", Player(1));
    auto& dc = Restart();
    frame::PlayerPrefController::SetPlayerName("Ada");
    frame::PlayerPrefController::SetAvatarIndex(4);
    // The level began 100 s ago and 5 s were booked earlier, so the save writes 105. It also moves
    // the start to now; otherwise the next save would count the same 100 s again.
    dc.gameData->currentLevelStartTime = static_cast<int>(serverNow - 100);
    dc.gameData->currentLevelPlayTime = 5;
    dc.SaveData(false);
    dc.CheckSaveData(false);
    GameData onDisk;
    ASSERT_TRUE(ReadBack("data.dat", onDisk));
    EXPECT_EQ(onDisk.username, "Ada");
    // The avatar index is a number in the preferences and text in the record.
    EXPECT_EQ(onDisk.avatarId, "4");
    EXPECT_EQ(onDisk.currentLevelPlayTime, 105);
    EXPECT_EQ(onDisk.currentLevelStartTime, serverNow);
}

TEST_F(SaveFixture, ForcedIslandWritesAreSynchronousWithABackup) {
    Plant("data.dat", Player(1));
    Plant("MAP_0.dat", Island(0, 1));
    auto& dc = Restart();
    // Has no file, so this makes island 2 and adds it to memory. The forced write has to include
    // it although it is not the current island.
    dc.LoadMapData(2, false, false)->totalPlayTime = 22;
    Map(0)->totalPlayTime = 10;
    dc.ForceSaveAllMapDataToFiles();
    MapState island;
    // Read without waiting for background writes, unlike in the other tests: the forced variant
    // must have finished by the time it returns.
    ASSERT_TRUE(ReadBack("MAP_0.dat", island));
    EXPECT_EQ(island.totalPlayTime, 10);
    ASSERT_TRUE(ReadBack("MAP_0_backup.dat", island));
    EXPECT_EQ(island.totalPlayTime, 1);
    ASSERT_TRUE(ReadBack("MAP_2.dat", island));
    EXPECT_EQ(island.totalPlayTime, 22);
    // Island 3 was not loaded. The call logs this and returns without writing a file.
    dc.ForceSaveMapToFile(3);
    EXPECT_TRUE(log->Contains("ForceSaveMapToFile: Map 3 not found in memory"));
    Map(0)->totalPlayTime = 11;
    dc.ForceSaveCurrentMap();
    ASSERT_TRUE(ReadBack("MAP_0.dat", island));
    EXPECT_EQ(island.totalPlayTime, 11);
}

TEST_F(SaveFixture, IslandWritesKeepRequestOrder) {
    Plant("data.dat", Player(1));
    auto& dc = Restart();
    Map(0)->totalPlayTime = 1;
    // Each request has to hold the island as it stands at the call, because the value changes
    // right afterwards while the write may still be waiting its turn.
    dc.SaveMap(0);
    Map(0)->totalPlayTime = 2;
    dc.SaveMap(0);
    Map(0)->totalPlayTime = 3;
    dc.SaveMapImmediate(0, Map(0));  // waits for the two before it
    MapState file, backup;
    ASSERT_TRUE(ReadBack("MAP_0.dat", file));
    ASSERT_TRUE(ReadBack("MAP_0_backup.dat", backup));
    EXPECT_EQ(file.totalPlayTime, 3);
    // The last write turns the file it finds into the backup. A 2 there shows that the second
    // request had finished before the third began.
    EXPECT_EQ(backup.totalPlayTime, 2);
}

TEST_F(SaveFixture, CrowdedIslandIsNotWritten) {
    Plant("data.dat", Player(1));
    auto& dc = Restart();
    // The same number of bridges that makes a file fail on loading. Refusing to write it avoids a
    // file that the next start would reject.
    for (int i = 0; i < 101; ++i) Map(0)->bridgeStates.push_back(std::make_shared<BridgeState>("br_0_x"));
    dc.SaveMap(0);
    dc.WaitForIslandWrites();
    EXPECT_FALSE(Exists("MAP_0.dat"));
    EXPECT_TRUE(log->Contains("SaveMap: Map 0 validation failed, skipping save"));
}

TEST_F(SaveFixture, VisitingRefusesEveryWriterOfTheOwnFiles) {
    Plant("data.dat", Player(1));
    auto& dc = Restart();
    bool visiting = true;
    FollowControllerHook::SetIsVisitorMode([&] { return visiting; });
    dc.SaveData(true);
    // While visiting, the request is dropped at the source and the flag is not even set.
    EXPECT_FALSE(dc.shouldSave);
    EXPECT_TRUE(log->Contains("DataController: SaveData blocked - currently in visitor mode"));
    // Sets the flags directly, since SaveData refuses during a visit; this stands for changes made
    // just before it began.
    dc.shouldSave = dc.shouldSaveMap = true;  // dirty from before the visit
    dc.CheckSaveData(true);
    // The blocked check clears the flag without writing, so the request is discarded and not put
    // off until the visit ends.
    EXPECT_FALSE(dc.shouldSave);
    EXPECT_TRUE(log->Contains("DataController: CheckSaveData blocked"));
    dc.SaveMap(0);
    dc.ForceSaveMapToFile(0);
    dc.ForceSaveCurrentMap();
    dc.SaveAllData();
    dc.WaitForIslandWrites();
    EXPECT_TRUE(log->Contains("DataController: SaveMap blocked for map 0"));
    EXPECT_TRUE(log->Contains("DataController: SaveAllData blocked"));
    EXPECT_FALSE(Exists("MAP_0.dat"));
    // A missing backup shows that the player's save did not even begin, since taking the backup
    // belongs to it.
    EXPECT_FALSE(Exists("data_backup.dat"));
    GameData onDisk;
    ASSERT_TRUE(ReadBack("data.dat", onDisk));
    EXPECT_EQ(onDisk.exp, 1);
}

TEST_F(SaveFixture, TutorialSnapshotIsWrittenOnlyByAForcedCheck) {
    Plant("data.dat", Player(1));
    auto& dc = Restart();
    dc.gameData->exp = 10;
    Map(0)->totalPlayTime = 100;
    // Stores both records as they are now, exp 10 and play time 100. The later values 11 and 111
    // are progress made after the snapshot and must not reach the files while it is pending.
    dc.SaveBackUp();
    dc.gameData->exp = 11;
    Map(0)->totalPlayTime = 111;

    dc.SaveData(true);
    dc.CheckSaveData(false);
    // The unforced check leaves the flags set, so the request stays alive for a later forced one.
    EXPECT_TRUE(dc.shouldSave);
    EXPECT_TRUE(dc.shouldSaveMap);
    GameData player;
    ASSERT_TRUE(ReadBack("data.dat", player));
    EXPECT_EQ(player.exp, 1);

    dc.CheckSaveData(true);
    dc.WaitForIslandWrites();
    MapState island;
    ASSERT_TRUE(ReadBack("data.dat", player));
    ASSERT_TRUE(ReadBack("MAP_0.dat", island));
    // The forced check writes the snapshot and not the live record, then uses it up, so the
    // following saves take the live values again.
    EXPECT_EQ(player.exp, 10);
    EXPECT_EQ(island.totalPlayTime, 100);
    EXPECT_TRUE(dc.gameDataBackUp.empty());
    EXPECT_TRUE(dc.mapDataBackUp.empty());

    // Only the player dirty: the island snapshot stays pending.
    dc.SaveBackUp();
    // Marks the player without the island. Each snapshot is used up by the write of its own file,
    // so this check leaves the island's untouched.
    dc.SaveData(false);
    dc.CheckSaveData(true);
    EXPECT_TRUE(dc.gameDataBackUp.empty());
    EXPECT_FALSE(dc.mapDataBackUp.empty());
}

TEST_F(SaveFixture, IslandSnapshotGoesOnlyIntoItsOwnIsland) {
    Plant("data.dat", Player(1));
    auto& dc = Restart();
    Map(0)->totalPlayTime = 100;
    // The snapshot is taken of the current island. Writing it under another island's name would
    // give that file a foreign id and contents.
    dc.SaveBackUp();  // island 0
    auto other = dc.LoadMapData(1, false, false);
    other->totalPlayTime = 9;
    dc.SaveMap(1);
    dc.WaitForIslandWrites();
    MapState island;
    ASSERT_TRUE(ReadBack("MAP_1.dat", island));
    EXPECT_EQ(island.id, 1);
    EXPECT_EQ(island.totalPlayTime, 9);
    // Saving island 1 neither used nor dropped the snapshot; it waits for a save of island 0,
    // which writes it and then clears it.
    EXPECT_FALSE(dc.mapDataBackUp.empty());
    dc.SaveMap(0);
    dc.WaitForIslandWrites();
    ASSERT_TRUE(ReadBack("MAP_0.dat", island));
    EXPECT_EQ(island.totalPlayTime, 100);
    EXPECT_TRUE(dc.mapDataBackUp.empty());
}

TEST_F(SaveFixture, SaveAllDataWritesThePlayerBeforeDeletingAndRewritesTheIslands) {
    Plant("data.dat", Player(1));
    Plant("data_backup.dat", Player(0));
    Plant("MAP_0.dat", Island(0, 1));
    Plant("MAP_0_backup.dat", Island(0, 0));
    Plant("MAP_3.dat", Island(3, 1));
    Plant("friend_data.dat", Player(99));
    Plant("FRIEND_MAP_0.dat", Island(0, 99));
    PlantBytes("ads_state.dat", "kept");
    auto& dc = Restart();
    // The cloud copy: a different player with islands 0 and 1.
    auto cloud = std::make_shared<GameData>(Player(500));
    // The empty entry checks that a gap in the copied list is tolerated. It is also dropped, which
    // is why two islands remain at the end.
    cloud->maps = {std::make_shared<MapState>(Island(0, 50)), nullptr, std::make_shared<MapState>(Island(1, 51))};
    dc.gameData = cloud;
    dc.SaveAllData();
    GameData player;
    // Read before the wait for the island writes: the player's file is already complete when
    // SaveAllData returns.
    ASSERT_TRUE(ReadBack("data.dat", player));
    EXPECT_EQ(player.exp, 500);
    // These files belong to the replaced player or to a friend's island. The old backups have to
    // go as well, or a later fallback would bring the former player back.
    for (const char* gone : {"data_backup.dat", "MAP_0_backup.dat", "MAP_3.dat", "friend_data.dat", "FRIEND_MAP_0.dat"})
        EXPECT_FALSE(Exists(gone)) << gone;
    EXPECT_TRUE(Exists("ads_state.dat"));
    EXPECT_TRUE(dc.shouldSave);
    dc.WaitForIslandWrites();
    MapState island;
    ASSERT_TRUE(ReadBack("MAP_0.dat", island));
    EXPECT_EQ(island.totalPlayTime, 50);
    ASSERT_TRUE(ReadBack("MAP_1.dat", island));
    EXPECT_EQ(island.totalPlayTime, 51);
    // The old island file was deleted before the rewrite, so there was nothing to take a backup
    // from.
    EXPECT_FALSE(Exists("MAP_0_backup.dat"));
    EXPECT_EQ(dc.gameData->maps.size(), 2u);
}

TEST_F(SaveFixture, SaveAllDataRejectsWhatSaveMapRejects) {
    Plant("data.dat", Player(1));
    Plant("MAP_1.dat", Island(1, 5));
    auto& dc = Restart();
    auto cloud = std::make_shared<GameData>(Player(500));
    auto crowded = std::make_shared<MapState>(Island(1, 51));
    for (int i = 0; i < 101; ++i) crowded->bridgeStates.push_back(std::make_shared<BridgeState>("br_1_x"));
    auto island0 = std::make_shared<MapState>(Island(0, 50));
    island0->achievement = {std::make_shared<AchievementState>(AchievementState{1, "m_01", 7})};
    AchievementCounters::LoadAchievementDictionary(island0);
    // Empties the list after it has been indexed, so the count of 7 can reach the file only if the
    // save copies the counters back into the island.
    island0->achievement.clear();  // only the index holds the counter now
    cloud->maps = {island0, crowded};
    dc.gameData = cloud;
    dc.SaveAllData();
    dc.WaitForIslandWrites();
    // One refused island must not stop the others: island 0 is still written.
    EXPECT_TRUE(log->Contains("SaveMap: Map 1 validation failed, skipping save"));
    // The old MAP_1.dat is deleted even though its successor was refused, so no island of the
    // former player is left under the new one.
    EXPECT_FALSE(Exists("MAP_1.dat"));
    MapState island;
    ASSERT_TRUE(ReadBack("MAP_0.dat", island));
    EXPECT_EQ(island.totalPlayTime, 50);
    ASSERT_EQ(island.achievement.size(), 1u);  // the counters were synced into the island written
    EXPECT_EQ(island.achievement[0]->count, 7);
}

TEST_F(SaveFixture, ResetDataMapForgetsAnIslandAndKeepsItsBackupAside) {
    Plant("data.dat", Player(1));
    Plant("MAP_2.dat", Island(2, 5));
    Plant("MAP_2_backup.dat", Island(2, 4));
    auto& dc = Restart();
    dc.LoadMapData(2, false, false);
    // The current island is in use, so the call changes nothing.
    dc.ResetDataMap(0);  // the current island: nothing
    EXPECT_TRUE(Map(0));
    dc.ResetDataMap(2);
    EXPECT_FALSE(Map(2));
    EXPECT_FALSE(Exists("MAP_2.dat"));
    // Both flags are set, so the next save also writes a player without the forgotten island.
    EXPECT_TRUE(dc.shouldSave && dc.shouldSaveMap);
    // Beside a missing island file the backup would bring the island back; it is kept aside instead.
    EXPECT_FALSE(Exists("MAP_2_backup.dat"));
    const auto kept = AsideFolders();
    ASSERT_EQ(kept.size(), 1u);
    MapState backup;
    ASSERT_TRUE(SaveRecord::Read(kept[0] / "MAP_2_backup.dat", backup));
    EXPECT_EQ(backup.totalPlayTime, 4);
    // Loading the island again gives a new one with play time 0. A 5 or a 4 would mean that the
    // old file or its backup had been found.
    EXPECT_EQ(dc.LoadMapData(2, false, false)->totalPlayTime, 0);
}

// ---- wiring ----------------------------------------------------------------------------------

TEST_F(SaveFixture, WiredToTheRealWrappersTheyShareOneRecordAndIsland) {
    GameData p = Player(3);
    p.inventory = {CountObject("ss_000", 42)};
    // With the stamp at now, no time has passed to earn energy, so the 42 below is the planted
    // value and not a sum.
    p.energyAddTimeStamp = static_cast<int>(serverNow);  // no catch-up
    Plant("data.dat", p);
    Plant("MAP_0.dat", Island(0, 8));
    Shut();
    Boot();
    dc = std::make_unique<DataController>();
    // Has to come before Initialize, which hands the loaded record to the registered wrappers; one
    // added later would not get it there.
    ConnectDataController(*dc);
    EXPECT_FALSE(dc->dataWrappers.empty());
    dc->Initialize();
    ASSERT_TRUE(DataWrapperInfo::CurrentMap());
    // Compares pointers, so the wrapper must hold the controller's own island and not an equal
    // copy. Only then do changes made through wrappers reach the saved file.
    EXPECT_EQ(DataWrapperInfo::CurrentMap(), Map(0));
    EXPECT_EQ(DataWrapperInfo::CurrentMap()->totalPlayTime, 8);
    EXPECT_EQ(DataWrapperInfo::Exp(), 3);
    EXPECT_EQ(DataWrapperItem::Energy(), 42);
    EXPECT_EQ(DataController::Self(), dc.get());
    // Tests the other direction: a call that starts in a wrapper has to reach this controller and
    // set both flags.
    DataWrapperWishingTree::InitWishingTree();  // a wrapper asking for a save
    EXPECT_TRUE(dc->shouldSave && dc->shouldSaveMap);
}

}  // namespace
}  // namespace isle::data
