/*
 * Exercises whole save files: record to JSON text, scrambling, envelope, disk, and back. The first
 * tests write through SaveRecord and compare either the record read back or the raw bytes with an
 * expectation built by a longer route. The ParseClean tests edit good JSON text in one place and
 * check whether the strict read refuses it and with which message. The robustness fixture feeds
 * seeded damage to the decoder and the lenient parser, where a crash, an exception or a failure
 * without a message is an error.
 */
#include "data/save/save_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <set>

#include "data/save/game_data.h"
#include "data/save/save_samples.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/utils.h"

namespace isle::data {
namespace {

namespace fs = std::filesystem;

// The fixture holds a Runtime and uses the root of its files as the save folder. GoogleTest builds
// a new fixture object for each test, so each also gets its own Runtime.
class SaveRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reader logs values it cannot read, and these tests feed it many. The switch is
        // static and outlives the fixture, so TearDown has to turn it on again.
        engine::Log::SetConsoleEnabled(false);
        dir = runtime.files().root();
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
    std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    engine::Runtime runtime;
    fs::path dir;
};

TEST_F(SaveRecordTest, PlayerNameOutsideTheBasicPlaneSurvives) {
    GameData d;
    // In UTF-16 each of the two signs is a surrogate pair. A key below 0x80 changes only the low
    // seven bits of a unit, so both halves stay surrogates and the pair survives scrambling.
    d.username = "Mai \xF0\x9F\x8C\xB4\xF0\x9F\x90\x9F island";  // palm tree, fish
    const std::string json = engine::WriteJson(d);
    ASSERT_EQ(SaveRecord::WriteText(dir / "data.dat", dir / "data_backup.dat", json), RecordWrite::Written);

    // The file holds the scrambled text, not the JSON.
    const std::string bytes = Bytes(dir / "data.dat");
    EXPECT_EQ(bytes.find("username"), std::string::npos);
    // Scrambling the whole text with the copying function has to give the same as the in-place
    // pass the writer uses.
    EXPECT_EQ(*SaveFile::Read(dir / "data.dat").text, frame::Utils::XOROperator(json));

    GameData back;
    std::string err;
    ASSERT_TRUE(SaveRecord::Read(dir / "data.dat", back, &err)) << err;
    EXPECT_EQ(back.username, d.username);
    EXPECT_FALSE(fs::exists(dir / "data_backup.dat"));  // nothing to back up on the first write
}

TEST_F(SaveRecordTest, EachWriteBacksUpThePreviousFileAndLeavesNoTail) {
    const std::string longer = R"({"level":7,"username":")" + std::string(600, 'n') + R"("})";
    ASSERT_EQ(SaveRecord::WriteText(dir / "MAP_0.dat", dir / "MAP_0_backup.dat", longer), RecordWrite::Written);
    // The second write first puts the existing file under the backup name and then replaces it, so
    // the backup must hold the level 7 record and the file the level 8 one.
    ASSERT_EQ(SaveRecord::WriteText(dir / "MAP_0.dat", dir / "MAP_0_backup.dat", R"({"level":8})"), RecordWrite::Written);
    EXPECT_EQ(SaveRecord::ReadText(dir / "MAP_0.dat").json, R"({"level":8})");
    // ReadText ignores bytes behind the end byte, so only the raw comparison shows that nothing of
    // the 600-letter record is left.
    EXPECT_EQ(Bytes(dir / "MAP_0.dat"), SaveFile::EncodeEnvelope(frame::Utils::XOROperator(R"({"level":8})")));
    EXPECT_EQ(SaveRecord::ReadText(dir / "MAP_0_backup.dat").json, longer);
}

TEST_F(SaveRecordTest, TypedWriteSurvivesAnInvalidName) {
    GameData d;
    d.username = "Bad\xC3";  // a name that arrived broken must not stop the save
    d.level = 6;
    std::string err;
    // The typed Write makes the JSON text itself and puts U+FFFD (EF BF BD) in place of the broken
    // byte. WriteText gets finished text and refuses such bytes instead, as the next test shows.
    ASSERT_EQ(SaveRecord::Write(dir / "friend_data.dat", std::nullopt, d, &err), RecordWrite::Written) << err;
    GameData back;
    ASSERT_TRUE(SaveRecord::Read(dir / "friend_data.dat", back, &err)) << err;
    EXPECT_EQ(back.level, 6);
    EXPECT_EQ(back.username, "Bad\xEF\xBF\xBD");
}

TEST_F(SaveRecordTest, RefusesToWriteNothing) {
    std::string err;
    EXPECT_EQ(SaveRecord::WriteText(dir / "data.dat", std::nullopt, "", &err), RecordWrite::NoText);
    EXPECT_FALSE(err.empty());
    // C3 opens a two-byte sequence and a quote follows, so the scrambling pass reports invalid
    // UTF-8. Both refusals come before any file is touched, hence no data.dat afterwards.
    EXPECT_EQ(SaveRecord::WriteText(dir / "data.dat", std::nullopt, "{\"a\":\"\xC3\"}", &err), RecordWrite::NoText);
    EXPECT_FALSE(fs::exists(dir / "data.dat"));
}

TEST_F(SaveRecordTest, ReadFailures) {
    std::string nullRecord = SaveFile::EncodeEnvelope("");
    // Keeps the 17 header bytes only; the two bytes added next make the null record, which reads
    // as ok but without text and has to be a failure at this layer.
    nullRecord.resize(17);
    nullRecord += "\x0A\x0B";
    struct Case { const char* what; std::string bytes; };
    const Case cases[] = {
        {"empty string", SaveFile::EncodeEnvelope("")},
        {"null record", nullRecord},
        {"not an envelope", "{\"level\":3}"},
        {"no file", ""},
    };
    for (const Case& c : cases) {
        fs::path p = dir / "case.dat";
        // All cases share one path, so the file of the case before has to go, or "no file" would
        // find it.
        fs::remove(p);
        if (std::string_view(c.what) != "no file") std::ofstream(p, std::ios::binary) << c.bytes;
        RecordRead r = SaveRecord::ReadText(p);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        GameData d;
        // A marker unlike anything the files hold: it must still be there after the failed Read,
        // since a record is replaced only once parsing has succeeded.
        d.level = 33;
        EXPECT_FALSE(SaveRecord::Read(p, d)) << c.what;
        EXPECT_EQ(d.level, 33) << c.what;
    }
}

TEST_F(SaveRecordTest, ParseWantsAnObject) {
    struct Case { const char* json; bool ok; };
    // 5, [], null and "text" are well-formed JSON and fail only for not being objects; {"level":
    // fails as malformed. {} succeeds because missing keys take their defaults.
    for (const Case& c : {Case{"5", false}, Case{"[]", false}, Case{"null", false}, Case{"{\"level\":", false},
                          Case{"\"text\"", false}, Case{"{}", true}, Case{"{\"level\":4}", true}}) {
        GameData d;
        d.level = 2;
        std::string err;
        EXPECT_EQ(SaveRecord::Parse(c.json, d, &err), c.ok) << c.json;
        if (!c.ok) {
            // Checked for failures only: a successful parse replaces the whole record, so {} does
            // not keep the 2.
            EXPECT_EQ(d.level, 2) << c.json;
            EXPECT_FALSE(err.empty()) << c.json;
        }
    }
}

// The format stays byte for byte what the JSON library writes of the ordered record, scrambled unit by
// unit through UTF-16, in the envelope: the way every existing save was written.
TEST_F(SaveRecordTest, FilesHoldTheSaveFormatByteForByte) {
    // Builds the expected file by the long way: the JSON document, its dump, the whole text as
    // UTF-16, scrambled and turned back, then a copying envelope. SaveRecord::Write uses none of
    // these steps, so a slip in its direct writer or its in-place passes shows as a difference. A
    // plain dump throws on invalid UTF-8, so the sample records must hold valid text.
    auto expected = [](const auto& record) {
        const nlohmann::ordered_json j = record;
        const std::u16string units = frame::Utils::Utf8ToUtf16(j.dump());
        return SaveFile::EncodeEnvelope(frame::Utils::Utf16ToUtf8(frame::Utils::XOROperator(std::u16string_view(units))));
    };
    GameData player = samples::RichPlayer();
    MapState island = samples::FullIsland(3, 1);
    ASSERT_EQ(SaveRecord::Write(dir / "data.dat", std::nullopt, player), RecordWrite::Written);
    ASSERT_EQ(SaveRecord::Write(dir / "MAP_3.dat", std::nullopt, island), RecordWrite::Written);
    EXPECT_EQ(Bytes(dir / "data.dat"), expected(player));
    EXPECT_EQ(Bytes(dir / "MAP_3.dat"), expected(island));
    // Keys in declaration order, no spaces, text as UTF-8.
    const std::string head = "{\"level\":12,\"exp\":3456,\"username\":\"Mai \xF0\x9F\x8C\xB4 \xC3\xA9t\xC3\xA9\",\"avatarId\":\"1\",";
    // rfind from position 0 can match only at the start, so this asks whether the text begins with
    // `head`.
    EXPECT_EQ(SaveRecord::JsonText(player).rfind(head, 0), 0u);
}

// The text is written straight from the records; where the document has a form of its own (a null
// entry of a list, a position never set, a player holding its islands) it still says the same, and
// what is read back writes the same text again.
TEST_F(SaveRecordTest, RecordTextIsTheDocumentsDumpAndReadsBackToItself) {
    GameData player = samples::RichPlayer();
    player.maps.push_back(std::make_shared<MapState>(samples::FullIsland(2, 1)));
    player.maps.push_back(nullptr);
    // E2 82 begins a three-byte sequence that the X breaks off.
    player.username += " \xE2\x82X";  // broken UTF-8 is replaced as the library replaces it
    MapState island = samples::FullIsland(3, 2);
    island.resourceStates.push_back(nullptr);
    island.buildingStates.push_back(std::make_shared<BuildingState>());
    // The building is given an unset position on purpose, a form the direct writer has to spell as
    // the document does.
    island.buildingStates.back()->position.reset();
    const auto dump = [](const auto& record) {
        // Compact, with non-ASCII text left as UTF-8. The replace handler is needed for the broken
        // username: the default one would throw.
        return nlohmann::ordered_json(record).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    };
    const std::string playerText = SaveRecord::JsonText(player);
    const std::string islandText = SaveRecord::JsonText(island);
    EXPECT_EQ(playerText, dump(player));
    EXPECT_EQ(islandText, dump(island));
    ASSERT_EQ(SaveRecord::Write(dir / "data.dat", std::nullopt, player), RecordWrite::Written);
    ASSERT_EQ(SaveRecord::Write(dir / "MAP_3.dat", std::nullopt, island), RecordWrite::Written);
    GameData playerBack;
    MapState islandBack;
    std::string err;
    ASSERT_TRUE(SaveRecord::Read(dir / "data.dat", playerBack, &err)) << err;
    ASSERT_TRUE(SaveRecord::Read(dir / "MAP_3.dat", islandBack, &err)) << err;
    // Comparing texts covers each written field without needing equality on the record types. Null
    // list entries have to come back as null for this to hold.
    EXPECT_EQ(SaveRecord::JsonText(playerBack), playerText);
    EXPECT_EQ(SaveRecord::JsonText(islandBack), islandText);
}

TEST_F(SaveRecordTest, DeepNestingIsRefusedBeforeItIsRead) {
    // The object around the lists counts as a level too, so 63 lists reach the limit of 64 and
    // pass, while 64 lists make 65 and are refused.
    auto nested = [](int depth) {
        return "{\"level\":4,\"x\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
    };
    struct Case { std::string json; bool ok; };
    // The last case has more brackets than the limit inside a string, and an escaped quote among
    // them. Counting them, or taking that quote for the end of the string, would upset the depth
    // count.
    const Case cases[] = {
        {nested(SaveRecord::MAX_JSON_DEPTH - 1), true},
        {nested(SaveRecord::MAX_JSON_DEPTH), false},
        {nested(200000), false},
        {"{\"username\":\"" + std::string(100, '[') + "\\\"[[\",\"level\":4}", true},  // brackets in text count for nothing
    };
    for (const auto& c : cases) {
        GameData d;
        std::string err;
        // Only the start of the text goes into the message, as one case is 400,000 brackets long.
        EXPECT_EQ(SaveRecord::Parse(c.json, d, &err), c.ok) << c.json.substr(0, 40);
        if (c.ok) {
            EXPECT_EQ(d.level, 4);
        }
    }
}

// Every save the game writes reads cleanly; each repair the lenient reader would make is refused.
TEST_F(SaveRecordTest, ParseCleanRefusesWhatTheReaderRepairs) {
    // ParseClean has no overload without a check, so this one accepts any object and leaves the
    // verdict to the repair checks.
    const auto none = [](const nlohmann::ordered_json&) { return std::string(); };
    GameData rich = samples::RichPlayer();
    rich.cardCollectionState.cards.Set("c1", CardState("c1"));
    rich.maps.push_back(std::make_shared<MapState>(samples::FullIsland(2, 1)));
    const std::string player = SaveRecord::JsonText(rich);
    const std::string island = SaveRecord::JsonText(samples::FullIsland(3, 1));
    GameData d;
    MapState m;
    std::string err;
    EXPECT_TRUE(SaveRecord::ParseClean(player, d, &err, none)) << err;
    EXPECT_TRUE(SaveRecord::ParseClean(island, m, &err, none)) << err;
    // Changes the first occurrence of `from` in a copy. A `from` that does not occur makes replace
    // throw out_of_range, so an edit that no longer fits the samples cannot pass unnoticed.
    const auto edited = [](std::string json, const std::string& from, const std::string& to) {
        json.replace(json.find(from), from.size(), to);
        return json;
    };
    // An older save's scrambled count, a float written long, unknown and missing keys: no repairs.
    const std::string scrambled = frame::Utils::XOROperator("120c");
    // None of these texts writes back to itself, so all go through FirstRepair. The scrambled
    // count decodes to the 120 that is written again; dump() quotes and escapes it for JSON.
    // 0.100000001490116 and 0.1 are the same float, and 12.0 equals 12. A key found on one side
    // only is skipped, and LostKey minds missing keys only inside list entries.
    for (const std::string& json :
         {edited(player, R"("count":"120")", "\"count\":" + nlohmann::ordered_json(scrambled).dump()),
          edited(player, R"("randIndex":0.1)", R"("randIndex":0.100000001490116)"),
          edited(player, R"("level":12,)", R"("level":12,"extra":[1],)"), edited(player, R"("exp":3456,)", ""),
          edited(player, R"("level":12,)", R"("level":12.0,)")}) {
        EXPECT_TRUE(SaveRecord::ParseClean(json, d, &err, none)) << err << " in " << json.substr(0, 80);
    }
    EXPECT_EQ(d.level, 12);
    struct Case {
        std::string json;
        const char* why;
    };
    // The messages come from comparing the text with the record written again. -4294967296 is
    // -2^32, which cut to 32 bits would be 0. The "2" in dayPlayed and the surplus c2 show up as
    // lists of another length. The username edit moves the rest of the name under an unknown key,
    // so the JSON stays well formed. inventory[1] counts from zero.
    const Case refused[] = {
        {edited(player, R"("exp":3456)", R"("exp":"3456")"), "\"exp\" holds string where number belongs"},
        {edited(player, R"("level":12)", R"("level":12.5)"), "\"level\" holds a number out of its range"},
        {edited(player, R"("level":12)", R"("level":-4294967296)"), "\"level\" holds a number out of its range"},
        {edited(player, R"("hasCheat":false)", R"("hasCheat":0)"), "\"hasCheat\" holds number where boolean belongs"},
        {edited(player, R"("dayPlayed":[1,2,3])", R"("dayPlayed":[1,"2",3])"), "\"dayPlayed\" holds an unreadable list"},
        {edited(player, R"("count":"120")", R"("count":"1r0")"), "\"inventory[1].count\" holds an unreadable text"},
        {edited(player, R"("username":"Mai)", R"("username":null,"x":"Mai)"), "\"username\" holds null where string belongs"},
        {edited(player, R"("_cardKeys":["c1"])", R"("_cardKeys":["c1","c2"])"),
         "\"cardCollectionState._cardKeys\" holds an unreadable list"},
    };
    for (const auto& c : refused) {
        // Filled anew for each case, so the exp checked below can only come from the sample and
        // not from an earlier parse.
        GameData before = samples::RichPlayer();
        EXPECT_FALSE(SaveRecord::ParseClean(c.json, before, &err, none)) << c.why;
        EXPECT_EQ(err, c.why);
        EXPECT_EQ(before.exp, 3456) << "a refused record changes nothing";
    }
    // The first "level":3 of the island lies in its first building, which the path in the message
    // confirms.
    EXPECT_FALSE(SaveRecord::ParseClean(edited(island, R"("level":3)", R"("level":true)"), m, &err, none));
    EXPECT_EQ(err, "\"buildingStates[0].level\" holds boolean where number belongs");
}

// Keys added to a record type after files were written without them; such files read them as defaults.
bool AddedLater(const std::string& list, const std::string& key) {
    // List and key count together: the same key missing from another list is still a loss. The
    // pairs are written out instead of asked from SavedKeys, so a key marked there but not here
    // shows as a mismatch.
    const std::pair<const char*, const char*> later[] = {{"buildingStates", "isFlip"},
                                                         {"decoration", "isFlip"},
                                                         {"questStates", "spawnTimestamp"},
                                                         {"activeDailyQuests", "requirementID"},
                                                         {"activeWeeklyQuests", "requirementID"}};
    for (const auto& [l, k] : later)
        if (list == l && key == k) return true;
    return false;
}

// Whether the read refuses an entry damaged so: a missing key, a renamed one (the old name is then
// missing), an empty entry, or an empty naming text, except where the type allows it.
bool Refused(const samples::EntryDamage& d) {
    using samples::EntryDamage;
    if (d.kind == EntryDamage::EmptyEntry) return true;
    // What is left after this line is a text made empty, which can be refused only for the keys
    // named below.
    if (d.kind != EntryDamage::Emptied) return !AddedLater(d.list, d.key);
    if (d.key == "count" || d.key == "sourceId") return true;  // an empty count reads as no amount
    // Entries of these lists may carry an empty id; in any other list an empty id is a lost name.
    const char* unnamed[] = {"resourceStates", "loots", "clouds", "cloudStates", "achievement", "activeQuests",
                             "quests",         "activeEvents", "activeDailyQuests", "activeWeeklyQuests"};
    return d.key == "id" && std::find(std::begin(unnamed), std::end(unnamed), d.list) == std::end(unnamed);
}

// The player's and the island's records: an entry of any list that lost a key it always has, or
// its name, is a repair the clean read refuses; a key added later may be missing.
TEST_F(SaveRecordTest, ParseCleanRefusesAListEntryThatLostAKey) {
    const auto none = [](const nlohmann::ordered_json&) { return std::string(); };
    const nlohmann::ordered_json player = samples::EveryListPlayer(3456);
    const nlohmann::ordered_json island = samples::EveryListIsland(0, 70);
    std::vector<samples::EntryDamage> playerDamages, islandDamages;
    samples::EntryDamages(player, playerDamages);
    samples::EntryDamages(island, islandDamages);
    std::set<std::string> lists;
    int refused = 0, read = 0;
    // `record` is taken by value: its type picks the parser, and each damage starts from a default
    // record.
    const auto check = [&](const nlohmann::ordered_json& good, const samples::EntryDamage& d, auto record) {
        // Adds the damage's name to failures inside the lambda, which otherwise would all point to
        // the same line.
        SCOPED_TRACE(d.Name());
        lists.insert(d.list);
        std::string err;
        const bool ok = SaveRecord::ParseClean(d.Apply(good).dump(), record, &err, none);
        EXPECT_EQ(ok, !Refused(d)) << err;
        if (!ok) {
            // Takes the first part of the entry's path: in "/inventory/1" the second slash is at
            // 10, so nine characters from 1 give inventory. The message must open with that name
            // in its quoted path.
            EXPECT_TRUE(err.starts_with("\"" + d.entry.substr(1, d.entry.find('/', 1) - 1))) << err;
            ++refused;
        } else {
            ++read;
        }
    };
    for (const auto& d : playerDamages) check(player, d, GameData());
    for (const auto& d : islandDamages) check(island, d, MapState());
    // Both counts must move, or one half of the rule would have gone untested.
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
    // Compared as a whole set: a list that the samples leave empty yields no damages and would
    // otherwise drop out of the test silently.
    const std::set<std::string> everyList = {
        "inventory",  "storage",          "activeQuests", "dailyQuestCompleted", "sideQuestStates", "quests",
        "activeEvents", "activeDailyQuests", "activeWeeklyQuests", "_cardValues", "_setProgressValues",
        "mineralAdsInitTimeStamp", "bridgeStates", "buildingStates", "cookingStates", "toolStates",
        "resourceStates", "animalStates", "treeStates", "farmStates", "questStates", "orderSources", "orders",
        "requirement", "rewards", "loots", "items", "clouds", "cloudStates", "achievement", "decoration"};
    EXPECT_EQ(lists, everyList) << "each list of the records has an entry in the samples";

    // The messages name the entry and what it lost.
    GameData d;
    std::string err;
    const auto edited = [](std::string json, const std::string& from, const std::string& to) {
        json.replace(json.find(from), from.size(), to);
        return json;
    };
    const std::string text = player.dump();
    // FirstRepair passes over a renamed key, since neither name is on both sides; LostKey then
    // finds the old one gone. The bracket is inside a key, so it does not count as nesting.
    EXPECT_FALSE(SaveRecord::ParseClean(edited(text, R"("count":"120")", R"("c]unt":"120")"), d, &err, none));
    EXPECT_EQ(err, "\"inventory[1]\" lacks the key \"count\"");
    EXPECT_FALSE(SaveRecord::ParseClean(edited(text, R"("id":"ss_001")", R"("if":"ss_001")"), d, &err, none));
    EXPECT_EQ(err, "\"inventory[1]\" lacks the key \"id\"");
    MapState m;
    // An empty id is kept as read, so comparing the two texts finds no loss. LostKey runs whether
    // or not the text wrote back to itself, and it is what reports this.
    EXPECT_FALSE(SaveRecord::ParseClean(edited(island.dump(), R"("id":"b_0_1")", R"("id":"")"), m, &err, none));
    EXPECT_EQ(err, "\"buildingStates[0].id\" is empty");
    // The position is no list entry itself but lies inside one, and the stricter rule is handed
    // down to it.
    EXPECT_FALSE(SaveRecord::ParseClean(edited(island.dump(), R"("x":3,)", ""), m, &err, none));
    EXPECT_EQ(err, "\"buildingStates[0].position\" lacks the key \"x\"");
    // A record outside any list keeps the older rule: a missing key reads as its default.
    EXPECT_TRUE(SaveRecord::ParseClean(edited(text, R"("target":0,)", ""), d, &err, none)) << err;
}

