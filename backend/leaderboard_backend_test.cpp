// The board, gift code and newsletter clients against the back-end substitute over loopback, on seeded
// content: scores then boards, a claim and a code that pay once, bad bodies refused, and a restart.
#include <gtest/gtest.h>

#include <httplib.h>

#include "backend/backend_test_support.h"
#include "sdk/clients/tovi_leaderboard.h"
#include "sdk/clients/tovi_ranking_events.h"
#include "sdk/clients/tovi_sendy.h"
#include "sdk/clients/tovi_user.h"
#include "sdk/clients/validator_gift_code.h"

namespace isle::sdk {
namespace {

using testing::LoopbackGame;
using testing::PumpUntil;

// Used as an end time that a run of the tests will not reach, so an event seeded with it stays
// open, and one with only its claim end set to it stays claimable.
constexpr int64_t FAR_FUTURE = 700'000'000'000'000'000;  // ticks, year 2219

// Seeds one running event, one finished event and one gift code before each test. "spring" ends at
// FAR_FUTURE and so takes scores; "winter" ended at tick 1 but can be claimed until FAR_FUTURE, so
// it refuses scores and pays rewards. The helpers turn callback calls into plain return values by
// pumping rt until an answer arrives.
class BoardsBackend : public LoopbackGame {
protected:
    // The base SetUp has to run first, because the seeding goes through the server it leaves in
    // place.
    void SetUp() override {
        LoopbackGame::SetUp();
        server->Seed(R"({
            "seasonEvents": [
                {"id": "spring", "scoreType": "flowers", "eventType": 1, "endTime": )" + std::to_string(FAR_FUTURE) +
                     R"(, "endClaimTime": )" + std::to_string(FAR_FUTURE + 1) + R"(,
                 "rewards": [{"topRange": "1|3", "reward": "gem:30"}]},
                {"id": "winter", "eventType": 1, "endTime": 1, "endClaimTime": )" + std::to_string(FAR_FUTURE) + R"(,
                 "rewards": [{"topRange": "1|10", "reward": "gem:10"}]}
            ],
            "giftCodes": [{"code": "SPRING24", "gift": "gem:100", "quota": 1}]
        })");
    }
    // "ok", or the error's status.
    std::string Ack(const std::function<void(std::function<void()>, ToviBehaviour::ErrorCallback)>& call) {
        // Stays unset until a callback runs, so a call that gets no answer fails the expectation
        // and gives "none", which equals neither "ok" nor a status.
        std::optional<std::string> outcome;
        // A refusal can come back as "200": the back-end answers some refused updates and claims
        // with status 200 and the body 0, and the client reports those through the error callback
        // with that status.
        call([&] { outcome = "ok"; }, [&](int64_t code, const std::string&) { outcome = std::to_string(code); });
        EXPECT_TRUE(PumpUntil(*rt, [&] { return outcome.has_value(); }));
        return outcome.value_or("none");
    }
    // Passes no error handler, so a failed request shows up as a wait that runs out, followed by
    // an empty board.
    LeaderboardInfo Board(const std::string& eventId) {
        std::optional<LeaderboardInfo> info;
        ToviLeaderboadSeason::GetLeaderBoard(eventId, [&](LeaderboardInfo i) { info = std::move(i); }, {});
        EXPECT_TRUE(PumpUntil(*rt, [&] { return info.has_value(); }));
        return info.value_or(LeaderboardInfo{});
    }
    // Sends a request past the clients, for bodies and parameters they would not produce
    // themselves, with the current player's token. The result is the status, a space and the body,
    // so its first three characters are the status; "no answer" matches no status in that
    // comparison.
    std::string Raw(const std::string& method, const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", server->port());
        httplib::Headers headers{{"Authorization", "Bearer " + core->GetAccessToken()}};
        auto r = method == "GET" ? client.Get(path, headers) : client.Post(path, headers, body, "application/json");
        return r ? std::to_string(r->status) + " " + r->body : "no answer";
    }
};

