// isle-cloud's rules, checked in the server on every call: who writes what, which tokens count, which
// names are taken, and what another player reads. A refusal leaves every stored document as it was.
#include <gtest/gtest.h>

#include <httplib.h>

#include "backend/cloud/cloud_test_support.h"
#include "backend/cloud/document_rules.h"

namespace isle::backend::cloud {
namespace {

using testing::CloudPlayer;

// Drives a real server over loopback with three signed-in players and checks both the answer and
// what is stored afterwards. SetUp starts the server, signs the players in and commits ana's
// documents; the tests then send raw requests through Post and GetPath, with any token they like,
// and compare Stored before and after a refusal. Server and players share one test clock, so a
// test can make tokens expire without waiting. Positions in players, uids and tokens match: 0 is
// ana, 1 ben, 2 cai.
class CloudRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        CloudOptions options;
        options.databasePath = (folder.path() / "cloud.db").string();
        options.clockUnixMs = clock.Source();
        server = std::make_unique<CloudServer>(options);
        ASSERT_TRUE(server->Start());
        // The order matters: the tests pick tokens by position, and Sub ties $A, $B and $C to the
        // first three uids.
        for (const char* name : {"ana", "ben", "cai"}) {
            std::filesystem::create_directories(folder.path() / name);
            players.push_back(std::make_unique<CloudPlayer>(http, server->Root(), folder.path() / name, clock, name));
            uids.push_back(testing::SignIn(queue, *players.back()));
            // A failed sign-in stops SetUp here, before an empty uid could end up in the batches.
            ASSERT_FALSE(uids.back().empty());
            tokens.push_back(testing::Await(queue, players.back()->auth.GetIdToken()).Result());
        }
        // Ana's documents, as the game leaves them.
        ASSERT_EQ(Post(tokens[0], "/v1/commit", Sub(R"({"writes": [
            {"op": "set", "collection": "Main", "id": "$A", "fields": {"data": "{}", "deviceId": "ana-phone", "accountId": "ANA001"}},
            {"op": "set", "collection": "Map_0", "id": "$A", "fields": {"data": "{}"}},
            {"op": "set", "collection": "Follows", "id": "$A", "fields": {"likes": 0, "likedUsers": [],
             "follower": [{"userId": "isle_default_friend"}], "recentLikes": []}}]})")).status,
                  200);
    }

    // Fills the players' ids into a text, since they are known only after sign-in:
    // "/v1/documents/Main/$A" ends in ana's uid. Each search starts again from the beginning, so a
    // uid must not contain its own mark, or the loop would not end.
    std::string Sub(std::string text) const {
        for (auto [mark, value] : {std::pair{"$A", uids[0]}, {"$B", uids[1]}, {"$C", uids[2]}}) {
            for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, 2, value);
        }
        return text;
    }
    // Status 0 means that no HTTP response came back, which no expected status matches.
    struct Answer {
        int status = 0;
        std::string body;
    };
    // Goes around the player's own client, so that a token can be wrong or missing. An empty token
    // sends no Authorization header at all, which is a different case from a bad one.
    Answer Post(const std::string& token, const std::string& path, const std::string& body) {
        httplib::Client c("127.0.0.1", server->port());
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        auto r = c.Post(path.c_str(), headers, body, "application/json");
        return r ? Answer{r->status, r->body} : Answer{};
    }
    // Treats the token as Post does. The path is sent as given, so a test escapes it itself.
    Answer GetPath(const std::string& token, const std::string& path) {
        httplib::Client c("127.0.0.1", server->port());
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        auto r = c.Get(path.c_str(), headers);
        return r ? Answer{r->status, r->body} : Answer{};
    }
    // Every document the cases could touch, as stored.
    std::string Stored() {
        std::string all;
        for (const auto& uid : uids) {
            for (const char* c : {"Main", "Map_0", "Follows"}) {
                // Reads from the database, past the rules that trim what a player sees. The
                // version is part of the text, so even a write that left the same fields would
                // show, and a deleted document differs from one never written.
                const StoredDoc d = server->Database().Read({c, uid});
                all += std::string(c) + "/" + uid + " " + std::to_string(d.exists) + " " + std::to_string(d.version) +
                       " " + d.fields.dump() + "\n";
            }
        }
        return all;
    }

    // Members are destroyed in reverse order: the players go first, then the server, and only then
    // the HTTP client, queue, clock and folder they were built on.
    testing::TempFolder folder;
    testing::TestClock clock;
    engine::MainThreadQueue queue;
    engine::HttpClient http{queue};
    std::unique_ptr<CloudServer> server;
    std::vector<std::unique_ptr<CloudPlayer>> players;
    std::vector<std::string> uids, tokens;
};

