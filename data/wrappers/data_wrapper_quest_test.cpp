// Main-quest unlocking by island, level and predecessors; completion with rewards; the random quest;
// daily and side-quest bookkeeping.
#include "data/wrappers/data_wrapper_quest.h"

#include <algorithm>

#include "data/wrappers/data_wrapper_state_fixture.h"

namespace isle::data {
namespace {

using Strings = std::vector<std::string>;

// Drives the quest wrapper through a player record and checks both the states it returns and the
// fields it leaves on the record. The constructor supplies small quest tables for islands 0 and 1
// and the settings of the random quest. A test that needs another starting level, table or list of
// completed quests sets it before `Start`, because that call loads the tables and initialises the
// wrappers. Afterwards the tests move the level or the open island and call `UnlockNewQuests` or
// `CompleteQuest` to see what opens. Results are compared as id lists, so order matters too.
struct Quests : testing::StateWrapperFixture {
    Quests() {
        auto& a = tables->assets;
        a["Config/ConfigQuests_0"] = R"([
            {"id":"q_0_00","mapId":0,"requirement":[{"id":"t_01","count":"1"}],"exp":5},
            {"id":"q_0_01","mapId":0,"unlockLevel":1,"exp":10,"rewards":[{"id":"ss_003","count":"5"}]},
            {"id":"q_0_02","mapId":0,"unlockLevel":1,"previous":["q_0_01"],"dialogId":"dlg_1"},
            {"id":"q_0_03","mapId":0,"unlockLevel":3,"previous":[""],"rewards":[{"id":"d_25","count":"1"}]},
            {"id":"q_0_04","mapId":0,"unlockLevel":11}])";
        a["Config/ConfigQuests_1"] = R"([
            {"id":"q_1_01","mapId":1,"unlockLevel":1},
            {"id":"q_1_02","mapId":1,"unlockLevel":2,"previous":["q_0_02"]}])";
        // The random quest is added only while fewer than 3 quests are active. Of the two tools
        // listed, only t_01 has a row in the fixture's tool table, which makes the drawn tool
        // predictable.
        a["Config/ConfigRandomQuest"] = R"({"minRequiredAmount":3,"listTool":["t_01","t_locked"]})";
    }
    Strings Ids(const std::vector<std::shared_ptr<QuestState>>& states) {
        Strings ids;
        for (auto& s : states) ids.push_back(s->id);
        return ids;
    }
    Strings Active() { return Ids(DataWrapperQuest::GetAllActiveQuests()); }
};

TEST_F(Quests, UnlocksFollowIslandLevelAndPredecessors) {
    Start();
    EXPECT_EQ(Active(), (Strings{"q_0_01"}));  // q_0_02 waits for q_0_01, q_0_03 for level 3
    EXPECT_TRUE(DataWrapperQuest::GetQuestState("q_0_01")->hasPlayDialog);  // no dialog to play

    // Completing a quest returns what it opened, so a caller needs no second call to
    // `UnlockNewQuests`.
    EXPECT_EQ(Ids(DataWrapperQuest::CompleteQuest("q_0_01")), (Strings{"q_0_02"}));
    EXPECT_FALSE(DataWrapperQuest::GetQuestState("q_0_02")->hasPlayDialog);  // it has a dialog to play
    EXPECT_EQ(data.questsCompleted, (Strings{"q_0_01"}));
    EXPECT_EQ(DataWrapperItem::Coin(), 5);
    EXPECT_EQ(data.exp, 10);

    // q_0_02 could still unlock by its conditions, but it is already active, and only newly added
    // quests are returned.
    EXPECT_TRUE(DataWrapperQuest::UnlockNewQuests().empty());
    data.level = 3;
    EXPECT_EQ(Ids(DataWrapperQuest::UnlockNewQuests()), (Strings{"q_0_03"}));  // an empty predecessor counts as done
    // Level 6 stays under both remaining gates of island 0: level 7 for the random quest and level
    // 11 for q_0_04.
    data.level = 6;
    EXPECT_TRUE(DataWrapperQuest::UnlockNewQuests().empty());  // nothing else opens on island 0

    auto island1 = std::make_shared<MapState>();
    island1->id = 1;
    data.maps.push_back(island1);
    Open(island1);
    EXPECT_EQ(Ids(DataWrapperQuest::UnlockNewQuests()), (Strings{"q_1_01"}));  // q_1_02 needs q_0_02 of island 0
    // q_0_02 became active on island 0 and is completed while island 1 is open. Completed ids are
    // shared by the islands, so its completion opens q_1_02 here.
    DataWrapperQuest::CompleteQuest("q_0_02");
    EXPECT_EQ(Active(), (Strings{"q_1_01", "q_1_02"}));
    // This asks only about the conditions; q_1_02 is already active and still gets true.
    EXPECT_TRUE(DataWrapperQuest::CanIdQuestUnlock("q_1_02"));
}

