// Each one-time or stepwise offer is paid once however the game is killed around its purchase: the offer
// is bought by taps, and the data folder is taken as a kill leaves it at each moment from the store's
// confirmation to the grant's save (the confirmation's frame, the reward popup open, the grant recorded
// and not yet saved, the preferences written and the player file not yet, the purchase's end). The game
// started twice more on each: the pack granted once, the offer shown as bought and not offered again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/island_game.h"
#include "app/killed_copy.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_offer.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/log.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/time_manager.h"
#include "shop/ads_relax.h"
#include "shop/bank_controller.h"
#include "shop/chain_pack.h"
#include "shop/flash_sale.h"
#include "shop/iap_purchase_road.h"
#include "shop/remove_ad.h"
#include "shop/sale_collection.h"
#include "shop/starter_pack.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;

// Takes the folder as a kill leaves it when a grant has been recorded and its save has not run yet, and
// as one a moment later leaves it: the save writes the preferences first, then the player file.
struct AtGrant : frame::IMessageHandle {
    fs::path data;
    std::string name;
    fs::path copy, prefsWritten;
    void Handle(const frame::Message& message) override {
        if (message.type != frame::QenMessageType::OnBuyIAP || !copy.empty()) return;
        copy = KilledCopy(data, name);
        engine::Runtime::Current().prefs().Save();
        prefsWritten = KilledCopy(data, name + "-prefs");
    }
};

struct Offer {
    const char* name;
    ReturningSaveOptions save;
    // A long play's state before the purchase, in the game as it runs (saved by its pause).
    std::function<void(engine::Runtime&)> played;
    const char* purchase;  // the taps
    const char* pack;
    bool popup;  // the pack has items: the reward popup comes between confirmation and grant
    // In a started game: shown as bought and not offered again (`end`: the record at the purchase's end).
    std::function<void(engine::Runtime&, const data::GameData& end)> bought;
};

// A returning player's save with one of its options set.
ReturningSaveOptions With(bool ReturningSaveOptions::*option, bool value) {
    ReturningSaveOptions save;
    save.*option = value;
    return save;
}

size_t Pending() { return shop::IAPPurchaseRoad::Get().store()->PendingPurchases().size(); }
int Bought(const std::string& pack) {
    const auto& list = data::DataController::Self()->gameData->iapPackBought;
    return static_cast<int>(std::count(list.begin(), list.end(), pack));
}
bool Shown(engine::Runtime& rt, const std::string& name) {
    auto* go = rt.FindGameObject(name);
    return go && go->activeInHierarchy();
}
std::string Play(engine::Runtime& rt, const std::string& text, int seconds = 30) {
    std::string error;
    auto script = TapScript::Parse(text, error);
    EXPECT_NE(script, nullptr) << error;
    return script ? RunScriptToEnd(rt, *script, seconds) : std::string();
}