// Device b is the current player from its login onwards, so isSelf, rank and score below are seen
// from its side.
TEST_F(BoardsBackend, SeasonScoresRankAndAClaimPaysOnce) {
    StartGame("device-a");
    LogIn();
    EXPECT_EQ(Ack([](auto ok, auto fail) { ToviLeaderboadSeason::UpdateScore("spring", 500, ok, fail); }), "ok");
    StartGame("device-b");
    LogIn();
    EXPECT_EQ(Ack([](auto ok, auto fail) { ToviLeaderboadSeason::UpdateScore("spring", 500, ok, fail); }), "ok");
    // A lower total is still acknowledged with "ok"; that it changed nothing shows only on the
    // board read below.
    EXPECT_EQ(Ack([](auto ok, auto fail) { ToviLeaderboadSeason::UpdateScore("spring", 300, ok, fail); }), "ok");
    // "winter" ended at tick 1, so the score is turned away with status 200 and the body 0, which
    // Ack reports as "200".
    EXPECT_EQ(Ack([](auto ok, auto fail) { ToviLeaderboadSeason::UpdateScore("winter", 900, ok, fail); }), "200");

    // The earlier of two equal scores leads; the lower later total did not replace the higher.
    auto board = Board("spring");
    ASSERT_EQ(board.leaderboard.size(), 2u);
    EXPECT_FALSE(board.leaderboard[0].isSelf);
    EXPECT_TRUE(board.leaderboard[1].isSelf);
    EXPECT_EQ(board.leaderboard[1].score, 500);
    // No score is above 500 and one equal score is earlier, so the rank is 0 + 1 + 1 = 2.
    EXPECT_EQ(board.rank, 2);
    EXPECT_EQ(board.score, 500);

    std::optional<std::vector<ToviLeaderboadSeason::EventData>> events;
    ToviLeaderboadSeason::GetActiveEventsData([&](auto e) { events = std::move(e); }, {});
    ASSERT_TRUE(PumpUntil(*rt, [&] { return events.has_value(); }));
    // Only "spring" is listed, since "winter" has ended. Its range "1|3" is parsed into bounds,
    // which gives the toTop of 3 checked next.
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ((*events)[0].rewards[0].toTop, 3);

    // The finished event: seeded scores, then the claim pays once and is kept over a restart.
    server->Leaderboards().PutSeasonScores("winter", {{core->UserId.value_or(""), 70}, {"bot", 90}}, 5);
    // The scores went straight into the store because the update route refuses a finished event.
    // With 70 against the bot's 90 the player ranks second, inside the range "1|10", so the first
    // claim pays; the second finds the claim already recorded.
    EXPECT_EQ(Ack([](auto ok, auto fail) { ToviLeaderboadSeason::ClaimReward("winter", ok, fail); }), "ok");
    EXPECT_EQ(Ack([](auto ok, auto fail) { ToviLeaderboadSeason::ClaimReward("winter", ok, fail); }), "200");
    // The client side goes before the server it talks to. Nothing is seeded again after the
    // restart, so the event, the claim and the scores checked below must all come from what was
    // stored.
    rt.reset();
    server.reset();
    StartServer();
    StartGame("device-b");
    LogIn();
    // An event lost in the restart would answer 404 here, and a lost claim would answer "ok"; only
    // both being kept gives "200".
    EXPECT_EQ(Ack([](auto ok, auto fail) { ToviLeaderboadSeason::ClaimReward("winter", ok, fail); }), "200");
    EXPECT_EQ(Board("spring").leaderboard.size(), 2u);
}

