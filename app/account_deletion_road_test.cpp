// Account deletion in the started game against isle-cloud: a signed-in player whom two other players
// follow and who follows them deletes the account with taps; the game reopens as a new player, the
// player's cloud documents are gone and the others' no longer name the player.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/returning_save.h"
#include "app/shipped_script.h"
#include "app/social_peer.h"
#include "app/started_island.h"
#include "app/startup.h"
#include "backend/cloud/cloud_server.h"
#include "cloud/firebase_service_controller.h"
#include "data/save/data_controller.h"
#include "hosted/cloud/cloud_services.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;

// Steps the game until the request has ended, with 30 as the limit. True says that it ended, not
// that it succeeded, so callers look at Result() afterwards where the outcome matters.
template <class T>
bool Await(engine::Runtime& rt, const hosted::CloudResult<T>& r) {
    return StepUntil(rt, [&] { return r.Ended(); }, "a peer's request", 30);
}

// An entry may be the bare uid string or an object with a "userId", and both forms count. A field
// that is absent reads as an empty list and so names nobody; an object without "userId" reads as
// "", which matches no real uid.
bool Names(const hosted::DocumentSnapshot& doc, const std::string& field, const std::string& uid) {
    for (const auto& entry : doc.fields.value(field, hosted::CloudJson::array()))
        if (entry == uid || (entry.is_object() && entry.value("userId", "") == uid)) return true;
    return false;
}

TEST(AccountDeletionRoad, TheDeletedPlayerLeavesTheOthersListsAndTheGameReopensAsANewPlayer) {
    // The process id keeps test processes running side by side out of each other's folders. Ids
    // are reused, so whatever an earlier run left under the same name is removed first.
    const fs::path data = fs::temp_directory_path() / ("isle-deletion-" + std::to_string(::getpid()));
    fs::remove_all(data);
    ASSERT_TRUE(MakeReturningSave(data / "game", {.socialUnlocked = true}));
    {
        // The inner block destroys the runtime and the peers, which work in folders under `data`,
        // before the folder is deleted at the end.
        engine::RuntimeOptions opts;
        opts.dataFolder = data / "game";
        auto rt = std::make_unique<engine::Runtime>(opts);
        ThreadPacing::Install(*rt);
        StartGame(*rt, StartupOptions{.acceptPrivacy = true, .cloudAccount = "isle-player"});
        ASSERT_TRUE(StepUntil(*rt, [] { return !IslandLoadedLine().empty(); }, "the island's load", 60));
        ASSERT_NE(InProcessCloud(*rt), nullptr);
        const std::string root = InProcessCloud(*rt)->Root();
        auto& http = rt->Get<engine::HttpClient>();
        // The peers hold the game's own HttpClient; declared after `rt`, they are destroyed before
        // it. `player` signs in with the account name the game was started with, so it can write
        // follows on behalf of the game's player.
        SocialPeer ann(http, root, data / "ann", "ann"), bob(http, root, data / "bob", "bob"),
            player(http, root, data / "player", "isle-player");
        for (SocialPeer* p : {&ann, &bob, &player}) {
            auto in = p->SignIn();
            // Sign-in comes before anything else because the maps and the follows below are built
            // from the peers' uids.
            ASSERT_TRUE(Await(*rt, in) && !in.Result().empty());
        }
        ASSERT_TRUE(Await(*rt, ann.WriteMain("Ann", 9, "3")));
        ASSERT_TRUE(Await(*rt, bob.WriteMain("Bob", 4, "5")));
        const hosted::CloudJson me = {{"userId", player.uid}, {"username", "User_" + player.uid.substr(0, 6)},
                                      {"level", 1}, {"avatarId", "1"}, {"likes", 0}, {"decorScore", 0}};
        auto mapOf = [](const SocialPeer& p, const char* name) {
            return hosted::CloudJson{{"userId", p.uid}, {"username", name}, {"level", 1}, {"avatarId", "1"}, {"likes", 0}};
        };
        // Both ways, before the game signs in: the sign-in's follow lists come from the cloud.
        ASSERT_TRUE(Await(*rt, ann.Follow(player.uid, me)));
        ASSERT_TRUE(Await(*rt, bob.Follow(player.uid, me)));
        // With follows in both directions, each peer's document has an entry to lose in "follower"
        // and in "following", the two fields checked at the end.
        ASSERT_TRUE(Await(*rt, player.Follow(ann.uid, mapOf(ann, "Ann"))));
        ASSERT_TRUE(Await(*rt, player.Follow(bob.uid, mapOf(bob, "Bob"))));

        auto script = ShippedScript("delete_the_account.tap");
        ASSERT_NE(script, nullptr);
        // Latched during the run: the deletion empties the list before the script ends, so a look
        // afterwards could not tell whether the game had ever known both.
        bool followsBoth = false;
        ::testing::internal::CaptureStdout();
        const bool done = StepUntil(
            *rt,
            [&] {
                // Looked up again on each step and checked for null, since the game reopens while
                // the script is running.
                if (auto* dc = data::DataController::Self(); dc && dc->gameData) {
                    const auto& ids = dc->gameData->followingIds;
                    followsBoth = followsBoth || (std::count(ids.begin(), ids.end(), ann.uid) &&
                                                  std::count(ids.begin(), ids.end(), bob.uid));
                }
                return script->Step(*rt);
            },
            "the tap script's end", 180);
        // Fetched before the assertion, which leaves the test on failure: the capture is closed
        // either way and the script's output goes into the message.
        const std::string out = ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(done && !script->failed()) << out;
        EXPECT_TRUE(followsBoth) << "the signed-in game knew both followed players";

        auto* cloud = cloud::FirebaseServiceController::Instance();
        ASSERT_NE(cloud, nullptr);
        EXPECT_FALSE(cloud->firebaseUser.has_value()) << "signed out";
        auto* dc = data::DataController::Self();
        ASSERT_TRUE(dc && dc->gameData);
        EXPECT_EQ(dc->gameData->level, 1) << "a new player";
        EXPECT_EQ(rt->prefs().GetInt(cloud::FirebaseServiceController::USER_MANUALLY_LOGGED_OUT), 1);
        for (const char* collection : {"Main", "Map_0", "Follows"}) {
            auto doc = ann.Read(collection, player.uid);
            ASSERT_TRUE(Await(*rt, doc));
            EXPECT_FALSE(doc.Result().exists) << collection;
        }
        for (SocialPeer* p : {&ann, &bob}) {
            auto doc = p->Read("Follows", p->uid);
            ASSERT_TRUE(Await(*rt, doc));
            EXPECT_FALSE(Names(doc.Result(), "follower", player.uid)) << doc.Result().fields.dump();
            EXPECT_FALSE(Names(doc.Result(), "following", player.uid)) << doc.Result().fields.dump();
        }
    }
    // With an error code the removal does not throw, so leftovers that cannot be deleted do not
    // fail the test.
    std::error_code ec;
    fs::remove_all(data, ec);
}

}  // namespace
}  // namespace isle::app