// Damaged saves from a seeded generator: every one is a clean failure or a record that writes again.
class SaveRecordRobustness : public SaveRecordTest {
protected:
    // Fills nested lists, a card and an island inside the player, so that random damage also lands
    // in deeper structures and not just in top-level fields.
    static std::string SampleGameData() {
        GameData d;
        d.username = "Ren\xC3\xA9 \xF0\x9F\x8C\xB4";
        d.tutorials = {"tt0_1_7", "tt_tradeboat1"};
        d.sideQuestStates.emplace_back().quests.emplace_back("sq_1");
        d.cardCollectionState.cards.Set("c1", CardState("c1"));
        auto map = std::make_shared<MapState>();
        map->buildingStates.push_back(std::make_shared<BuildingState>("b_0_1", Vector2IntSerializable(2, 3)));
        map->achievement.push_back(std::make_shared<AchievementState>(AchievementState{1, "m_01", 4}));
        d.maps.push_back(map);
        return engine::WriteJson(d);
    }

    // The contract for damaged input: a refused text comes with a message, and an accepted one
    // gives a record that can be written again. An island must also get through UpdateDictionary,
    // which walks what was read; the constexpr branch keeps that call out of the GameData version.
    template <class T>
    void Check(std::string_view json) {
        T record;
        std::string err;
        if (SaveRecord::Parse(json, record, &err)) {
            (void)engine::WriteJson(record);
            if constexpr (std::is_same_v<T, MapState>) record.UpdateDictionary();
        } else {
            EXPECT_FALSE(err.empty());
        }
    }
};

