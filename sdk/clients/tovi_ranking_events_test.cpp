// The ranking event twins and the EXP ranking against a scripted web client, the score pace on a moved clock.
#include "sdk/clients/tovi_ranking_events.h"

#include <gtest/gtest.h>

#include "sdk/analytics/analytics_test_support.h"

namespace isle::sdk {
namespace {

using testing::Answer;
using testing::PumpUntil;

using Outcome = std::optional<std::pair<int64_t, std::string>>;

// Row parsing is checked directly, while the clients run in a booted SDK against scripted answers.
// The client tests set an answer, call a client and step frames until a callback or a request
// shows up, then compare the recorded url or body. Where nothing is supposed to happen, they run a
// few extra frames so that an unwanted request or callback has time to appear. The score test
// moves the clock in fixed steps, because the interval is counted by the core.
TEST(RankingRows, SelfIsAnyFieldPastTheFourth) {
    struct Case {
        std::string row;
        int32_t score;
        bool isSelf;
    } cases[] = {
        {"u1|An|3|40", 40, false},
        {"u1|An|3|40|", 40, true},
        {"u1|An|3|40|x|y", 40, true},
        {"u1|An|3|12.5", 0, false},
        {"u1|An|3|99999999999", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto u = RankingUserData::Parse(c.row);
        EXPECT_EQ(u.userId, "u1");
        EXPECT_EQ(u.score, c.score);
        EXPECT_EQ(u.isSelf, c.isSelf);
    }
    // Three fields are one short of the minimum, so this row throws, where a bad score would only
    // give 0.
    EXPECT_THROW(RankingUserData::Parse("u1|An|3"), std::invalid_argument);
}

// Each test has its own SDK and core, so the score timer and the recorded requests do not carry
// over from one test to the next.
class RankingClient : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    // The body is copied into the lambda, since the web client uses it long after this call has
    // returned.
    void AnswerWith(std::string body) {
        sdk.web->answer = [body](const WebRequest&) { return Answer(200, body); };
    }
    // Counts only plain score posts. The end of an EXP run and the leaderboard call use other
    // paths and do not add to it.
    size_t ScorePosts() { return sdk.web->CountUrl("/updatescore"); }
    // Frames of one fixed step each, so the core's score timer moves with the clock.
    void Wait(float seconds) { sdk.rt.StepFor(seconds, 0.02f); }
    testing::BootedSdk sdk{testing::TestFolder("ranking")};
};

// Follows the timer through sent and dropped scores. After the first send, 5 s pass before the
// dropped score and about 14 s more before the count is checked, which is just under 20 s. One
// further second takes the timer past the interval, and the next score goes out.
TEST_F(RankingClient, ScoresKeepTheCoresPace) {
    Wait(25);  // the core's score timer passes the 20 s interval
    ASSERT_TRUE(sdk.core->IsAllowSendScore());
    ToviEventProgress::UpdateScore("e1", 10);
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return ScorePosts() == 1; }));
    EXPECT_EQ(sdk.web->Requests().back().body, R"({"eventId":"e1","score":10})");
    Wait(5);
    ToviEventTimeline::UpdateScore("e2", 20);  // the twins share the timer: dropped
    Wait(14);
    // Gives a request started by mistake a few frames to show up, so that the unchanged count
    // means something.
    for (int i = 0; i < 3; ++i) sdk.rt.Step(0.02f);
    EXPECT_EQ(ScorePosts(), 1u);
    Wait(1);
    ToviEventTimeline::UpdateScore("e2", 30);  // past 20 s after the send
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return ScorePosts() == 2; }));
    EXPECT_NE(sdk.web->Requests().back().url.find("rankingType=1"), std::string::npos);

    // The end of an EXP run holds back the next score as well.
    Wait(25);
    // Both calls run in the same frame: the end of the run goes out and restarts the timer, so the
    // score after it is dropped.
    ToviEXPRanking::EndEvent("lvl", 3, 60, 900);
    ToviEventProgress::UpdateScore("e1", 11);
    // Two scores and one run end make three requests in all; the score count must still be two.
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return sdk.web->Count() >= 3; }));
    for (int i = 0; i < 3; ++i) sdk.rt.Step(0.02f);
    EXPECT_EQ(ScorePosts(), 2u);
}

