// The leaderboard events' rules that need no server: points per score type, reward texts, the rows'
// score text, the milestone boxes' places, fade and scroll target, and the snapshot built from a board answer.
#include <gtest/gtest.h>

#include <climits>

#include "events/leaderboard_controller.h"
#include "events/leaderboard_panels.h"

namespace isle::events {
namespace {

// The cases fix three rules. Energy is divided by 3 and the fraction is cut towards zero, so 100
// gives 33 and -7 gives -2, where rounding down would give -3. The other two types multiply by 7.
// A product too large for an int stops at INT_MAX instead of wrapping round.
TEST(LeaderboardRules, PointsPerScoreType) {
    const struct {
        const char* type;
        int base, points;
    } cases[] = {{"energyScore", 2, 0}, {"energyScore", 3, 1},   {"energyScore", 100, 33}, {"energyScore", -7, -2},
                 {"orderScore", 10, 70}, {"seasonScore", 10, 70}, {"orderScore", INT_MAX / 2, INT_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(LeaderBoardInstance::CalculateProgressForScoreType(c.type, c.base), c.points) << c.type << " " << c.base;
}

TEST(LeaderboardRules, RewardTextsSkipPiecesThatAreNoItemAndCount) {
    using R = std::vector<std::pair<std::string, int>>;
    // A piece with no count, a count that is not a number, an empty id or a count too large for an
    // int yields nothing, and the pieces after it are still read: "ss_001,ten|ss_003,2" gives just
    // ss_003 with 2.
    const struct {
        const char* text;
        R rewards;
    } cases[] = {{"", {}},
                 {"ss_000,5", {{"ss_000", 5}}},
                 {"ss_001,10|ss_003,200", {{"ss_001", 10}, {"ss_003", 200}}},
                 {"ss_001", {}},
                 {"ss_001,ten|ss_003,2", {{"ss_003", 2}}},
                 {",5|ss_003,99999999999", {}},
                 {"ss_001,10||ss_003,1", {{"ss_001", 10}, {"ss_003", 1}}}};
    for (const auto& c : cases) {
        R got;
        // Id and count go into pairs so that whole lists compare at once, order and length
        // included.
        for (const auto& r : LeaderboardController::FormatRewards(c.text)) got.emplace_back(r.id, r.countValue);
        EXPECT_EQ(got, c.rewards) << c.text;
    }
}

TEST(LeaderboardRules, ScoresShowThousandsSeparatorsAndAPlayerWithoutPointsReadsZero) {
    // Digits are grouped in threes from the right, and the sign stays outside the grouping: -4500
    // reads -4,500.
    const std::pair<int, const char*> cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-4500, "-4,500"}};
    for (const auto& [score, text] : cases) {
        LeaderboardSeasonElementData row;
        row.score = score;
        EXPECT_EQ(row.GetScore(), text) << score;
    }
}

TEST(LeaderboardRules, MilestoneBoxesStandAlongTheBarByTheirShareOfTheLastScore) {
    // The expected places lie on one line: 585 units shared over 600 points is 0.975 a point,
    // starting from -300. So 100 points stand at -300 + 97.5 = -202.5, and the last box at 285,
    // which is 30 inside the bar's right end at 315.
    const std::vector<float> xs = LeaderboardSeasonPanelController::PlaceBoxes({100, 300, 600}, 630);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_FLOAT_EQ(xs[0], -202.5f);
    EXPECT_FLOAT_EQ(xs[1], -7.5f);
    EXPECT_FLOAT_EQ(xs[2], 285.0f);
    EXPECT_TRUE(LeaderboardSeasonPanelController::PlaceBoxes({0}, 630).empty()) << "no length to share";
}

// The strip shows 760 of its 1,400 units; a tenth of the visible width fades at each edge.
TEST(LeaderboardRules, BoxesFadeOutAtTheStripsVisibleEdges) {
    // At p = 0 the visible part runs from -700 to 60, at p = 1 from -60 to 700, and at 0.5 from
    // -380 to 380. The fade is 76 units wide, so x = -662 lies 38 units inside the left edge and
    // gets half alpha.
    const struct {
        float x, p, alpha;
    } cases[] = {{-700, 0, 0},   {-662, 0, 0.5f}, {-624, 0, 1}, {-20, 0, 1},  {22, 0, 0.5f},
                 {60, 0, 0},     {300, 0, 0},     {-60, 1, 0},  {-22, 1, 0.5f}, {662, 1, 0.5f},
                 {-380, 0.5f, 0}, {0, 0.5f, 1}};
    for (const auto& c : cases)
        EXPECT_NEAR(LeaderboardSeasonPanelController::EdgeAlpha(c.x, c.p, 760, 1400), c.alpha, 1e-4f) << c.x << " at " << c.p;
}

TEST(LeaderboardRules, TheStripScrollsToTheFirstUnclaimedReachedBoxElseTheNextToReach) {
    const std::vector<int> scores = {100, 300, 600};
    // Claims are held as milestone indices, in no need of being consecutive: with 0 and 2 claimed
    // at 700 points, index 1 is still owed and wins. With 0 and 1 claimed at 350 points, nothing
    // reached is left, so the answer is 2, the next to reach.
    const struct {
        std::vector<int> claimed;
        int score, index;
    } cases[] = {{{}, 0, 0},      {{}, 350, 0},     {{0}, 350, 1},     {{0, 1}, 350, 2},
                 {{0, 1}, 700, 2}, {{1}, 700, 0},   {{0, 1, 2}, 700, 2}, {{0, 2}, 700, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(LeaderboardSeasonPanelController::NewestRewardIndex(scores, c.claimed, c.score), c.index) << c.score;
}

sdk::LeaderboardItem Row(const std::string& name, int64_t score, bool self = false) {
    return {"VN", "Vietnam", "id_" + name, name, "3", score, self};
}

// The reward ranges include both ends: ranks 2 and 3 share one text, and rank 50 is the last that
// pays.
EventData Event() {
    EventData e;
    e.id = "ev";
    e.scoreType = "orderScore";
    e.rewards = {{1, 1, "ss_001,100"}, {2, 3, "ss_001,50"}, {4, 50, "ss_003,10"}};
    return e;
}

TEST(LeaderboardRules, TheSnapshotFindsThePlayerInTheRowsOrTakesTheAnswersOwnEntry) {
    sdk::LeaderboardInfo info;
    info.username = "me";
    info.score = 120;
    info.rank = 57;
    // The marked row has index 1, hence rank 2 and score 999. The answer's own entry says 57 and
    // 120 on purpose, to prove that a marked row wins over it.
    for (int i = 0; i < 50; ++i) info.leaderboard.push_back(Row("p" + std::to_string(i), 1000 - i, i == 1));
    LeaderboardData in = LeaderboardData::Build(info, Event());
    EXPECT_TRUE(in.hasUserInList);
    EXPECT_EQ(in.top, 2);
    EXPECT_EQ(in.score, 999);
    EXPECT_EQ(in.reward, "ss_001,50");
    ASSERT_EQ(in.userDatas.size(), 50u);
    EXPECT_EQ(in.userDatas[0].reward, "ss_001,100");
    EXPECT_EQ(in.userDatas[49].reward, "ss_003,10");
    EXPECT_TRUE(in.userDatas[1].isMe);

    // With the mark removed and all else unchanged, rank and score must come from the answer's own
    // entry.
    info.leaderboard[1].isSelf = false;
    LeaderboardData out = LeaderboardData::Build(info, Event());
    EXPECT_FALSE(out.hasUserInList);
    EXPECT_EQ(out.top, 57);
    EXPECT_EQ(out.score, 120);

    info.leaderboard.resize(1);
    LeaderboardData few = LeaderboardData::Build(info, Event());
    EXPECT_EQ(few.top, 0) << "fewer than two rows and no own row: nothing of the answer's entry";
    EXPECT_TRUE(few.username.empty());
    EXPECT_EQ(GetReward(nullptr, 1), "");
    const EventData event = Event();
    EXPECT_EQ(GetReward(&event, 51), "") << "beyond every range";
}

TEST(LeaderboardRules, TickCountsOutsideTheDatesGiveNoTime) {
    EXPECT_FALSE(TicksToUnixSeconds(-1));
    // Ticks are 100 nanoseconds long, so 15,000,000 of them past the Unix epoch make 1.5 seconds.
    EXPECT_DOUBLE_EQ(*TicksToUnixSeconds(621'355'968'000'000'000), 0.0);
    EXPECT_DOUBLE_EQ(*TicksToUnixSeconds(621'355'968'000'000'000 + 15'000'000), 1.5);
}

}  // namespace
}  // namespace isle::events
