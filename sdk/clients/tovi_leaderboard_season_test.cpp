// The board row format and the season and all-time board clients against a scripted web client.
#include "sdk/clients/tovi_leaderboard_season.h"

#include <gtest/gtest.h>

#include "sdk/analytics/analytics_test_support.h"
#include "sdk/clients/tovi_leaderboard.h"

namespace isle::sdk {
namespace {

using testing::Answer;
using testing::PumpUntil;

using Outcome = std::optional<std::pair<int64_t, std::string>>;

// Each case shares the first five fields, so only the score and the self flag vary. The last case,
// with eight fields, shows that text after the seventh is ignored and that a negative score is
// kept: "-7|0|extra" gives -7 and the self flag.
TEST(LeaderboardRows, FieldsScoreAndSelfFlag) {
    struct Case {
        std::string row;
        int64_t score;
        bool isSelf;
    } cases[] = {
        {"VN|Viet Nam|u42|Lan|3|1500|0", 1500, true},
        {"VN|Viet Nam|u42|Lan|3|1500|1", 1500, false},
        {"VN|Viet Nam|u42|Lan|3|1500", 1500, false},
        {"VN|Viet Nam|u42|Lan|3|many", 0, false},
        {"VN|Viet Nam|u42|Lan|3|-7|0|extra", -7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto item = LeaderboardItem::Parse(c.row);
        EXPECT_EQ(item.countryCode, "VN");
        EXPECT_EQ(item.country, "Viet Nam");
        EXPECT_EQ(item.userId, "u42");
        EXPECT_EQ(item.avatar, "3");
        EXPECT_EQ(item.score, c.score);
        EXPECT_EQ(item.isSelf, c.isSelf);
    }
    // Six bars split into seven empty fields, which meets the minimum of six, so the row parses to
    // empty text. The row on the following line has five fields, one short, and throws.
    EXPECT_EQ(LeaderboardItem::Parse("||||||").userName, "");
    EXPECT_THROW(LeaderboardItem::Parse("VN|Viet Nam|u42|Lan|3"), std::invalid_argument);

    EXPECT_EQ(RewardTopData::FromRaw(RewardTopRawData{"1|3", "gem:5"}), (RewardTopData{1, 3, "gem:5"}));
    // A bound that is no number does not spoil the other one: "x|10" becomes 0 and 10. Only the
    // missing bar, as in "13" below, makes the range throw.
    EXPECT_EQ(RewardTopData::FromRaw(RewardTopRawData{"x|10", ""}), (RewardTopData{0, 10, ""}));
    EXPECT_THROW(RewardTopData::FromRaw(RewardTopRawData{"13", ""}), std::invalid_argument);
}

// GoogleTest builds a new fixture for each test, so each one starts with its own booted SDK and no
// scripted answer or recorded request left from another.
class SeasonClient : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    // The body is captured by value because the web client calls the script later, after the
    // argument is gone. The status is 200 for each request, so any error seen under this script
    // comes from how the body is read. A test must let its pending calls finish before it scripts
    // the next body.
    void AnswerWith(std::string body) {
        sdk.web->answer = [body](const WebRequest&) { return Answer(200, body); };
    }
    testing::BootedSdk sdk{testing::TestFolder("season")};
};

TEST_F(SeasonClient, BoardAnswers) {
    struct Case {
        std::string answer;
        std::optional<size_t> rows;  // none: the error callback with 500
    } cases[] = {
        {R"({"username":"Lan","score":1500,"rank":2,"limit":50,"leaderboard":["VN|Viet Nam|u1|An|1|2000","VN|Viet Nam|u42|Lan|3|1500|0"]})", 2},
        {R"({"username":"Lan"})", 0},
        {R"({"leaderboard":["VN|Viet Nam|u1|An|1"]})", std::nullopt},
        {"", std::nullopt},
        {"<html>", std::nullopt},
    };
    // A missing "leaderboard" key is a valid board with zero rows, whereas one row of five fields
    // rejects the whole board, as do an empty body and text that is not JSON.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        AnswerWith(c.answer);
        // The callbacks hold these locals by reference, so the loop waits for one of the two
        // before it leaves the iteration.
        std::optional<LeaderboardInfo> got;
        Outcome error;
        ToviLeaderboadSeason::GetLeaderBoard(
            "s1", [&](LeaderboardInfo info) { got = std::move(info); },
            [&](int64_t code, const std::string& e) { error.emplace(code, e); });
        ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return got || error; }));
        // The wait ended with a board or an error. Once a missing board is known to be expected,
        // the error must be there and can be read below.
        ASSERT_EQ(got.has_value(), c.rows.has_value());
        if (!got) {
            // The web client answered 200, so the 500 stands for an answer that could not be
            // turned into a board, not for the HTTP status.
            EXPECT_EQ(error->first, 500);
            EXPECT_FALSE(error->second.empty());
            continue;
        }
        EXPECT_EQ(got->leaderboard.size(), *c.rows);
        // Only the two-row answer carries a rank and a limit. Its second row ends in "|0", which
        // marks it as the player's own.
        if (*c.rows == 2) {
            EXPECT_EQ(got->rank, 2);
            EXPECT_EQ(got->limit, 50);
            EXPECT_TRUE(got->leaderboard[1].isSelf);
            EXPECT_EQ(got->leaderboard[0].score, 2000);
        }
    }
}