TEST_F(RankingClient, PathsAndAnswers) {
    AnswerWith(R"(["u1|An|3|40","u2|Lan|4|30|me"])");
    std::optional<std::vector<RankingUserData>> rows;
    // The id holds a space to show the encoding: "e 2" becomes e%202 in the path.
    ToviEventTimeline::UpdateScoreAndGetLeaderBoard("e 2", 30, [&](auto r) { rows = std::move(r); }, {});
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return rows.has_value(); }));
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_TRUE((*rows)[1].isSelf);
    auto last = [&] {
        auto r = sdk.web->Requests().back();
        // Cut from "/api/" on, so the comparison does not depend on the configured domain.
        return r.method + " " + r.url.substr(r.url.find("/api/"));
    };
    EXPECT_EQ(last(), "POST /api/sdk/ranking/leaderboard/e%202?score=30&rankingType=1");

    // Without the reset, the wait below would end at once on the rows of the previous call.
    rows.reset();
    ToviEventProgress::UpdateScoreAndGetLeaderBoard("e1", 5, [&](auto r) { rows = std::move(r); }, {});
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return rows.has_value(); }));
    EXPECT_EQ(last(), "POST /api/sdk/ranking/leaderboard/e1?rankingType=2&score=5");

    AnswerWith(R"([{"id":"t1","rewards":[{"topRange":"1|10","reward":"x"}]}])");
    std::optional<std::vector<ToviEventTimeline::EventData>> events;
    ToviEventTimeline::GetActiveEventsData(2.5, [&](auto e) { events = std::move(e); }, {});
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return events.has_value(); }));
    EXPECT_EQ(last(), "GET /api/sdk/ranking/events?rankingType=1&ratingPoint=2.5");
    // The range "1|10" is split into its two ends, and 10 is the upper one.
    EXPECT_EQ((*events)[0].rewards[0].toTop, 10);

    // The progress event: nothing for an empty or unreadable answer, 500 for a broken reward range.
    for (const std::string nothing : {"", "nope"}) {
        AnswerWith(nothing);
        const size_t before = sdk.web->Count();
        bool called = false;
        // Either callback sets the flag, so the test proves that both stay silent.
        ToviEventProgress::GetEventData("tp", [&](auto) { called = true; }, [&](int64_t, const std::string&) { called = true; });
        // With no callback to wait for, the test waits for the request itself and then runs five
        // frames for the answer to be handled.
        ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return sdk.web->Count() > before; }));
        for (int i = 0; i < 5; ++i) sdk.rt.Step(0.02f);
        EXPECT_FALSE(called);
    }
    // The range "5" has no second part. The record is valid JSON, so the failure comes from
    // converting the rewards and is reported as 500.
    AnswerWith(R"({"id":"p1","triggerPoint":"tp","eventName":"Spring","rewards":[{"topRange":"5"}]})");
    Outcome error;
    ToviEventProgress::GetEventData("tp", [](auto) { FAIL(); }, [&](int64_t c, const std::string& e) { error.emplace(c, e); });
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return error.has_value(); }));
    EXPECT_EQ(error->first, 500);
    AnswerWith(R"({"id":"p1","triggerPoint":"tp","eventName":"Spring","rewards":[{"topRange":"1|5"}]})");
    std::optional<ToviEventProgress::EventData> event;
    ToviEventProgress::GetEventData("tp", [&](auto e) { event = std::move(e); }, {});
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return event.has_value(); }));
    EXPECT_EQ(event->eventName, "Spring");
    EXPECT_EQ(last(), "GET /api/sdk/ranking/events?rankingType=2&triggerPoint=tp");
}

// A list that can be read reaches onComplete; text that is no JSON arrives as code 200 with a
// message, unlike the 500 of a failed conversion in the event calls.
TEST_F(RankingClient, BotsReportReadingFailuresAs200) {
    AnswerWith(R"([{"id":"b1","name":"Bot","finalPoint":70}])");
    std::optional<std::vector<RankingEXPDataItem>> bots;
    ToviEXPRanking::GetBot("tp", 4, [&](auto b) { bots = std::move(b); }, {});
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return bots.has_value(); }));
    ASSERT_EQ(bots->size(), 1u);
    EXPECT_EQ((*bots)[0].finalPoint, 70);

    AnswerWith("not json");
    Outcome error;
    ToviEXPRanking::GetBot("tp", 4, [](auto) { FAIL(); }, [&](int64_t c, const std::string& e) { error.emplace(c, e); });
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return error.has_value(); }));
    EXPECT_EQ(error->first, 200);
    EXPECT_FALSE(error->second.empty());
}

}  // namespace
}  // namespace isle::sdk
