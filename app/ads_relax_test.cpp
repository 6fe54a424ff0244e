// The ads relax ladder in the started game over a scripted ad network: the shipped script, the pages of
// a longer remote table, the take by ad and by purchase, the day's start and a stop with the reward
// popup open.
#include <gtest/gtest.h>

#include <memory>

#include "app/island_game.h"
#include "data/wrappers/data_wrapper_item.h"
#include "frame/cloud_seams.h"
#include "engine/files.h"
#include "hosted/remote_config/embedded_remote_config.h"
#include "frame/popup/popup_gift.h"
#include "frame/time_manager.h"
#include "hosted/ads/fake_mediation.h"
#include "shop/ads_relax.h"
#include "shop/shop_panel.h"

namespace isle::app {
namespace {
using hosted::FakeMediation;
using shop::AdsRelaxController;
using shop::AdsRelaxPanel;
// Seconds in a day. A Unix time divided by it gives a day number, which is how the tests compare
// stamps taken at different seconds.
constexpr int DAY = 86400;
constexpr int FIRST_ENERGY = 10;  // the shipped tables' first reward

// The network sits in a base class listed before IslandGame because bases are built in that order:
// IslandGame's constructor gets the setup lambda, which already hands `network` over. As a member
// of LadderGame it would not exist yet at that point.
struct ScriptedNetwork {
    std::shared_ptr<FakeMediation> network = std::make_shared<FakeMediation>();
};

// A rare card pack first, then energy.
std::string PackFirst() { return "{\"level\":1,\"config\":[{\"id\":\"card_pack_1\",\"count\":\"1\"},{\"id\":\"ss_000\",\"count\":\"5\"}]}"; }

// Twelve rewards, each one energy more than the last, as the remote configuration of every class.
std::string TwelveRewards() {
    // Position i pays i + 1 energy, so the amount granted tells which position was taken: position
    // 4, the fifth reward, pays 5. The comma goes before each row but the first.
    std::string rows;
    for (int i = 0; i < 12; ++i) rows += std::string(i ? "," : "") + "{\"id\":\"ss_000\",\"count\":\"" + std::to_string(i + 1) + "\"}";
    return "{\"level\":1,\"config\":[" + rows + "]}";
}

// The game with its ad network replaced by the scripted one. `stored` writes preferences as an
// earlier session would have left them; `twelve` makes the remote configuration serve what `table`
// returns. Without `twelve`, `table` is ignored and the shipped ladder applies.
struct LadderGame : ScriptedNetwork, IslandGame {
    using Stored = std::function<void(engine::Preferences&, int now)>;
    explicit LadderGame(const char* name, const Stored& stored = {}, bool twelve = false, std::string (*table)() = &TwelveRewards)
        : IslandGame(name, {}, [&](engine::Runtime& r) {
              if (stored) stored(r.prefs(), static_cast<int>(std::time(nullptr)));
              if (twelve) {
                  // The remote configuration serves the ladder's tables of every player class.
                  nlohmann::json server;
                  // The keys run from ads_relax0 to ads_relax6 with the same table under each, so
                  // the test does not depend on the class the player falls into.
                  for (int c = 0; c <= 6; ++c) server["ads_relax" + std::to_string(c)] = table();
                  ASSERT_TRUE(engine::WriteFileAtomic(r.files().root() / hosted::EmbeddedRemoteConfig::SERVER_FILE, server.dump()));
              }
              r.Get<hosted::MediationHost>().platform = network;
          }) {}
    engine::Preferences& Prefs() { return rt->prefs(); }
    int Count() { return Prefs().GetInt(AdsRelaxController::COUNT_KEY); }
    static AdsRelaxPanel* Panel() { return shop::ExistingPopup<AdsRelaxPanel>(); }
};

// Both keys are needed: the count holds only together with a stamp of the current day. With
// yesterday's stamp the game sets it back to 0, as the new-day test below shows.
void TakenToday(engine::Preferences& p, int now, int taken) {
    p.SetInt(AdsRelaxController::DAY_KEY, now);
    p.SetInt(AdsRelaxController::COUNT_KEY, taken);
}

TEST(AdsRelax, TheShippedScriptTakesTheDaysFirstRewardForOneAdAndItIsGrantedOnce) {
    LadderGame game("relax-script");
    EXPECT_TRUE(game.Shown("iconStatus")) << "a new ladder day";
    const int before = data::DataWrapperItem::Energy();
    auto script = ShippedScript("watch_relax_ad.tap");
    ASSERT_TRUE(script);
    const std::string out = RunScriptToEnd(*game.rt, *script, 60);
    EXPECT_EQ(data::DataWrapperItem::Energy(), before + FIRST_ENERGY) << out;
    EXPECT_EQ(game.Count(), 1);
    // One ad and one count for one grant: a reward given twice would show in the energy above, a
    // second ad here.
    EXPECT_EQ(game.network->shows, 1);
    EXPECT_FALSE(game.Shown("iconStatus"));
    // Time passes between the stamp and this check, so the day numbers are compared and not the
    // seconds.
    EXPECT_EQ(game.Prefs().GetInt(AdsRelaxController::DAY_KEY) / DAY, frame::TimeManager::UnixTimeNow() / DAY);
}

// A page holds five. Twelve rewards fill pages 0, 1 and 2, the last with two; with seven taken the
// panel opens on page 7 / 5 = 1, and the next reward is that page's element 7 - 5 = 2.
TEST(AdsRelax, TwelveRewardsMakeThreePagesAndSevenTakenOpenTheSecondWithTheEighthLit) {
    LadderGame game("relax-pages", [](engine::Preferences& p, int now) { TakenToday(p, now, 7); }, true);
    game.Run("tap btnAdsRelax\nwait-object btnWatchRelax\nseconds 2\n");
    auto* panel = game.Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->data.size(), 12u);
    EXPECT_EQ(panel->LastPage(), 2);
    EXPECT_EQ(panel->currentPage, 1);
    EXPECT_EQ(panel->countText->text, "7/12");
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto& e = *panel->elements[i];
        // The five elements are reused for each page, so an element's index is the page's first
        // position plus its place: on page 1, element 3 stands for position 8.
        EXPECT_EQ(e.index, 5 + i);
        EXPECT_EQ(e.tickIcon->activeSelf(), i < 2) << "positions 5 and 6 taken";
        EXPECT_EQ(e.highlight->activeSelf(), i == 2) << "position 7 next";
        EXPECT_EQ(e.btn->interactable(), i == 2);
    }
    // Two of this page's five are taken, which makes 0.9936 / 5 * 2 = 0.39744. The seven taken in
    // all do not enter into it.
    EXPECT_FLOAT_EQ(panel->progressBar->fillAmount, 0.9936f / 5 * 2);
    // The last page holds two: each fills 0.9936 / 2, both fill it whole.
    EXPECT_FLOAT_EQ(panel->Fill(2, 10), 0);
    EXPECT_FLOAT_EQ(panel->Fill(2, 11), 0.9936f / 2);
    EXPECT_FLOAT_EQ(panel->Fill(2, 12), 1);
    game.Run("tap btnArrowRightRelax\nseconds 1\n");
    EXPECT_EQ(panel->currentPage, 2);
    // Page 2 holds positions 10 and 11 in elements 0 and 1; element 2 would be position 12, which
    // the table does not have.
    EXPECT_FALSE(panel->elements[2]->gameObject().activeSelf()) << "the last page shows two";
    EXPECT_FALSE(game.Shown("btnArrowRightRelax"));
}

