// The chain pack in the started game: the shipped script claims the free first step from the HUD's icon;
// the window, the badge, the store step, the end of the chain and of the window on the game's own wiring.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "app/island_game.h"
#include "data/wrappers/data_wrapper_item.h"
#include "frame/time_manager.h"
#include "hosted/ads/fake_mediation.h"
#include "shop/chain_pack.h"
#include "ui/hud/hud_seams.h"

namespace isle::app {
namespace {
using Window = shop::ChainPackWindow;

// Plays the chain through scripted taps and direct calls, then checks the saved window, the panel
// and the icon against each other. Each test builds its own ChainGame, and the callback given to
// it seeds prefs, assets or the ad platform before the game reads them. Progress is the count in
// ChainPackWindow, which is also the index of the next step. The reference returned here writes
// the game's time directly; the chain notices a window's end only when the icon is checked again
// or a countdown ticks.
int64_t& Clock() { return frame::TimeManager::State().unixTimeNow; }

// Two free steps in place of the shipped chain.
void TwoFreeSteps(engine::Runtime& rt) {
    // Has to be set before the game loads its configs. Both steps are free, and their 10 and 20 of
    // ss_003 come back as the 30 coins checked at the end of the chain.
    rt.assets().Set("Config/ConfigChainPack", R"({"level":1,"displayTimeHours":24,"countdownTimeHours":24,"chains":[
        {"type":0,"packName":"","rewards":[{"id":"ss_003","count":"10"}]},
        {"type":0,"packName":"","rewards":[{"id":"ss_003","count":"20"}]}]})");
}

struct ChainGame : IslandGame {
    explicit ChainGame(const char* name, const std::function<void(engine::Runtime&)>& before = {})
        : IslandGame(name, {}, before) {}
    shop::ChainPackIcon* Icon() {
        auto* go = rt->FindGameObject("chainPackIcon");
        return go ? go->GetComponent<shop::ChainPackIcon>() : nullptr;
    }
    shop::ChainPackPanel& Panel() { return *shop::ChainPackPanel::Instance(); }
    // A missing part counts as off, so a check that something is hidden also passes when the part
    // is not there.
    static bool On(const engine::Ref<engine::GameObject>& part) { return part && part->activeInHierarchy(); }
    bool Badge() { return On(Icon()->noti); }
    bool PanelOpen() { return Panel().gameObject().activeSelf(); }
    std::string IconText() { return Icon()->textCountDown ? Icon()->textCountDown->text : std::string(); }
    // Counts the tiles switched on, not the entries in the list: empty slots and hidden tiles add
    // 0.
    int Shown() {
        int n = 0;
        for (auto& tile : Panel().elements) n += tile && tile->gameObject().activeSelf();
        return n;
    }
};

TEST(ChainPack, TheShippedScriptClaimsTheFreeFirstStepAndTheBadgeGoesWithTheAdStepNext) {
    ChainGame game("chain-script");
    ASSERT_TRUE(game.Icon() && game.Icon()->IsShown());
    EXPECT_TRUE(game.Badge()) << "the first step is free";
    auto script = ShippedScript("claim_chain_pack_free_step.tap");
    ASSERT_TRUE(script);
    // The script's output is attached to the checks below, so a failure shows how far the taps
    // got.
    const std::string out = RunScriptToEnd(*game.rt, *script, 60);
    EXPECT_EQ(data::DataWrapperItem::Coin(), RETURNING_COINS + 50) << out;
    EXPECT_EQ(Window::Count(), 1);
    EXPECT_FALSE(game.PanelOpen());
    EXPECT_TRUE(game.Icon()->IsShown());
    EXPECT_FALSE(game.Badge()) << "the next step is paid by an ad";
}

// The step paid by an ad, after the free one: an ad closed before its reward leaves the step where it
// was; the next ad, watched to its end from the chain opened again, pays the step through the reward
// popup and moves the chain on.
TEST(ChainPack, AnAdClosedEarlyPaysNothingAndTheNextAdWatchedThroughPaysTheStep) {
    auto network = std::make_shared<hosted::FakeMediation>();
    // One action is used for each ad shown, in this order. The test and the callback share the
    // object, which lets the test read the number of shows while the game uses it.
    network->actions = {hosted::FakeMediation::Action::CloseEarly, hosted::FakeMediation::Action::EarnThenClose};
    ChainGame game("chain-ad", [network](engine::Runtime& r) { r.Get<hosted::MediationHost>().platform = network; });
    std::string out = game.Run(R"(wait-island
seconds 2
tap chainPackIcon
wait-object btnClaimChain
seconds 1
tap btnClaimChain
wait-object PopupGift
seconds 2
tap PopupGift
seconds 3
wait-object btnWatchAdsChain
seconds 1
)", 60);
    // Fatal, since the rest needs the ad step to be the next one.
    ASSERT_EQ(Window::Count(), 1) << out;
    // Read after the free step is paid, so the 30 checked at the end comes from the watched ad
    // alone.
    const int energy = data::DataWrapperItem::Energy();
    out = game.Run("tap btnWatchAdsChain\nseconds 3\n", 30);
    EXPECT_EQ(network->shows, 1) << out;
    EXPECT_EQ(Window::Count(), 1) << "closed before its reward\n" << out;
    EXPECT_EQ(data::DataWrapperItem::Energy(), energy);
    out = game.Run("seconds 3\ntap btnCloseChain\nseconds 1\ntap chainPackIcon\nwait-object btnWatchAdsChain\nseconds 1\n"
                   "tap btnWatchAdsChain\nwait-object PopupGift\nseconds 2\ntap PopupGift\nseconds 3\n", 60);
    EXPECT_EQ(network->shows, 2) << out;
    EXPECT_EQ(Window::Count(), 2) << out;
    EXPECT_EQ(data::DataWrapperItem::Energy(), energy + 30) << out;
}

