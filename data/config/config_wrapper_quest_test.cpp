// Main quests with remote rows, side quests, the random-quest row edited in place, dialogs and islands.
#include "data/config/config_wrapper_dialog.h"
#include "data/config/config_wrapper_quest.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/runtime.h"

#include "data/config/config_fake_source.h"
#include "data/config/config_wrapper_map.h"
#include "data/config/config_wrapper_sky_trader.h"
#include "engine/log.h"

namespace isle::data {
namespace {

// Checks the quest tables, and briefly the dialog, island and sky-trader tables, against JSON held
// in memory. The fixture prepares assets for islands 0 to 10, and each quest test adds its remote
// values before calling LoadConfig, because the wrapper reads them only then. This helper builds
// one island's rows with exp 10, 11 and so on, so shipped rows can be told from remote ones.
std::string QuestTable(int map, int count) {
    std::string text = "[";
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + std::string(R"({"id":"q_)") + std::to_string(map) + "_0" + std::to_string(i) +
                R"(","mapId":)" + std::to_string(map) + R"(,"exp":)" + std::to_string(10 + i) + "}";
    return text + "]";
}

std::string SideQuest(int map) {
    return R"({"mapId":)" + std::to_string(map) + R"(,"lifeTime":7,"quests":[{"id":"sq_)" + std::to_string(map) + R"(_1"}]})";
}

// Prepares the shipped tables but leaves loading to each test, so that remote values and a log
// capture can be put in place first.
class QuestTables : public ::testing::Test {
public:
    // Declared first, so it is constructed before the other members and destroyed after them.
    engine::Runtime rt;
protected:
    void SetUp() override {
        // Writes assets for every id, including islands the wrapper must skip; a missing result
        // then proves the island list was applied, not that the asset was absent.
        for (int map = 0; map <= 10; ++map) {
            data->assets["Config/ConfigQuests_" + std::to_string(map)] = QuestTable(map, 2);
            data->assets["SideQuest/side_quest_" + std::to_string(map)] = SideQuest(map);
        }
        data->assets["Config/ConfigDailyQuests"] = R"([{"id":"dq_01","reward":{"id":"ss_001","count":"3"},"requirement":5}])";
        data->assets["Config/ConfigRandomQuest"] = R"({"minRequiredAmount":3,"listTool":["t_41"]})";
    }
    // Ids in the order the wrapper stores them, which lets tests check order as well as content.
    std::vector<std::string> Ids() {
        std::vector<std::string> ids;
        for (const QuestData& q : ConfigWrapperQuest::GetAllQuest()) ids.push_back(q.id);
        return ids;
    }
    // Must stay above source, whose initializer uses it; members are initialized in declaration
    // order.
    std::shared_ptr<FakeConfigData> data = std::make_shared<FakeConfigData>();
    ConfigSource source = MakeFakeSource(data);
    ConfigWrapperQuest quests;
};

TEST_F(QuestTables, OnlyTheQuestIslandsLoadInTheirOrder) {
    quests.LoadConfig(source);
    // Seven islands with two rows each give 14 ids, and island 10 follows 5 directly.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"q_0_00", "q_0_01", "q_1_00", "q_1_01", "q_2_00", "q_2_01", "q_3_00",
                                               "q_3_01", "q_4_00", "q_4_01", "q_5_00", "q_5_01", "q_10_00", "q_10_01"}));
    EXPECT_EQ(ConfigWrapperQuest::GetQuestData("q_7_00"), nullptr);
    // Island 2 has main quests but no side quest, while 6 to 9 have neither, although the fixture
    // supplies files for all of them.
    for (int map : {2, 6, 7, 8, 9}) EXPECT_EQ(ConfigWrapperQuest::GetSideQuestData(map), nullptr) << map;
    for (int map : {0, 1, 3, 4, 5, 10}) {
        ASSERT_NE(ConfigWrapperQuest::GetSideQuestData(map), nullptr) << map;
        EXPECT_EQ(ConfigWrapperQuest::GetSideQuestData(map)->quests[0].id, "sq_" + std::to_string(map) + "_1");
    }
    EXPECT_EQ(ConfigWrapperQuest::GetDailyQuestData("dq_01")->reward.countValue, 3);
    EXPECT_EQ(ConfigWrapperQuest::GetRandomQuestData()->minRequiredAmount, 3);
}

