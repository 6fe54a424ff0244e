// Finding players on a real isle-cloud: by account id, by user id, a list of ids and at random; the
// random-player endpoint's odd answers from a scripted server on loopback.
#include "social/player_lookup.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <thread>

#include "engine/text_format.h"
#include "frame/game_utils.h"
#include "social/lookup_fixture.h"

namespace isle::social {
namespace {

using lookup_testing::Json;

// What one lookup reported.
struct Outcome {
    // Set by every callback, because an empty list or an empty text alone could not tell a
    // finished lookup from one still running.
    bool ended = false;
    std::optional<UserProfileData> found;
    std::vector<UserProfileData> list;
    std::string failure;
    // The callbacks write through `this`, so the Outcome must stay where it is until the lookup
    // has ended.
    PlayerLookup::Found Success() {
        return [this](const UserProfileData& p) { ended = true, found = p; };
    }
    PlayerLookup::FoundList ListSuccess() {
        return [this](const std::vector<UserProfileData>& l) { ended = true, list = l; };
    }
    PlayerLookup::Failed Failure() {
        return [this](const std::string& f) { ended = true, failure = f; };
    }
};

struct PlayerLookupTest : lookup_testing::LookupFixture {
    // For lookups that need isle-cloud or an endpoint: frames are stepped until a callback has
    // run. If the fixture's time limit passes first, the test is marked failed and the outcome
    // comes back as it stands.
    Outcome Run(const std::function<void(Outcome&)>& start) {
        Outcome o;
        start(o);
        EXPECT_TRUE(FramesUntil([&] { return o.ended; }));
        return o;
    }
};

// Run is avoided on purpose: no frame is stepped between the call and the checks, so `ended` is
// true only if the callback ran inside the call itself.
TEST_F(PlayerLookupTest, SearchesOfOnesOwnIdsAndOfAnIdAsTypedEndBeforeAnyRequest) {
    const std::string me = SignIn();
    dc->gameData->accountId = "ABC123";
    // Cara's account id differs from the player's in the last character only. Her user id is used
    // in the path-like case below, where the text would lead to an existing document if it were
    // taken as a path.
    const std::string cara = OtherPlayer("cara", Save("Cara", 7, "3"), "ABC124");
    Outcome o;
    struct Case {
        std::string id;
        std::string failure;
    } cases[] = {
        {me, frame::GameUtils::GetTranslateText("searching_yourself")},
        {"ABC123", frame::GameUtils::GetTranslateText("you_cannot_search_for_yourself")},
        {"", "User ID không hợp lệ"},
        // No account id as typed, and no document id either: never a path on isle-cloud.
        {"a/b", "User with Firebase UID a/b not found"},
        {"../Main/" + cara, "User with Firebase UID ../Main/" + cara + " not found"},
    };
    for (const auto& c : cases) {
        // Reset for each case, so that the text of the case before cannot pass for this one's.
        o = {};
        PlayerLookup::GetUserById(c.id, o.Success(), o.Failure());
        EXPECT_TRUE(o.ended) << c.id;  // answered at once: nothing was asked of isle-cloud
        EXPECT_EQ(o.failure, c.failure) << c.id;
    }
    o = {};
    // The account lookup cleans the text to "ABC123" before comparing, so the player's own id is
    // recognised in lower case and with a dash too.
    PlayerLookup::GetUserByAccountId("abc-123", o.Success(), o.Failure());
    EXPECT_EQ(o.failure, frame::GameUtils::GetTranslateText("you_cannot_search_for_yourself"));
    EXPECT_NE(o.failure, "you_cannot_search_for_yourself");  // the table has it
}

// Cara's document carries "ABC123" beside a save whose own accountId is empty, so the test can
// tell which of the two is searched and which ends up in the profile.
TEST_F(PlayerLookupTest, AnAccountIdIsCleanedOnlyWhenLookedUpAsOne) {
    SignIn();
    const std::string cara = OtherPlayer("cara", Save("Cara", 7, "3"), "ABC123");
    // Lower case with a dash is no account id as typed but is a valid document id, so isle-cloud
    // is asked for a document of that name and has none.
    Outcome byId = Run([](Outcome& o) { PlayerLookup::GetUserById("abc-123", o.Success(), o.Failure()); });
    EXPECT_EQ(byId.failure, "User with Firebase UID abc-123 not found");
    Outcome byAccount = Run([](Outcome& o) { PlayerLookup::GetUserByAccountId("abc-123", o.Success(), o.Failure()); });
    ASSERT_TRUE(byAccount.found) << byAccount.failure;
    EXPECT_EQ(byAccount.found->userId, cara);
    EXPECT_EQ(byAccount.found->username, "Cara");
    EXPECT_EQ(byAccount.found->level, 7);
    EXPECT_EQ(byAccount.found->accountId, "");  // the save's, which holds none
    EXPECT_TRUE(byAccount.found->hasUnlockedSocial);
    EXPECT_EQ(byAccount.found->decorScore, 12);
    EXPECT_EQ(byAccount.found->storyProgress, 3);
    // The same text, upper case and whole, passes the check and finds Cara by account id.
    Outcome asTyped = Run([](Outcome& o) { PlayerLookup::GetUserById("ABC123", o.Success(), o.Failure()); });
    ASSERT_TRUE(asTyped.found) << asTyped.failure;
    EXPECT_EQ(asTyped.found->userId, cara);

    struct Case {
        std::string typed, failure;
    } refused[] = {{"", "AccountID không hợp lệ"}, {"AB-1", "AccountID không đúng định dạng"},
                   {"ABC123456", "AccountID không đúng định dạng"}, {"ABC_12", "AccountID không đúng định dạng"}};
    // These are refused inside the call, before a query is made, so no frames are needed.
    for (const auto& c : refused) {
        Outcome o;
        PlayerLookup::GetUserByAccountId(c.typed, o.Success(), o.Failure());
        EXPECT_EQ(o.failure, c.failure) << c.typed;
    }
    // Well formed but held by nobody: this one does go to isle-cloud and comes back as an empty
    // result.
    Outcome none = Run([](Outcome& o) { PlayerLookup::GetUserByAccountId("ZZZ999", o.Success(), o.Failure()); });
    EXPECT_EQ(none.failure, "Không tìm thấy user với AccountID này");
}

// One save with an empty name, level 0 and avatar "0" goes through both profile builders. Both
// name the player after the id's first six characters and raise the level to 1; only the list
// turns the avatar into "1".
TEST_F(PlayerLookupTest, SinglesAndListsFillAProfileOfAnEmptyNameLevelZeroAndAvatarZeroTheirOwnWays) {
    SignIn();
    const std::string blank = OtherPlayer("blank", Save("", 0, "0"), "BLANK1");
    Outcome single = Run([&](Outcome& o) { PlayerLookup::GetUserByFirebaseUid(blank, o.Success(), o.Failure()); });
    ASSERT_TRUE(single.found) << single.failure;
    EXPECT_EQ(single.found->username, "Player" + blank.substr(0, 6));
    EXPECT_EQ(single.found->level, 1);
    EXPECT_EQ(single.found->avatarId, "0");
    EXPECT_TRUE(single.found->hasUnlockedSocial);
    // Found because the lookup cleans the lower-case text to the "BLANK1" stored beside the save.
    Outcome byAccount = Run([](Outcome& o) { PlayerLookup::GetUserByAccountId("blank1", o.Success(), o.Failure()); });
    ASSERT_TRUE(byAccount.found) << byAccount.failure;
    EXPECT_EQ(byAccount.found->avatarId, "0");

    Outcome list = Run([&](Outcome& o) { PlayerLookup::GetUsersByIds({blank}, o.ListSuccess(), o.Failure()); });
    ASSERT_EQ(list.list.size(), 1u) << list.failure;
    EXPECT_EQ(list.list[0].username, "Player" + blank.substr(0, 6));
    EXPECT_EQ(list.list[0].level, 1);
    EXPECT_EQ(list.list[0].avatarId, "1");
    // The save says true, as the single lookup above shows; the list's profile does not carry the
    // flag over.
    EXPECT_FALSE(list.list[0].hasUnlockedSocial);
    EXPECT_EQ(list.list[0].accountId, "");
}

// Of six ids, "" and "a/b" are dropped unread. The other four are read: the unknown player and
// Eve's empty save add nothing, Cara gives a full profile and Dan's broken save a placeholder,
// which makes two entries.
TEST_F(PlayerLookupTest, AListLeavesOutMissingPlayersAndNamesAnUnreadableSaveUnknown) {
    SignIn();
    const std::string cara = OtherPlayer("cara", Save("Cara", 7, "3"));
    const std::string dan = OtherPlayer("dan", "{\"username\": \"Dan\", ");  // cut off
    const std::string empty = OtherPlayer("eve", "");
    Outcome o = Run([&](Outcome& o) {
        PlayerLookup::GetUsersByIds({cara, "", "nobody-here", dan, empty, "a/b"}, o.ListSuccess(), o.Failure());
    });
    ASSERT_EQ(o.list.size(), 2u) << o.failure;
    std::map<std::string, UserProfileData> byId;
    // Looked up by id, because the list is in the order the reads were answered, not in the order
    // asked.
    for (const auto& p : o.list) byId[p.userId] = p;
    EXPECT_EQ(byId[cara].username, "Cara");
    EXPECT_EQ(byId[cara].avatarId, "3");
    EXPECT_EQ(byId[dan].username, "Unknown");
    EXPECT_EQ(byId[dan].level, 1);
    EXPECT_EQ(byId[dan].avatarId, "1");

    // A save that does not parse, asked for alone.
    Outcome single = Run([&](Outcome& o) { PlayerLookup::GetUserByFirebaseUid(dan, o.Success(), o.Failure()); });
    // The save that became "Unknown" in the list is a failure when asked for alone.
    EXPECT_EQ(single.failure, "Failed to parse user data");
    Outcome blank = Run([&](Outcome& o) { PlayerLookup::GetUserByFirebaseUid(empty, o.Success(), o.Failure()); });
    EXPECT_EQ(blank.failure, "User data is empty");

    // Only empty ids: an empty list at once.
    Outcome nothing;
    // Not started through Run, since the empty answer has to come within the call.
    PlayerLookup::GetUsersByIds({"", ""}, nothing.ListSuccess(), nothing.Failure());
    EXPECT_TRUE(nothing.ended);
    EXPECT_TRUE(nothing.list.empty());
    EXPECT_TRUE(nothing.failure.empty());
}

// Three existing and 17 missing players make 20 reads, more than twice the limit, so the batch can
// finish only by starting new reads as answers come in.
TEST_F(PlayerLookupTest, AListOfManyKeepsEightReadsInFlightAndAnswersEveryOne) {
    SignIn();
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(OtherPlayer("p" + std::to_string(i), Save("P" + std::to_string(i), 2, "2")));
    for (int i = 0; i < 17; ++i) ids.push_back("missing-" + std::to_string(i));
    // Requests already open belong to something else; they are subtracted so that only the batch's
    // own are held against the limit.
    const size_t before = rt->Get<engine::HttpClient>().InFlight();
    Outcome o;
    PlayerLookup::GetUsersByIds(ids, o.ListSuccess(), o.Failure());
    // Checked before the first frame, when the opening burst has been sent and no frame has yet
    // brought an answer.
    EXPECT_LE(rt->Get<engine::HttpClient>().InFlight() - before, PlayerLookup::MAX_READS_IN_FLIGHT);
    size_t most = 0;
    ASSERT_TRUE(FramesUntil([&] {
        // Sampled at every frame, because refills happen as answers arrive and an excess could
        // show up at a later moment than the start.
        most = std::max(most, rt->Get<engine::HttpClient>().InFlight() - before);
        return o.ended;
    }));
    EXPECT_LE(most, PlayerLookup::MAX_READS_IN_FLIGHT);
    // Missing players count as answered but are not listed; if they were not counted, the batch
    // would not have ended.
    EXPECT_EQ(o.list.size(), 3u);
}

// SignIn is left out here. Both lookups refuse within the call, so the outcomes can be checked
// without stepping frames.
TEST_F(PlayerLookupTest, SignedOutLookupsAskToSignIn) {
    const std::string please = frame::GameUtils::GetTranslateText("please_login_to_interact");
    Outcome single, list;
    PlayerLookup::GetUserById("someone", single.Success(), single.Failure());
    PlayerLookup::GetUsersByIds({"someone"}, list.ListSuccess(), list.Failure());
    EXPECT_EQ(single.failure, please);
    EXPECT_EQ(list.failure, please);
}

// The draw is random, so it is repeated: a single draw could return Cara by luck even if the asker
// were among the candidates.
TEST_F(PlayerLookupTest, TheRandomPlayerIsDrawnByIsleCloudNeverTheAskingPlayer) {
    SignIn();
    const std::string cara = OtherPlayer("cara", Save("Cara", 7, "3"));
    // Besides the asker (known to isle-cloud by its id token alone) and the default friend, Cara is left.
    for (int i = 0; i < 6; ++i) {
        Outcome o = Run([](Outcome& o) {
            // The default friend is ruled out by the request's own field, the asking player by the
            // server through the token.
            PlayerLookup::GetRandomUserFromCloudFunction(o.Success(), o.Failure(), frame::Constants::SpecialID::FRIEND_ID);
        });
        ASSERT_TRUE(o.found) << o.failure;
        EXPECT_EQ(o.found->userId, cara);
        EXPECT_EQ(o.found->username, "Cara");
        EXPECT_EQ(o.found->level, 7);
        EXPECT_EQ(o.found->avatarId, "3");
        EXPECT_EQ(o.found->likes, 0);
        EXPECT_EQ(o.found->accountId, "");
    }
}

// A random-player endpoint on loopback that answers as scripted and keeps what it was sent.
class ScriptedEndpoint {
public:
    ScriptedEndpoint() {
        server_.Post("/random", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on the server's threads while the test sets the answer and reads
            // what was kept, so both sides take this mutex.
            std::lock_guard lock(mutex_);
            bodies_.push_back(req.body);
            authorizations_.push_back(req.get_header_value("Authorization"));
            contentTypes_.push_back(req.get_header_value("Content-Type"));
            res.status = status_;
            res.set_content(answer_, "application/json");
        });
        // Bound before the thread starts, so the port is known and Url() is right as soon as the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~ScriptedEndpoint() {
        // Stopping makes listen_after_bind return, which the join below waits for. The join is
        // needed because destroying a thread that is still joinable ends the program.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/random"; }
    // Holds for every later request until it is called again, so a test sets it before starting
    // the lookup.
    void Answer(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        answer_ = std::move(body);
    }
    std::string LastBody() {
        std::lock_guard lock(mutex_);
        return bodies_.empty() ? "" : bodies_.back();
    }
    // Empty when no request has come, and also when the last one had no such header, since
    // get_header_value gives an empty text for a missing one.
    std::string LastAuthorization() {
        std::lock_guard lock(mutex_);
        return authorizations_.empty() ? "" : authorizations_.back();
    }
    std::string LastContentType() {
        std::lock_guard lock(mutex_);
        return contentTypes_.empty() ? "" : contentTypes_.back();
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    int status_ = 200;
    std::string answer_ = "{}";
    std::vector<std::string> bodies_, authorizations_, contentTypes_;
};

// The same endpoint is asked twice, first signed out and then signed in, so the anonymous id and
// the missing header can be compared with the player's own id and token.
TEST_F(PlayerLookupTest, TheRandomPlayerRequestCarriesItsFieldsInOrderAndTheIdTokenWhenSignedIn) {
    ScriptedEndpoint endpoint;
    // A url in the settings takes the place of isle-cloud's own endpoint, which makes the request
    // visible to the test.
    PlayerLookupSettings::Get().randomPlayerUrl = endpoint.Url();
    endpoint.Answer(200, R"({"success":true,"message":"","userId":"u9","username":"Nia","level":4,"avatarId":"5"})");
    // Read before the request is built, so the timestamp sent may be slightly later but not
    // earlier.
    const int64_t now = rt->clock().NowMs();
    Outcome anonymous = Run([](Outcome& o) { PlayerLookup::GetRandomUserFromCloudFunction(o.Success(), o.Failure()); });
    ASSERT_TRUE(anonymous.found) << anonymous.failure;
    EXPECT_EQ(anonymous.found->username, "Nia");
    const std::string body = endpoint.LastBody();
    // The JSON type keeps the order of the text, so walking it shows the order in which the fields
    // were sent.
    const Json sent = Json::parse(body);
    ASSERT_EQ(sent.size(), 3u) << body;
    EXPECT_EQ(sent.begin().key(), "userId");
    EXPECT_EQ(sent["userId"], "anonymous");
    // The device's UTC time to the second (a frame or two may have passed).
    const auto stamp = engine::TextFormat::ParseUtc(sent["timestamp"].get<std::string>(), "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(stamp) << body;
    // Dividing and multiplying drops the milliseconds, as the timestamp's format does: 1234567
    // becomes 1234000. Both sides are then whole seconds and may differ by two.
    EXPECT_NEAR(static_cast<double>(*stamp), static_cast<double>(now / 1000 * 1000), 2000.0);
    EXPECT_EQ(std::next(sent.begin(), 2).key(), "excludeUserId");
    EXPECT_EQ(sent["excludeUserId"], "");
    EXPECT_EQ(endpoint.LastAuthorization(), "");
    EXPECT_EQ(endpoint.LastContentType(), "application/json");

    const std::string me = SignIn();
    Outcome signedIn = Run([](Outcome& o) { PlayerLookup::GetRandomUserFromCloudFunction(o.Success(), o.Failure(), "u9"); });
    ASSERT_TRUE(signedIn.found) << signedIn.failure;
    EXPECT_EQ(Json::parse(endpoint.LastBody())["userId"], me);
    EXPECT_EQ(Json::parse(endpoint.LastBody())["excludeUserId"], "u9");
    // The comparison relies on GetIdToken handing out the same token again that it gave for the
    // request.
    const std::string token = Await(Cloud().Auth().GetIdToken()).Result();
    EXPECT_EQ(endpoint.LastAuthorization(), "Bearer " + token);
}

// The cases cover each stage in turn: a refusal by the endpoint, a body without an object, bodies
// that do not parse or hold a wrong kind, and a status that fails although the body claims
// success.
TEST_F(PlayerLookupTest, TheRandomPlayerEndpointsRefusalsAndOddAnswersFailWithTheirTexts) {
    ScriptedEndpoint endpoint;
    PlayerLookupSettings::Get().randomPlayerUrl = endpoint.Url();
    struct Case {
        int status;
        std::string answer, failurePrefix;
    } cases[] = {
        {200, R"({"success":false,"message":"no player to visit"})", "Cloud Function error: no player to visit"},
        {200, R"({"success":false})", "Cloud Function error: Unknown error from Cloud Function"},
        {200, "null", "Cloud Function error: Unknown error from Cloud Function"},
        {200, "<html>busy</html>", "Lỗi parse response: "},
        {200, R"({"success":true,"level":"four"})", "Lỗi parse response: "},
        {200, std::string(20, '[') + std::string(20, ']'), "Lỗi parse response: "},  // deeper than an answer goes
        {503, R"({"success":true})", "HTTP request failed: HTTP status 503"},
    };
    for (const auto& c : cases) {
        endpoint.Answer(c.status, c.answer);
        Outcome o = Run([](Outcome& o) { PlayerLookup::GetRandomUserFromCloudFunction(o.Success(), o.Failure()); });
        EXPECT_FALSE(o.found) << c.answer;
        // Searching backwards from position 0 can match only at the start, so this is a
        // starts-with test. Only the prefix is compared, because the parser's own wording may
        // follow it.
        EXPECT_EQ(o.failure.rfind(c.failurePrefix, 0), 0u) << c.answer << " -> " << o.failure;
    }
}

TEST_F(PlayerLookupTest, ASilentEndpointEndsAsATimedOutRequest) {
    // Listens and never answers: the connection is taken by the system, the request waits.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // The braces leave the port at 0, so the system picks a free one; getsockname reads it back
    // for the url.
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    // Without this the connection would be refused at once, and the request would end with another
    // error than the timeout tested here.
    ASSERT_EQ(::listen(fd, 4), 0);
    socklen_t len = sizeof at;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len);
    PlayerLookupSettings::Get().randomPlayerUrl = "http://127.0.0.1:" + std::to_string(ntohs(at.sin_port)) + "/random";
    // Shortened so that the test ends quickly and well within the fixture's limit for stepping
    // frames.
    PlayerLookupSettings::Get().randomPlayerTimeoutMs = 300;
    Outcome o = Run([](Outcome& o) { PlayerLookup::GetRandomUserFromCloudFunction(o.Success(), o.Failure()); });
    ::close(fd);
    EXPECT_FALSE(o.found);
    EXPECT_EQ(o.failure.rfind("HTTP request failed: ", 0), 0u) << o.failure;
    EXPECT_NE(o.failure.find("timed out"), std::string::npos) << o.failure;
    // A fresh object shows the default, since the runtime's own settings were changed above.
    EXPECT_EQ(PlayerLookupSettings{}.randomPlayerTimeoutMs, 10'000);
}

// The first case shows the saved id winning over the kept one. Five characters split as 2 and 3,
// giving "AB-CDE"; four stay whole, and with neither id present both results are empty.
TEST_F(PlayerLookupTest, TheOwnAccountIdComesFromTheSaveElseFromTheKeptOneAndFormatsInTheMiddle) {
    struct Case {
        std::string saved, kept, id, formatted;
    } cases[] = {{"ABC123", "ZZZ999", "ABC123", "ABC-123"},
                 {"", "ABCDE", "ABCDE", "AB-CDE"},
                 {"", "ABCD", "ABCD", "ABCD"},
                 {"", "", "", ""}};
    for (const auto& c : cases) {
        // Save and preference are both written in each case, so nothing is left over from the case
        // before.
        dc->gameData->accountId = c.saved;
        rt->prefs().SetString("temp_account_id", c.kept);
        EXPECT_EQ(GetCurrentUserAccountId(), c.id);
        EXPECT_EQ(GetCurrentUserAccountIdFormatted(), c.formatted);
    }
}

}  // namespace
}  // namespace isle::social