TEST(AdsRelax, ThePagesFifthRewardByAdMovesToTheNextPageAtOnce) {
    // Four taken leave position 4, the last of page 0, as the next reward. Winning it makes the
    // count 5, and 5 / 5 = 1 is the new page.
    LadderGame game("relax-fifth", [](engine::Preferences& p, int now) { TakenToday(p, now, 4); }, true);
    const int before = data::DataWrapperItem::Energy();
    game.Run("tap btnAdsRelax\nwait-object btnWatchRelax\nseconds 1\ntap btnWatchRelax\nwait-object btnCloseAdReward\n");
    auto* panel = game.Panel();
    EXPECT_EQ(game.Count(), 5);
    EXPECT_EQ(panel->currentPage, 1) << "loaded while the reward shows";
    EXPECT_EQ(data::DataWrapperItem::Energy(), before + 5) << "granted as it was won";
    game.Run("seconds 1\ntap btnCloseAdReward\nseconds 1\n");
    // Checked a second time after the popup is closed: the close must not grant the reward again.
    EXPECT_EQ(data::DataWrapperItem::Energy(), before + 5);
    // Element 0 now stands for position 5, the first of the new page.
    EXPECT_TRUE(panel->elements[0]->highlight->activeSelf());
    EXPECT_EQ(panel->countText->text, "5/12");
}

