// The timed offers in the started game: the starter pack and the sale collection bought with the tap
// script over the embedded store, and the offers' seams as the HUD and the map objects find them.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/returning_save.h"
#include "app/shipped_script.h"
#include "app/started_island.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_item.h"
#include "objects/objects_links.h"
#include "shop/flash_sale.h"
#include "shop/sale_collection.h"
#include "shop/sale_kinds.h"
#include "shop/shop_panel.h"
#include "shop/starter_pack.h"
#include "ui/hud/hud_seams.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;

int Count(const std::vector<std::string>& list, const std::string& v) {
    return static_cast<int>(std::count(list.begin(), list.end(), v));
}

struct OffersGame {
    fs::path data;
    std::unique_ptr<engine::Runtime> rt;
    explicit OffersGame(const char* name, bool offersOpen = true) {
        data = fs::temp_directory_path() / ("isle-" + std::string(name) + "-" + std::to_string(::getpid()));
        fs::remove_all(data);
        EXPECT_TRUE(MakeReturningSave(data, false, offersOpen));
        rt = StartToIsland(data);
    }
    ~OffersGame() {
        rt.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    const data::GameData& Player() const { return *data::DataController::Self()->gameData; }
    std::string Run(const std::string& text, int seconds = 30) {
        std::string error;
        auto script = TapScript::Parse(text, error);
        EXPECT_NE(script, nullptr) << error;
        return script ? RunScriptToEnd(*rt, *script, seconds) : std::string();
    }
    bool Shown(const std::string& name) {
        auto* go = rt->FindGameObject(name);
        return go && go->activeInHierarchy();
    }
};

TEST(TimedOffers, TheShippedScriptBuysTheStarterPackFromTheQueueThenAPageOfTheCollectionFromItsIcon) {
    OffersGame game("offers-script");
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
    EXPECT_TRUE(shop::StarterPack::Exists());
    EXPECT_NE(shop::SaleCollectionController::Find(), nullptr);
    EXPECT_FALSE(game.Shown("iconStarterPack"));
    EXPECT_FALSE(game.Shown("saleIcon"));
    EXPECT_FALSE(game.Shown("mainPopup"));
    auto& offers = ui::OfferLinks::Get();
    EXPECT_TRUE(offers.SaleCollectionExists());
    EXPECT_FALSE(offers.SaleCollectionCanShowPopup());
    EXPECT_FALSE(offers.StarterPackCanShowPopup());
    EXPECT_FALSE(objects::ObjectsLinks::Get().FlashSaleIsActive());
}

TEST(TimedOffers, AStarterPackBoughtStaysGoneAfterARestartAndTheQueueOpensTheCollectionOnce) {
    OffersGame game("offers-restart");
    game.Run("wait-object btnBuyStarterPack\nseconds 1\ntap btnBuyStarterPack\nwait-object PopupGift\nseconds 2\ntap PopupGift\n"
             "wait-object btnBuySale1\nseconds 1\ntap btnCloseSale\nseconds 2\n",
             60);
    ASSERT_EQ(Count(game.Player().iapPackBought, "starter_pack"), 1);
    game.rt->Quit();
    game.rt.reset();
    game.rt = StartToIsland(game.data);
    game.Run("seconds 8\n");
    EXPECT_FALSE(game.Shown("iconStarterPack"));
    EXPECT_FALSE(game.Shown("btnBuyStarterPack"));
    EXPECT_FALSE(ui::OfferLinks::Get().StarterPackCheckSpawn());
    EXPECT_TRUE(game.Shown("btnBuySale1")) << "a new run opens the collection once more";
}

}  // namespace
}  // namespace isle::app