std::vector<Offer> Offers() {
    return {
        {"starter pack", With(&ReturningSaveOptions::offersOpen, true), {},
         "wait-object btnBuyStarterPack\nseconds 1\ntap btnBuyStarterPack\nwait-object PopupGift\nseconds 2\ntap PopupGift\n"
         "seconds 3\n",
         "starter_pack", true,
         [](engine::Runtime& rt, const data::GameData&) {
             auto* offer = shop::StarterPack::Instance();
             ASSERT_TRUE(offer);
             EXPECT_TRUE(offer->hasPurchased);
             EXPECT_FALSE(offer->CanShowPopup());
             rt.StepFor(3);
             EXPECT_FALSE(Shown(rt, "iconStarterPack"));
             EXPECT_FALSE(Shown(rt, "btnBuyStarterPack"));
         }},
        {"sale collection page", With(&ReturningSaveOptions::offersOpen, true),
         [](engine::Runtime&) {
             // The starter pack was bought in an earlier run: the start-up queue opens the collection.
             data::DataWrapperIAP::BuyIAP("starter_pack");
         },
         "wait-object btnBuySale1\nseconds 1\ntap btnBuySale1\nwait-object PopupGift\nseconds 2\ntap PopupGift\n"
         "wait-object btnBuySale2\nseconds 1\ntap btnCloseSale\nseconds 2\n",
         "sale_group_1_1", true,
         [](engine::Runtime& rt, const data::GameData&) {
             EXPECT_EQ(rt.prefs().GetInt(std::string(shop::SaleCollectionPanel::PURCHASED_PREFIX) + "sale_group_1_1"), 1);
             // Open or not, the collection is past the page: its first page not bought is the next one.
             rt.StepFor(3);
             EXPECT_FALSE(Shown(rt, "btnBuySale1"));
             auto* panel = shop::SaleCollectionPanel::Instance();
             ASSERT_TRUE(panel);
             const auto pages = panel->CurrentPages();
             ASSERT_GE(pages.size(), 2u);
             EXPECT_TRUE(pages[0]->IsPackPurchased());
             EXPECT_FALSE(pages[1]->IsPackPurchased());
         }},
        {"energy bank", With(&ReturningSaveOptions::energyBankOpen, true),
         [](engine::Runtime&) {
             data::DataWrapperEnergyBank::SetHasShowTut(true);
             data::DataWrapperEnergyBank::SetPiggyProgress(data::DataWrapperEnergyBank::GetPiggyTarget());
             data::DataWrapperEnergyBank::SetPiggyFullTimeStamp(static_cast<int>(frame::TimeManager::UnixTimeNow()));
         },
         "seconds 3\ntap energyBankIcon\nwait-object btnBuyBank\nseconds 1\ntap btnBuyBank\nwait-object PopupGift\nseconds 2\n"
         "tap PopupGift\nseconds 3\n",
         "energy_bank", true,
         [](engine::Runtime& rt, const data::GameData&) {
             const auto& bank = data::DataController::Self()->gameData->energyBankState;
             EXPECT_EQ(bank.progress, 0);
             EXPECT_NE(bank.hideTimeStamp, 0) << "emptied, waiting out its cooldown";
             rt.StepFor(3);
             EXPECT_FALSE(rt.FindGameObject("energyBankIcon")->GetComponent<shop::EnergyBankController>()->IsShown());
             EXPECT_FALSE(Shown(rt, "btnBuyBank"));
         }},
        {"piggy bank", With(&ReturningSaveOptions::offersOpen, true),
         [](engine::Runtime&) {
             data::DataWrapperIAP::BuyIAP("starter_pack");
             data::DataWrapperPiggy::SetHasShowTut(true);
             data::DataWrapperPiggy::SetPiggyProgress(data::DataWrapperPiggy::GetPiggyTarget());
             data::DataWrapperPiggy::SetPiggyFullTimeStamp(static_cast<int>(frame::TimeManager::UnixTimeNow()));
         },
         "wait-object btnBuySale1\nseconds 1\ntap btnCloseSale\nseconds 2\ntap piggyBankIcon\nwait-object btnBuyBank\n"
         "seconds 1\ntap btnBuyBank\nwait-object PopupGift\nseconds 2\ntap PopupGift\nseconds 3\n",
         "piggy_bank", true,
         [](engine::Runtime& rt, const data::GameData&) {
             const auto& bank = data::DataController::Self()->gameData->piggyBankState;
             EXPECT_EQ(bank.progress, 0);
             EXPECT_NE(bank.hideTimeStamp, 0) << "emptied, waiting out its cooldown";
             rt.StepFor(3);
             EXPECT_FALSE(rt.FindGameObject("piggyBankIcon")->GetComponent<shop::PiggyController>()->IsShown());
         }},
        {"chain pack paid step", {},
         [](engine::Runtime& rt) { rt.prefs().SetInt(shop::ChainPackWindow::COUNT_KEY, 2); },
         "tap chainPackIcon\nwait-object btnBuyChain\nseconds 1\ntap btnBuyChain\nwait-object PopupGift\nseconds 2\n"
         "tap PopupGift\nseconds 3\ntap btnCloseChain\nseconds 1\n",
         "chain_pack_1", true,
         [](engine::Runtime& rt, const data::GameData&) {
             EXPECT_EQ(shop::ChainPackWindow::Count(), 3) << "the paid step is behind";
             const std::string out = Play(rt, "tap chainPackIcon\nwait-object btnClaimChain\nseconds 1\n");
             EXPECT_TRUE(Shown(rt, "btnClaimChain")) << "the next step, free, is the one on offer; " << out;
         }},
        {"ads relax purchase", {},
         {},
         "tap btnAdsRelax\nwait-object btnBuyRelax\nseconds 1\ntap btnBuyRelax\nseconds 2\ntap btnCloseRelax\nseconds 1\n",
         "ads_relax", false,
         [](engine::Runtime& rt, const data::GameData&) {
             // Bought today: the ladder, opened today, does not offer the purchase again.
             EXPECT_EQ(rt.prefs().GetInt(shop::AdsRelaxController::BOUGHT_KEY), 1);
             const int day = rt.prefs().GetInt(shop::AdsRelaxController::DAY_KEY) / 86400;
             EXPECT_EQ(day, static_cast<int>(frame::TimeManager::UnixTimeNow() / 86400));
         }},
        {"flash sale", {},
         [](engine::Runtime&) {
             // Out of energy, past the energy dialog and its tutorial: a refused harvest offers the sale.
             data::DataWrapperTutorialDialog::CompleteDialog(shop::FlashSale::ENERGY_DIALOG);
             data::DataWrapperTutorialDialog::CompleteTutorial(shop::FlashSale::ENERGY_TUTORIAL);
             data::DataWrapperItem::SetEnergy(0);
         },
         "tap r_001\nconfirm r_001\nwait-object btnBuyFlashSale\nseconds 1\ntap btnBuyFlashSale\nwait-object PopupGift\n"
         "seconds 2\ntap PopupGift\nseconds 3\n",
         "flash_energy_1", true,
         [](engine::Runtime& rt, const data::GameData&) {
             EXPECT_EQ(rt.prefs().GetInt(shop::FlashSale::BOUGHT_KEY), 1) << "one purchase today, counted once";
             EXPECT_EQ(rt.prefs().GetInt(shop::FlashSale::INDEX_KEY), 4) << "pack 1 bought leads to pack 4";
             rt.StepFor(3);
             EXPECT_FALSE(Shown(rt, "btnBuyFlashSale"));
         }},
        {"remove-ads by a purchase into class four", ReturningSaveOptions{.level = 15},
         [](engine::Runtime& rt) {
             // Past the interstitials' level, the offer answered today: the HUD shows its remove-ads button.
             rt.prefs().SetInt(shop::RemoveAdController::SHOW_FIRST_KEY, 0);
             rt.prefs().SetInt(shop::RemoveAdController::FIRST_SHOW_PANEL_KEY,
                               static_cast<int>(frame::TimeManager::UnixTimeNow()));
         },
         "wait-object btnRemoveAd\ntap gemIcon\nwait-object gem_3\nseconds 1\ntap gem_3\nwait-object PopupGift\n"
         "seconds 2\ntap PopupGift\nseconds 3\nwait-object CardElements\nseconds 1\ntap PopupGift\nseconds 2\n"
         "tap CloseShop\nseconds 2\n",
         "gem_3", true,
         [](engine::Runtime& rt, const data::GameData&) {
             EXPECT_TRUE(data::DataWrapperIAP::CanRemoveAd());
             rt.StepFor(3);
             EXPECT_FALSE(Shown(rt, "btnRemoveAd")) << "no remove-ads offer for a player who paid it";
             EXPECT_FALSE(shop::RemoveAdController::Instance()->IsAdFullActive());
         }},
        {"event pass premium", With(&ReturningSaveOptions::secondIslandOpen, true), {},
         "tap eventPassIcon\nwait-object btnOpenBuyPackPanel\nseconds 1\ntap btnOpenBuyPackPanel\nwait-object btnBuyPremiumPass\n"
         "seconds 1\ntap btnBuyPremiumPass\nwait-object PopupGift\nseconds 2\ntap PopupGift\nseconds 3\n",
         "event_pass_premium_plus", true,
         [](engine::Runtime&, const data::GameData& end) {
             const auto& pass = data::DataController::Self()->gameData->eventPassState;
             EXPECT_TRUE(pass.hasUnlockPremium);
             EXPECT_EQ(pass.currentLevel, end.eventPassState.currentLevel) << "its levels added once";
         }},
    };
}

