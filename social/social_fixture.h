// A player's game as the start-up wires its social part (the container with the bus, the save
// controller and the follow manager) on the embedded isle-cloud, signed in through the sign-in
// providers' stand-in; other players are further clients of the same isle-cloud.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "backend/cloud/in_process_cloud.h"
#include "data/config/config_fake_source.h"
#include "data/config/config_wrapper_map.h"
#include "data/save/data_controller.h"
#include "data/save/data_controller_fixture.h"
#include "data/save/data_controller_wiring.h"
#include "engine/http_client.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/runtime.h"
#include "frame/constants.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/time_manager.h"
#include "hosted/cloud/cloud_services.h"
#include "hosted/cloud/http_cloud.h"
#include "isle/source_dir.h"
#include "social/follow_cloud.h"
#include "social/follow_controller.h"
#include "social/social_install.h"

namespace isle::social::testing {

inline const std::string FRIEND = frame::Constants::SpecialID::FRIEND_ID;

// Waits in real time (the requests cross loopback) while `pump` moves things on.
template <class Pred, class Pump>
bool Within(Pred done, Pump pump, double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pump();
        std::this_thread::yield();
    }
    return true;
}

// Another player: a client of its own on the same isle-cloud.
struct OtherPlayer {
    engine::MainThreadQueue queue;
    engine::HttpClient http{queue};
    std::unique_ptr<hosted::HttpAuthService> auth;
    std::unique_ptr<hosted::HttpDocumentStore> store;
    std::string uid;

    OtherPlayer(const std::string& root, const std::filesystem::path& folder, const std::string& account) {
        std::filesystem::create_directories(folder);
        auth = std::make_unique<hosted::HttpAuthService>(http, root, folder, [] { return int64_t{1'767'225'600'000}; });
        store = std::make_unique<hosted::HttpDocumentStore>(http, root, auth.get());
        hosted::HttpSignInProviders providers(http, root, account);
        auto login = providers.LogIn("facebook", "");
        EXPECT_TRUE(Wait(login));
        auto user = auth->SignInWithCredential({"facebook", login.Result().token, "", ""});
        EXPECT_TRUE(Wait(user) && user.IsCompleted()) << user.Error().message << user.Error().inner;
        uid = user.Result().userId;
    }
    template <class R>
    bool Wait(const R& r) {
        return Within([&] { return r.Ended(); }, [&] { queue.Drain(); });
    }
    // Commits and waits; true when it landed.
    bool Commit(hosted::WriteBatch batch) {
        auto r = store->Commit(std::move(batch));
        return Wait(r) && r.IsCompleted();
    }
    // This player's own map, as its game puts it into another player's follower array.
    CloudJson Map(const std::string& name = "Other") const {
        return CloudJson{{"userId", uid}, {"username", name}, {"level", 3}, {"avatarId", "4"}, {"likes", 0},
                         {"accountId", "ABC123"}, {"decorScore", 7}, {"storyProgress", 2}};
    }
};

struct SocialFixture : ::testing::Test {
    data::testing::TempFolder folder;
    std::unique_ptr<backend::cloud::CloudServer> server;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<data::ConfigWrapperMap> mapTable;
    std::unique_ptr<engine::LogCapture> log;
    std::string uid;  // the player's
    int others = 0;

    void SetUp() override {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        server = backend::cloud::StartInProcessCloud(folder.path / "cloud.db",
                                                     std::filesystem::path(ISLE_SOURCE_DIR) / "content" / "cloud", FRIEND);
        ASSERT_NE(server, nullptr);
        Boot();
    }
    void TearDown() override {
        // A request still on the wire when the game goes keeps its answer's waiters alive: let it land.
        // A write may still wait a few frames for its id token before it is on the wire.
        for (int settled = 0, frames = 0; rt && settled < 30 && frames < 1200; ++frames)
            settled = rt->Get<engine::HttpClient>().InFlight() == 0 ? settled + 1 : 0, rt->Step(1.0f / 60);
        if (auto* dc = data::DataController::Self()) dc->WaitForIslandWrites();
        log.reset();
        rt.reset();
        mapTable.reset();
        server.reset();
    }