TEST(AdsRelax, WhileItsAdIsOnScreenTheWatchButtonTakesNoSecondPressAndAnAdClosedEarlyGivesNothing) {
    LadderGame game("relax-press");
    // Holding the show keeps the ad on screen until Finish() is called. Otherwise the ad could be
    // over before the second tap, which would then meet no open ad.
    game.network->holdShows = true;
    game.network->actions = {FakeMediation::Action::CloseEarly};
    const int before = data::DataWrapperItem::Energy();
    game.Run("tap btnAdsRelax\nwait-object btnWatchRelax\nseconds 1\ntap btnWatchRelax\nseconds 1\ntap btnWatchRelax\nseconds 1\n");
    EXPECT_EQ(game.network->shows, 1) << "one ad for one reward";
    EXPECT_FALSE(game.Panel()->watchAdsBtn->GetComponent<engine::Button>()->interactable());
    game.network->Finish();
    // The runtime has to step before the ad's end is seen in the game's state.
    game.rt->StepFor(1);
    EXPECT_EQ(data::DataWrapperItem::Energy(), before);
    EXPECT_EQ(game.Count(), 0);
    EXPECT_FALSE(game.Panel()->elements[0]->btn->interactable()) << "until the panel is built again";
}

TEST(AdsRelax, ACardPackIsOpenedThroughTheRewardPopupAndCountsAsTakenWhenItCloses) {
    // `twelve` is true only to have a table served; the table itself is PackFirst's, with two
    // rewards, hence "1/2" below.
    LadderGame game("relax-pack", {}, true, &PackFirst);
    game.Run("tap btnAdsRelax\nwait-object btnWatchRelax\nseconds 1\ntap btnWatchRelax\nwait-object PopupGift\nseconds 2\n");
    auto* gift = frame::PopupGift::Instance();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->source(), "Ads_Relax");
    EXPECT_EQ(gift->sourceSub(), "Ads_Relax_Ads");
    // Unlike energy, which counts while the reward popup is still up, a pack is not yet taken here
    // although its ad has been watched.
    EXPECT_EQ(game.Count(), 0) << "a pack counts when its popup closes";
    // The first tap opens the pack, and the cards must have appeared before the second one can
    // close the popup.
    game.Run("tap PopupGift\nseconds 3\nwait-object CardElements\nseconds 1\ntap PopupGift\nseconds 3\n");
    EXPECT_EQ(game.Count(), 1);
    EXPECT_EQ(game.Panel()->countText->text, "1/2");
    EXPECT_TRUE(game.Panel()->elements[1]->highlight->activeSelf());
}

