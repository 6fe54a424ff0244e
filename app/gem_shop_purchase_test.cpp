// The gem shop's purchase road in the started game, played with the tap script: the shipped script over
// the embedded store, and the store's scripted outcomes over the store fake.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/island_game.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_item.h"
#include "frame/popup/popup_gift.h"
#include "hosted/store/fake_store.h"
#include "shop/custom_pack.h"
#include "shop/iap_purchase_road.h"
#include "shop/iap_transaction_status.h"
#include "shop/shop_links.h"
#include "shop/shop_panel.h"

namespace isle::app {
namespace {
using hosted::FakeStore;
using hosted::PurchaseFailureReason;

constexpr int GEM_1 = 80;  // the shipped "gem_1" pack's gems

using GemShopGame = IslandGame;

// Counts repeats too: a pack recorded twice gives 2 and an absent one 0, so it shows double grants
// as well as missing ones.
int Count(const std::vector<std::string>& list, const std::string& v) {
    return static_cast<int>(std::count(list.begin(), list.end(), v));
}

TEST(GemShopPurchase, TheShippedScriptBuysTheFirstGemPackOnceAndTheHudShowsTheGems) {
    GemShopGame game("gem-shop");
    const int before = data::DataWrapperItem::Gem();
    auto script = ShippedScript("buy_gem_1_in_gem_shop.tap");
    ASSERT_TRUE(script);
    const std::string out = RunScriptToEnd(*game.rt, *script, 60);
    EXPECT_EQ(data::DataWrapperItem::Gem(), before + GEM_1) << out;
    EXPECT_EQ(Count(game.Player().iapPackBought, "gem_1"), 1);
    EXPECT_EQ(game.Player().iapTransactionIds.size(), 1u);
    EXPECT_TRUE(shop::IAPPurchaseRoad::Get().store()->PendingPurchases().empty()) << "consumed after the saved grant";
    EXPECT_NE(HudLine().find("gems " + std::to_string(before + GEM_1)), std::string::npos) << HudLine();
}

TEST(GemShopPurchase, EachStoreOutcomeGrantsOnceOrNothing) {
    struct Case {
        std::string name;
        // Holds either an Outcome or a PurchaseFailureReason, so one table covers both kinds;
        // std::get_if tells them apart below.
        FakeStore::Script outcome;
        int granted;
    };
    std::vector<Case> cases = {{"success", FakeStore::Outcome::Success, 1},
                               {"delivered twice", FakeStore::Outcome::DeliveredTwice, 1},
                               {"pending for ever", FakeStore::Outcome::NeverCompletes, 0}};
    // Casts the numbers from 0 to Unknown to reasons, so this relies on the enumerators being
    // contiguous with Unknown the last; one added after it would go untested.
    for (int r = 0; r <= static_cast<int>(PurchaseFailureReason::Unknown); ++r) {
        const auto reason = static_cast<PurchaseFailureReason>(r);
        cases.push_back({hosted::PurchaseFailureReasonName(reason), reason, 0});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a game of its own, since a grant left in the player's record would spoil
        // the next counts. The cases share one folder name, which works because the previous game
        // is destroyed, folder included, before the next is built.
        GemShopGame game("gem-shop-outcome");
        auto store = std::make_shared<FakeStore>();
        store->products = {{"isle.tier_1", "80 gems", "", "$0.99"}};
        store->script = {c.outcome};
        shop::IAPPurchaseRoad::Get().Install(store);
        std::vector<std::string> progress;
        shop::ShopLinks::Get().LogIAPProgress = [&](const std::string&, const std::string& pack, int64_t status) {
            progress.push_back(pack + " " + std::to_string(status));
        };
        const int before = data::DataWrapperItem::Gem();
        // Only a granted purchase ends in a popup whose claim brings the gems, so the tap on
        // PopupGift belongs to those cases alone. The others just wait three seconds.
        game.Run(c.granted ? "tap gemIcon\ntap gem_1\nseconds 2\ntap PopupGift\nseconds 2\n" : "tap gemIcon\ntap gem_1\nseconds 3\n");
        // With 1 the balance rises by 80, with 0 it stays. For the purchase delivered twice, 80
        // rather than 160 and a single consumed entry show that the second delivery paid nothing.
        EXPECT_EQ(data::DataWrapperItem::Gem(), before + c.granted * GEM_1);
        EXPECT_EQ(Count(game.Player().iapPackBought, "gem_1"), c.granted);
        EXPECT_EQ(static_cast<int>(store->consumed.size()), c.granted);
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.front(), "gem_1 -1");
        auto* overlay = shop::IAPTransactionStatus::Existing();
        ASSERT_NE(overlay, nullptr);
        // Failures are told apart first because they have granted 0 just like the purchase that
        // never completes. The status reported last is the reason's own number, so reason 0 ends
        // in "gem_1 0".
        if (auto* reason = std::get_if<PurchaseFailureReason>(&c.outcome)) {
            EXPECT_EQ(progress.back(), "gem_1 " + std::to_string(static_cast<int>(*reason)));
            EXPECT_TRUE(overlay->IsShowing());
            EXPECT_EQ(overlay->buyStatus->text, c.name + "\n\n<color=#005ed2>Double tap to close.</color>");
        } else if (c.granted) {
            EXPECT_EQ(progress.back(), "gem_1 8");
            EXPECT_FALSE(overlay->IsShowing());
        } else {
            EXPECT_EQ(overlay->transactionStatus->text, "Processing");
        }
    }
}

// The pack to grant must be fixed at the tap. If it were read from the row when the store answers,
// the second purchase would be recorded as gem_2.
TEST(GemShopPurchase, APackBoughtTwiceIsRecordedTwiceAndARebindOrAHiddenButtonKeepsTheTappedPack) {
    GemShopGame game("gem-shop-twice");
    auto store = std::make_shared<FakeStore>();
    store->products = {{"isle.tier_1", "80 gems", "", "$0.99"}, {"isle.tier_5", "450 gems", "", "$4.99"}};
    shop::IAPPurchaseRoad::Get().Install(store);
    const int before = data::DataWrapperItem::Gem();
    game.Run("tap gemIcon\ntap gem_1\nseconds 2\ntap PopupGift\nseconds 2\n");
    auto* row = game.rt->FindGameObject("gem_1");
    ASSERT_NE(row, nullptr);
    auto* pack = row->GetComponent<shop::CustomPack>();
    auto* button = row->GetComponent<shop::QenIAPButton>();
    // Two more binds on a row already in use. If each added a listener beside the old one, these
    // calls alone would bring the count to 3 with the overlay's; at 2, a bind has replaced the
    // pack's former listener.
    pack->SetupPack("gem_1");
    pack->SetupPack("gem_1");
    EXPECT_EQ(button->onPurchaseComplete.Count(), 2u) << "the overlay's and one of the pack's";
    // The second purchase: the offer rebinds the button and hides it while the store confirms.
    game.Run("tap gem_1\n");
    // The script before this ends right at the tap with no waiting, so the purchase is still open
    // when the row changes pack and disappears.
    pack->SetupPack("gem_2");
    row->SetActive(false);
    game.Run("seconds 2\ntap PopupGift\nseconds 2\n");
    EXPECT_EQ(data::DataWrapperItem::Gem(), before + 2 * GEM_1);
    EXPECT_EQ(Count(game.Player().iapPackBought, "gem_1"), 2);
    EXPECT_EQ(Count(game.Player().iapPackBought, "gem_2"), 0);
    EXPECT_EQ(store->consumed.size(), 2u);
}

TEST(GemShopPurchase, TheProcessingOverlayIgnoresADoublePressForFifteenSeconds) {
    GemShopGame game("gem-shop-overlay");
    auto store = std::make_shared<FakeStore>();
    store->products = {{"isle.tier_1", "80 gems", "", "$0.99"}};
    store->script = {FakeStore::Outcome::NeverCompletes};
    shop::IAPPurchaseRoad::Get().Install(store);
    // The first double press comes about 5 s into the purchase, well inside the 15 s lock. The
    // next one comes after 5 + 1 + 10 = 16 s, just past it. The store never completes the
    // purchase, so no outcome closes the overlay in between.
    game.Run("tap gemIcon\ntap gem_1\nseconds 5\ntap panel\ntap panel\nseconds 1\n");
    auto* overlay = shop::IAPTransactionStatus::Existing();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->IsShowing()) << "locked while processing";
    game.Run("seconds 10\ntap panel\ntap panel\nseconds 1\n");
    EXPECT_FALSE(overlay->IsShowing()) << "closable after 15 s";
}