TEST_F(SaveRecordRobustness, DamagedJsonTexts) {
    std::mt19937 rng(9001);
    const std::string good = SampleGameData();
    // The lambda is called on the spot, and the pointer it returns lives until WriteJson is done
    // with the record.
    const std::string goodMap = engine::WriteJson(*[] {
        auto m = std::make_shared<MapState>();
        m->resourceStates.push_back(std::make_shared<ResourceState>(Vector2IntSerializable(1, 1)));
        m->decoration.push_back(std::make_shared<DecorationState>("d_010", Vector2IntSerializable(0, 0),
                                                                  "d_010_004", false, 1));
        return m;
    }());
    // Structure characters, values of other kinds and numbers at the edges: 1e400 and -1e999
    // exceed a double, -2147483649 is one below the 32-bit minimum, and 99999999999 is far above
    // the maximum.
    const char* fragments[] = {"{", "}", "[", "]", ",", ":", "\"", "null", "-1e999", "1e400", "true",
                               "\"x\"", "99999999999", "-2147483649", "{}", "[]", "0.5", "\\u0000"};
    for (int i = 0; i < 3000; ++i) {
        const std::string& base = (i % 2) ? good : goodMap;
        std::string s = base;
        switch (i % 4) {
            case 0: s.resize(rng() % (s.size() + 1)); break;
            case 1:
                for (int f = 0, n = 1 + rng() % 6; f < n; ++f) s[rng() % s.size()] ^= char(1 << (rng() % 8));
                break;
            case 2:
                for (int f = 0, n = 1 + rng() % 4; f < n; ++f) {
                    size_t at = rng() % s.size();
                    // Replaces zero to seven bytes, so a fragment may also be inserted without
                    // loss. `at` is always inside the text, and replace shortens a count that runs
                    // past the end.
                    s.replace(at, rng() % 8, fragments[rng() % std::size(fragments)]);
                }
                break;
            default:
                s.resize(rng() % 80);
                for (char& c : s) c = static_cast<char>(rng());
        }
        // Each text is read as both types, so keys of one record also reach the reader of the
        // other.
        Check<GameData>(s);
        Check<MapState>(s);
    }
    // Far beyond the depth limit, once at the root and once under a key the player record knows,
    // where a reader let through would recurse once per level.
    Check<GameData>(std::string(100000, '[') + std::string(100000, ']'));
    Check<GameData>("{\"maps\":" + std::string(50000, '[') + std::string(50000, ']') + "}");
}

TEST_F(SaveRecordRobustness, DamagedEnvelopes) {
    std::mt19937 rng(77);
    // Scrambled before it is wrapped, so flips hit the header, the length or the scrambled text.
    const std::string good = SaveFile::EncodeEnvelope(frame::Utils::XOROperator(SampleGameData()));
    int readable = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string s = good;
        if (i % 2) {
            // Odd rounds cut the envelope, at times not at all; even rounds flip one to three
            // bits.
            s.resize(rng() % (s.size() + 1));
        } else {
            for (int f = 0, n = 1 + rng() % 3; f < n; ++f) s[rng() % s.size()] ^= char(1 << (rng() % 8));
        }
        RecordRead r = SaveRecord::DecodeText(s);
        if (!r.ok) {
            EXPECT_FALSE(r.error.empty());
            continue;
        }
        ++readable;
        // A flip in the scrambled text can leave valid UTF-8 and still change the JSON, so what
        // was decoded has to pass the parser's contract too.
        Check<GameData>(r.json);
    }
    // Shows that some envelopes got as far as the parser; if all were refused, the check above
    // would never run.
    EXPECT_GT(readable, 0);
}

}  // namespace
}  // namespace isle::data
