// The full-screen ad gate and the remove-ads offer in the started game of a player past the
// interstitials' level, over a scripted ad network: the shipped script, the gate's tests and the
// offer's first show of the day.
#include <gtest/gtest.h>

#include <memory>

#include "app/island_game.h"
#include "data/wrappers/data_wrapper_offer.h"
#include "frame/time_manager.h"
#include "hosted/ads/fake_mediation.h"
#include "shop/ads_controller.h"
#include "shop/player_classify_controller.h"
#include "shop/remove_ad.h"
#include "shop/shop_panel.h"
#include "ui/hud/hud_seams.h"

namespace isle::app {
namespace {
using hosted::AdUnitKind;
using hosted::FakeMediation;
using shop::RemoveAdController;
// Seconds in a day. Stamps divided by it in whole numbers are equal when they share a day, however
// far apart within it.
constexpr int DAY = 86400;

// A base listed before IslandGame, so the network already exists when the lambda given to
// IslandGame's constructor uses it; a member of GateGame would be created only after both bases.
struct ScriptedNetwork {
    std::shared_ptr<FakeMediation> network = std::make_shared<FakeMediation>();
};

// A level-15 player whose preference store holds `stored` (stamps counted back from the machine's
// clock, which the server's follows), over a network that fills at once.
struct GateGame : ScriptedNetwork, IslandGame {
    using Stored = std::function<void(engine::Preferences&, int now)>;
    explicit GateGame(const char* name, const Stored& stored = {}, int level = 15,
                      const std::function<void(FakeMediation&)>& script = {})
        : IslandGame(name, {.level = level}, [&](engine::Runtime& r) {
              if (stored) stored(r.prefs(), static_cast<int>(std::time(nullptr)));
              // Runs before the network is handed to the host, so scripted refusals are in place
              // for the first load.
              if (script) script(*network);
              r.Get<hosted::MediationHost>().platform = network;
          }) {}
    engine::Preferences& Prefs() { return rt->prefs(); }
    static int64_t Now() { return frame::TimeManager::UnixTimeNow(); }
    static RemoveAdController& Gate() { return *RemoveAdController::Instance(); }
    // Can be null while there is no offer, so the tests assert OfferOpen() before they read
    // through it.
    static shop::RemoveAdPanel* Offer() { return shop::ExistingPopup<shop::RemoveAdPanel>(); }
    bool OfferOpen() { return Offer() && Offer()->gameObject().activeSelf(); }
    static data::AdsFullCondition Condition() { return shop::PlayerClassifyController::Get()->GetAdsFullCondition(); }
};

// The workshop's gate, as the player opens it.
const std::string OPEN_WORKSHOP = "tap b_0_3\nseconds 1\n";

// Both values are needed to count the day's offer as answered: tests below find IsPopupFirst()
// true with a flag of 0 and yesterday's stamp, and with a flag of 1 and today's stamp.
void Answered(engine::Preferences& p, int now) {
    p.SetInt(RemoveAdController::SHOW_FIRST_KEY, 0);
    p.SetInt(RemoveAdController::FIRST_SHOW_PANEL_KEY, now);
}

TEST(RemoveAds, TheShippedScriptOffersAtTheGatePlaysTheNoticesInterstitialThenTheHudButtonsAdRemovesAds) {
    GateGame game("remove-ads-script");
    auto script = ShippedScript("remove_ads_at_the_gate.tap");
    ASSERT_TRUE(script);
    const std::string out = RunScriptToEnd(*game.rt, *script, 90);
    EXPECT_EQ(game.network->shows, 2) << "the notice's interstitial and the offer's rewarded ad\n" << out;
    // The fallback of 1 is the opposite of what is expected, so a key that was never written fails
    // here.
    EXPECT_EQ(game.Prefs().GetInt(RemoveAdController::SHOW_FIRST_KEY, 1), 0);
    EXPECT_EQ(game.Prefs().GetInt(RemoveAdController::FIRST_SHOW_PANEL_KEY) / DAY, game.Now() / DAY);
    // The key holds the end of the ad-free period, not its start. Ten seconds of slack cover the
    // time between the ad's reward and this check.
    EXPECT_NEAR(game.Prefs().GetInt(RemoveAdController::START_REMOVE_AD_KEY), game.Now() + game.Condition().timeRemoveAds, 10);
    EXPECT_FALSE(game.Gate().IsAdFullActive()) << "the ad-free period runs";
    EXPECT_TRUE(game.Shown("btnRemoveAd"));
    EXPECT_FALSE(game.Shown("btnStatus")) << "no badge while the period runs";
    EXPECT_FALSE(game.OfferOpen());
    EXPECT_EQ(shop::AdsController::Instance()->GetAdsCount(shop::RemoveAdPanel::PLACEMENT), 1);
}

TEST(RemoveAdGate, TheCooldownTheAdFreeEndTheLevelAndTheReadyAdDecideInOrder) {
    GateGame game("remove-ads-gate", Answered);
    auto& p = game.Prefs();
    const int now = static_cast<int>(game.Now());
    const int cooldown = game.Condition().adsCooldown;
    struct Case {
        const char* name;
        int fullStampAgo;  // "adsFullTimestamp" this long before now
        int adFreeEnd;     // "start_remove_ad" relative to now
        bool active;
    } cases[] = {
        {"the cooldown exactly", cooldown, -10, false},
        {"a second past the cooldown", cooldown + 1, -10, true},
        {"the ad-free period's last second", cooldown + 1, 1, false},
        {"the ad-free period's end itself", cooldown + 1, 0, true},
    };
    // Both keys are written in each round, so no case leans on the one before. With a cooldown of
    // 60, a stamp 60 seconds old keeps the gate shut and one 61 seconds old opens it; an ad-free
    // end at now + 1 shuts it and one at now does not. The last case's values stay for the checks
    // after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.SetInt(shop::AdsController::ADS_FULL_TIMESTAMP, now - c.fullStampAgo);
        p.SetInt(RemoveAdController::START_REMOVE_AD_KEY, now + c.adFreeEnd);
        EXPECT_EQ(game.Gate().IsAdFullActive(), c.active);
    }
    // At the end itself: the HUD's button shows no badge, and the offer shows the ad-free view.
    game.Gate().ShowBtn();
    EXPECT_TRUE(game.Shown("btnRemoveAd"));
    EXPECT_FALSE(game.Shown("btnStatus"));
    ui::PanelLinks::Get().RemoveAdPanelShowPanel({}, true);
    EXPECT_TRUE(game.Shown("removeTodayText")) << "the ad-free view";
    EXPECT_FALSE(game.Shown("btnWatchRemoveAd"));
    // No interstitial loaded: the gate stays shut.
    p.SetInt(RemoveAdController::START_REMOVE_AD_KEY, now - 10);
    // The ad-free end was just moved into the past, so that period cannot be what shuts the gate.
    // The refusals are set before the show, so that loads asked for after it find no ad.
    game.network->fills[AdUnitKind::Interstitial] = {false, false, false};
    shop::AdsController::Instance()->ShowInterstitial({}, {});
    game.rt->StepFor(0.5f);
    EXPECT_FALSE(game.Gate().IsAdFullActive());
}

TEST(RemoveAdGate, APlayerBelowTheLevelNeverMeetsTheOfferNorAnInterstitial) {
    // The level is what sets this apart: the next test starts from the same empty preferences at
    // level 15, and there the same gate brings the offer up.
    GateGame game("remove-ads-low", {}, 6);
    EXPECT_FALSE(game.Gate().IsAdFullActive());
    game.Run(OPEN_WORKSHOP);
    EXPECT_FALSE(game.OfferOpen());
    EXPECT_EQ(game.network->shows, 0);
    EXPECT_FALSE(game.Shown("btnRemoveAd"));
}

TEST(RemoveAdOffer, TheNoticesCloseThenTheOffersCloseBringsTheNoticeBackUntilTheDayIsSettled) {
    GateGame game("remove-ads-notice");
    game.Run(OPEN_WORKSHOP + "wait-object btnCloseRemoveAd\nseconds 1\n");
    ASSERT_TRUE(game.OfferOpen());
    EXPECT_TRUE(game.Offer()->firstShow);
    // The offer's close opens the notice, and the notice's close returns to the offer. The second
    // round shows that the first settled nothing: the flag still reads 1.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        game.Run("tap btnCloseRemoveAd\nwait-object btnCloseNoti\nseconds 1\ntap btnCloseNoti\nseconds 1\n");
        EXPECT_TRUE(game.OfferOpen());
        EXPECT_FALSE(game.Shown("panelNoti"));
        EXPECT_EQ(game.Prefs().GetInt(RemoveAdController::SHOW_FIRST_KEY, 1), 1);
    }
    EXPECT_EQ(game.network->shows, 0);
}