TEST_F(QuestTables, RemoteRowsReplaceShippedRowsInPlaceAndNewIdsAreNotAdded) {
    // One id matches a shipped row and the other does not, which covers both replacement and
    // rejection.
    data->remote["remote_quest_data"] = R"([{"id":"q_2_01","mapId":2,"exp":500},{"id":"q_2_77","mapId":2}])";
    quests.LoadConfig(source);
    auto ids = Ids();
    // Still 14, so the unmatched q_2_77 was not appended.
    EXPECT_EQ(ids.size(), 14u);
    // Islands 0 and 1 fill positions 0 to 3 and q_2_00 takes 4, so the replaced row has kept its
    // place at 5.
    EXPECT_EQ(ids[5], "q_2_01");
    EXPECT_EQ(ConfigWrapperQuest::GetAllQuest()[5].exp, 500);
    // The id map must lead to the replaced row too, not just the list.
    EXPECT_EQ(ConfigWrapperQuest::GetQuestData("q_2_01")->exp, 500);
    EXPECT_EQ(ConfigWrapperQuest::GetQuestData("q_2_77"), nullptr);
}

TEST_F(QuestTables, MalformedRemoteValuesAreSkippedAndTheShippedOnesStay) {
    // Three different remote values are broken at once; each must fall back to its own shipped
    // table without affecting the others.
    data->remote["remote_quest_data"] = R"([{"id":"q_2_01","exp":)";
    data->remote["ConfigRandomQuest"] = "not json";
    data->remote["side_quest_4"] = "{";
    engine::LogCapture log;
    quests.LoadConfig(source);
    // The shipped exp is 10 + 1 = 11, so the remote row that breaks off left no trace.
    EXPECT_EQ(ConfigWrapperQuest::GetQuestData("q_2_01")->exp, 11);
    EXPECT_EQ(ConfigWrapperQuest::GetRandomQuestData()->listTool, (std::vector<std::string>{"t_41"}));
    EXPECT_TRUE(log.Contains("\"remote_quest_data\" skipped"));
    EXPECT_TRUE(log.Contains("\"ConfigRandomQuest\" skipped"));
    EXPECT_TRUE(log.Contains("\"side_quest_4\" skipped"));
    ASSERT_NE(ConfigWrapperQuest::GetSideQuestData(4), nullptr);
    // The shipped side quest has a lifeTime of 7, which shows that the fallback was read after the
    // remote text failed.
    EXPECT_EQ(ConfigWrapperQuest::GetSideQuestData(4)->lifeTime, 7);
}

TEST_F(QuestTables, TheRandomQuestTemplateIsEditedInPlace) {
    quests.LoadConfig(source);
    QuestData* row = ConfigWrapperQuest::GetQuestData("q_0_00");
    ASSERT_NE(row, nullptr);
    // Writes through the returned pointer; the checks below fetch the row again, so they would
    // fail if GetQuestData handed out a copy.
    row->exp = 77;
    row->requirement = {CountObject("t_41", 2)};
    EXPECT_EQ(ConfigWrapperQuest::GetQuestData("q_0_00")->exp, 77);
    // The list sees the same edit, since the id map points into the very vector that GetAllQuest
    // returns.
    EXPECT_EQ(ConfigWrapperQuest::GetAllQuest()[0].requirement[0].id, "t_41");
}

TEST(DialogTable, UnknownDialogIsOneEmptyLine) {
    engine::Runtime rt;
    auto data = std::make_shared<FakeConfigData>();
    data->assets["Dialog/dlg_intro"] = R"([{"characterId":1,"dialogTranslationKey":"dlg_intro_1","emotion":2}])";
    ConfigSource source = MakeFakeSource(data);
    ConfigWrapperDialog dialogs;
    // The file list has to be set before LoadConfig for the dialog to be found.
    dialogs.dialogJSONFiles = {"Dialog/dlg_intro"};
    dialogs.LoadConfig(source);
    EXPECT_EQ(ConfigWrapperDialog::GetDialogById("dlg_intro")[0].dialogTranslationKey, "dlg_intro_1");
    const auto& none = ConfigWrapperDialog::GetDialogById("dlg_none");
    // An unknown id gives one default line rather than an empty list, so reading element 0 is
    // valid; the ASSERT guards the reads below.
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].dialogTranslationKey, "");
    EXPECT_EQ(none[0].characterId, 0);
}