TEST(AdsRelax, ARewardWonIsKeptWhenTheGameStopsWithItsPopupOpen) {
    // One taken today: the next reward is the shipped tables' 50 coins.
    LadderGame game("relax-kill", [](engine::Preferences& p, int now) { TakenToday(p, now, 1); });
    const int before = data::DataWrapperItem::Coin();
    game.Run("tap btnAdsRelax\nwait-object btnWatchRelax\nseconds 1\ntap btnWatchRelax\nwait-object btnCloseAdReward\nseconds 1\n");
    ASSERT_TRUE(game.Shown("btnCloseAdReward"));
    // The save asked for at the win is made by the delayed saver, with the popup still open.
    ASSERT_TRUE(StepUntil(*game.rt, [] { return !data::DataController::Self()->shouldSave; }, "the delayed save", 60));
    // Asked again after the wait: had the popup closed meanwhile, the save could have come from
    // the close and the test would prove nothing about the win.
    ASSERT_TRUE(game.Shown("btnCloseAdReward"));
    // Killed: no pause, no quit, only what was saved.
    game.rt.reset();
    // Started on the same data folder, and only after the old runtime is gone, so that two games
    // never work on it at once.
    game.rt = StartToIsland(game.data);
    // Exactly 50 more: the reward is neither lost with the popup nor granted a second time by the
    // restart.
    EXPECT_EQ(data::DataWrapperItem::Coin(), before + 50);
    EXPECT_EQ(game.Prefs().GetInt(AdsRelaxController::COUNT_KEY), 2);
}

TEST(AdsRelax, AfterThePurchaseTheLitRewardIsTakenWithoutAnAd) {
    // Nothing stored and the shipped table: the ladder starts at position 0, whose reward is
    // FIRST_ENERGY.
    LadderGame game("relax-bought");
    const int before = data::DataWrapperItem::Energy();
    game.Run("tap btnAdsRelax\nwait-object btnBuyRelax\nseconds 1\ntap btnBuyRelax\nseconds 2\n", 30);
    EXPECT_EQ(game.Prefs().GetInt(AdsRelaxController::BOUGHT_KEY), 1);
    EXPECT_FALSE(game.Shown("btnWatchRelax"));
    EXPECT_FALSE(game.Shown("btnBuyRelax"));
    // Once bought, the lit element's own button takes the reward. The watch button used by the
    // other tests is hidden by then.
    game.Run("tap relaxElement0\nwait-object btnCloseAdReward\nseconds 1\ntap btnCloseAdReward\nseconds 1\n");
    EXPECT_EQ(game.network->shows, 0);
    EXPECT_EQ(game.Count(), 1);
    EXPECT_EQ(data::DataWrapperItem::Energy(), before + FIRST_ENERGY);
    EXPECT_TRUE(game.Panel()->elements[1]->highlight->activeSelf());
}

TEST(AdsRelax, AHudEnableOnANewDayResetsTheCountOnlyAndTheButtonStartsTheDay) {
    // Stamped exactly one day back, the stored ladder belongs to the day before at whatever hour
    // the test runs. It has both a count and a purchase, to show which of them the start clears.
    LadderGame game("relax-day", [](engine::Preferences& p, int now) {
        TakenToday(p, now - DAY, 3);
        p.SetInt(AdsRelaxController::BOUGHT_KEY, 1);
    });
    const int yesterday = game.Prefs().GetInt(AdsRelaxController::DAY_KEY);
    // No tap has been made yet: the count is cleared by the HUD coming up, while the purchase
    // below is still in place.
    EXPECT_EQ(game.Count(), 0);
    EXPECT_TRUE(game.Shown("iconStatus"));
    EXPECT_EQ(game.Prefs().GetInt(AdsRelaxController::BOUGHT_KEY), 1);
    EXPECT_EQ(game.Prefs().GetInt(AdsRelaxController::DAY_KEY), yesterday);
    game.Run("tap btnAdsRelax\nwait-object btnWatchRelax\nseconds 1\n");
    // Opening the panel by its button starts the new day: it ends the purchase and writes today's
    // stamp, and so the watch button is back.
    EXPECT_EQ(game.Prefs().GetInt(AdsRelaxController::BOUGHT_KEY), 0);
    EXPECT_EQ(game.Prefs().GetInt(AdsRelaxController::DAY_KEY) / DAY, frame::TimeManager::UnixTimeNow() / DAY);
    EXPECT_FALSE(game.Shown("iconStatus"));
    EXPECT_TRUE(game.Shown("btnWatchRelax"));
}

}  // namespace
}  // namespace isle::app