TEST(RemoveAdOffer, OpenedFromTheHudWithNoInterstitialReadyItIsNoFirstShowAndTheNextGateStillOffersFirst) {
    GateGame game(
        "remove-ads-hud",
        [](engine::Preferences& p, int now) {
            p.SetInt(RemoveAdController::SHOW_FIRST_KEY, 0);
            // A stamp exactly one day back falls on the day before, so the answer of 0 above is
            // out of date.
            p.SetInt(RemoveAdController::FIRST_SHOW_PANEL_KEY, now - DAY);
        },
        15, [](FakeMediation& n) { n.fills[AdUnitKind::Interstitial] = {false, false, false, false, false, false}; });
    game.Run("wait-object btnRemoveAd\ntap btnRemoveAd\nwait-object btnCloseRemoveAd\nseconds 1\n");
    ASSERT_TRUE(game.OfferOpen());
    EXPECT_FALSE(game.Offer()->firstShow);
    game.Run("tap btnCloseRemoveAd\nseconds 1\n");
    EXPECT_FALSE(game.OfferOpen()) << "closed without the notice";
    // Closing this offer must not count as the day's answer, or the workshop's gate would skip its
    // first show.
    EXPECT_TRUE(game.Gate().IsPopupFirst()) << "the day's first show is still to come";
}