// The rows share one server and run in order. Only the first is accepted; each later one must
// leave the documents as it found them, so a refused row cannot influence the next.
TEST_F(CloudRulesTest, WritesTable) {
    // Who: 0 ana, 1 ben, 2 cai; -1 none, -2 forged, -3 ben's session under ana's id.
    struct Case {
        const char* name;
        int who;
        // Null for the row whose batch is built in the loop, because its id is 300 characters
        // long.
        const char* batch;
        int status;
    };
    // Several refused rows are near misses of allowed batches. The like of 5 does record $A in
    // ben's likedUsers, so the amount is what is wrong with it; the row that wipes recent likes
    // keeps 1 entry, where the accepted like in FollowUnfollowAndOneLike keeps 5.
    const Case cases[] = {
        {"own writes", 1, R"({"writes": [
            {"op": "set", "collection": "Main", "id": "$B", "fields": {"data": "{}", "deviceId": "ben-phone"}},
            {"op": "set", "collection": "Map_999", "id": "$B", "fields": {"data": "{}"}},
            {"op": "merge", "collection": "Follows", "id": "$B", "fields": {"likes": 0}},
            {"op": "delete", "collection": "Map_999", "id": "$B"}]})", 200},
        {"another player's Main", 1, R"({"writes": [{"op": "set", "collection": "Main", "id": "$A", "fields": {"data": "x"}}]})", 403},
        {"another player's island", 1, R"({"writes": [{"op": "merge", "collection": "Map_0", "id": "$A", "fields": {"data": "x"}}]})", 403},
        {"a follow map naming someone else", 1, R"({"writes": [{"op": "merge", "collection": "Follows", "id": "$A",
            "transforms": [{"field": "follower", "arrayUnion": [{"userId": "$C", "username": "cai"}]}]}]})", 403},
        {"two follow maps", 1, R"({"writes": [{"op": "merge", "collection": "Follows", "id": "$A",
            "transforms": [{"field": "follower", "arrayUnion": [{"userId": "$B"}, {"userId": "$B", "level": 2}]}]}]})", 403},
        {"a plain field of another's Follows", 1, R"({"writes": [{"op": "merge", "collection": "Follows", "id": "$A", "fields": {"likes": 1000}}]})", 403},
        {"deleting another's Follows", 1, R"({"writes": [{"op": "delete", "collection": "Follows", "id": "$A"}]})", 403},
        {"setting another's Follows", 1, R"({"writes": [{"op": "set", "collection": "Follows", "id": "$A",
            "transforms": [{"field": "follower", "arrayUnion": [{"userId": "$B"}]}]}]})", 403},
        {"removing someone else's entries", 1, R"({"writes": [{"op": "update", "collection": "Follows", "id": "$A",
            "transforms": [{"field": "follower", "removeMapsByKey": "userId", "value": "isle_default_friend"}]}]})", 403},
        {"a like not recorded as the liker's", 1, R"({"writes": [{"op": "update", "collection": "Follows", "id": "$A",
            "transforms": [{"field": "likes", "increment": 1}]}]})", 403},
        {"a like of more than one", 1, R"({"writes": [
            {"op": "update", "collection": "Follows", "id": "$A", "transforms": [{"field": "likes", "increment": 5}]},
            {"op": "merge", "collection": "Follows", "id": "$B", "transforms": [{"field": "likedUsers", "arrayUnion": ["$A"]}]}]})", 403},
        {"recent likes that wipe the list", 1, R"({"writes": [
            {"op": "update", "collection": "Follows", "id": "$A", "transforms": [{"field": "likes", "increment": 1},
             {"field": "recentLikes", "prepend": {"userId": "$B"}, "keep": 1}]},
            {"op": "merge", "collection": "Follows", "id": "$B", "transforms": [{"field": "likedUsers", "arrayUnion": ["$A"]}]}]})", 403},
        {"no token", -1, R"({"writes": [{"op": "set", "collection": "Main", "id": "$B", "fields": {}}]})", 401},
        {"a forged token", -2, R"({"writes": [{"op": "set", "collection": "Main", "id": "$A", "fields": {}}]})", 401},
        {"another user's session", -3, R"({"writes": [{"op": "set", "collection": "Main", "id": "$A", "fields": {}}]})", 401},
        {"an id with a slash", 0, R"({"writes": [{"op": "set", "collection": "Main", "id": "$A/x", "fields": {}}]})", 400},
        {"a 300-character id", 0, nullptr, 400},
        {"an unknown collection", 0, R"({"writes": [{"op": "set", "collection": "Users", "id": "$A", "fields": {}}]})", 400},
        {"island 1000", 0, R"({"writes": [{"op": "set", "collection": "Map_1000", "id": "$A", "fields": {}}]})", 400},
        {"a field that is a path", 0, R"({"writes": [{"op": "merge", "collection": "Main", "id": "$A", "fields": {"a.b": 1}}]})", 400},
        {"an unknown operation", 0, R"({"writes": [{"op": "replace", "collection": "Main", "id": "$A", "fields": {}}]})", 400},
        {"no writes", 0, R"({"writes": []})", 400},
        {"not JSON", 0, R"({"writes": [)", 400},
    };
    // Ana's real uid in front, followed by made-up parts: knowing a player's id must not be enough
    // to write as her.
    const std::string forged = uids[0] + ".0123456789abcdef." + std::string(48, 'a');
    // The cut starts at the first dot and includes it: if ben's token is B.rest, this is A.rest.
    // The rest belongs to a live session, so the server has to tie the session to the uid in front
    // of it.
    const std::string swapped = uids[0] + tokens[1].substr(tokens[1].find('.'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string batch = c.batch ? Sub(c.batch)
                                    : Sub(R"({"writes": [{"op": "set", "collection": "Main", "id": ")" + std::string(300, 'a') +
                                          R"(", "fields": {}}]})");
        // Who -1 falls through to the empty string, for which Post sends no header.
        const std::string token = c.who >= 0 ? tokens[static_cast<size_t>(c.who)] : c.who == -2 ? forged : c.who == -3 ? swapped : "";
        // Taken anew for each row, since the accepted first row changes ben's documents.
        const std::string before = Stored();
        const Answer a = Post(token, "/v1/commit", batch);
        EXPECT_EQ(a.status, c.status) << a.body;
        if (c.status != 200) {
            // Parsing without exceptions turns a body that is not JSON into a discarded value;
            // is_object is then false, and the row fails with its body printed instead of the test
            // ending in a throw.
            auto j = nlohmann::json::parse(a.body, nullptr, false);
            EXPECT_TRUE(j.is_object() && j.contains("Message") && j["Message"].is_string()) << a.body;
            // This also shows that a batch is refused whole: in the like of 5, the second write
            // touches only ben's own document, and it must not be stored either.
            EXPECT_EQ(Stored(), before);
        }
    }
}

