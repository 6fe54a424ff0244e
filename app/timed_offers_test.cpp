// The timed offers in the started game: the starter pack and the sale collection bought with the tap
// script over the embedded store, and the offers' seams as the HUD and the map objects find them.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>

#include "app/island_game.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "objects/objects_links.h"
#include "shop/flash_sale.h"
#include "ui/economy/energy_panel.h"
#include "shop/player_classify_controller.h"
#include "shop/sale_collection.h"
#include "shop/sale_kinds.h"
#include "shop/shop_panel.h"
#include "shop/starter_pack.h"
#include "ui/hud/hud_seams.h"

namespace isle::app {
namespace {

// Matches whole strings and gives 0 for an empty list. The tests compare the result with 1, so a
// pack granted twice fails just as a missing one does.
int Count(const std::vector<std::string>& list, const std::string& v) {
    return static_cast<int>(std::count(list.begin(), list.end(), v));
}

// A player past the offers' quests, with what the preference store holds before the start.
struct OffersGame : IslandGame {
    using Prefs = std::function<void(engine::Preferences&)>;
    // The start callback captures `stored` by reference, and a default or temporary argument lives
    // only until the constructor call ends. The callback therefore has to run inside the
    // IslandGame constructor and must not be kept for later.
    explicit OffersGame(const char* name, bool offersOpen = true, const Prefs& stored = {})
        : IslandGame(name, {.offersOpen = offersOpen}, [&](engine::Runtime& r) {
              // An empty std::function throws when called, so a game given no stored preferences
              // has to skip the call.
              if (stored) stored(r.prefs());
          }) {}
};

TEST(TimedOffers, TheShippedScriptBuysTheStarterPackFromTheQueueThenAPageOfTheCollectionFromItsIcon) {
    OffersGame game("offers-script");
    // Read before the script runs, so the check below measures what was gained. Its exact equality
    // also proves that the second purchase adds no gems.
    const int before = data::DataWrapperItem::Gem();
    auto script = ShippedScript("buy_starter_pack_and_a_sale.tap");
    ASSERT_TRUE(script);
    const std::string out = RunScriptToEnd(*game.rt, *script, 90);
    EXPECT_EQ(Count(game.Player().iapPackBought, "starter_pack"), 1) << out;
    EXPECT_EQ(Count(game.Player().iapPackBought, "sale_group_1_1"), 1) << out;
    EXPECT_EQ(data::DataWrapperItem::Gem(), before + 150) << "the starter pack's gems; the first page sells energy and coins";
    EXPECT_EQ(game.rt->prefs().GetInt("PackPurchased_sale_group_1_1"), 1);
    EXPECT_FALSE(game.Shown("iconStarterPack")) << "bought for good";
    EXPECT_TRUE(game.Shown("saleIcon")) << "two pages are left";
}

TEST(TimedOffers, APlayerBeforeTheQuestsSeesNoOfferAndTheQueueOpensNone) {
    OffersGame game("offers-locked", false);
    game.Run("seconds 5\n");
    // Both offers exist even for a locked player. The hidden icons below therefore come from the
    // quest condition and not from objects that were never made.
    EXPECT_TRUE(shop::StarterPack::Exists());
    EXPECT_NE(shop::SaleCollectionController::Find(), nullptr);
    EXPECT_FALSE(game.Shown("iconStarterPack"));
    EXPECT_FALSE(game.Shown("saleIcon"));
    EXPECT_FALSE(game.Shown("btnBuyStarterPack"));
    auto& offers = ui::OfferLinks::Get();
    EXPECT_TRUE(offers.SaleCollectionExists());
    EXPECT_FALSE(offers.SaleCollectionCanShowPopup());
    EXPECT_FALSE(offers.StarterPackCanShowPopup());
    EXPECT_FALSE(objects::ObjectsLinks::Get().FlashSaleIsActive());
}

TEST(TimedOffers, AStarterPackBoughtStaysGoneAfterARestartAndTheQueueOpensTheCollectionOnce) {
    OffersGame game("offers-restart");
    // The gift popup has to be tapped away before the script waits for the collection's button.
    // The collection is opened and closed here once, so its opening after the restart is a second
    // one, in a new run.
    game.Run("wait-object btnBuyStarterPack\nseconds 1\ntap btnBuyStarterPack\nwait-object PopupGift\nseconds 2\ntap PopupGift\n"
             "wait-object btnBuySale1\nseconds 1\ntap btnCloseSale\nseconds 2\n",
             60);
    ASSERT_EQ(Count(game.Player().iapPackBought, "starter_pack"), 1);
    // Leaving as the phone does: the pause, then the quit.
    game.rt->Pause(true);
    game.rt->Quit();
    // The old runtime is destroyed before the next one starts on the same data folder, so two
    // runtimes never hold that folder at once. What the new run knows of the purchase can only
    // come from what was stored there.
    game.rt.reset();
    game.rt = StartToIsland(game.data);
    game.Run("seconds 8\n");
    EXPECT_FALSE(game.Shown("iconStarterPack"));
    EXPECT_FALSE(game.Shown("btnBuyStarterPack"));
    EXPECT_FALSE(ui::OfferLinks::Get().StarterPackCheckSpawn());
    EXPECT_TRUE(game.Shown("btnBuySale1")) << "a new run opens the collection once more";
}

// ---- the rules, in the started game --------------------------------------------------------------

// The server's clock, which the game only reads.
int64_t& Clock() { return frame::TimeManager::State().unixTimeNow; }
// Stamps stored before the start are counted from the machine's clock, which the server's follows.
int Ago(int seconds) { return static_cast<int>(std::time(nullptr)) - seconds; }
// Looks the panel up on every call instead of keeping a pointer, so it follows whichever game is
// running. The result can be null, which is why the rotation test asserts it before use.
shop::SaleCollectionPanel* Panel() { return shop::ExistingPopup<shop::SaleCollectionPanel>(); }

// No automatic openings: the starter pack shown a moment ago, the collection once this run.
void QueueQuiet(engine::Preferences& p) {
    // This stamp keeps the starter pack quiet for 600 seconds of the game's clock, the gap the
    // starter pack test below checks to the second. The collection's mark lasts until a pause
    // clears it.
    p.SetInt(shop::StarterPack::LAST_SHOW_KEY, Ago(0));
    p.SetInt(shop::SaleCollectionPanel::SALE_SHOW_KEY, 1);
}

// Subscribes itself by address for its whole life, so it must stay where it was created and not be
// copied. Declared after the game in a test, it is destroyed first, while the bus still exists to
// unsubscribe from.
struct BusRecord : frame::IMessageHandle {
    frame::QenMessageType type;
    std::vector<frame::QenMessageType> heard;
    // The bus is used here without a null check, so a record can only be made once a game has
    // started and its managers exist.
    explicit BusRecord(frame::QenMessageType t) : type(t) { Bus()->AddSubscriber(type, this); }
    ~BusRecord() override {
        if (auto* bus = Bus()) bus->RemoveSubscriber(type, this);
    }
    // Keeps just the type, in order of arrival. The tests read the number of entries, and clear
    // the list when they want to count from a later moment.
    void Handle(const frame::Message& m) override { heard.push_back(m.type); }
    static frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
};

TEST(SaleRotation, TheGroupsRotateAtTheCollectionsCreationOnlyWhenTheirLifeTimeIsOver) {
    constexpr int DAY = 86400;
    struct Case {
        const char* name;
        int index;         // stored "CurrentGroupIndex"; -1: none
        int rotatedAgo;    // -1: never rotated
        std::vector<std::string> bought;
        // The index the panel uses and the index in the preferences are checked apart because they
        // can differ: a stored 2 with two groups is used as 0 and stays 2 in the store.
        int currentIndex, storedIndex;
        bool clockRestarted;
        std::vector<std::string> boughtAfter;
    };
    // The life time is one day of 86400 seconds. A stamp 85800 seconds old keeps the group and its
    // purchases; one 86460 seconds old ends it. Then the current group's purchases are cleared and
    // the index moves on, 0 to 1 or 1 back to 0. With the other group fully bought the index stays
    // at 0, and that other group keeps its purchases.
    const Case cases[] = {
        {"first creation ever", -1, -1, {}, 0, 0, true, {}},
        {"within the life time", 0, DAY - 600, {"sale_group_1_1"}, 0, 0, false, {"sale_group_1_1"}},
        {"two active groups: reset and on", 0, DAY + 60, {"sale_group_1_1"}, 1, 1, true, {}},
        {"two active groups: wrapping", 1, DAY + 60, {"sale_group_2_1"}, 0, 0, true, {}},
        {"one active group: reset, stays", 0, DAY + 60, {"sale_group_1_1", "sale_group_2_1", "sale_group_2_2"}, 0, 0, true,
         {"sale_group_2_1", "sale_group_2_2"}},
        {"a stored index at or above the count", 2, 600, {}, 0, 2, false, {}},
    };
    // The order matters: the purchases found are collected in this order and compared as a vector,
    // so each case must list its `boughtAfter` pages the same way.
    const char* pages[] = {"sale_group_1_1", "sale_group_1_2", "sale_group_1_3", "sale_group_2_1", "sale_group_2_2"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken once, so an untouched stamp can be compared exactly later. For a case that was
        // never rotated the value means nothing, but it is neither stored nor compared there.
        const int stamp = Ago(c.rotatedAgo);
        OffersGame game("offers-rotation", true, [&](engine::Preferences& p) {
            QueueQuiet(p);
            if (c.index >= 0) p.SetInt(shop::SaleCollectionPanel::CURRENT_GROUP_KEY, c.index);
            if (c.rotatedAgo >= 0) p.SetInt(shop::SaleCollectionPanel::ROTATION_KEY, stamp);
            for (auto& page : c.bought) p.SetInt(shop::SaleCollectionPanel::PURCHASED_PREFIX + page, 1);
        });
        ASSERT_NE(Panel(), nullptr);
        auto& prefs = game.rt->prefs();
        EXPECT_EQ(Panel()->currentGroupIndex, c.currentIndex);
        // The default of -1 tells a key that was never written from a stored index of 0, which the
        // first case depends on.
        EXPECT_EQ(prefs.GetInt(shop::SaleCollectionPanel::CURRENT_GROUP_KEY, -1), c.storedIndex);
        const int rotation = prefs.GetInt(shop::SaleCollectionPanel::ROTATION_KEY, -1);
        // A restarted stamp is taken by the game during its own start, so it is compared with the
        // clock within five seconds. A kept stamp must be equal to the one stored.
        if (c.clockRestarted) EXPECT_NEAR(rotation, Clock(), 5);
        else EXPECT_EQ(rotation, stamp);
        std::vector<std::string> boughtAfter;
        for (const char* page : pages)
            if (prefs.GetInt(shop::SaleCollectionPanel::PURCHASED_PREFIX + std::string(page)) == 1) boughtAfter.push_back(page);
        EXPECT_EQ(boughtAfter, c.boughtAfter);
    }
}

TEST(SaleCollection, APageBoughtDropsOutTheLastBoughtStaysDeadAndAllBoughtEndsTheCollection) {
    OffersGame game("offers-pages", true, [](engine::Preferences& p) {
        QueueQuiet(p);
        p.SetInt(shop::SaleCollectionPanel::PURCHASED_PREFIX + std::string("sale_group_1_1"), 1);
    });
    // Page 1 is bought: the collection opens on page 2; a move waits for the leaving page's clip.
    game.Run("tap saleIcon\nwait-object btnBuySale2\nseconds 1\n");
    game.Run("tap btnNextSale\n");
    // The two steps bracket the leaving clip: at 0.2 seconds the old page is still shown, at about
    // 0.3 it is gone and the next one is in place.
    game.rt->StepFor(0.2f);
    EXPECT_TRUE(game.Shown("page_2")) << "still leaving";
    game.rt->StepFor(0.1f);
    EXPECT_FALSE(game.Shown("page_2"));
    EXPECT_TRUE(game.Shown("page_3"));
    // The last page bought, page 2 still unbought: it stays on screen and no longer sells.
    game.Run("seconds 1\ntap btnBuySale3\nwait-object PopupGift\nseconds 2\ntap PopupGift\nseconds 2\n");
    EXPECT_EQ(Count(game.Player().iapPackBought, "sale_group_1_3"), 1);
    EXPECT_TRUE(game.Shown("page_3"));
    auto* buy = game.rt->FindGameObject("btnBuySale3")->GetComponent<engine::Button>();
    EXPECT_FALSE(buy->interactable());
    // Page 2 is still unbought, so the group counts as active even though the page on screen can
    // no longer be bought.
    EXPECT_TRUE(Panel()->HasActiveSale());
    // Page 2 bought too: nothing left in the group, the collection closes and its icon goes.
    BusRecord closes(frame::QenMessageType::OnClosePopup);
    game.Run("seconds 1\ntap btnPreviousSale\nseconds 1\ntap btnBuySale2\nwait-object PopupGift\nseconds 2\ntap PopupGift\nseconds 2\n");
    EXPECT_FALSE(Panel()->HasActiveSale());
    EXPECT_FALSE(game.Shown("SaleCollectionPanel"));
    EXPECT_FALSE(game.Shown("saleIcon"));
    EXPECT_FALSE(closes.heard.empty());
    Panel()->Show();
    EXPECT_FALSE(game.Shown("SaleCollectionPanel")) << "Show does nothing";
    // A page's end while the collection is closed and nothing is active still closes it.
    closes.heard.clear();
    shop::SendBus(frame::QenMessageType::OnSaleDeactivate);
    game.rt->StepFor(0.8f);
    // Exactly one close is expected, which is why the list was emptied first: the closes of the
    // purchases above would be counted otherwise.
    EXPECT_EQ(closes.heard.size(), 1u);
}

TEST(SaleCollection, TheQueueOpensItOncePerRunUntilAPauseAndTheIconCountsTheGroupsTimeDown) {
    OffersGame game("offers-once", true, [](engine::Preferences& p) {
        // Only the starter pack is kept quiet here. Setting the collection's mark as well, as
        // QueueQuiet does, would stop the automatic opening this test waits for.
        p.SetInt(shop::StarterPack::LAST_SHOW_KEY, Ago(0));
        // The group was rotated 79200 seconds ago, which leaves 7200 of its 86400 seconds, the two
        // hours expected below.
        p.SetInt(shop::SaleCollectionPanel::ROTATION_KEY, Ago(86400 - 7200));
    });
    auto& offers = ui::OfferLinks::Get();
    game.Run("wait-object btnBuySale1\n");
    EXPECT_FALSE(offers.SaleCollectionCanShowPopup()) << "opened this run";
    // The pause forgets that the collection was opened in this run, so the same call that was
    // refused just above now allows it.
    game.rt->Pause(true);
    game.rt->Pause(false);
    EXPECT_TRUE(offers.SaleCollectionCanShowPopup());
    game.Run("tap btnCloseSale\nseconds 1\n");
    offers.SaleCollectionCheckIconActive();
    game.rt->Step(1.0f / 60);
    const int left = Panel()->GetNearestTimeOut();
    EXPECT_NEAR(left, 7200, 10);
    auto* label = game.rt->FindGameObject("saleIcon")->GetComponentInChildren<engine::Text>();
    // The icon's label runs one second behind the panel's own figure: with 7195 seconds left it
    // shows the text for 7194.
    EXPECT_EQ(label->text, frame::Utils::FormatTimeDay(left - 1));
    // Past the group's time it stays current and sellable until the next island; the icon keeps checking.
    Clock() += 7300;
    game.rt->StepFor(2.5f);
    // About 7200 seconds were left and the clock moved 7300, so the time is over by some 100
    // seconds. The result stops at 0 and does not go negative.
    EXPECT_EQ(Panel()->GetNearestTimeOut(), 0);
    EXPECT_TRUE(game.Shown("saleIcon"));
}

TEST(StarterPackOffer, TheFirstDayFullPriceThenTheDiscountAndAutomaticOpeningsTenMinutesApart) {
    // The reverse of the previous test: the collection is marked as opened, and the starter pack
    // has no stored stamps, so this is its first showing ever.
    OffersGame game("offers-starter", true, [](engine::Preferences& p) { p.SetInt(shop::SaleCollectionPanel::SALE_SHOW_KEY, 1); });
    auto* offer = shop::StarterPack::Instance();
    ASSERT_NE(offer, nullptr);
    auto& prefs = game.rt->prefs();
    const int set = prefs.GetInt(shop::StarterPack::FIRST_SHOW_KEY);
    EXPECT_NEAR(set, Clock(), 5);
    EXPECT_EQ(prefs.GetInt(shop::StarterPack::DISCOUNT_START_KEY), set);
    EXPECT_EQ(offer->PackName(), "starter_pack");
    auto* label = game.rt->FindGameObject("iconStarterPack")->GetComponentInChildren<engine::Text>();
    // A few seconds of the first day have already passed, so the 24 hours left read as 23 and some
    // minutes.
    EXPECT_EQ(label->text.substr(0, 3), "23h") << label->text;
    // The queue opened it at the start and stamped the opening.
    game.Run("wait-object btnBuyStarterPack\nseconds 1\n");
    const int64_t opened = prefs.GetInt(shop::StarterPack::LAST_SHOW_KEY);
    EXPECT_NEAR(opened, Clock(), 5);
    // A close while the window is scaled down to 0.1 does nothing.
    BusRecord closes(frame::QenMessageType::OnClosePopup);
    auto* window = engine::FindBelow(offer->gameObject(), "mainPopup");
    ASSERT_NE(window, nullptr);
    window->transform().localScale = {0.1f, 0.1f, 1};
    offer->OnClickClose();
    game.rt->StepFor(1);
    EXPECT_TRUE(closes.heard.empty());
    EXPECT_TRUE(window->activeSelf());
    window->transform().localScale = {1, 1, 1};
    game.Run("tap btnCloseStarterPack\nseconds 1\n");
    EXPECT_EQ(closes.heard.size(), 1u);
    EXPECT_FALSE(game.Shown("btnBuyStarterPack"));
    EXPECT_EQ(prefs.GetInt(shop::StarterPack::LAST_SHOW_KEY), opened) << "a close is not stored";
    auto& offers = ui::OfferLinks::Get();
    // Stamps an opening without opening anything, so the ten minutes can be measured from a known
    // moment. At 599 seconds the pack is still held back; at 600 it may open.
    offers.StarterPackUpdateTimestamp(Clock());
    const int64_t stamp = Clock();
    Clock() = stamp + 599;
    EXPECT_FALSE(offers.StarterPackCheckSpawn());
    Clock() = stamp + 600;
    EXPECT_TRUE(offers.StarterPackCheckSpawn());
    // Counted from the first showing and not from the last opening. The full price holds through
    // second 86399, and the discounted pack takes over at exactly 86400.
    Clock() = set + 86399;
    EXPECT_EQ(offer->PackName(), "starter_pack");
    Clock() = set + 86400;
    EXPECT_EQ(offer->PackName(), "starter_pack_50");
}

TEST(FlashSaleLadder, DeclinesAndPurchasesMoveTheLadderAndEachPackKeepsItsCooldownAndQuota) {
    struct Move {
        int index;
        bool bought;
        int next;
    };
    // Declines lead 1 to 2 to 3 and stay there, and 4 goes back to 1. Purchases lead 1 to 4 and
    // keep 4, while 2 and 3 return to 1. An index outside the ladder, such as 7, is left as it is.
    // The first entry names its type so that the element type of the list can be deduced.
    for (const Move m : {Move{1, false, 2}, {2, false, 3}, {3, false, 3}, {4, false, 1}, {1, true, 4}, {4, true, 4},
                         {2, true, 1}, {3, true, 1}, {7, false, 7}})
        EXPECT_EQ(shop::FlashSale::NextIndex(m.index, m.bought), m.next) << m.index << (m.bought ? " bought" : " declined");

    OffersGame game("offers-flash", true, QueueQuiet);
    // The ladder's steps span a few hours; from 01:00 of the next day none of them crosses a midnight.
    Clock() = (Clock() / 86400 + 1) * 86400 + 3600;
    auto& objects = objects::ObjectsLinks::Get();
    auto* sale = shop::FlashSale::Instance();
    ASSERT_NE(sale, nullptr);
    auto& prefs = game.rt->prefs();
    objects.FlashSaleCheckSpawn();
    EXPECT_FALSE(objects.FlashSaleIsActive()) << "not before the energy dialog and tutorial";
    data::DataWrapperTutorialDialog::CompleteDialog(shop::FlashSale::ENERGY_DIALOG);
    data::DataWrapperTutorialDialog::CompleteTutorial(shop::FlashSale::ENERGY_TUTORIAL);
    // Finds the label again on each call, since the same text shows a different pack's energy at
    // each step.
    auto energyShown = [&] { return game.rt->FindGameObject("textFlashEnergy")->GetComponent<engine::Text>()->text; };
    // The first call ever is a new day: pack 1 at once.
    objects.FlashSaleCheckSpawn();
    EXPECT_TRUE(objects.FlashSaleIsActive());
    EXPECT_EQ(energyShown(), "300");
    game.Run("seconds 1\ntap btnCloseFlashSale\nseconds 1\n");
    EXPECT_TRUE(objects.FlashSaleIsActive()) << "behind its confirmation";
    game.Run("tap btnNoFlashSale\nseconds 1\n");
    EXPECT_FALSE(objects.FlashSaleIsActive());
    EXPECT_EQ(prefs.GetInt(shop::FlashSale::INDEX_KEY), 2);
    // Within pack 2's cooldown nothing; after it, pack 2.
    auto shown = [&] { return static_cast<int64_t>(prefs.GetInt(shop::FlashSale::SHOW_KEY)); };
    // `shown` reads the stored stamp anew, so each jump of the clock counts from the latest
    // showing. Pack 2's cooldown is 3600 seconds: one second less opens nothing.
    Clock() = shown() + 3599;
    objects.FlashSaleCheckSpawn();
    EXPECT_FALSE(objects.FlashSaleIsActive());
    Clock() = shown() + 3600;
    objects.FlashSaleCheckSpawn();
    EXPECT_TRUE(objects.FlashSaleIsActive());
    EXPECT_EQ(energyShown(), "180");
    // Declining pack 2 moves the stored index to 3, so the quota check that follows is made for
    // pack 3.
    game.Run("seconds 1\ntap btnCloseFlashSale\nseconds 1\ntap btnNoFlashSale\nseconds 1\n");
    // The day's purchases at the pack's quota: nothing.
    prefs.SetInt(shop::FlashSale::BOUGHT_KEY, 3);
    Clock() = shown() + 3600;
    objects.FlashSaleCheckSpawn();
    EXPECT_FALSE(objects.FlashSaleIsActive());
    // A new day with index 3 stored: pack 3 now, the ladder from 1, so a decline leads to 2.
    prefs.SetInt(shop::FlashSale::INDEX_KEY, 3);
    Clock() = shown() + 86400;
    objects.FlashSaleCheckSpawn();
    EXPECT_EQ(energyShown(), "80");
    EXPECT_EQ(prefs.GetInt(shop::FlashSale::BOUGHT_KEY), 0);
    game.Run("seconds 1\ntap btnCloseFlashSale\nseconds 1\ntap btnNoFlashSale\nseconds 1\n");
    // Had the ladder gone on from pack 3, a decline would have left the index at 3. The 2 shows
    // that the new day set it back to 1.
    EXPECT_EQ(prefs.GetInt(shop::FlashSale::INDEX_KEY), 2);
    // Bought from its confirmation window: pack 2 leads to 1.
    Clock() = shown() + 3600;
    objects.FlashSaleCheckSpawn();
    game.Run("seconds 1\ntap btnCloseFlashSale\nseconds 1\ntap btnBuyFlashConfirm\nwait-object PopupGift\nseconds 2\ntap PopupGift\nseconds 2\n");
    EXPECT_EQ(Count(game.Player().iapPackBought, "flash_energy_2"), 1);
    EXPECT_EQ(prefs.GetInt(shop::FlashSale::INDEX_KEY), 1);
    EXPECT_EQ(prefs.GetInt(shop::FlashSale::BOUGHT_KEY), 1);
    EXPECT_FALSE(objects.FlashSaleIsActive());
}

TEST(FlashSaleLadder, AHarvestShortOfEnergyOffersTheFlashSaleInsteadOfTheEnergyPanel) {
    OffersGame game("offers-flash-harvest", true, QueueQuiet);
    data::DataWrapperTutorialDialog::CompleteDialog(shop::FlashSale::ENERGY_DIALOG);
    data::DataWrapperTutorialDialog::CompleteTutorial(shop::FlashSale::ENERGY_TUTORIAL);
    // With no energy at all the harvest must be refused, which is what brings up the offer. The
    // dialog and tutorial completed above are needed too, or the flash sale would not open.
    data::DataWrapperItem::SetEnergy(0);
    game.Run("tap r_001\nconfirm r_001\nseconds 2\n");
    EXPECT_TRUE(game.Shown("btnBuyFlashSale"));
    auto* energy = shop::ExistingPopup<ui::EnergyPanel>();
    // The energy panel may not exist at all in this game; a null pointer counts as not open.
    EXPECT_FALSE(energy && energy->IsOpen());
}

TEST(TimedSales, TheGemSaleStartsOnceByClassTheEnergySaleByItsQuestAndAnOldStampIsMendedAtTheStart) {
    const int old = Ago(600) - frame::Utils::TIME_DIFFERENT;  // counted from 2000 by an old version
    OffersGame game("offers-sales", true, [old](engine::Preferences& p) {
        QueueQuiet(p);
        p.SetString("SaleEnergy", "sale_energy");
        p.SetInt("SaleEnergy_timeStamp", old);
    });
    auto& prefs = game.rt->prefs();
    // The start adds the difference back to the stored stamp, which makes it ten minutes old
    // again. Left unmended it would lie far in the past and the sale would be over.
    EXPECT_EQ(prefs.GetInt("SaleEnergy_timeStamp"), old + frame::Utils::TIME_DIFFERENT);
    auto* energy = Panel()->GetSale<shop::SaleEnergy>();
    ASSERT_NE(energy, nullptr);
    EXPECT_TRUE(energy->IsActive()) << "ten minutes into its twelve hours";
    // Ends the sale early. Its stored pack name is empty after the short step, so the quest
    // further down has to start the sale afresh.
    energy->Hide();
    game.rt->StepFor(0.1f);
    EXPECT_EQ(prefs.GetString("SaleEnergy"), "");

    auto& objects = objects::ObjectsLinks::Get();
    ASSERT_TRUE(objects.SaleGemCheckActivate());
    const int started = prefs.GetInt("SaleGem_timeStamp");
    // The pack's name carries the player's class: level 2, for example, gives "sale_gem_t2".
    const std::string classPack = "sale_gem_t" + std::to_string(shop::PlayerClassifyController::Get()->GetPlayerClassifyLevel());
    EXPECT_EQ(prefs.GetString("SaleGem"), classPack);
    EXPECT_NEAR(started, Clock(), 1);
    EXPECT_FALSE(objects.SaleGemCheckActivate()) << "it runs";
    auto* gem = Panel()->GetSale<shop::SaleGem>();
    Clock() = started + 86399;
    EXPECT_TRUE(gem->IsActive());
    Clock() = started + 86400;
    EXPECT_FALSE(gem->IsActive());
    EXPECT_EQ(prefs.GetString("SaleGem"), classPack) << "the page keeps the last pack";
    // Turns the clock back into the gem sale's day. It was over a moment ago, and its page has to
    // be active again for the checks below.
    Clock() = started + 10;

    // The energy sale starts on its quest; its page puts energy in the main cell, the rest beside it.
    if (auto* bus = BusRecord::Bus()) bus->SendMessage(frame::Message(frame::QenMessageType::OnCompleteQuest, std::string("q_1_01")));
    EXPECT_TRUE(energy->IsActive());
    EXPECT_EQ(prefs.GetString("SaleEnergy"), "sale_energy");
    // With the three pages of the first group marked as bought, the first page left is the gem
    // sale's.
    prefs.SetInt(shop::SaleCollectionPanel::PURCHASED_PREFIX + std::string("sale_group_1_1"), 1);
    prefs.SetInt(shop::SaleCollectionPanel::PURCHASED_PREFIX + std::string("sale_group_1_2"), 1);
    prefs.SetInt(shop::SaleCollectionPanel::PURCHASED_PREFIX + std::string("sale_group_1_3"), 1);
    // The supply crate's call opens the collection on the first page not bought: the gem sale's.
    objects.SaleCollectionPanelShowSaleGem();
    game.rt->StepFor(0.1f);
    ASSERT_TRUE(game.Shown("page_Gem"));
    auto* gemPage = game.rt->FindGameObject("page_Gem");
    const auto* gemPack = gem->ActivePack();
    ASSERT_NE(gemPack, nullptr);
    EXPECT_EQ(engine::FindBelow(*gemPage, "mainCell")->GetComponentInChildren<engine::Text>()->text, std::to_string(gemPack->amounts[0]));
    EXPECT_FALSE(engine::FindBelow(*gemPage, "cells/cell0")->activeSelf()) << "a pack of gems alone";
    game.Run("tap btnNextSale\nseconds 1\n");
    ASSERT_TRUE(game.Shown("page_Energy"));
    auto* page = game.rt->FindGameObject("page_Energy");
    // Takes the path of a cell below the energy page and returns the first text found in it. The
    // pack holds two rewards, so the main cell and `cell0` are filled and `cell1` stays hidden.
    auto cellText = [&](const std::string& path) { return engine::FindBelow(*page, path)->GetComponentInChildren<engine::Text>()->text; };
    EXPECT_EQ(cellText("mainCell"), "250");
    EXPECT_EQ(cellText("cells/cell0"), "20");
    EXPECT_FALSE(engine::FindBelow(*page, "cells/cell1")->activeSelf());
    EXPECT_EQ(page->GetComponentInChildren<engine::Text>()->text, shop::SaleText(200));
}

}  // namespace
}  // namespace isle::app