TEST_F(SeasonClient, EventListsAndTheirFailures) {
    AnswerWith("[]");
    std::optional<std::vector<ToviLeaderboadSeason::EventData>> events;
    // The error callback is left empty here, so a failed read would show only as the wait running
    // out.
    ToviLeaderboadSeason::GetActiveEventsData([&](auto e) { events = std::move(e); }, {});
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return events.has_value(); }));
    EXPECT_TRUE(events->empty());

    AnswerWith(R"([{"id":"s1","scoreType":"coin","eventType":1,"endTime":5,"endClaimTime":6,"rewards":[{"topRange":"1|3","reward":"gem:9"}]}])");
    // Without the reset the empty list from the first call would satisfy the wait at once, and the
    // old value would be checked instead of the new one.
    events.reset();
    ToviLeaderboadSeason::GetActiveEventsData([&](auto e) { events = std::move(e); }, {});
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return events.has_value(); }));
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ((*events)[0].rewards, (std::vector<RewardTopData>{{1, 3, "gem:9"}}));

    // The three bodies fail at different depths: the first is good JSON whose range "13" has no
    // bar and fails on conversion, the second is empty, and the third is an object where a list is
    // expected. All of them end in the error callback with 500.
    for (const std::string bad : {R"([{"id":"s1","rewards":[{"topRange":"13"}]}])", "", "{}"}) {
        SCOPED_TRACE(bad);
        AnswerWith(bad);
        Outcome error;
        ToviLeaderboadSeason::GetActiveEventsData([&](auto) { FAIL(); },
                                                  [&](int64_t code, const std::string& e) { error.emplace(code, e); });
        ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return error.has_value(); }));
        EXPECT_EQ(error->first, 500);
    }

    AnswerWith(R"([{"startTime":10,"endTime":20,"claimAtTime":30,"leaderboard":["VN|V|u|n|a|5"]}])");
    std::optional<std::vector<ToviLeaderboadSeason::EventRankingFinishedData>> finished;
    // The user limit comes before the event limit. Both are plain integers, so a swap would
    // compile; the different values 10 and 3 make it show in the checked URL.
    ToviLeaderboadSeason::GetRankingFinishEvents([&](auto e) { finished = std::move(e); }, 10, 3, {});
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return finished.has_value(); }));
    ASSERT_EQ(finished->size(), 1u);
    // The number from the answer is taken over as the tick count without conversion, so 30 stays
    // 30.
    EXPECT_EQ((*finished)[0].claimAtTime.ticks, 30);
    const std::string url = sdk.web->Requests().back().url;
    // Cutting the URL at "/api/" keeps the check independent of the configured host.
    EXPECT_EQ(url.substr(url.find("/api/")), "/api/leaderboardseason/ranking-finish?userLimit=10&eventLimit=3");
}

