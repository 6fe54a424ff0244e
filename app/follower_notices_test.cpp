// Other players reach the player through isle-cloud while the player is on the island: signed in from
// the settings, the game announces Cara's follow and Dan's like as they happen (Cara's like, the farm's
// first, raises none), and the player's Follows document holds both followers and both likes.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/returning_save.h"
#include "app/shipped_script.h"
#include "app/social_peer.h"
#include "app/started_island.h"
#include "app/startup.h"
#include "backend/cloud/cloud_server.h"
#include "hosted/cloud/cloud_services.h"

namespace isle::app {
namespace {

namespace fs = std::filesystem;

// A frame of the started game while a peer's request is under way; the peers share the game's client.
template <class T>
bool Await(engine::Runtime& rt, const hosted::CloudResult<T>& r) {
    return StepUntil(rt, [&] { return r.Ended(); }, "a peer's request", 30);
}

// Waits for the settings' Google sign-in to reach the processing panel's "Logged in successful" in the
// started game; until then the script stops at that step.
TEST(FollowerNotices, ThePlayerOnTheIslandHearsOfCarasFollowAndDansLike) {
    const fs::path data = fs::temp_directory_path() / ("isle-notices-" + std::to_string(::getpid()));
    fs::remove_all(data);
    ASSERT_TRUE(MakeReturningSave(data / "game", {.socialUnlocked = true}));
    {
        engine::RuntimeOptions opts;
        opts.dataFolder = data / "game";
        auto rt = std::make_unique<engine::Runtime>(opts);
        ThreadPacing::Install(*rt);
        StartGame(*rt, StartupOptions{.acceptPrivacy = true, .cloudAccount = "isle-player"});
        ASSERT_TRUE(StepUntil(*rt, [] { return !IslandLoadedLine().empty(); }, "the island's load", 60));
        ASSERT_NE(InProcessCloud(*rt), nullptr);
        const std::string root = InProcessCloud(*rt)->Root();
        auto& http = rt->Get<engine::HttpClient>();
        SocialPeer cara(http, root, data / "cara", "cara"), dan(http, root, data / "dan", "dan"),
            player(http, root, data / "player", "isle-player");
        for (SocialPeer* p : {&cara, &dan, &player}) {
            auto in = p->SignIn();
            ASSERT_TRUE(Await(*rt, in) && !in.Result().empty());
        }
        ASSERT_TRUE(Await(*rt, cara.WriteMain("Cara", 9, "3")));
        ASSERT_TRUE(Await(*rt, dan.WriteMain("Dan", 4, "5")));

        auto script = ShippedScript("hear_a_follower_and_a_like.tap");
        ASSERT_NE(script, nullptr);
        const hosted::CloudJson target = {{"userId", player.uid}, {"username", "User_" + player.uid.substr(0, 6)},
                                          {"level", 1}, {"avatarId", "1"}, {"likes", 0}, {"decorScore", 0}};
        const auto now = [&] { return rt->clock().NowSeconds(); };
        // Once the signed-in game's save is in the cloud, the others act a few seconds of game time apart.
        std::vector<std::function<hosted::CloudResult<hosted::Done>()>> acts = {
            [&] { return cara.Follow(player.uid, target); }, [&] { return cara.Like(player.uid, now()); },
            [&] { return dan.Follow(player.uid, target); }, [&] { return dan.Like(player.uid, now()); }};
        std::optional<hosted::CloudResult<hosted::DocumentSnapshot>> look;
        std::vector<hosted::CloudResult<hosted::Done>> done;
        double inCloudAt = -1;
        bool scriptDone = false;
        ::testing::internal::CaptureStdout();
        StepUntil(
            *rt,
            [&] {
                const double t = rt->time().time;
                if (inCloudAt < 0) {
                    if (!look || look->Ended()) {
                        if (look && look->IsCompleted() && look->Result().exists) inCloudAt = t;
                        else look = cara.Read("Follows", player.uid);
                    }
                } else if (done.size() < acts.size() && t > inCloudAt + 3.0 * double(done.size() + 1)) {
                    done.push_back(acts[done.size()]());
                }
                return scriptDone || (scriptDone = script->Step(*rt));
            },
            "the tap script's end", 180);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(scriptDone) << out;
        EXPECT_FALSE(script->failed()) << out;
        EXPECT_NE(out.find("toast seen Cara followed you!"), std::string::npos) << out;
        EXPECT_NE(out.find("toast seen Dan liked your farm!"), std::string::npos) << out;
        EXPECT_EQ(out.find("Cara liked your farm"), std::string::npos) << out;
        ASSERT_EQ(done.size(), acts.size());
        for (auto& d : done) EXPECT_TRUE(d.IsCompleted()) << d.Error().message;

        auto follows = cara.Read("Follows", player.uid);
        ASSERT_TRUE(Await(*rt, follows));
        std::vector<std::string> followers;
        for (const auto& m : follows.Result().GetListOfMaps("follower").value_or(std::vector<hosted::CloudJson>{}))
            followers.push_back(m.value("userId", ""));
        EXPECT_NE(std::find(followers.begin(), followers.end(), cara.uid), followers.end());
        EXPECT_NE(std::find(followers.begin(), followers.end(), dan.uid), followers.end());
        EXPECT_EQ(follows.Result().GetInt64("likes"), 2);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

}  // namespace
}  // namespace isle::app