TEST(RemoveAdOffer, UnansweredButSettledTodayTheGateOffersWithoutTheNotice) {
    GateGame game("remove-ads-today", [](engine::Preferences& p, int now) {
        p.SetInt(RemoveAdController::SHOW_FIRST_KEY, 1);
        p.SetInt(RemoveAdController::FIRST_SHOW_PANEL_KEY, now);
    });
    EXPECT_TRUE(game.Gate().IsPopupFirst());
    game.Run(OPEN_WORKSHOP + "wait-object btnCloseRemoveAd\nseconds 1\n");
    ASSERT_TRUE(game.OfferOpen());
    // firstShow goes by more than IsPopupFirst(): with today's stamp the offer opens without being
    // a first show, so its close skips the notice and leaves the 0 checked below.
    EXPECT_FALSE(game.Offer()->firstShow);
    game.Run("tap btnCloseRemoveAd\nseconds 1\n");
    EXPECT_FALSE(game.OfferOpen());
    EXPECT_FALSE(game.Shown("panelNoti"));
    EXPECT_EQ(game.Prefs().GetInt(RemoveAdController::SHOW_FIRST_KEY, 1), 0);
}

TEST(RemoveAdOffer, BackFromTheShopAfterAPurchaseIntoClassFourItShowsTheRemovedViewAndTheGateStaysShut) {
    GateGame game("remove-ads-shop", Answered);
    game.Run("wait-object btnRemoveAd\ntap btnRemoveAd\nwait-object btnWatchRemoveAd\nseconds 1\n");
    ASSERT_TRUE(game.OfferOpen());
    // The shipped class table's first money bound is not 1, so the buy button stays hidden: pressed here.
    EXPECT_FALSE(game.Shown("btnBuyRemoveAd"));
    // Called on the panel itself, this leads to the shop; the offer is met again after CloseShop,
    // by then in its removed view with btnConfirmRemoveAd as the way out.
    game.Offer()->OnClickBuyIAP();
    game.Run("wait-object gem_3\nseconds 1\ntap gem_3\nwait-object PopupGift\nseconds 2\ntap PopupGift\nseconds 1\n"
             "tap CloseShop\nwait-object btnConfirmRemoveAd\nseconds 1\n");
    EXPECT_TRUE(data::DataWrapperIAP::CanRemoveAd()) << "9.99 spent: class 4";
    EXPECT_TRUE(game.Shown("removedText"));
    EXPECT_FALSE(game.Shown("btnCloseRemoveAd"));
    EXPECT_FALSE(game.Shown("btnRemoveAd")) << "hidden on the purchase";
    game.Run("tap btnConfirmRemoveAd\nseconds 1\n");
    EXPECT_FALSE(game.OfferOpen());
    EXPECT_FALSE(game.Gate().IsAdFullActive());
    EXPECT_EQ(game.network->shows, 0);
}

}  // namespace
}  // namespace isle::app
