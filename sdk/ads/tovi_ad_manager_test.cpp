// The ad facade's routing against a scripted ad server, an in-house controller and stand-in networks.
#include "sdk/ads/tovi_ad_manager.h"

#include <gtest/gtest.h>

#include "sdk/ads/ad_inhouse_controller.h"
#include "sdk/ads/stand_in_ad_network.h"
#include "sdk/analytics/analytics_test_support.h"

namespace isle::sdk {
namespace {

using testing::Answer;
using testing::PumpUntil;

class AdFacade : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        SetSource("1");
        auto* go = engine::GameObject::Create("Ads");
        facade = go->AddComponent<CustomAdsController>();
        // Both networks must exist before the first step, because the facade collects its children
        // once, when it starts.
        first = engine::GameObject::Create("Network1", go)->AddComponent<StandInAdNetwork>();
        second = engine::GameObject::Create("Network2", go)->AddComponent<StandInAdNetwork>();
        sdk.rt.Step(0.02f);  // the facade starts and collects its networks
    }
    void SetSource(std::string answer) {
        // The answer is captured by value, so the closure reads no fixture field and needs no
        // lock.
        sdk.web->answer = [answer](const WebRequest& r) {
            if (r.url.find("/api/ads/getAdSource") != std::string::npos) return Answer(200, answer);
            // First requests are switched off so that a load seen by a test can be put down to a
            // show.
            if (r.url.find("/api/ads/config") != std::string::npos) return Answer(200, R"({"enableFirstRequestAds":false})");
            return Answer(404, R"({"StatusCode":404,"Message":"none"})");
        };
    }
    AdInhouseController* InHouse() {
        // Created as an object of its own, outside the facade's children, and linked through the
        // field alone. From then on shows ask the server first.
        auto* c = engine::GameObject::Create("InHouse")->AddComponent<AdInhouseController>();
        facade->adInhouseController = c;
        return c;
    }
    size_t Requests(const std::string& part) { return sdk.web->CountUrl(part); }
    void Frames(int n = 10) {
        for (int i = 0; i < n; ++i) sdk.rt.Step(0.02f);
    }

    testing::BootedSdk sdk{testing::TestFolder("facade")};
    CustomAdsController* facade = nullptr;
    StandInAdNetwork* first = nullptr;
    StandInAdNetwork* second = nullptr;
};

TEST_F(AdFacade, WithoutAnInHouseProviderTheNetworksServeAndNothingIsAsked) {
    ASSERT_EQ(facade->adOutHouseController.size(), 2u);
    first->LoadRewardedVideo();
    second->LoadRewardedVideo();
    int rewards = 0, closes = 0;
    facade->ShowVideoAds([&] { ++rewards; }, [&] { ++closes; });
    EXPECT_EQ(first->shows, 1);
    EXPECT_EQ(second->shows, 0);  // only the first ready one
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 1);
    // Frames run before the count so that a request sent late would still be seen.
    Frames();
    EXPECT_EQ(Requests("/api/ads/getAdSource"), 0u);
    EXPECT_EQ(CustomAdsController::Instance(), facade);
}

TEST_F(AdFacade, InHouseAnswerWithNoneReadyLoadsAndFallsBackWithoutWarning) {
    InHouse();
    SetSource("0");
    // Only the second network is filled, so the fallback also has to pass over the empty first
    // one.
    second->LoadInterstitial();
    engine::LogCapture log;
    int completed = 0, closes = 0;
    facade->ShowInterstitial([&] { ++completed; }, [&] { ++closes; });
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return second->shows == 1; }));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(closes, 1);
    // The load is expected even though a network took the show.
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return Requests("/api/ads/load?type=4") >= 1; }));
    EXPECT_FALSE(log.Contains("No Ads"));
}

TEST_F(AdFacade, OutHouseAnswerWithNothingReadyWarnsTwiceAndLoads) {
    InHouse();
    // Text that is no number counts as out-house, so both answers must take the same route.
    for (std::string answer : {"1", "garbage"}) {
        SCOPED_TRACE(answer);
        SetSource(answer);
        engine::LogCapture log;
        const size_t loads = Requests("/api/ads/load?type=4");
        bool called = false;
        facade->ShowInterstitial([&] { called = true; }, [&] { called = true; });
        ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return Requests("/api/ads/load?type=4") > loads; }));
        EXPECT_EQ(log.Count("No Ads OutHouse"), 1u);
        EXPECT_EQ(log.Count("No Ads Inhouse"), 1u);
        // When no source can show, neither callback runs; a caller cannot wait for onClose as a
        // sign that the attempt is over.
        EXPECT_FALSE(called);
    }
    // The video route warns nothing.
    engine::LogCapture log;
    const size_t loads = Requests("/api/ads/load?type=6");
    facade->ShowVideoAds({}, {});
    ASSERT_TRUE(PumpUntil(sdk.rt, [&] { return Requests("/api/ads/load?type=6") > loads; }));
    EXPECT_FALSE(log.Contains("No Ads"));
}

TEST_F(AdFacade, ASecondFacadeDestroysItself) {
    auto* go = engine::GameObject::Create("Ads2");
    go->AddComponent<CustomAdsController>();
    // The first facade registered during SetUp, so the newcomer finds the place taken when it
    // starts.
    Frames(2);
    EXPECT_EQ(CustomAdsController::Instance(), facade);
}

TEST(AdFacadeWithoutCore, AsksNothingAndShowsNothing) {
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime rt;
    auto web = std::make_shared<testing::FakeWebClient>();
    rt.Get<ToviStatics>().webClient = web;
    auto* go = engine::GameObject::Create("Ads");
    auto* facade = go->AddComponent<CustomAdsController>();
    auto* network = engine::GameObject::Create("Network", go)->AddComponent<StandInAdNetwork>();
    // The in-house link matters here: without it the ready network would show at once. With it the
    // facade asks for a source first, and with no core running that question is dropped without an
    // answer.
    facade->adInhouseController = engine::GameObject::Create("InHouse")->AddComponent<AdInhouseController>();
    rt.Step(0.02f);
    network->LoadInterstitial();
    facade->ShowInterstitial({}, {});
    for (int i = 0; i < 10; ++i) rt.Step(0.02f);
    EXPECT_EQ(network->shows, 0);
    EXPECT_EQ(web->Count(), 0u);
}

}  // namespace
}  // namespace isle::sdk