TEST(GemShopPurchase, AReceiptForAnotherProductIsRefusedAndAReplayOfAGrantedOneOnlyConsumed) {
    GemShopGame game("gem-shop-receipts");
    auto store = std::make_shared<FakeStore>();
    store->products = {{"isle.tier_1", "80 gems", "", "$0.99"}};
    shop::IAPPurchaseRoad::Get().Install(store);
    game.Run("tap gemIcon\ntap gem_1\nseconds 2\ntap PopupGift\nseconds 2\n");
    const int gems = data::DataWrapperItem::Gem();
    ASSERT_EQ(store->consumed.size(), 1u);
    // The same transaction id as the granted purchase, so it is consumed again without a grant,
    // taking consumed from 1 to 2.
    store->Deliver({store->consumed[0], "isle.tier_1", R"({"packName":"gem_1","orderId":"x"})"});
    // A new id, but the product is isle.tier_5 while the receipt names gem_1, which is sold as
    // isle.tier_1. The mismatch leaves it neither granted nor consumed; otherwise consumed would
    // reach 3.
    store->Deliver({"t99", "isle.tier_5", R"({"packName":"gem_1","orderId":"y"})"});
    game.Run("seconds 3\n");
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems);
    EXPECT_EQ(store->consumed.size(), 2u) << "the replay consumed, the other product kept";
    EXPECT_EQ(Count(game.Player().iapPackBought, "gem_1"), 1);
}