TEST_F(BoardsBackend, BadBodiesAreRefusedAndChangeNothing) {
    StartGame("device-a");
    LogIn();
    // The bodies stop at different checks: text that does not parse, a score or id of the wrong
    // type, a list in place of an object, an event that does not exist, a fraction where an
    // integer is needed, and a friend list that is not a list.
    struct Case {
        std::string path, body, status;
    } cases[] = {
        {"/api/leaderboardseason/update", "{not json", "400"},
        {"/api/leaderboardseason/update", R"({"eventId":"spring","score":"many"})", "400"},
        {"/api/leaderboardseason/update", R"({"eventId":7,"score":1})", "400"},
        {"/api/leaderboardseason/update", R"([1,2])", "400"},
        {"/api/leaderboardseason/update", R"({"eventId":"nope","score":1})", "404"},
        {"/api/leaderboard/update", R"({"score":1.5})", "400"},
        {"/api/leaderboard/friend", R"({"facebookIds":"x"})", "400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        std::string answer = Raw("POST", c.path, c.body);
        EXPECT_EQ(answer.substr(0, 3), c.status);
        // Each refusal must also carry a JSON error body with a Message field, not just a status.
        EXPECT_NE(answer.find("\"Message\""), std::string::npos);
    }
    // The read routes refuse as well: an unknown event gives 404, and a limit that is not a number
    // gives 400.
    EXPECT_EQ(Raw("GET", "/api/leaderboardseason/leaderboard?eventId=nope", "").substr(0, 3), "404");
    EXPECT_EQ(Raw("GET", "/api/leaderboardseason/ranking-finish?userLimit=x&eventLimit=1", "").substr(0, 3), "400");
    // The event exists, so this reads a real board with no rows, which shows that none of the
    // refused bodies left a score behind.
    EXPECT_TRUE(Board("spring").leaderboard.empty());

    // The all-time board keeps the highest total.
    EXPECT_EQ(Ack([](auto ok, auto fail) { ToviLeaderboard::UpdateScore(40, ok, fail); }), "ok");
    // Acknowledged although 10 is below the stored 40; the update is accepted and the higher total
    // stays.
    EXPECT_EQ(Ack([](auto ok, auto fail) { ToviLeaderboard::UpdateScore(10, ok, fail); }), "ok");
    std::optional<LeaderboardInfo> global;
    ToviLeaderboard::GetLeaderBoardFriend(std::vector<std::string>{"fb1"}, [&](LeaderboardInfo i) { global = i; }, {});
    ASSERT_TRUE(PumpUntil(*rt, [&] { return global.has_value(); }));
    // The friend id matches nobody, yet the player's own row comes back, because the friend route
    // answers with the world board.
    ASSERT_EQ(global->leaderboard.size(), 1u);
    EXPECT_EQ(global->leaderboard[0].score, 40);
}

// Off until mended: on a fresh checkout the first redeem answers 500 and the second pays the gift.
TEST_F(BoardsBackend, GiftCodesAndTheNewsletter) {
    StartGame("device-a");
    LogIn();
    // Folds both callbacks into one string with a prefix, so a gift and an error message cannot be
    // taken for each other.
    auto redeem = [&](const std::string& code) {
        std::optional<std::string> outcome;
        ValidatorGiftCode::RedeemGiftCode(code, [&](const std::string& g) { outcome = "gift " + g; },
                                          [&](const std::string& e) { outcome = "error " + e; });
        EXPECT_TRUE(PumpUntil(*rt, [&] { return outcome.has_value(); }));
        return outcome.value_or("none");
    };
    EXPECT_EQ(redeem("SPRING24"), "gift gem:100");
    EXPECT_EQ(redeem("SPRING24"), "error This giftcode was already used");
    EXPECT_EQ(redeem("NOPE"), "error This giftcode does not exist");
    StartGame("device-b");
    LogIn();
    // The quota of 1 was used by the first player, so a player who never redeemed the code is
    // turned away for the quota and not for having used it.
    EXPECT_EQ(redeem("SPRING24"), "error This giftcode out of quota");
    EXPECT_EQ(server->GiftCodes().RedeemedCount("SPRING24"), 1);

    EXPECT_EQ(Ack([](auto ok, auto fail) {
                  ToviSendy::Subscribe("lan@isle.example", "Lan", std::map<std::string, std::string>{{"farm", "Isle"}},
                                       ok, fail);
              }),
              "ok");
    std::optional<SendySubscribedStatus> status;
    ToviSendy::CheckSubscribeStatus("lan@isle.example", [&](SendySubscribedStatus s) { status = s; }, {});
    ASSERT_TRUE(PumpUntil(*rt, [&] { return status.has_value(); }));
    EXPECT_EQ(*status, SendySubscribedStatus::Subscribed);
    EXPECT_EQ(Ack([](auto ok, auto fail) { ToviSendy::UnSubscribe("lan@isle.example", ok, fail); }), "ok");
    EXPECT_EQ(server->GiftCodes().SubscriberStatus("lan@isle.example"), 2);
    EXPECT_EQ(Ack([](auto ok, auto fail) { ToviSendy::Subscribe("not-an-address", "", std::nullopt, ok, fail); }), "400");
    EXPECT_EQ(Raw("POST", "/api/sendy/subscribe/a@b.c", R"({"n":1})").substr(0, 3), "400");
    EXPECT_EQ(server->GiftCodes().SubscriberStatus("a@b.c"), 0);

    // The request record keeps neither the token nor an address.
    for (const auto& r : server->Requests()) {
        // The raw subscribe call above carries an address in its path, so a record that kept paths
        // just as they came in would fail here.
        EXPECT_EQ(r.path.find('@'), std::string::npos) << r.path;
        EXPECT_EQ(r.query.find('@'), std::string::npos) << r.query;
    }
}

TEST_F(BoardsBackend, RowsShowTheRecordsNameAndTheLoginsCountry) {
    // Reads a whole board and reduces each row to name/picture/country, in board order, so that
    // order and content can be compared in one step.
    auto board = [&](bool inCountry) {
        std::optional<LeaderboardInfo> info;
        auto done = [&](LeaderboardInfo i) { info = std::move(i); };
        inCountry ? ToviLeaderboard::GetLeaderBoardInCountry(done, {}) : ToviLeaderboard::GetLeaderBoardGlobal(done, {});
        EXPECT_TRUE(PumpUntil(*rt, [&] { return info.has_value(); }));
        std::vector<std::string> rows;
        for (const auto& r : info.value_or(LeaderboardInfo{}).leaderboard) {
            rows.push_back(r.userName + "/" + r.avatar + "/" + r.countryCode);
        }
        return rows;
    };
    // The record reaches the back-end on its own: wait until a row shows `row`.
    auto waitForRow = [&](const std::string& row) {
        // SetUserProperties gives no callback to wait on, so the board is read again up to 50
        // times; each read is a full round trip that also pumps rt, which lets the pending record
        // go out.
        for (int i = 0; i < 50; ++i) {
            auto rows = board(false);
            if (std::find(rows.begin(), rows.end(), row) != rows.end()) return true;
        }
        return false;
    };
    struct Player {
        const char* device;
        const char* country;
        const char* name;
        int64_t score;
    };
    for (const Player& p : {Player{"device-a", "VN", "Lan", 30}, Player{"device-b", "JP", "Aiko", 20},
                            Player{"device-c", "VN", "Minh", 10}}) {
        StartGame(p.device, p.country);
        LogIn();
        EXPECT_EQ(Ack([&](auto ok, auto fail) { ToviLeaderboard::UpdateScore(p.score, ok, fail); }), "ok");
        ToviUser::SetUserProperties(PropertyMap{{"name", p.name}, {"avatar", std::string("pic-") + p.name}});
        // Waiting here makes sure this player's record has arrived before the loop moves on to the
        // next device.
        EXPECT_TRUE(waitForRow(std::string(p.name) + "/pic-" + p.name + "/" + p.country));
    }
    EXPECT_EQ(board(false), (std::vector<std::string>{"Lan/pic-Lan/VN", "Aiko/pic-Aiko/JP", "Minh/pic-Minh/VN"}));
    // The current player is now device-c, whose country is VN, so the JP row drops out while the
    // others keep their order.
    EXPECT_EQ(board(true), (std::vector<std::string>{"Lan/pic-Lan/VN", "Minh/pic-Minh/VN"}));

    // A later login keeps the name and picture; a later record keeps the country.
    StartGame("device-b", "FR");
    LogIn();
    // The score is still 20, so the row stays second; only its country changed with the new login.
    EXPECT_EQ(board(false)[1], "Aiko/pic-Aiko/FR");
    // Sets the name alone. The row must still show the earlier picture, so a partial change may
    // not blank the rest of the record.
    ToviUser::SetUserProperties(PropertyMap{{"name", "Aiko S"}});
    EXPECT_TRUE(waitForRow("Aiko S/pic-Aiko/FR"));
}

TEST_F(BoardsBackend, RankingEventsAndExpRivals) {
    server->Seed(R"({
        "rankingEvents": [
            {"rankingType": 2, "id": "p1", "triggerPoint": "harvest", "eventName": "Harvest", "endTime": )" +
                 std::to_string(FAR_FUTURE) + R"(, "rewards": [{"topRange": "1|5", "reward": "gem:3"}]},
            {"rankingType": 1, "id": "t1", "minRatingPoint": 2, "endTime": )" + std::to_string(FAR_FUTURE) + R"(}
        ],
        "expBots": [{"triggerPoint": "harvest", "level": 3, "id": "b1", "name": "Bot", "finalPoint": 80}]
    })");
    StartGame("device-a");
    LogIn();
    std::optional<ToviEventProgress::EventData> event;
    ToviEventProgress::GetEventData("harvest", [&](auto e) { event = std::move(e); }, {});
    ASSERT_TRUE(PumpUntil(*rt, [&] { return event.has_value(); }));
    EXPECT_EQ(event->eventName, "Harvest");
    EXPECT_EQ(event->rewards[0].toTop, 5);

    std::optional<std::vector<RankingUserData>> rows;
    // One call both stores the score and returns the board, so the player's own row is already in
    // the answer.
    ToviEventProgress::UpdateScoreAndGetLeaderBoard("p1", 42, [&](auto r) { rows = std::move(r); }, {});
    ASSERT_TRUE(PumpUntil(*rt, [&] { return rows.has_value(); }));
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0].score, 42);
    EXPECT_TRUE((*rows)[0].isSelf);

    // The seeded event asks for a rating of at least 2, so 1.5 sees no event and 2.5 sees one.
    for (double rating : {1.5, 2.5}) {
        std::optional<std::vector<ToviEventTimeline::EventData>> events;
        ToviEventTimeline::GetActiveEventsData(rating, [&](auto e) { events = std::move(e); }, {});
        ASSERT_TRUE(PumpUntil(*rt, [&] { return events.has_value(); }));
        EXPECT_EQ(events->size(), rating > 2 ? 1u : 0u);
    }

    std::optional<std::vector<RankingEXPDataItem>> bots;
    ToviEXPRanking::GetBot("harvest", 3, [&](auto b) { bots = std::move(b); }, {});
    ASSERT_TRUE(PumpUntil(*rt, [&] { return bots.has_value(); }));
    ASSERT_EQ(bots->size(), 1u);
    EXPECT_EQ((*bots)[0].finalPoint, 80);
    // There is no callback for this call either, so the test pumps until the store shows a
    // finished run for the player.
    ToviEXPRanking::EndEvent("harvest", 3, 61, 95);
    const std::string user = core->UserId.value_or("");
    ASSERT_TRUE(PumpUntil(*rt, [&] { return !server->Rankings().EndedRuns(user).empty(); }));
    EXPECT_EQ(server->Rankings().EndedRuns(user)[0].finalPoint, 95);

    EXPECT_EQ(Raw("POST", "/api/sdk/ranking/updatescore?rankingType=3", "{}").substr(0, 3), "400");
    EXPECT_EQ(Raw("POST", "/api/sdk/ranking/updatescore?rankingType=2", R"({"eventId":"p1","score":"x"})").substr(0, 3),
              "400");
    EXPECT_EQ(Raw("POST", "/api/expranking/end", "[]").substr(0, 3), "400");
}

// Seeds a server that is never started. Each document must be refused as a whole, with a message
// that says where the fault lies; list positions count from zero, so the second gift code is
// giftCodes[1].
TEST(BackendSeed, AFaultyDocumentNamesItsFaultAndStoresNothing) {
    engine::Log::SetConsoleEnabled(false);
    backend::BackendServer server;
    struct Case {
        std::string doc, fault;
    } cases[] = {
        {"[]", "not a JSON object"},
        {R"({"giftCodes":[{"code":"A","gift":"g"},{"code":"B"}]})", "giftCodes[1]"},
        {R"({"seasonEvents":[{"id":"s","rewards":[{"topRange":"13"}]}]})", "seasonEvents[0]"},
        {R"({"mails":{}})", "mails is not a list"},
        {R"({"mail":[]})", "unknown key mail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        try {
            server.Seed(c.doc);
            // Reached only if Seed did not throw, which means that a faulty document was taken.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(server.GiftCodes().RedeemedCount("A"), 0);
    // A stored event would give a JSON board even without scores, so an empty string shows that
    // the event "s" was not stored.
    EXPECT_TRUE(server.Leaderboards().SeasonBoard("s", "u", false).empty());
}

}  // namespace
}  // namespace isle::sdk
