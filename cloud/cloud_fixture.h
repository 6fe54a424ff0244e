// A first scene with the cloud service and the SDK facade, wired as the game's start-up wires them,
// over scripted hosted services: remote configuration, dependency check, analytics, attribution, push,
// the SDK's web client, the hosted authentication and the document store. The splash is a scene of its
// own that counts its loads. The seams of parts built later (the sync button's device check, the follow
// controller, the visit listener, attribution) are recording fakes.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

#include "cloud/cloud_install.h"
#include "cloud/cloud_links.h"
#include "cloud/firebase_service_controller.h"
#include "cloud/tovi_controller.h"
#include "engine/runtime.h"
#include "frame/cloud_seams.h"
#include "frame/constants.h"
#include "frame/scene_controller.h"
#include "hosted/analytics/fake_analytics.h"
#include "hosted/attribution/fake_attribution.h"
#include "hosted/cloud/cloud_services.h"
#include "hosted/cloud/fake_auth.h"
#include "hosted/cloud/fake_document_store.h"
#include "hosted/dependency/fake_dependency_check.h"
#include "hosted/push/fake_push.h"
#include "hosted/remote_config/fake_remote_config.h"
#include "sdk/core/sdk_test_support.h"
#include "sdk/core/tovi_core.h"

namespace isle::cloud {

struct CloudFixture : ::testing::Test {
    static constexpr float FRAME = 1.0f / 60;
    std::unique_ptr<engine::Runtime> rt;
    std::shared_ptr<hosted::FakeRemoteConfig> config = std::make_shared<hosted::FakeRemoteConfig>();
    std::shared_ptr<hosted::FakeDependencyCheck> dependencies = std::make_shared<hosted::FakeDependencyCheck>();
    std::shared_ptr<hosted::FakeAnalytics> analytics = std::make_shared<hosted::FakeAnalytics>();
    std::shared_ptr<hosted::FakeAttribution> attribution = std::make_shared<hosted::FakeAttribution>();
    std::shared_ptr<hosted::FakePush> push = std::make_shared<hosted::FakePush>();
    std::shared_ptr<sdk::testing::FakeWebClient> web = std::make_shared<sdk::testing::FakeWebClient>();
    std::shared_ptr<hosted::FakeAuthService> auth = std::make_shared<hosted::FakeAuthService>();
    std::shared_ptr<hosted::FakeDocumentStore> store = std::make_shared<hosted::FakeDocumentStore>();
    std::vector<std::string> calls;  // what the cloud service asked of the later parts, in order
    double splashRequestedAt = -1;
    int splashLoads = 0;
    // What the splash scene holds beyond its count; nothing by default.
    std::function<void(engine::Scene&)> splashScene;

    // The data folder, kept across the runtimes of one test (a restart is a new runtime on it).
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("isle-cloud-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());

    CloudFixture() { std::filesystem::remove_all(folder); }
    ~CloudFixture() override {
        push->Join();
        rt.reset();
        std::filesystem::remove_all(folder);
    }
    // Gone with its data folder: the next Make starts a first run.
    // The hosted services are new fakes too.
    void Fresh() {
        push->Join();
        rt.reset();
        std::filesystem::remove_all(folder);
        config = std::make_shared<hosted::FakeRemoteConfig>();
        dependencies = std::make_shared<hosted::FakeDependencyCheck>();
        analytics = std::make_shared<hosted::FakeAnalytics>();
        attribution = std::make_shared<hosted::FakeAttribution>();
        push = std::make_shared<hosted::FakePush>();
        web = std::make_shared<sdk::testing::FakeWebClient>();
        auth = std::make_shared<hosted::FakeAuthService>();
        store = std::make_shared<hosted::FakeDocumentStore>();
    }
    // The runtime with the fakes in place; `before` runs before the start-up's wiring.
    void Make(const std::function<void(engine::Runtime&)>& before = {}) {
        push->Join();
        rt.reset();
        std::filesystem::create_directories(folder);
        engine::RuntimeOptions options;
        options.dataFolder = folder;
        rt = std::make_unique<engine::Runtime>(options);
        rt->Get<hosted::RemoteConfigHost>().service = config;
        rt->Get<hosted::DependencyHost>().service = dependencies;
        rt->Get<hosted::AnalyticsHost>().service = analytics;
        rt->Get<hosted::AttributionHost>().service = attribution;
        rt->Get<hosted::PushHost>().service = push;
        rt->assets().Set("sdk/ToviSettings", R"({"appId":"isle","autoInit":false,"backendRoot":"http://127.0.0.1:1"})");
        rt->Get<sdk::ToviStatics>().webClient = web;
        rt->Get<hosted::CloudServices>().Use(auth, store);
        if (before) before(*rt);
    }
    // A user the hosted authentication kept from an earlier run.
    static hosted::CloudUser User(const std::string& id) { return {id, id + "@isle", "google", "Tester " + id}; }
    // The parts not built yet that the cloud service calls, as recording fakes.
    void FakeLaterParts() {
        auto& auth = AuthenticationLinks::Get();
        auth.CheckDeviceIdForSyncButton = [this] { calls.push_back("CheckDeviceIdForSyncButton"); };
        auth.StopRealTimeListenerForVisitedFriend = [this] { calls.push_back("StopRealTimeListenerForVisitedFriend"); };
        auto& follow = FollowControllerLinks::Get();
        follow.StartRealTimeFollowListener = [this] { calls.push_back("StartRealTimeFollowListener"); };
        follow.ClearCache = [this] { calls.push_back("ClearCache"); };
    }
    // The game's first scene, as the start-up builds it.
    void Start() {
        if (!rt) Make();
        sdk::ToviInitialization::LoadSettings();
        cloud::InstallCloud(*rt);
        rt->scenes().RegisterBuilder(frame::Constants::SceneName::SPLASH, [this](engine::Scene& s) {
            ++splashLoads;
            if (splashScene) splashScene(s);
        });
        rt->scenes().RegisterBuilder("Boot", [](engine::Scene& s) {
            auto* services = s.CreateRoot("Services");
            services->AddComponent<frame::SceneController>();
            cloud::AddCloudServices(*services);
        });
        rt->scenes().LoadScene("Boot");
    }
    FirebaseServiceController* Cloud() { return FirebaseServiceController::Instance(); }
    // Real time in frames; the SDK's exchanges are settled before each frame.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += FRAME) {
            sdk::testing::PoolSettled(*rt);
            auth->Update();
            rt->Step(FRAME);
            if (splashRequestedAt < 0 && Cloud() && Cloud()->hasLoadSplash) splashRequestedAt = rt->time().unscaledTime;
        }
    }
    static int Frames(float seconds) { return static_cast<int>(seconds * 60 + 0.5f); }
    bool SdkStarted() { return !sdk::ToviCore::Instance().GetToviSdkVersionSent().empty(); }
    size_t ConfigRequests() const { return web->CountUrl("/api/config"); }
};

}  // namespace isle::cloud