// The shipped packs without items (the growth funds, the pass and side-quest unlocks) are bought for
// what they open, not for a popup: the first growth fund, whose icon shows from level 10.
TEST(GemShopPurchase, AnEmptyPackIsRecordedAndSavedThreeFramesAfterTheStoreWithoutAPopup) {
    GemShopGame game("empty-pack", {.level = 10});
    auto store = std::make_shared<FakeStore>();
    store->products = {{"isle.tier_3", "Growth fund", "", "$2.99"}};
    shop::IAPPurchaseRoad::Get().Install(store);
    game.Run("tap UI/UIPlay/saleCollection/growthPackIcon/icon\nseconds 1\ntap UI/GrowthPackPanel/popup/btnBuy\n");
    ASSERT_EQ(store->started.size(), 1u);
    // The store's confirmation closes the overlay; the grant comes three frames later.
    auto* overlay = shop::IAPTransactionStatus::Existing();
    ASSERT_NE(overlay, nullptr);
    // Steps single frames to find the one in which the overlay closes, where the count below
    // starts; longer steps would blur it. The limit of 10 ends the loop if the overlay stays open.
    for (int i = 0; i < 10 && overlay->IsShowing(); ++i) game.rt->Step(1.0f / 60);
    // Declared outside the loop because the number of steps is the result. Consumption marks the
    // end, as it follows the saved grant. If nothing is consumed, the count stops at 10 and the
    // comparison fails instead of hanging.
    int frames = 0;
    for (; frames < 10 && store->consumed.empty(); ++frames) game.rt->Step(1.0f / 60);
    EXPECT_EQ(frames, shop::IAPPurchaseRoad::COMPLETION_FRAMES);
    EXPECT_EQ(Count(game.Player().iapPackBought, "growth_pack_1"), 1);
    auto popups = game.rt->FindAll<frame::PopupGift>(true);
    EXPECT_TRUE(popups.empty() || !popups.front()->IsOpen()) << "nothing to claim";
    game.Run("seconds 1\n");
    auto* buy = game.rt->FindGameObject("UI/GrowthPackPanel/popup/btnBuy");
    EXPECT_EQ(buy, nullptr) << "the panel heard of the purchase and hid its buy button";
    // The old runtime has to go first: a plain assignment would start the new game on the same
    // folder while the old one still lives.
    game.rt.reset();
    game.rt = StartToIsland(game.data);
    EXPECT_EQ(Count(game.Player().iapPackBought, "growth_pack_1"), 1) << "kept across a restart";
}

