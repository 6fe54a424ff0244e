// Sign-in through isle-cloud's provider stand-ins, the client's kept user, token renewal and sign-out.
#include <gtest/gtest.h>

#include <httplib.h>

#include "backend/cloud/cloud_test_support.h"

namespace isle::backend::cloud {
namespace {

using testing::Await;
using testing::CloudPlayer;

// Gives each test a running server on an empty database. The server and the players read one
// clock, so moving it ages tokens on both sides alike.
class CloudSignInTest : public ::testing::Test {
protected:
    void SetUp() override {
        CloudOptions options;
        options.databasePath = (folder.path() / "cloud.db").string();
        options.clockUnixMs = clock.Source();
        server = std::make_unique<CloudServer>(options);
        ASSERT_TRUE(server->Start());
    }
    // Folder and account are separate so that a test can play two devices of one account (two
    // folders) or a later run of the game (the same folder again). The caller owns the player and
    // can end that run by destroying it.
    std::unique_ptr<CloudPlayer> Player(const std::string& folderName, const std::string& account) {
        std::filesystem::create_directories(folder.path() / folderName);
        return std::make_unique<CloudPlayer>(http, server->Root(), folder.path() / folderName, clock, account);
    }
    // Shows a token to the server directly, past the client's own renewal. No test here writes
    // Main/anyone, so 200 means that the token was accepted, not that a document was found. 0
    // means that no response came.
    int StatusOfGet(const std::string& token) {
        httplib::Client c("127.0.0.1", server->port());
        auto r = c.Get("/v1/documents/Main/anyone", {{"Authorization", "Bearer " + token}});
        return r ? r->status : 0;
    }