    // The player's game: its runtime on the data folder, signed in as `account` when given.
    void Boot(const std::string& account = "me") {
        rt.reset();
        engine::RuntimeOptions options;
        options.dataFolder = folder.path / ("game-" + (account.empty() ? std::string("signed-out") : account));
        std::filesystem::create_directories(options.dataFolder);
        rt = std::make_unique<engine::Runtime>(options);
        auto config = std::make_shared<data::FakeConfigData>();
        config->assets["Config/ConfigMapDatas"] = data::testing::IslandRows(2);
        config->assets["Config/ConfigMapEventDatas"] = "[]";
        mapTable = std::make_unique<data::ConfigWrapperMap>();
        mapTable->LoadConfig(data::MakeFakeSource(config));
        auto& clock = frame::TimeManager::State();
        clock.HasInit = true;
        clock.unixTimeNow = 1767225600;
        log = std::make_unique<engine::LogCapture>();
        auto& cloud = rt->Get<hosted::CloudServices>();
        cloud.Connect(*rt, server->Root(), account);
        if (!account.empty() && !cloud.Auth().CurrentUser()) {
            auto login = cloud.Providers().LogIn("facebook", "");
            ASSERT_TRUE(Wait(login));
            auto user = cloud.Auth().SignInWithCredential({"facebook", login.Result().token, "", ""});
            ASSERT_TRUE(Wait(user) && user.IsCompleted()) << user.Error().message << user.Error().inner;
        }
        uid = cloud.Auth().CurrentUser() ? cloud.Auth().CurrentUser()->userId : "";
        auto* obj = engine::GameObject::Create("ManagerContainer");
        auto* container = obj->AddComponent<frame::ManagerContainer>();
        auto saves = std::make_shared<data::DataController>();
        data::ConnectDataController(*saves);
        container->managerGroups = {{{std::make_shared<frame::MessageManager>()}}, {{saves}}};
        InstallSocial(*container);
        ASSERT_TRUE(Until([container] { return container->HasInit(); }));
    }

    // Steps the player's game until `done`; false at the deadline.
    template <class Pred>
    bool Until(Pred done, double seconds = 20) {
        // While a request is on the wire the game's clock keeps near the wall's, so a loaded machine's
        // slow answer is not taken for a time-out.
        return Within(
            done,
            [this] {
                if (rt->Get<engine::HttpClient>().InFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(4));
                rt->Step(1.0f / 60);
            },
            seconds);
    }
    template <class R>
    bool Wait(const R& r) {
        return Until([&] { return r.Ended(); });
    }
    std::unique_ptr<OtherPlayer> Other(const std::string& account) {
        ++others;
        return std::make_unique<OtherPlayer>(server->Root(), folder.path / ("other" + std::to_string(others)), account);
    }

    FollowController& Manager() { return *FollowController::Registered(); }
    FollowCloud& Cloud() { return FollowCloud::Get(); }
    data::GameData& Data() { return *data::DataController::Self()->gameData; }
    backend::cloud::StoredDoc Doc(const std::string& id) { return server->Database().Read({"Follows", id}); }

    // A cloud call with text callbacks, run to its answer: "ok: ..." or "fail: ...".
    template <class Call>
    std::string Answer(Call call) {
        std::optional<std::string> out;
        call([&out](const std::string& t) { out = "ok: " + t; }, [&out](const std::string& t) { out = "fail: " + t; });
        if (!Until([&] { return out.has_value(); })) return "no answer";
        return *out;
    }
    template <class Call>
    std::string AnswerNothing(Call call) {
        std::optional<std::string> out;
        call([&out] { out = "ok"; }, [&out](const std::string& t) { out = "fail: " + t; });
        if (!Until([&] { return out.has_value(); })) return "no answer";
        return *out;
    }
    // A profile the caches know (as a lookup would have stored it).
    void Know(const std::string& id, const std::string& name, int storyProgress = 3) {
        Manager().CacheUserProfileFromInvite(std::make_shared<UserProfileData>(id, name, 5, "3", 2, "ACC", 10, storyProgress, true));
    }
};

}  // namespace isle::social::testing
