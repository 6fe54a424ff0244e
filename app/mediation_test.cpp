// The mediation service behind the ad hub in the started game: the energy panel's ad watched with the
// player's steps, and the provider's loads, retries, shows and start-up over a scripted network.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/island_game.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/device_permissions.h"
#include "hosted/ads/embedded_mediation.h"
#include "hosted/ads/fake_mediation.h"
#include "shop/ads_controller.h"
#include "ui/economy/energy_panel.h"
#include "ui/hud/hud_seams.h"
#include "shop/max_ads_controller.h"

namespace isle::app {
namespace {
using hosted::AdUnitKind;
using hosted::FakeMediation;
using Action = FakeMediation::Action;

// The scripted network, made before the game that it serves.
struct ScriptedNetwork {
    // Held by shared_ptr because the game's MediationHost gets a copy in platform while the tests
    // go on reading shows and calling Finish() through this one.
    std::shared_ptr<FakeMediation> network = std::make_shared<FakeMediation>();
};

// The started game over a scripted network, set up before the start as the phone's SDK would be.
struct MediationGame : ScriptedNetwork, IslandGame {
    // Base classes are built in the order listed, so ScriptedNetwork must stay ahead of
    // IslandGame: the lambda given to IslandGame's constructor already uses network. The lambda
    // holds script by reference, often to a temporary, so it may run only while the game is being
    // constructed.
    explicit MediationGame(const char* name, const std::function<void(FakeMediation&, engine::Runtime&)>& script = {})
        : IslandGame(name, {}, [&](engine::Runtime& r) {
              // The script runs before the network is handed over, so its fills, actions and hooks
              // are in place for the very first load.
              if (script) script(*network, r);
              r.Get<hosted::MediationHost>().platform = network;
          }) {}
    static shop::MaxAdsController& Max() { return *shop::MaxAdsController::Instance(); }
    // Counts exact matches, so a test can tell a step that was not sent (0) from one sent twice
    // (2).
    int Funnel(const std::string& step) {
        const auto& sent = shop::MediationState::Get().sent;
        return static_cast<int>(std::count(sent.begin(), sent.end(), step));
    }
};

// The energy one ad of the panel gives.
int AdEnergy() { return ui::EnergyPanel::Instance()->count; }

// The player opens the energy panel, watches its ad and closes the panel.
const std::string WATCH = "tap energyIcon\nwait-object adsBuyEnergyBtn\nseconds 1\ntap adsBuyEnergyBtn\nseconds 1\ntap UI/EnergyPanel/Popup/Close\nseconds 1\n";

TEST(Mediation, TheShippedScriptWatchesTheEnergyAdWhileTheGamePausesAndTheEnergyArrivesOnce) {
    IslandGame game("mediation-script");
    auto* embedded = dynamic_cast<hosted::EmbeddedMediation*>(shop::Mediation());
    ASSERT_NE(embedded, nullptr) << "the started game serves its own network";
    // One unpaused frame under the ad turns this false for good, but it would also stay true if no
    // frame was sampled. scaleWhileShown covers that: it starts at 1 and can reach 0 only if the
    // ad was seen on screen.
    bool sawPause = false, pausedWhileShown = true;
    float scaleWhileShown = 1;
    game.rt->applicationPaused.Subscribe([&](bool paused) {
        if (paused) sawPause = true;
    });
    // Sampled every frame, since the ad opens and closes within the script's run and nothing of it
    // is left to look at afterwards.
    game.rt->lateUpdate.Subscribe([&] {
        if (!embedded->showing()) return;
        pausedWhileShown = pausedWhileShown && game.rt->paused();
        scaleWhileShown = std::min(scaleWhileShown, game.rt->time().timeScale);
    });
    const int before = data::DataWrapperItem::Energy();
    auto script = ShippedScript("watch_energy_ad.tap");
    ASSERT_TRUE(script);
    const std::string out = RunScriptToEnd(*game.rt, *script, 60);
    EXPECT_TRUE(sawPause) << out;
    EXPECT_TRUE(pausedWhileShown);
    EXPECT_EQ(scaleWhileShown, 0.0f) << "game time stands still under the ad";
    EXPECT_FALSE(game.rt->paused());
    EXPECT_EQ(game.rt->time().timeScale, 1.0f);
    // An exact sum catches a reward paid twice as well as a missing one.
    EXPECT_EQ(data::DataWrapperItem::Energy(), before + AdEnergy()) << out;
    EXPECT_EQ(shop::AdsController::Instance()->GetAdsCount(ui::EnergyPanel::AD_PLACEMENT), 1);
}

TEST(Mediation, FailedLoadsWaitTwoToSixtyFourSecondsAndASuccessResetsTheWait) {
    std::vector<double> loads;
    engine::Runtime* runtime = nullptr;
    MediationGame game("mediation-retry", [&](FakeMediation& n, engine::Runtime& r) {
        // Loads can begin while the game is still being constructed, when game.rt cannot be used
        // yet, so the hook keeps its own pointer to the runtime.
        runtime = &r;
        // One entry per load: seven failures, the fill that ends the first wait, then a failure
        // and a fill for the reload after the ad is watched.
        n.fills[AdUnitKind::Rewarded] = {false, false, false, false, false, false, false, true, false, true};
        n.onLoad = [&](AdUnitKind kind) {
            if (kind == AdUnitKind::Rewarded) loads.push_back(runtime->time().time);
        };
    });
    // The seven waits add up to 190 s, inside the 260 s limit. Steps of 0.05 s keep the measured
    // times well within the 0.2 s tolerance.
    ASSERT_TRUE(StepUntil(*game.rt, [&] { return game.Max().IsVideoRewardAdsReady(); }, "the eighth load's fill", 260, 0.05f));
    ASSERT_EQ(loads.size(), 8u);
    // The wait doubles from 2 s and is capped at 64 s, so the sixth and seventh failures wait
    // equally long.
    const double waits[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(loads[i + 1] - loads[i], waits[i], 0.2) << "wait after failure " << i + 1;
    EXPECT_EQ(game.Max().retryRewardedVideoAttempt, 0);
    // The shown ad's close loads the next one at once; its failure waits 2 s again.
    game.Run(WATCH, 30);
    ASSERT_TRUE(StepUntil(*game.rt, [&] { return loads.size() == 10; }, "the reload after a failure", 10, 0.05f));
    EXPECT_NEAR(loads[9] - loads[8], 2, 0.2);
}

TEST(Mediation, EachFunnelStepIsSentOnceAndTheShowStepsTellAMissingAdFromAReadyOne) {
    MediationGame game("mediation-funnel", [](FakeMediation& n, engine::Runtime&) {
        // Five failures wait 2 + 4 + 8 + 16 + 32 = 62 s, so the retried fill comes within the 70 s
        // allowed below.
        n.fills[AdUnitKind::Rewarded] = {false, false, false, false, false};
    });
    ASSERT_FALSE(game.Max().IsVideoRewardAdsReady());
    bool called = false;
    // Both callbacks set the same flag, so a call to either one fails the test.
    game.Max().ShowVideoAds([&] { called = true; }, [&] { called = true; });
    EXPECT_FALSE(called) << "no ad ready: nothing is called back";
    EXPECT_EQ(game.Funnel("04.First_Rewarded_Show"), 1);
    EXPECT_EQ(game.Funnel("04_01.First_Rewarded_Show_Success"), 0);
    ASSERT_TRUE(StepUntil(*game.rt, [&] { return game.Max().IsVideoRewardAdsReady(); }, "the retried fill", 70, 0.05f));
    game.Run(WATCH, 30);
    // The panel's placement waits its cooldown now; the hub shows the next ad to any other caller.
    ASSERT_TRUE(StepUntil(*game.rt, [&] { return game.Max().IsVideoRewardAdsReady(); }, "the next fill", 5));
    // A second successful show: the counts below must stay at 1 although the steps' events have
    // now happened again.
    shop::AdsController::Instance()->ShowVideoReward({}, {});
    game.rt->StepFor(1);
    for (const char* step : {"00.Start_Init", "01.Init_Success", "02.First_Rewarded_Load", "03.First_Rewarded_Load_Success",
                             "04.First_Rewarded_Show", "04_01.First_Rewarded_Show_Success", "05.First_Inter_Load",
                             "06.First_Inter_LoadSuccess"})
        EXPECT_EQ(game.Funnel(step), 1) << step;
    // The panel's ad and the hub's; the attempt with no ad ready did not reach the network.
    EXPECT_EQ(game.network->shows, 2);
}

TEST(Mediation, AnAdClosedEarlyGivesNothingAndOneThatFailsToDisplayReloadsAndResumes) {
    MediationGame game("mediation-early", [](FakeMediation& n, engine::Runtime&) {
        // One action per show, in order, matching the three WATCH runs below.
        n.actions = {Action::CloseEarly, Action::FailToDisplay, Action::EarnThenClose};
    });
    const int before = data::DataWrapperItem::Energy();
    game.Run(WATCH, 30);
    EXPECT_EQ(data::DataWrapperItem::Energy(), before) << "closed before the reward";
    // An ad closed early is not counted for the placement, and the panel can offer the next one
    // straight away: the later runs do get their shows.
    EXPECT_EQ(shop::AdsController::Instance()->GetAdsCount(ui::EnergyPanel::AD_PLACEMENT), 0);
    game.Run(WATCH, 30);
    EXPECT_EQ(data::DataWrapperItem::Energy(), before);
    // A failed display must clear the showing flag and lift the pause as a normal close does, or
    // the game would stay frozen with no ad on screen to close.
    EXPECT_FALSE(game.Max().isRewardShowing);
    EXPECT_FALSE(game.rt->paused());
    game.Run(WATCH, 30);
    EXPECT_EQ(data::DataWrapperItem::Energy(), before + AdEnergy());
    EXPECT_EQ(game.network->shows, 3);
}

TEST(Mediation, TheInterstitialsCallbackRunsOnlyAfterThePlayerClosedIt) {
    // With holdShows the ad stays up until Finish(), so the test decides when the player closes
    // it.
    MediationGame game("mediation-inter", [](FakeMediation& n, engine::Runtime&) { n.holdShows = true; });
    ASSERT_TRUE(game.Max().IsInterstitialAdsReady());
    int closed = 0;
    shop::AdsController::Instance()->ShowInterstitial([&] { ++closed; }, {});
    game.rt->StepFor(2);
    EXPECT_TRUE(game.network->onScreen());
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(game.Max().isInterstitialShowing);
    // The callback runs inside Finish() itself: closed is checked with no frame stepped in
    // between.
    game.network->Finish();
    EXPECT_EQ(closed, 1);
    game.rt->StepFor(1);
    EXPECT_TRUE(game.Max().IsInterstitialAdsReady()) << "the next one loaded after the close";
}

TEST(Mediation, TheNotificationPermissionIsAskedOnceFromApiLevel33) {
    // Level 32 is just below the limit and 33 just on it; at 34 the permission is already granted,
    // so there is nothing to ask.
    struct Case {
        int apiLevel;
        bool granted;
        int requests;
    } cases[] = {{32, false, 0}, {33, false, 1}, {34, true, 0}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.apiLevel);
        MediationGame game("mediation-permission", [&](FakeMediation&, engine::Runtime& r) {
            // Set before the game starts, because the request is made during start-up and is
            // already counted when the constructor returns.
            r.Get<engine::DevicePermissions>().androidApiLevel = c.apiLevel;
            r.Get<engine::DevicePermissions>().notificationGranted = c.granted;
        });
        EXPECT_EQ(game.rt->Get<engine::DevicePermissions>().notificationRequests, c.requests);
        // The key is 1 in all four cases, even where nothing was requested, so it must not be read
        // as a sign that the player was asked or agreed.
        EXPECT_EQ(game.rt->prefs().GetInt(shop::MaxAdsController::PERMISSION_KEY), 1);
    }
}

TEST(Mediation, ASecondControllerInALaterSceneRemovesItselfAndTheFirstServesOnce) {
    MediationGame game("mediation-second");
    auto* first = &game.Max();
    auto* later = engine::GameObject::Create("LaterMax");
    later->AddComponent<shop::MaxAdsController>();
    // Gives the new component frames in which to find the first controller and remove its whole
    // object, not just itself.
    game.rt->StepFor(0.5f);
    EXPECT_EQ(game.rt->FindGameObject("LaterMax"), nullptr);
    EXPECT_EQ(shop::MaxAdsController::Instance(), first);
    const int before = data::DataWrapperItem::Energy();
    game.Run(WATCH, 30);
    // If the second controller had left a handler behind, one ad would pay 2 * AdEnergy().
    EXPECT_EQ(data::DataWrapperItem::Energy(), before + AdEnergy()) << "the reward event is handled once";
}

}  // namespace
}  // namespace isle::app