// The match is stricter than in the mailbox client: " 1" with a leading blank is refused here but
// accepted there.
TEST_F(SeasonClient, ScoresAndClaimsAcknowledgeWithOne) {
    struct Case {
        std::string answer;
        bool ok;
    } cases[] = {{"1", true}, {"0", false}, {"", false}, {" 1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.answer + "'");
        AnswerWith(c.answer);
        // The season score, the season claim and the all-time score follow the same
        // acknowledgement rule, so each answer is tried on all three.
        for (int call = 0; call < 3; ++call) {
            std::optional<bool> ok;
            Outcome error;
            auto done = [&] { ok = true; };
            // Either callback gives the flag a value, so the wait ends on success and on refusal
            // alike, and the value then tells which one ran.
            auto fail = [&](int64_t code, const std::string& e) { ok = false, error.emplace(code, e); };
            if (call == 0) ToviLeaderboadSeason::UpdateScore("s 1", 1500, done, fail);
            if (call == 1) ToviLeaderboadSeason::ClaimReward("s 1", done, fail);
            if (call == 2) ToviLeaderboard::UpdateScore(99, done, fail);
            ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return ok.has_value(); }));
            EXPECT_EQ(*ok, c.ok);
            if (!c.ok) {
                EXPECT_EQ(*error, (std::pair<int64_t, std::string>{200, ""}));
            }
        }
    }
    std::vector<std::string> sent;
    for (const auto& r : sdk.web->Requests()) {
        // The first three requests cover one call of each kind; the later answers repeat the same
        // calls with the same arguments.
        if (sent.size() < 3) sent.push_back(r.method + " " + r.url.substr(r.url.find("/api/")) + " " + r.body);
    }
    // The id "s 1" stays as it is inside the JSON body but is percent-encoded in the claim path.
    // The claim line ends in a blank because that GET has no body.
    EXPECT_EQ(sent, (std::vector<std::string>{
                        R"(POST /api/leaderboardseason/update {"eventId":"s 1","score":1500})",
                        "GET /api/leaderboardseason/claim/s%201 ",
                        R"(POST /api/leaderboard/update {"score":99})",
                    }));
}

TEST_F(SeasonClient, GlobalBoardsAndTheFriendBody) {
    AnswerWith(R"({"leaderboard":["US|United States|u9|Bo|2|10"]})");
    // This adds up rows, not calls. The scripted board has one row, so four finished calls give 4.
    int boards = 0;
    Outcome error;
    auto count = [&](LeaderboardInfo info) { boards += static_cast<int>(info.leaderboard.size()); };
    ToviLeaderboard::GetLeaderBoardGlobal(count, {});
    ToviLeaderboard::GetLeaderBoardInCountry(count, {});
    // An empty friend list and an absent one are different requests: the first sends [] and the
    // second sends null.
    ToviLeaderboard::GetLeaderBoardFriend(std::vector<std::string>{}, count, {});
    ToviLeaderboard::GetLeaderBoardFriend(std::nullopt, count, {});
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return boards == 4; }));
    std::vector<std::string> friendBodies;
    for (const auto& r : sdk.web->Requests()) {
        if (r.url.find("/api/leaderboard/friend") != std::string::npos) friendBodies.push_back(r.body);
    }
    // Sorting frees the check from the order in which the requests went out. "[" sorts before "n",
    // so the empty list comes first.
    std::sort(friendBodies.begin(), friendBodies.end());
    EXPECT_EQ(friendBodies, (std::vector<std::string>{R"({"facebookIds":[]})", R"({"facebookIds":null})"}));

    // The row has five fields, so the all-time board rejects it with the same 500 as the season
    // board.
    AnswerWith(R"({"leaderboard":["US|United States|u9|Bo|2"]})");
    ToviLeaderboard::GetLeaderBoardGlobal([](LeaderboardInfo) { FAIL(); },
                                          [&](int64_t code, const std::string& e) { error.emplace(code, e); });
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return error.has_value(); }));
    EXPECT_EQ(error->first, 500);
}

}  // namespace
}  // namespace isle::sdk