TEST_F(Quests, CompletedQuestsSurviveReinitialisationAndAreNeverOfferedAgain) {
    // Set before `Start`, since initialisation reads the completed ids and unlocks from them at
    // once.
    data.questsCompleted = {"q_0_01"};
    Start();
    EXPECT_EQ(Active(), (Strings{"q_0_02"}));
    EXPECT_TRUE(DataWrapperQuest::IsQuestCompleted("q_0_01"));
    // A blank id counts as completed, which is how a predecessor list holding an empty string
    // blocks nothing.
    EXPECT_TRUE(DataWrapperQuest::IsQuestCompleted("  "));
    EXPECT_FALSE(DataWrapperQuest::IsQuestCompleted("q_0_02"));
    DataWrapperQuest::ForceUnlockQuest("q_0_01");
    DataWrapperQuest::ForceUnlockQuest("q_0_02");
    // Forcing skips the level condition: q_0_04 asks for level 11 and opens at the starting level.
    // The two calls before it change nothing, as q_0_01 is completed and q_0_02 already active.
    DataWrapperQuest::ForceUnlockQuest("q_0_04");
    EXPECT_EQ(Active(), (Strings{"q_0_02", "q_0_04"}));
}

TEST_F(Quests, TheRandomQuestFillsIslandZeroUpToTheRequiredAmount) {
    data.level = 7;
    // With these three done and q_0_04 out of reach at level 7, no table quest is active and the
    // random one stands alone.
    data.questsCompleted = {"q_0_01", "q_0_02", "q_0_03"};
    Start();
    EXPECT_EQ(Active(), (Strings{"q_0_00"}));
    const QuestData& random = data.randomQuest;
    ASSERT_EQ(random.requirement.size(), 1u);
    EXPECT_EQ(random.requirement[0].id, "t_01");  // t_locked has no row: never drawn
    // Copied out because `random` refers to the quest inside the record, and completing it below
    // makes a new one that may draw the other count.
    int count = random.requirement[0].countValue;
    EXPECT_TRUE(count == 2 || count == 3);
    // Experience is the tool's toExp times the count: 40 * 2 = 80 or 40 * 3 = 120, both under the
    // cap.
    EXPECT_EQ(random.exp, 40 * count);
    EXPECT_EQ(random.rewards, (std::vector<CountObject>{CountObject("ss_003", 50)}));

    EXPECT_TRUE(DataWrapperQuest::UnlockNewQuests().empty());  // one is already active
    DataWrapperQuest::CompleteQuest("q_0_00");
    EXPECT_EQ(DataWrapperItem::Coin(), 50);
    EXPECT_EQ(data.exp, 40 * count);
    // The random quest's id is not recorded as completed; if it were, it could not be offered
    // again.
    EXPECT_EQ(data.questsCompleted, (Strings{"q_0_01", "q_0_02", "q_0_03"}));
    EXPECT_EQ(Active(), (Strings{"q_0_00"}));  // made again at once

    // Both sides of the limit of 3: three active quests leave no room, two leave room for one. The
    // filler ids are in no table.
    for (int active : {3, 2}) {
        map->questStates.clear();
        for (int i = 0; i < active; ++i) {
            QuestData q;
            q.id = "x" + std::to_string(i);
            map->questStates.push_back(std::make_shared<QuestState>(q));
        }
        EXPECT_EQ(Ids(DataWrapperQuest::UnlockNewQuests()), active == 3 ? Strings{} : Strings{"q_0_00"}) << active;
    }
}

TEST_F(Quests, TheRandomQuestExperienceIsCapped) {
    // Replaces the fixture's tool table, where toExp is 40. At 150 the two possible counts give
    // 300 and 450, so the capped result is 300 whichever is drawn.
    tables->assets["Config/ConfigTools"] = R"([{"id":"t_01","toExp":150}])";
    data.level = 7;
    data.questsCompleted = {"q_0_01", "q_0_02"};
    Start();
    EXPECT_EQ(data.randomQuest.exp, 300);
}

TEST_F(Quests, NoRandomQuestBelowLevelSevenOrOffIslandZero) {
    data.level = 6;
    Start();
    EXPECT_EQ(DataWrapperQuest::GetQuestState("q_0_00"), nullptr);
    auto island1 = std::make_shared<MapState>();
    island1->id = 1;
    Open(island1);
    // Level 8 clears the level gate and island 1 has fewer than 3 active quests, so the island
    // alone holds the random quest back.
    data.level = 8;
    DataWrapperQuest::UnlockNewQuests();
    EXPECT_EQ(DataWrapperQuest::GetQuestState("q_0_00"), nullptr);
}