// The steps build on one another: ben follows ana and cai, likes ana once, fails to like her
// again, then unfollows her.
TEST_F(CloudRulesTest, FollowUnfollowAndOneLike) {
    const char* follow = R"({"writes": [
        {"op": "merge", "collection": "Follows", "id": "$B", "transforms": [{"field": "following", "arrayUnion": [{"userId": "$A"}]}]},
        {"op": "merge", "collection": "Follows", "id": "$A", "transforms": [{"field": "follower", "arrayUnion": [{"userId": "$B", "level": 3}]}]}]})";
    // Unlike the refused rows of WritesTable, ben adds exactly one follower entry to ana's
    // document, and it names himself.
    EXPECT_EQ(Post(tokens[1], "/v1/commit", Sub(follow)).status, 200);
    // Following a player without a Follows document makes one.
    const char* followCai = R"({"writes": [{"op": "merge", "collection": "Follows", "id": "$C",
        "transforms": [{"field": "follower", "arrayUnion": [{"userId": "$B"}]}]}]})";
    EXPECT_EQ(Post(tokens[1], "/v1/commit", Sub(followCai)).status, 200);
    EXPECT_TRUE(server->Database().Read({"Follows", uids[2]}).exists);

    // A like is one batch of three writes: two to ana's document, for the recent entry and the
    // count, and one that records her in ben's likedUsers.
    const char* like = R"({"writes": [
        {"op": "update", "collection": "Follows", "id": "$A", "transforms": [{"field": "recentLikes", "prepend": {"userId": "$B", "username": "ben", "timestamp": 1}, "keep": 5}]},
        {"op": "update", "collection": "Follows", "id": "$A", "transforms": [{"field": "likes", "increment": 1}]},
        {"op": "merge", "collection": "Follows", "id": "$B", "transforms": [{"field": "likedUsers", "arrayUnion": ["$A"]}]}]})";
    EXPECT_EQ(Post(tokens[1], "/v1/commit", Sub(like)).status, 200);
    const std::string liked = Stored();
    // The same batch again, now that ben's likedUsers already names ana. None of its three writes
    // may count, so versions stay as well, and likes is 0 + 1 = 1.
    const Answer second = Post(tokens[1], "/v1/commit", Sub(like));
    EXPECT_EQ(second.status, 403) << second.body;
    EXPECT_EQ(Stored(), liked);
    EXPECT_EQ(server->Database().Read({"Follows", uids[0]}).fields["likes"], 1);

    // Unfollow and account deletion take only the caller's own entries away.
    const char* unfollow = R"({"writes": [{"op": "update", "collection": "Follows", "id": "$A",
        "transforms": [{"field": "follower", "removeMapsByKey": "userId", "value": "$B"},
                       {"field": "following", "arrayRemove": [{"userId": "$B", "level": 1}, "$B"]}]}]})";
    // Ana's document has no "following" field at this point, so removing from an absent list must
    // be accepted too.
    EXPECT_EQ(Post(tokens[1], "/v1/commit", Sub(unfollow)).status, 200);
    // Ben's entry was stored with level 3 and is removed by its userId alone; the default friend
    // from SetUp has to survive.
    EXPECT_EQ(server->Database().Read({"Follows", uids[0]}).fields["follower"], Json::parse(R"([{"userId": "isle_default_friend"}])"));
}