TEST(MapTable, IslandCountLookupsAndUnlockListing) {
    engine::Runtime rt;
    auto data = std::make_shared<FakeConfigData>();
    std::string rows = "[";
    // Islands 0 and 1 open at level 1 and the rest at 12, so each unlock query has a distinct
    // expected set.
    for (int id = 0; id <= 10; ++id)
        rows += (id ? "," : "") + std::string(R"({"mapId":)") + std::to_string(id) + R"(,"unlockLevel":)" +
                std::to_string(id < 2 ? 1 : 12) + R"(,"finalQuest":"q_)" + std::to_string(id) + "_last\"}";
    data->assets["Config/ConfigMapDatas"] = rows + "]";
    data->assets["Config/ConfigMapEventDatas"] = R"([{"mapId":10}])";
    ConfigSource source = MakeFakeSource(data);
    ConfigWrapperMap maps;
    maps.LoadConfig(source);
    EXPECT_EQ(ConfigWrapperMap::MaxMap(), 11);
    EXPECT_EQ(ConfigWrapperMap::GetMapDataByFinalQuest("q_3_last")->mapId, 3);
    // Ids run from 0 to 10, so 11 is the first one past the end.
    EXPECT_EQ(ConfigWrapperMap::GetMapDataById(11), nullptr);
    // The event row gives only its mapId, so this value and the one below come from the defaults
    // of MapEventData.
    EXPECT_EQ(ConfigWrapperMap::GetMapEventDataById(10)->timeStart, "8/2/2023");
    EXPECT_EQ(ConfigWrapperMap::GetMapEventDataById(10)->timeActive, 10);
    EXPECT_EQ(ConfigWrapperMap::GetMapUnlockByLevel(1), (std::vector<std::string>{"island_0", "island_1"}));
    // Islands 6 to 9 also open at level 12 in this table but are left out of the listing, while 10
    // is kept.
    EXPECT_EQ(ConfigWrapperMap::GetMapUnlockByLevel(12),
              (std::vector<std::string>{"island_2", "island_3", "island_4", "island_5", "island_10"}));
}

TEST(MapTable, AGapInTheIslandIdsIsReported) {
    engine::Runtime rt;
    auto data = std::make_shared<FakeConfigData>();
    // Two rows make the expected ids 0 and 1, so id 2 leaves a gap at 1.
    data->assets["Config/ConfigMapDatas"] = R"([{"mapId":0},{"mapId":2}])";
    data->assets["Config/ConfigMapEventDatas"] = "[]";
    ConfigSource source = MakeFakeSource(data);
    ConfigWrapperMap maps;
    engine::LogCapture log;
    maps.LoadConfig(source);
    // The gap is only reported: the count stays at the number of rows.
    EXPECT_EQ(ConfigWrapperMap::MaxMap(), 2);
    EXPECT_TRUE(log.Contains("no row for island 1"));
}

TEST(SkyTraderTable, OfferItems) {
    engine::Runtime rt;
    auto data = std::make_shared<FakeConfigData>();
    data->assets["Config/ConfigSkyTrader"] = R"({"items":[{"id":"m_01","quantity":20}]})";
    ConfigSource source = MakeFakeSource(data);
    ConfigWrapperSkyTrader trader;
    trader.LoadConfig(source);
    // Checks the size first, so that a failed load stops here instead of reading past an empty
    // list.
    ASSERT_EQ(ConfigWrapperSkyTrader::GetSkyTraderData().size(), 1u);
    EXPECT_EQ(ConfigWrapperSkyTrader::GetSkyTraderData()[0].quantity, 20);
}

}  // namespace
}  // namespace isle::data
