// Reading table text, and which text the remote-or-shipped rule picks.
#include "data/config/config_loader.h"

#include <gtest/gtest.h>

#include "data/config/config_fake_source.h"
#include "data/config/config_map_object_data.h"
#include "data/config/config_quest_data.h"
#include "engine/log.h"
#include "isle/source_dir.h"

namespace isle::data {
namespace {

// The first row gives only mapId, id and a member BridgeData does not have, so its remaining
// values must come from the struct's member initialisers. The second row shows that values present
// in the text replace those initialisers.
TEST(ConfigLoader, RowsKeepDefaultsForMissingMembersAndIgnoreUnknownOnes) {
    auto rows = ReadTableArray<BridgeData>(
        R"([{"mapId":1,"id":"br_1_2","extra":true},
            {"mapId":1,"id":"br_1_3","unlockLevel":4,"unlockQuest":"q_1_05",
             "requirements":[{"id":"m_01","count":"12"}]}])",
        "bridges");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].unlockLevel, 1);
    EXPECT_EQ(rows[0].unlockQuest, "q_0_01");
    EXPECT_TRUE(rows[0].requirements.empty());
    EXPECT_EQ(rows[1].unlockLevel, 4);
    ASSERT_EQ(rows[1].requirements.size(), 1u);
    // The count is written as the JSON string "12" but is expected back as the number 12.
    EXPECT_EQ(rows[1].requirements[0].countValue, 12);
}

// The ok flag is what tells a damaged table from a legitimately empty one: "[]" and the cut-short
// text both give zero rows, but only "[]" leaves ok true.
TEST(ConfigLoader, BadTableTextReadsAsEmptyWithALineNamingIt) {
    struct Case {
        const char* text;
        size_t rows;
        bool ok;
    };
    const Case cases[] = {
        {"", 0, false},
        {"[{\"id\":\"r_001\"", 0, false},         // cut short
        {"{\"id\":\"r_001\"}", 0, false},         // an object where an array belongs
        {"[{\"id\":\"r_001\"}, 7, \"x\"]", 1, true},  // rows that are not objects are skipped
        {"[]", 0, true},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        // Starts as the opposite of the expected value, so the check below can pass only if
        // ReadTableArray really writes the flag.
        bool ok = !c.ok;
        auto rows = ReadTableArray<ResourceData>(c.text, "table \"Config/ConfigResources\"", &ok);
        EXPECT_EQ(rows.size(), c.rows) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
        if (!c.ok) {
            EXPECT_TRUE(log.Contains("table \"Config/ConfigResources\"")) << c.text;
        }
    }
}

TEST(ConfigLoader, MissingShippedTableIsLoggedAndLoadsEmpty) {
    auto data = std::make_shared<FakeConfigData>();
    ConfigSource source = MakeFakeSource(data);
    engine::LogCapture log;
    EXPECT_FALSE(GetConfigData<ResourceData>(source, "ConfigResources").has_value());
    // Where GetConfigData reports absence as an empty optional, LoadTable folds it into an empty
    // vector, which lets the wrappers build from its result without a check of their own.
    EXPECT_TRUE(LoadTable<ResourceData>(source, "ConfigResources").empty());
    EXPECT_TRUE(log.Contains("\"Config/ConfigResources\" is missing"));
}

// The first case meets all the conditions, and each later one breaks exactly one of them: the
// value is empty, remote configuration is not ready, or test mode is on.
TEST(ConfigSource, RemoteValueOnlyWhenSetActiveAndNotInTestMode) {
    struct Case {
        const char* remote;
        bool init;
        bool testMode;
        const char* expected;
    };
    const Case cases[] = {
        {"remote", true, false, "remote"},
        {"", true, false, "shipped"},
        {"remote", false, false, "shipped"},
        {"remote", true, true, "shipped"},
    };
    for (const Case& c : cases) {
        auto data = std::make_shared<FakeConfigData>();
        // The two stores use different keys for the same table: the asset key carries the
        // "Config/" prefix, the remote key does not.
        data->assets["Config/ConfigOrdersBoard"] = "shipped";
        data->remote["ConfigOrdersBoard"] = c.remote;
        ConfigSource source = MakeFakeSource(data, c.init);
        source.isTestMode = c.testMode;
        EXPECT_EQ(source.GetOrderBoardData().value_or(""), c.expected);
    }
}

TEST(ConfigSource, FixedFallbacksOfTheQuestAndIslandValues) {
    auto data = std::make_shared<FakeConfigData>();
    // Starts with remote configuration inactive, so the values stored below must stay hidden and
    // each getter must give its own fallback: an empty JSON array for quests, empty text for an
    // island.
    ConfigSource source = MakeFakeSource(data, false);
    data->remote["remote_quest_data"] = R"([{"id":"q_0_01"}])";
    data->remote["map_config_3"] = R"({"tools":[]})";
    EXPECT_EQ(source.GetRemoteQuestData(), "[]");
    EXPECT_EQ(source.GetRemoteMapConfig(3), "");
    // The flag is read again on every call, so the same source starts to give the remote values
    // without being rebuilt.
    source.hasCompleteInitFirebase = true;
    EXPECT_EQ(source.GetRemoteQuestData(), R"([{"id":"q_0_01"}])");
    EXPECT_EQ(source.GetRemoteMapConfig(3), R"({"tools":[]})");
}

TEST(ConfigSource, ContentReaderFindsShippedTablesAndStaysInsideTheFolder) {
    auto read = ConfigSource::ContentFolderReader(ISLE_SOURCE_DIR "/content");
    EXPECT_TRUE(read("Config/ConfigLevels").has_value());
    EXPECT_FALSE(read("Config/NoSuchTable").has_value());
    // Keys that lead out of the content folder, by a parent step or as an absolute path, must read
    // as absent.
    EXPECT_FALSE(read("../CMakeLists.txt").has_value());
    EXPECT_FALSE(read("/etc/passwd").has_value());
}

TEST(ReadWithFallback, MalformedRemoteValueIsSkippedAndTheShippedTableStays) {
    auto data = std::make_shared<FakeConfigData>();
    data->assets["Config/leader_board_milestone"] = R"([{"scoreType":"mine","milestones":[]}])";
    // The object and the array are left unclosed. The text is not empty, so an emptiness test
    // alone would accept it; the fallback has to come from noticing that parsing failed.
    data->remote["leader_board_milestone"] = R"([{"scoreType":"remote")";
    ConfigSource source = MakeFakeSource(data);
    engine::LogCapture log;
    auto rows = ReadArrayWithFallback<LeaderboardMilestoneData>(source, "leader_board_milestone",
                                                                      "Config/leader_board_milestone");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].scoreType, "mine");
    EXPECT_TRUE(log.Contains("remote value \"leader_board_milestone\" skipped"));
}

}  // namespace
}  // namespace isle::data