TEST(GemShopPurchase, TheGemCounterCountsUpAfterASecondForAtMostThreeSeconds) {
    GemShopGame game("gem-shop-count");
    const int before = data::DataWrapperItem::Gem();
    game.Run("tap gemIcon\ntap gem_1\nwait-object PopupGift\nseconds 2\n");
    auto* shop = shop::ShopPanel::Instance();
    ASSERT_NE(shop, nullptr);
    auto shown = [&] { return std::stoi(shop->textGem->text); };
    // The claim: the gems arrive and the count-up starts from the number shown.
    game.Run("tap PopupGift\n");
    EXPECT_EQ(shown(), before);
    game.rt->StepFor(0.9f);
    EXPECT_EQ(shown(), before) << "a second's pause first";
    // Now 0.9 + 1.6 = 2.5 s after the claim, about halfway through a count that runs from 1 s to 4
    // s, so the number must lie strictly between the ends. The next 1.6 s reach 4.1 s, just past
    // the finish.
    game.rt->StepFor(1.6f);
    EXPECT_GT(shown(), before);
    EXPECT_LT(shown(), before + GEM_1);
    game.rt->StepFor(1.6f);
    EXPECT_EQ(shown(), before + GEM_1) << "80 gems take the most, three seconds";
}

TEST(CoinShop, ACoinPackTradesGemsForCoinsAndOneTooDearOpensTheGemShop) {
    GemShopGame game("coin-shop");
    // The gems first, bought as a player does: 80, so the 45-gem pack is bought once, then 10 short.
    game.Run("tap gemIcon\ntap gem_1\nwait-object PopupGift\nseconds 2\ntap PopupGift\nseconds 1\ntap CloseShop\nseconds 1\n");
    const int gems = data::DataWrapperItem::Gem(), coins = data::DataWrapperItem::Coin();
    // The sums below need exactly 80: one pack leaves 35, which is less than 45. With 90 or more
    // the second pack could be paid for and the gem shop would not open.
    ASSERT_EQ(gems, GEM_1);
    game.Run("tap coinIcon\ntap coin_2\nseconds 1\n");
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems - 45);
    EXPECT_EQ(data::DataWrapperItem::Coin(), coins + 2500);
    auto* coinShop = shop::ShopCoinPanel::Instance();
    ASSERT_NE(coinShop, nullptr);
    EXPECT_EQ(coinShop->textGem->text, std::to_string(gems - 45)) << "the gems are written at once";
    game.Run("tap coin_2\nseconds 1\n");
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems - 45) << "nothing bought";
    EXPECT_EQ(data::DataWrapperItem::Coin(), coins + 2500);
    EXPECT_FALSE(shop::ShopCoinPanel::Active());
    EXPECT_TRUE(shop::ShopPanel::Active()) << "the gem shop instead";
}

TEST(CoinShop, TheShopClosesAfterItsRowsAndRunsItsCallbackOnce) {
    GemShopGame game("coin-shop-close");
    int closed = 0;
    auto* gemShop = shop::ShopPanel::Instance();
    ASSERT_NE(gemShop, nullptr);
    game.Run("tap gemIcon\nseconds 1\n");
    gemShop->Show([&] { ++closed; });  // already open: the second opener's callback is not taken
    game.Run("tap CloseShop\n");
    // Closing takes 0.05 s a row plus 0.3 s, worked out from ROWS so that a new row moves the
    // checks along. Ten rows, for instance, give 0.8 s: still active at 0.7 s, gone at 0.9 s.
    const double rows = 0.05 * static_cast<double>(shop::ShopPanel::ROWS.size()) + 0.3;
    game.rt->StepFor(static_cast<float>(rows) - 0.1f);
    EXPECT_TRUE(shop::ShopPanel::Active());
    game.rt->StepFor(0.2f);
    EXPECT_FALSE(shop::ShopPanel::Active());
    EXPECT_EQ(closed, 0);
    EXPECT_NE(HudLine(), "") << "the HUD is back";
}

}  // namespace
}  // namespace isle::app
