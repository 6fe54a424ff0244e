// The event-pass tables and record: the event chosen in turn, the level map, experience through the
// levels into the final box, added levels and the "dq_" rule of the quest entries.
#include "events/data_wrapper_event_pass.h"

#include <gtest/gtest.h>

#include "data/config/config_fake_source.h"
#include "data/wrappers/data_wrapper_fixture.h"
#include "events/config_wrapper_event_pass.h"

namespace isle::events {
namespace {

// An event table of `levels` levels, each costing 100 experience; `skip` leaves one level out.
std::string Table(int levels, int skip = 0, const std::string& questOpen = "") {
    std::string rows;
    for (int l = 1; l <= levels; ++l) {
        // Levels start at 1, so the default skip of 0 leaves none out.
        if (l == skip) continue;
        if (!rows.empty()) rows += ",";
        // Level 2 alone carries "d_flag", the one reward the decoration check further down counts;
        // the other levels give "ss_001".
        rows += "{\"level\":" + std::to_string(l) + ",\"exp\":100,\"rewardPremium\":{\"id\":\"" +
                (l == 2 ? "d_flag" : "ss_001") + "\",\"quantity\":1}}";
    }
    // The final box costs 300 here, which the final-box test relies on when it expects 900 to fall
    // to 600.
    return "{\"eventName\":\"E\",\"questOpen\":\"" + questOpen +
           "\",\"premiumPackName\":\"plus\",\"normalPackName\":\"pass\",\"finalRewardData\":{\"exp\":300},"
           "\"levelsData\":[" + rows + "]}";
}

// Holds the config and the wrapper for one test and counts the two AddExp callbacks, so a test can
// tell a level notice from a final-box notice.
struct EventPassFixture : data::testing::DataWrapperFixture {
    std::shared_ptr<data::FakeConfigData> content = std::make_shared<data::FakeConfigData>();
    ConfigWrapperEventPass config;
    DataWrapperEventPass wrapper;
    int levelCalls = 0, boxCalls = 0;