TEST(ChainPack, ADayLongWindowShowsTheDayFormThenTheHourFormASecondLaterAndAChangedLengthKeepsTheCount) {
    ChainGame game("chain-window", [](engine::Runtime& rt) {
        // The saved window has an hour left and was made for 12 hours, while the chain now runs
        // 24. The end must therefore move to 86'400 seconds from now; the tolerance of 5 covers
        // the time the start takes.
        rt.prefs().SetInt(Window::END_TIME_KEY, static_cast<int>(std::time(nullptr)) + 3600);
        rt.prefs().SetInt(Window::HOURS_USED_KEY, 12);
        rt.prefs().SetInt(Window::COUNT_KEY, 3);
    });
    EXPECT_EQ(Window::Count(), 3) << "a new length reopens the window and keeps the count";
    EXPECT_NEAR(Window::End(), Clock() + 24 * 3600, 5);
    // Without a saved end the next check opens a full window: 86'400 seconds read "1d 00h", and
    // one second later 86'399 read "23h 59m".
    game.rt->prefs().DeleteKey(Window::END_TIME_KEY);
    ui::OfferLinks::Get().ChainPackCheckIconActive();
    EXPECT_EQ(game.IconText(), "1d 00h");
    game.rt->StepFor(1.0f);
    EXPECT_EQ(game.IconText(), "23h 59m");
    EXPECT_TRUE(game.Badge()) << "step 3 is free";
}

TEST(ChainPack, AStoreStepMovesOnForItsOwnPackOnlyAndAClaimDuringTheMoveIsRefused) {
    ChainGame game("chain-buy", [](engine::Runtime& rt) { rt.prefs().SetInt(Window::COUNT_KEY, 2); });
    game.Run("tap chainPackIcon\nwait-object btnBuyChain\nseconds 1\n");
    ASSERT_TRUE(game.PanelOpen());
    // The index is the right one and only the pack name is wrong, so the name alone must stop the
    // purchase.
    game.Panel().OnIAPPurchaseCompleteAt(2, "chain_pack_2");
    EXPECT_EQ(Window::Count(), 2) << "another pack's purchase";
    // The short wait ends while the tiles are still moving, which the next checks depend on.
    const std::string out = game.Run("tap btnBuyChain\nwait-object PopupGift\nseconds 0.1\n");
    EXPECT_EQ(Window::Count(), 2) << "the step is taken with the grant, at the claim; " << out;
    ASSERT_TRUE(game.Panel().isAnimating) << "the tiles move at once";
    // Sent during the move, so it must do nothing; had it been taken, the count at the end would
    // be 4 instead of 3.
    game.Panel().OnClickClaimFreeAt(3);
    game.Run("seconds 2\ntap PopupGift\nseconds 2\n");
    // Exactly one entry: the purchase is recorded once, even though the popup is claimed later.
    EXPECT_EQ(std::count(game.Player().iapPackBought.begin(), game.Player().iapPackBought.end(), "chain_pack_1"), 1);
    EXPECT_FALSE(game.Panel().isAnimating);
    EXPECT_EQ(Window::Count(), 3) << "the free step waits for the move to end";
    EXPECT_EQ(game.Panel().currentDisplayIndex, 3);
    EXPECT_EQ(game.Shown(), 3);
}

TEST(ChainPack, TheLastClaimHidesEveryTileAndTheIconGoesUntilTheWindowEndsThenTheChainStartsAgain) {
    ChainGame game("chain-end", TwoFreeSteps);
    const std::string out = game.Run("tap chainPackIcon\nwait-object btnClaimChain\nseconds 1\ntap btnClaimChain\n"
                                     "wait-object PopupGift\nseconds 2\ntap PopupGift\nseconds 3\ntap btnClaimChain\n"
                                     "wait-object PopupGift\nseconds 2\ntap PopupGift\nseconds 3\n");
    EXPECT_EQ(Window::Count(), 2) << out;
    EXPECT_EQ(data::DataWrapperItem::Coin(), RETURNING_COINS + 30);
    EXPECT_EQ(game.Shown(), 0);
    game.Run("tap btnCloseChain\nseconds 1\n");
    ui::OfferLinks::Get().ChainPackCheckIconActive();
    EXPECT_FALSE(game.Icon()->IsShown()) << "every step is claimed";
    // Exactly the end, not a second after it: the window counts as over from that very second.
    Clock() = Window::End();
    ui::OfferLinks::Get().ChainPackCheckIconActive();
    EXPECT_TRUE(game.Icon()->IsShown());
    EXPECT_EQ(Window::Count(), 0);
    EXPECT_NEAR(Window::End(), Clock() + 24 * 3600, 1);
}

TEST(ChainPack, AWindowEndingWhileThePanelIsOpenClosesItWithinASecondAndTheIconOpensTheNext) {
    ChainGame game("chain-expiry", [](engine::Runtime& rt) { rt.prefs().SetInt(Window::COUNT_KEY, 1); });
    game.Run("tap chainPackIcon\nwait-object btnCloseChain\nseconds 1\n");
    ASSERT_TRUE(game.PanelOpen());
    Clock() = Window::End();
    // No icon check is called here. The first step lets the countdowns notice the end, and the
    // second gives the panel time to close.
    game.rt->StepFor(1.0f);
    game.rt->StepFor(0.6f);
    EXPECT_FALSE(game.PanelOpen());
    EXPECT_EQ(Window::Count(), 0) << "the icon's countdown started the chain again";
    EXPECT_GT(Window::End(), Clock());
    EXPECT_TRUE(game.Icon()->IsShown());
    EXPECT_TRUE(game.Badge());
}

}  // namespace
}  // namespace isle::app