TEST_F(Quests, DecorationRewardsBecomeStoredInstances) {
    data.level = 3;
    data.questsCompleted = {"q_0_01", "q_0_02"};
    Start();
    DataWrapperQuest::CompleteQuest("q_0_03");
    // A decoration reward is no plain count: it gets a numbered instance id, and the same object
    // appears on the open island marked as stored.
    EXPECT_EQ(DataWrapperStorage::GetObjectInStorage("d_25").currentIDs, (Strings{"d_25_001"}));
    ASSERT_EQ(map->decoration.size(), 1u);
    EXPECT_TRUE(map->decoration[0]->isInStorage);
}

TEST_F(Quests, AnUnknownQuestGrantsNothing) {
    Start();
    engine::LogCapture log;
    EXPECT_TRUE(DataWrapperQuest::CompleteQuest("q_9_99").empty());
    // The unknown id must not enter the completed list either, or it would stay in the record.
    EXPECT_TRUE(data.questsCompleted.empty());
    EXPECT_TRUE(log.Contains("no quest q_9_99"));
}

TEST_F(Quests, DailyCompletionsAreCountedPerId) {
    data.dailyQuestState.activeQuests = {DailyQuestElementState("dq_1"), DailyQuestElementState("dq_2")};
    Start();
    for (int i = 0; i < 3; ++i) DataWrapperQuest::CompleteDailyQuest("dq_1");
    // Repeats raise the count of one entry instead of adding entries, so three completions leave a
    // single record.
    ASSERT_EQ(data.dailyQuestCompleted.size(), 1u);
    EXPECT_EQ(DataWrapperQuest::GetDailyQuestCompleteCount("dq_1"), 3);
    EXPECT_EQ(DataWrapperQuest::GetDailyQuestCompleteCount("dq_2"), 0);
    EXPECT_TRUE(data.dailyQuestState.activeQuests[0].hasReceiveReward);
    EXPECT_FALSE(data.dailyQuestState.activeQuests[1].hasReceiveReward);
}

TEST_F(Quests, SideQuestsAreMadeOnceAndEarlyCallsWaitForInitialisation) {
    sideQuestTexts[2] = R"({"mapId":2,"quests":[{"id":"sq_2_1"},{"id":"sq_2_2"}]})";
    sideQuestTexts[1] = R"({"mapId":1,"quests":[)";  // cut short
    now = 3000;
    // The request is kept until the wrapper is initialised; `Start` then carries it out, which is
    // why the clock and the texts are set first.
    DataWrapperQuest::InitSideQuest(2);  // no wrapper yet: queued
    EXPECT_TRUE(data.sideQuestStates.empty());
    engine::LogCapture log;
    Start();
    ASSERT_EQ(data.sideQuestStates.size(), 1u);
    const SideQuestState& s = data.sideQuestStates[0];
    EXPECT_EQ(s.mapId, 2);
    EXPECT_EQ(s.initTimeStamp, 3000);
    EXPECT_EQ(s.currentMilestone, 1);
    ASSERT_EQ(s.quests.size(), 2u);
    EXPECT_EQ(s.quests[1].id, "sq_2_2");

    // Island 2 already has its state, so a second request adds nothing and its progress is kept.
    DataWrapperQuest::InitSideQuest(2);
    DataWrapperQuest::InitSideQuest(0);  // no text
    DataWrapperQuest::InitSideQuest(1);  // unreadable: nothing recorded
    EXPECT_EQ(data.sideQuestStates.size(), 1u);
    EXPECT_TRUE(log.Contains("side-quest text of island 1 is unreadable"));

    DataWrapperQuest::LoadSideQuestsDict();
    ASSERT_NE(DataWrapperQuest::GetSideQuestElementState("sq_2_2"), nullptr);
    // Compares addresses: the lookup must return the element inside the record, so that changes
    // made through it are saved.
    EXPECT_EQ(DataWrapperQuest::GetSideQuestElementState("sq_2_2"), &data.sideQuestStates[0].quests[1]);
    data.sideQuestStates[0].completed = true;
    // Rebuilding the index leaves out the elements of a completed side quest, while the lookup by
    // island still finds its state.
    DataWrapperQuest::LoadSideQuestsDict();
    EXPECT_EQ(DataWrapperQuest::GetSideQuestElementState("sq_2_2"), nullptr);
    EXPECT_EQ(DataWrapperQuest::GetSideQuestByMap(2), &data.sideQuestStates[0]);
}

}  // namespace
}  // namespace isle::data