    void Load(const std::string& table, const std::string& list = R"({"lifeTime":168,"eventsData":[{"eventName":"A"},{"eventName":"B"}]})") {
        content->assets["Config/ConfigEventPass"] = list;
        // Only event A gets a table. Event B is listed without one, which the last test uses to
        // see what a missing table does.
        content->assets["Config/ConfigA"] = table;
        config.LoadConfig(data::MakeFakeSource(content));
        // The event is selected before its table is requested, the same order the controller
        // follows at start-up.
        ConfigWrapperEventPass::SetCurrentEvent(0);
        ConfigWrapperEventPass::GetConfigEventPass();
        wrapper.Initialize(gameData);
        // Empties the bus so that later checks see only messages sent by the test itself.
        bus.Take();
    }
    data::EventPassState& State() { return gameData->eventPassState; }
    void AddExp(int amount) {
        DataWrapperEventPass::AddExp(amount, [this] { ++levelCalls; }, [this] { ++boxCalls; });
    }
};

TEST_F(EventPassFixture, ExperienceClimbsTheLevelsAndSpillsIntoTheFinalBox) {
    // The want fields cover the record, both callback counts and whether OnDataChange was sent.
    struct Case {
        const char* name;
        int level, exp, amount;
        int wantLevel, wantExp, wantFinal, wantLevelCalls, wantBoxCalls;
        bool wantDataChange;
    };
    // Three levels climbed in one call still give one level callback. Reaching the last level from
    // 8 with 20 + 250 pays 100 twice and sends the remaining 70 to the final box, with no data
    // change message. Adding nothing to an empty level calls neither callback but still sends the
    // message.
    const Case cases[] = {
        {"inside one level", 1, 0, 40, 1, 40, 0, 1, 0, true},
        {"several levels in one call", 1, 50, 260, 4, 10, 0, 1, 0, true},
        {"reaching the last level", 8, 20, 250, 10, 0, 70, 0, 1, false},
        {"at the last level", 10, 0, 120, 10, 0, 120, 0, 1, true},
        {"nothing with nothing", 3, 0, 0, 3, 0, 0, 0, 0, true},
    };
    Load(Table(10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One loaded table serves all cases, so the record is rebuilt for each and nothing carries
        // over from the previous row.
        State() = data::EventPassState{};
        State().currentLevel = c.level;
        State().exp = c.exp;
        levelCalls = boxCalls = 0;
        AddExp(c.amount);
        EXPECT_EQ(State().currentLevel, c.wantLevel);
        EXPECT_EQ(State().exp, c.wantExp);
        EXPECT_EQ(State().expFinalReward, c.wantFinal);
        EXPECT_EQ(levelCalls, c.wantLevelCalls);
        EXPECT_EQ(boxCalls, c.wantBoxCalls);
        // A single OnDataChange shows up on the bus as "0". Take also empties the bus for the next
        // case.
        EXPECT_EQ(bus.Take(), c.wantDataChange ? std::vector<std::string>{"0"} : std::vector<std::string>{});
    }
}

TEST_F(EventPassFixture, ATableWithAGapStopsTheClimbThereWithALogLine) {
    // Ten levels without the third leave nine entries, so level 3 is still below the count and the
    // climb ends at the failed lookup, not at the top.
    Load(Table(10, 3));
    State().currentLevel = 1;
    // Levels 1 and 2 take 100 each, leaving 250 of the 450 at level 3.
    AddExp(450);
    EXPECT_EQ(State().currentLevel, 3);
    EXPECT_EQ(State().exp, 250);  // waits in the missing level instead of running past it
    EXPECT_EQ(levelCalls, 1);
}

TEST_F(EventPassFixture, AddedLevelsStopAtTheLastAndLeaveTheExperience) {
    Load(Table(30));
    State().currentLevel = 25;
    State().exp = 60;
    // 25 + 20 would be 45 and is cut to the 30 levels of the table.
    DataWrapperEventPass::AddLevel(20);
    EXPECT_EQ(State().currentLevel, 30);
    EXPECT_EQ(State().exp, 60);
    EXPECT_TRUE(bus.Take().empty());
}

TEST_F(EventPassFixture, QuestEntriesAreLookedForInTheListTheirPrefixNames) {
    Load(Table(5));
    State().activeDailyQuests = {data::EventPassQuestElementState("dq_harvest")};
    // "dq_only_weekly" sits in the weekly list under a daily prefix, so the lookup searches the
    // daily list and finds nothing. "wq_trade" appears twice to tell the first match from all
    // matches.
    State().activeWeeklyQuests = {data::EventPassQuestElementState("dq_only_weekly"),
                                  data::EventPassQuestElementState("wq_trade"),
                                  data::EventPassQuestElementState("wq_trade")};
    // Comparing addresses shows that the result is the stored entry itself and not a copy.
    EXPECT_EQ(DataWrapperEventPass::GetQuestState("dq_harvest"), &State().activeDailyQuests[0]);
    EXPECT_EQ(DataWrapperEventPass::GetQuestState("wq_trade"), &State().activeWeeklyQuests[1]);
    EXPECT_EQ(DataWrapperEventPass::GetQuestState("dq_only_weekly"), nullptr);
    EXPECT_EQ(DataWrapperEventPass::GetQuestState("nowhere"), nullptr);
    DataWrapperEventPass::CompleteQuest("wq_trade");
    EXPECT_TRUE(State().activeWeeklyQuests[1].hasReceiveReward);
    EXPECT_TRUE(State().activeWeeklyQuests[2].hasReceiveReward);
    EXPECT_FALSE(State().activeWeeklyQuests[0].hasReceiveReward);
}

TEST_F(EventPassFixture, TheFinalBoxAndTheResetOfANewCycle) {
    Load(Table(5));
    State().expFinalReward = 900;
    State().hasUnlockPremium = true;
    State().lastDailyResetTime = 86400;
    DataWrapperEventPass::EarnRewardFinalBox();
    EXPECT_EQ(State().expFinalReward, 600);
    EXPECT_EQ(bus.Take(), std::vector<std::string>{"0"});
    // A fresh record starts at level 1 with event index -1, meaning no event chosen yet;
    // InitializeCurrentEvent turns that into 0.
    DataWrapperEventPass::ResetData();
    EXPECT_EQ(State().currentLevel, 1);
    EXPECT_EQ(State().currentEventIndex, -1);
    EXPECT_FALSE(State().hasUnlockPremium);
    EXPECT_EQ(State().lastDailyResetTime, 0);
}

TEST_F(EventPassFixture, EventsAreChosenInTurnAndTheirTablesRead) {
    Load(Table(5));
    EXPECT_EQ(ConfigWrapperEventPass::GetNextEvent(0)->eventName, "B");
    // With two events the turn wraps from the last back to the first.
    EXPECT_EQ(ConfigWrapperEventPass::GetNextEvent(1)->eventName, "A");
    EXPECT_EQ(ConfigWrapperEventPass::GetQuestOpenEvent(), "q5_01");  // an empty quest stands for the first
    ASSERT_EQ(ConfigWrapperEventPass::GetDecorationRewardsFromPremium().size(), 1u);
    EXPECT_EQ(ConfigWrapperEventPass::GetEventPassLevelData(4)->level, 4);
    EXPECT_EQ(ConfigWrapperEventPass::GetEventPassLevelData(6), nullptr);

    ConfigWrapperEventPass::SetCurrentEvent(7);  // out of range: the selection stays
    EXPECT_EQ(ConfigWrapperEventPass::GetCurrentEvent()->eventName, "A");
    ConfigWrapperEventPass::SetCurrentEventByName("B");  // no table shipped: the old one stays loaded
    ConfigWrapperEventPass::GetConfigEventPass();
    // After the switch to B the two lookups differ: the event data is null, yet levels are still
    // answered from A's table.
    EXPECT_EQ(ConfigWrapperEventPass::GetEventPassData(), nullptr);
    EXPECT_EQ(ConfigWrapperEventPass::GetEventPassLevelData(4)->level, 4);
}

}  // namespace
}  // namespace isle::events