// One document is read as its owner, as another player and without a token. Only deviceId is held
// back from the last two; accountId stays readable.
TEST_F(CloudRulesTest, ReadsNeedNoTokenButAValidOneAndNeverServeAnotherPlayersDevice) {
    const std::string path = Sub("/v1/documents/Main/$A");
    // Returns a copy, so the result outlives the parsed body it comes from.
    auto fields = [](const Answer& a) { return Json::parse(a.body)["fields"]; };
    EXPECT_EQ(fields(GetPath(tokens[0], path))["deviceId"], "ana-phone");
    EXPECT_FALSE(fields(GetPath(tokens[1], path)).contains("deviceId"));
    EXPECT_FALSE(fields(GetPath("", path)).contains("deviceId"));
    EXPECT_EQ(fields(GetPath("", path))["accountId"], "ANA001");
    const Answer query = Post(tokens[1], "/v1/query", R"({"collection": "Main", "field": "accountId", "equals": "ANA001", "limit": 1})");
    ASSERT_EQ(query.status, 200);
    // A query is a second way to the same document and has to hide the field just as the direct
    // read does.
    EXPECT_FALSE(Json::parse(query.body)["documents"][0]["fields"].contains("deviceId"));
    // A bad token is not treated as a missing one: the same path answers without any token.
    EXPECT_EQ(GetPath("forged.token.here", path).status, 401);
    // One character over the limit of 128 that the Names test pins down.
    EXPECT_EQ(GetPath("", "/v1/documents/Main/" + std::string(129, 'a')).status, 400);
    EXPECT_EQ(GetPath("", "/v1/documents/Main/a%2Fb").status, 404);  // a slash makes it another route
    EXPECT_EQ(GetPath("", Sub("/v1/documents/Secrets/$A")).status, 400);

    // An expired token is refused, reads included; the client renews its own first.
    clock.Advance(2 * 60 * 60 * 1000);
    // Two hours are 7,200,000 ms on the shared clock. This step comes last because it ends the
    // validity of the tokens kept in the fixture.
    EXPECT_EQ(GetPath(tokens[1], path).status, 401);
    // The player's own store reads the same document after the jump, and succeeds only by renewing
    // the token itself.
    auto renewed = testing::Await(queue, players[1]->store.Get("Main", uids[0]));
    EXPECT_TRUE(renewed.IsCompleted()) << renewed.Error().message << renewed.Error().inner;
}

// Checks the two name rules directly, without a server. Every valid collection here is also a
// valid id, but not the other way round.
TEST(CloudRules, Names) {
    struct Row {
        const char* text;
        bool id, collection;
    };
    // The Map_ rows mark the edges of the island numbers: 0 and 999 pass, while 1000, a leading
    // zero and a missing number make a valid id but no collection.
    const Row rows[] = {
        {"Main", true, true},     {"Follows", true, true}, {"Map_0", true, true},  {"Map_999", true, true},
        {"Map_1000", true, false}, {"Map_01", true, false}, {"Map_", true, false},  {"a-b_C9", true, false},
        {"a/b", false, false},    {"", false, false},      {"a.b", false, false},  {"ü", false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ValidId(r.text), r.id) << r.text;
        EXPECT_EQ(ValidCollection(r.text), r.collection) << r.text;
    }
    // The longest id allowed and the first one too long.
    EXPECT_TRUE(ValidId(std::string(128, 'x')));
    EXPECT_FALSE(ValidId(std::string(129, 'x')));
}

}  // namespace
}  // namespace isle::backend::cloud
