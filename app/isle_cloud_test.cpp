// The started game with isle-cloud: its own in-process on the data folder, or one started apart named by
// `--cloud`; a new player reaches the first island by touches alone with either answering beside it.
#include <gtest/gtest.h>

#include <optional>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/cloud_process.h"
#include "app/shipped_script.h"
#include "app/started_island.h"
#include "app/startup.h"
#include "backend/cloud/cloud_server.h"
#include "frame/constants.h"
#include "engine/log.h"
#include "hosted/cloud/cloud_services.h"

// Checks the game against isle-cloud at two levels. The first two tests start the whole game on an
// empty data folder and play the same tap script, once with an empty cloud root and once with the
// root of a separate process, then look at which database file exists and what the status line
// says. The last test leaves the game out and drives the HTTP services directly across a kill and
// a restart. Folders carry the process id, so runs side by side do not share data.
extern char** environ;

namespace isle::app {
namespace {

namespace fs = std::filesystem;

// Returns a runtime whose first island has already loaded, so a script can begin tapping at once.
// Pacing is installed before StartGame, and the privacy notice is accepted beforehand because no
// one is there to answer it. An empty cloudRoot selects the in-process cloud.
std::unique_ptr<engine::Runtime> StartWithCloud(const fs::path& data, const std::string& cloudRoot) {
    engine::RuntimeOptions opts;
    opts.dataFolder = data;
    auto rt = std::make_unique<engine::Runtime>(opts);
    ThreadPacing::Install(*rt);
    StartupOptions options;
    options.acceptPrivacy = true;
    options.cloudRoot = cloudRoot;
    StartGame(*rt, options);
    StepUntil(*rt, [] { return !IslandLoadedLine().empty(); }, "the island's load", 60);
    return rt;
}

TEST(IsleCloudStart, ANewPlayerReachesTheFirstIslandWithTheGamesOwnIsleCloud) {
    const fs::path data = fs::temp_directory_path() / ("isle-cloud-own-" + std::to_string(::getpid()));
    // Process ids come round again, so a folder left by an earlier run is cleared; an old save
    // would make this player no longer new.
    fs::remove_all(data);
    {
        // The inner block destroys the runtime, and with it the open files, before the folder is
        // removed.
        auto rt = StartWithCloud(data, "");
        auto script = ShippedScript("first_island_with_isle_cloud.tap");
        ASSERT_NE(script, nullptr);
        RunScriptToEnd(*rt, *script, 120);
        ASSERT_NE(InProcessCloud(*rt), nullptr);
        EXPECT_TRUE(fs::exists(data / "cloud.db"));
        EXPECT_NE(StatusLine(*rt).find("isle-cloud in-process, default friend Reze"), std::string::npos) << StatusLine(*rt);
        auto& cloud = rt->Get<hosted::CloudServices>();
        // The game's client must address the very server it started, not merely some cloud that
        // answers.
        EXPECT_EQ(cloud.Root(), InProcessCloud(*rt)->Root());
        EXPECT_TRUE(InProcessCloud(*rt)->Database().Read({"Follows", frame::Constants::SpecialID::FRIEND_ID}).exists);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

TEST(IsleCloudStart, ANewPlayerReachesTheFirstIslandWithAnIsleCloudStartedApart) {
    const fs::path data = fs::temp_directory_path() / ("isle-cloud-apart-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    CloudProcess cloud;
    ASSERT_TRUE(cloud.Start(data / "apart.db"));
    {
        // The game gets a subfolder of its own, so the cloud.db looked for below could only be one
        // the game made, not the separate process's apart.db.
        auto rt = StartWithCloud(data / "game", cloud.root());
        auto script = ShippedScript("first_island_with_isle_cloud.tap");
        ASSERT_NE(script, nullptr);
        RunScriptToEnd(*rt, *script, 120);
        EXPECT_EQ(InProcessCloud(*rt), nullptr);
        EXPECT_FALSE(fs::exists(data / "game" / "cloud.db"));
        EXPECT_NE(StatusLine(*rt).find("isle-cloud at " + cloud.root() + ", default friend Reze"), std::string::npos)
            << StatusLine(*rt);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

// Killed and started again on its file, isle-cloud still holds the documents and the sign-ins; a store
// closed with a request out names the answers it drops.
TEST(IsleCloudProcess, AKillAndARestartKeepDocumentsAndSignIns) {
    const fs::path data = fs::temp_directory_path() / ("isle-cloud-kill-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data / "player");
    engine::MainThreadQueue queue;
    engine::HttpClient http(queue);
    // Runs the queue given to the HTTP client on this thread until the result ends or 30 s pass.
    // True means ended, which includes failure, so callers that need success also ask IsCompleted.
    auto drain = [&](const auto& r) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!r.Ended() && std::chrono::steady_clock::now() < deadline) {
            queue.Drain();
            std::this_thread::yield();
        }
        return r.Ended();
    };
    // Every call gives the same instant, so what the auth service does with time does not vary
    // with the day of the run.
    auto now = [] { return int64_t{1'767'225'600'000}; };
    std::string uid;
    {
        CloudProcess cloud;
        ASSERT_TRUE(cloud.Start(data / "cloud.db"));
        hosted::HttpAuthService auth(http, cloud.root(), data / "player", now);
        hosted::HttpSignInProviders providers(http, cloud.root(), "kim");
        hosted::HttpDocumentStore store(http, cloud.root(), &auth);
        auto login = providers.LogIn("facebook", "");
        ASSERT_TRUE(drain(login));
        auto user = auth.SignInWithCredential({"facebook", login.Result().token, "", ""});
        ASSERT_TRUE(drain(user) && user.IsCompleted()) << user.Error().inner;
        uid = user.Result().userId;
        hosted::WriteBatch b;
        b.Set("Main", uid, {{"data", "{\"level\": 5}"}, {"deviceId", "kim-phone"}});
        auto written = store.Commit(std::move(b));
        ASSERT_TRUE(drain(written) && written.IsCompleted());
        cloud.Kill();  // no shutdown: only what was durable when answered is left
    }
    // The services are built anew because they hold the root of the process they talk to, and the
    // second process has its own.
    CloudProcess again;
    ASSERT_TRUE(again.Start(data / "cloud.db"));
    hosted::HttpAuthService auth(http, again.root(), data / "player", now);  // the kept user, its tokens
    hosted::HttpDocumentStore store(http, again.root(), &auth);
    // No sign-in is made here: the user has to come from the player folder that the first auth
    // service wrote.
    ASSERT_TRUE(auth.CurrentUser());
    auto read = store.Get("Main", uid);
    ASSERT_TRUE(drain(read) && read.IsCompleted()) << read.Error().message << read.Error().inner;
    EXPECT_EQ(read.Result().GetString("deviceId"), "kim-phone");  // the token still names its own user
    EXPECT_EQ(read.Result().GetString("data"), "{\"level\": 5}");
    {
        // A store that closes with a request out says which answers it drops.
        engine::LogCapture log;
        // The optional lets the store be destroyed by reset() while the log capture is still
        // listening.
        std::optional<hosted::HttpDocumentStore> closing;
        closing.emplace(http, again.root(), &auth);
        // The queue is not drained from here to the reset, so the request is still unanswered when
        // the store goes.
        auto dropped = closing->Get("Main", uid);
        ASSERT_FALSE(dropped.IsCompleted());
        closing.reset();
        EXPECT_TRUE(log.Contains("1 request(s) unanswered, their answers dropped: GET /v1/documents/Main/" + uid));
    }
    // With an error_code a failed clean-up is ignored instead of throwing out of a finished test.
    std::error_code ec;
    fs::remove_all(data, ec);
}

}  // namespace
}  // namespace isle::app
