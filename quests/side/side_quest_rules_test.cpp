// The track's arithmetic: both passes, what the end grants, the badges and the stamp shift.
#include "quests/side/side_quest_rules.h"

#include <gtest/gtest.h>

namespace isle::quests {
namespace {

using data::SideQuestMapData;
using data::SideQuestState;

// Milestone i costs points[i] and pays "n" or "p" followed by i, so an id in an expectation names
// both the milestone and the kind of reward. No tasks are added, so the tests spend just the
// points they set themselves.
SideQuestMapData Track(std::vector<int> points) {
    SideQuestMapData d;
    for (size_t i = 0; i < points.size(); ++i) {
        data::SideQuestMilestoneData m;
        m.point = points[i];
        m.rewardNormal = {"n" + std::to_string(i), 1, false, false};
        m.rewardPremium = {"p" + std::to_string(i), 1, false, false};
        d.milestones.push_back(m);
    }
    return d;
}

// Keeps the order, so comparing ids also checks the order of the grants.
std::vector<std::string> Ids(const std::vector<SideQuestGrant>& g) {
    std::vector<std::string> out;
    for (const auto& r : g) out.push_back(r.id);
    return out;
}

TEST(SideQuestRules, TheEndPaysMilestonesInOrderAndStopsAtTheFirstItCannotPay) {
    // The state keeps its default currentMilestone of 1, as the last row shows: with no points it
    // still ends at 1. So points[0] is never charged here and n0 is owed from the start. In the
    // third row 100 points pay the 20 of milestone 1 and 80 are left over.
    struct Case {
        std::vector<int> points;
        int progress, points0;
        int milestone, progressAfter, pointsAfter;
        std::vector<std::string> granted;
    } cases[] = {
        {{10, 20, 30}, 5, 40, 2, 0, 25, {"n0", "n1"}},
        // A cheaper milestone behind an unpaid one is not reached.
        {{10, 40, 5}, 0, 35, 1, 0, 35, {"n0"}},
        {{10, 20}, 0, 100, 2, 0, 80, {"n0", "n1"}},
        {{10, 20}, 0, 0, 1, 0, 0, {"n0"}},
    };
    for (const auto& c : cases) {
        auto d = Track(c.points);
        SideQuestState s;
        s.progress = c.progress;
        s.currentPoint = c.points0;
        SideQuestRules::CompleteAllQuest(s, d);
        EXPECT_EQ(s.currentMilestone, c.milestone) << c.points0;
        EXPECT_EQ(s.progress, c.progressAfter) << c.points0;
        EXPECT_EQ(s.currentPoint, c.pointsAfter) << c.points0;
        // Read after the pass, because the grants depend on the milestone it reached.
        EXPECT_EQ(Ids(SideQuestRules::Unclaimed(s, d, false)), c.granted) << c.points0;
    }
}

TEST(SideQuestRules, FinishedTasksAreClaimedAtTheEndAndOnlyOwnedPremiumRewardsAreGranted) {
    auto d = Track({10, 20, 30});
    data::QuestData task;
    task.requirement = {data::CountObject("r_001", 2)};
    task.rewards = {data::CountObject("ss_pt", 12)};
    // The same task twice, with target 2 and 12 points each; only the states differ, so one is
    // finished and the other is one short.
    d.quests = {task, task};
    SideQuestState s;
    s.quests = {data::SideQuestElementState("a"), data::SideQuestElementState("b")};
    s.quests[0].progress = 5;  // above the target: finished
    s.quests[1].progress = 1;
    s.rewardReceived = {0};
    SideQuestRules::CompleteAllQuest(s, d);
    EXPECT_TRUE(s.quests[0].hasReceiveReward);
    EXPECT_FALSE(s.quests[1].hasReceiveReward);
    EXPECT_EQ(s.currentMilestone, 1);
    EXPECT_EQ(s.progress, 0);
    // One finished task brings 12 points. Milestone 1 costs 20, so the points stay unspent and
    // progress stays 0.
    EXPECT_EQ(s.currentPoint, 12);
    // Milestone 0 is the one reached and its normal key 0 is already claimed. Its premium key,
    // 1000, is not, which is why p0 turns up once premium is owned.
    EXPECT_EQ(Ids(SideQuestRules::Unclaimed(s, d, false)), std::vector<std::string>{});
    EXPECT_EQ(Ids(SideQuestRules::Unclaimed(s, d, true)), std::vector<std::string>{"p0"});
}

TEST(SideQuestRules, ThePanelsPassFillsThenPassesOneMilestonePerStep) {
    auto d = Track({10, 20});
    SideQuestState s;
    // Set to 0 explicitly, as the default would skip milestone 0. The first step then pays 10 of
    // the 35 points, the second 20 of the remaining 25.
    s.currentMilestone = 0;
    s.currentPoint = 35;
    EXPECT_TRUE(SideQuestRules::ApplyPointsStep(s, d));
    EXPECT_EQ(std::tie(s.currentMilestone, s.progress, s.currentPoint), std::make_tuple(1, 0, 25));
    EXPECT_TRUE(SideQuestRules::ApplyPointsStep(s, d));
    // Past the last milestone the bar stays full and the rest is left alone.
    EXPECT_EQ(std::tie(s.currentMilestone, s.progress, s.currentPoint), std::make_tuple(2, 20, 5));
    EXPECT_FALSE(SideQuestRules::ApplyPointsStep(s, d));
    EXPECT_EQ(s.currentMilestone, 2);

    SideQuestState partial;
    partial.progress = 4;
    partial.currentPoint = 3;
    // False means no milestone was passed, though the state did change: the default milestone 1
    // costs 20, so the 3 points join the 4 already there.
    EXPECT_FALSE(SideQuestRules::ApplyPointsStep(partial, d));
    EXPECT_EQ(std::tie(partial.currentMilestone, partial.progress, partial.currentPoint), std::make_tuple(1, 7, 0));
}

TEST(SideQuestRules, BadgesAndTheEndByClaiming) {
    auto d = Track({10, 20, 30});
    // With this reward gone the track has five to claim: normal 0 and 2, and premium 1000 to 1002.
    d.milestones[1].rewardNormal.id.clear();
    SideQuestState s;
    s.currentMilestone = 3;
    s.rewardReceived = {0};
    // The normal walk stops at milestone 1, which has no normal reward: milestone 2's stays unseen.
    EXPECT_FALSE(SideQuestRules::HasClaimableReward(s, d, false));
    // The premium walk has no such stop and finds key 1000 unclaimed.
    EXPECT_TRUE(SideQuestRules::HasClaimableReward(s, d, true));
    s.rewardReceived = {0, 2, 1000, 1001};
    EXPECT_FALSE(SideQuestRules::AllRewardsClaimed(s, d));
    s.rewardReceived.push_back(1002);
    // The repeated key must not count as another reward; five distinct keys meet the five wanted.
    s.rewardReceived.push_back(1002);
    EXPECT_TRUE(SideQuestRules::AllRewardsClaimed(s, d));
}

TEST(SideQuestRules, OnlyStampsStrictlyBetweenTheTwoEpochsAreShifted) {
    // The rows at 700000000 and 946684800 are the bounds and stay as they are, while their inner
    // neighbours move. The 5000 that replaces 0 and -3 lies below the lower bound, so it is not
    // shifted afterwards.
    struct Case {
        int stamp, expected;
    } cases[] = {{0, 5000}, {-3, 5000}, {700000000, 700000000}, {700000001, 700000001 + 946684800},
                 {946684799, 946684799 + 946684800}, {946684800, 946684800}, {1700000000, 1700000000}};
    for (const auto& c : cases) EXPECT_EQ(SideQuestRules::NormaliseStamp(c.stamp, 5000), c.expected) << c.stamp;
}

}  // namespace
}  // namespace isle::quests