    // Destroyed from last to first, so the server is gone before its folder is removed. Players
    // belong to the tests and are destroyed before all of these.
    testing::TempFolder folder;
    testing::TestClock clock;
    engine::MainThreadQueue queue;
    engine::HttpClient http{queue};
    std::unique_ptr<CloudServer> server;
};

TEST_F(CloudSignInTest, AUserIsStablePerProviderAccount) {
    auto phone = Player("phone", "ana");
    auto tablet = Player("tablet", "ana");
    auto ben = Player("ben", "ben");
    const std::string google = testing::SignIn(queue, *phone, "google");
    ASSERT_FALSE(google.empty());
    EXPECT_EQ(testing::SignIn(queue, *tablet, "google"), google);
    EXPECT_EQ(phone->auth.CurrentUser()->email, "ana@google.isle");
    EXPECT_EQ(phone->auth.CurrentUser()->providerId, "google");
    // The account name is still "ana", but under another provider it is another user: accounts are
    // not joined by name.
    const std::string facebook = testing::SignIn(queue, *tablet, "facebook");
    EXPECT_FALSE(facebook.empty());
    EXPECT_NE(facebook, google);
    const std::string apple = testing::SignIn(queue, *tablet, "apple");
    EXPECT_FALSE(apple.empty());
    EXPECT_NE(apple, google);
    EXPECT_NE(testing::SignIn(queue, *ben, "google"), google);
}

TEST_F(CloudSignInTest, CredentialsAreChecked) {
    auto ana = Player("ana", "ana");
    const std::string raw = "0123456789abcdef0123456789abcdef";
    // The provider is given the hash of the nonce and the sign-in later sends the raw text, so the
    // server can hash that and compare it with what the token carries.
    auto apple = Await(queue, ana->providers.LogIn("apple", Sha256Hex(raw))).Result();
    ASSERT_EQ(apple.outcome, hosted::ProviderLogin::Outcome::Credential);
    auto google = Await(queue, ana->providers.LogIn("google", "")).Result();
    struct Case {
        const char* name;
        hosted::Credential credential;
        bool signsIn;
    };
    std::string tampered = google.token;
    tampered[tampered.find('.') + 1] ^= 1;  // another account under the same signature
    // The good case comes last on purpose: the same Apple token and code have by then been part of
    // refused attempts, and must still work after them.
    const Case cases[] = {
        {"a wrong raw nonce", {"apple", apple.token, "0123456789abcdef0123456789abcdeX", apple.authorizationCode}, false},
        {"a wrong authorization code", {"apple", apple.token, raw, std::string(32, '0')}, false},
        {"Google's token as Apple's", {"apple", google.token, raw, apple.authorizationCode}, false},
        {"a tampered token", {"google", tampered, "", ""}, false},
        {"Apple's own", {"apple", apple.token, raw, apple.authorizationCode}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Await(queue, ana->auth.SignInWithCredential(c.credential));
        EXPECT_EQ(r.IsCompleted(), c.signsIn) << r.Error().inner;
        if (!c.signsIn) {
            // The message carries just the status; the server's reason is in `inner`, as the
            // expiry check below shows.
            EXPECT_EQ(r.Error().message, "isle-cloud answered 401");
        }
    }
    // A provider's token expires.
    auto late = Await(queue, ana->providers.LogIn("google", "")).Result();
    // The token was fresh when issued, so the 11 minutes on the shared clock are the one reason
    // left to refuse it.
    clock.Advance(11 * 60 * 1000);
    auto r = Await(queue, ana->auth.SignInWithCredential({"google", late.token, "", ""}));
    EXPECT_EQ(r.Error().inner, "the credential has expired");
}

TEST_F(CloudSignInTest, TheStateChangesBeforeTheAnswerAndTheUserIsKeptAcrossRuns) {
    std::string userId;
    std::string firstToken;
    {
        auto ana = Player("ana", "ana");
        std::vector<std::string> order;
        // Subscribed before the sign-in starts, so that `order` records the state change and the
        // answer in the sequence in which they happen.
        ana->auth.StateChanged.Subscribe([&] { order.push_back("state " + (ana->auth.CurrentUser() ? ana->auth.CurrentUser()->userId : "-")); });
        auto login = Await(queue, ana->providers.LogIn("google", "")).Result();
        auto answer = ana->auth.SignInWithCredential({"google", login.token, "", ""});
        answer.OnEnded([&] { order.push_back("answer " + answer.Result().userId); });
        ASSERT_TRUE(Await(queue, answer).IsCompleted());
        userId = answer.Result().userId;
        EXPECT_EQ(order, (std::vector<std::string>{"state " + userId, "answer " + userId}));
        // Kept outside the block, whose end destroys the player: what the next one knows can come
        // only from the folder.
        firstToken = Await(queue, ana->auth.GetIdToken()).Result();
    }
    // The next run of the game on the same folder.
    auto again = Player("ana", "ana");
    // No sign-in was made on this player, so the user must have been read from the folder when it
    // was built.
    ASSERT_TRUE(again->auth.CurrentUser());
    EXPECT_EQ(again->auth.CurrentUser()->userId, userId);
    // The clock has not moved, so the kept token is still valid and comes back unchanged.
    EXPECT_EQ(Await(queue, again->auth.GetIdToken()).Result(), firstToken);
    EXPECT_EQ(StatusOfGet(firstToken), 200);

    // An hour later the id token has expired: the client renews it before its request.
    clock.Advance(61 * 60 * 1000);
    // The direct probe shows that the server refuses the old token; the call after it has to fetch
    // a new one.
    EXPECT_EQ(StatusOfGet(firstToken), 401);
    const std::string renewed = Await(queue, again->auth.GetIdToken()).Result();
    EXPECT_NE(renewed, firstToken);
    EXPECT_EQ(StatusOfGet(renewed), 200);
    hosted::WriteBatch b;
    b.Set("Main", userId, {{"data", "{}"}});
    EXPECT_TRUE(Await(queue, again->store.Commit(std::move(b))).IsCompleted());
}

TEST_F(CloudSignInTest, SignOutRevokes) {
    auto ana = Player("ana", "ana");
    std::filesystem::create_directories(folder.path() / "ana-copy");
    ASSERT_FALSE(testing::SignIn(queue, *ana).empty());
    // Must run after the sign-in has written the file and before SignOut removes it.
    std::filesystem::copy_file(folder.path() / "ana" / hosted::HttpAuthService::FILE_NAME,
                               folder.path() / "ana-copy" / hosted::HttpAuthService::FILE_NAME);
    auto stolen = Player("ana-copy", "ana");  // a copy of the folder, read by another run
    const std::string token = Await(queue, ana->auth.GetIdToken()).Result();
    int changes = 0;
    ana->auth.StateChanged.Subscribe([&] { ++changes; });
    ana->auth.SignOut();
    // Checked before the queue is drained again: the local sign-out is complete when SignOut
    // returns. The server hears of it later, so the token's refusal is waited for below.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(ana->auth.CurrentUser());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "ana" / hosted::HttpAuthService::FILE_NAME));
    ASSERT_TRUE(testing::DrainUntil(queue, [&] { return StatusOfGet(token) == 401; }));

    // The copy's refresh token is revoked too: its renewal signs it out.
    ASSERT_TRUE(stolen->auth.CurrentUser());
    int stolenChanges = 0;
    stolen->auth.StateChanged.Subscribe([&] { ++stolenChanges; });
    // Ages the copy's id token past its hour; while that was still valid, the client could return
    // it without a renewal and would not notice the revocation.
    clock.Advance(61 * 60 * 1000);
    auto r = Await(queue, stolen->auth.GetIdToken());
    EXPECT_TRUE(r.IsFaulted());
    EXPECT_FALSE(stolen->auth.CurrentUser());
    EXPECT_EQ(stolenChanges, 1);
}

}  // namespace
}  // namespace isle::backend::cloud