TEST(OfferKill, EachOfferBoughtByTapsIsPaidOnceAndStaysBoughtHoweverTheGameIsKilledAroundThePurchase) {
    for (const Offer& offer : Offers()) {
        SCOPED_TRACE(offer.name);
        IslandGame game("offer-kill", offer.save);
        if (offer.played) {
            offer.played(*game.rt);
            game.rt->Pause(true);
            game.rt.reset();
            game.rt = StartToIsland(game.data);
        }
        // The purchase, frame by frame, with the folder taken at each moment.
        std::vector<std::pair<std::string, fs::path>> killed;
        AtGrant atGrant;
        atGrant.data = game.data;
        atGrant.name = "offer-kill-at-grant";
        frame::ManagerContainer::GetManager<frame::MessageManager>()->AddSubscriber(frame::QenMessageType::OnBuyIAP,
                                                                                   &atGrant);
        {
            engine::LogCapture log;
            std::string error;
            auto script = TapScript::Parse(offer.purchase, error);
            ASSERT_TRUE(script) << error;
            bool done = false, confirmed = false, opened = !offer.popup;
            ASSERT_TRUE(StepUntil(
                *game.rt,
                [&] {
                    if (!done) done = script->Step(*game.rt);
                    if (!confirmed && log.Contains("the store confirmed purchase")) {
                        confirmed = true;
                        killed.emplace_back("the store's confirmation", KilledCopy(game.data, "offer-kill-confirmed"));
                    }
                    auto popups = game.rt->FindAll<frame::PopupGift>(true);
                    if (!opened && !popups.empty() && popups.front()->IsOpen() && !popups.front()->hasRewarded()) {
                        opened = true;
                        killed.emplace_back("the reward popup open", KilledCopy(game.data, "offer-kill-popup"));
                    }
                    return done;
                },
                "the purchase", 60));
            ASSERT_TRUE(confirmed) << log.Lines().size();
        }
        ASSERT_FALSE(atGrant.copy.empty()) << "the grant was recorded";
        killed.emplace_back("the grant recorded, not saved", atGrant.copy);
        killed.emplace_back("the preferences written, the player file not yet", atGrant.prefsWritten);
        EXPECT_EQ(Bought(offer.pack), 1);
        EXPECT_EQ(Pending(), 0u);
        killed.emplace_back("the purchase's end", KilledCopy(game.data, "offer-kill-end"));
        const data::GameData end = *data::DataController::Self()->gameData;
        offer.bought(*game.rt, end);
        game.rt.reset();

        for (const auto& [moment, folder] : killed) {
            SCOPED_TRACE(moment);
            for (int start = 0; start < 2; ++start) {
                SCOPED_TRACE(start);
                auto rt = StartToIsland(folder);
                ClaimIfShown(*rt);
                EXPECT_EQ(Bought(offer.pack), 1);
                EXPECT_EQ(Pending(), 0u);
                offer.bought(*rt, end);
                rt->Pause(true);
            }
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    }
}

}  // namespace
}  // namespace isle::app
