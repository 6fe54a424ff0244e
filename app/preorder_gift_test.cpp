// The pre-order gift in the started game: the device's store holds the game's pre-order, the gift
// stands over the home island, and the player's tap once it stands gives it, exactly once.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/returning_save.h"
#include "app/shipped_script.h"
#include "app/started_island.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_item.h"
#include "frame/player_pref_controller.h"
#include "shop/iap_purchase_road.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;

constexpr int GIFT_GEMS = 200;  // the shipped "pre_order" pack: 200 gems and one "s_01"

struct PreorderedDevice {
    fs::path data = fs::temp_directory_path() / ("isle-preorder-" + std::to_string(::getpid()));
    PreorderedDevice() {
        fs::remove_all(data);
        EXPECT_TRUE(MakeReturningSave(data));
        EXPECT_TRUE(AddStorePreorder(data));
    }
    ~PreorderedDevice() {
        std::error_code ec;
        fs::remove_all(data, ec);
    }
};

std::string Play(engine::Runtime& rt, const std::string& text, int seconds = 20) {
    std::string error;
    auto script = TapScript::Parse(text, error);
    EXPECT_NE(script, nullptr) << error;
    return script ? RunScriptToEnd(rt, *script, seconds) : std::string();
}

bool GiftShown(engine::Runtime& rt) {
    auto* go = rt.FindGameObject("PreorderUI");
    return go && go->activeInHierarchy();
}

TEST(PreorderGift, TheShippedScriptClaimsTheGiftOnceAndALaterStartShowsItNoMore) {
    PreorderedDevice device;
    int gems = 0, items = 0;
    {
        auto rt = StartToIsland(device.data);
        gems = data::DataWrapperItem::Gem();
        items = data::DataWrapperItem::GetItem("s_01");
        auto script = ShippedScript("claim_pre_order_gift.tap");
        ASSERT_TRUE(script);
        const std::string out = RunScriptToEnd(*rt, *script, 30);
        EXPECT_EQ(data::DataWrapperItem::Gem(), gems + GIFT_GEMS) << out;
        EXPECT_EQ(data::DataWrapperItem::GetItem("s_01"), items + 1);
        EXPECT_EQ(frame::PlayerPrefController::isPreorderUser(), 1);
        EXPECT_EQ(data::DataController::Self()->gameData->iapTransactionIds, std::vector<std::string>{"preorder-1"});
        EXPECT_TRUE(shop::IAPPurchaseRoad::Get().store()->PendingPurchases().empty()) << "forgotten after the save";
        EXPECT_EQ(rt->FindGameObject("PreorderUI"), nullptr) << "the popup goes once its gift is given";
        rt->StepFor(4.0f);  // the counters' fly-outs land
        EXPECT_NE(HudLine().find("gems " + std::to_string(gems + GIFT_GEMS)), std::string::npos) << HudLine();
    }
    auto rt = StartToIsland(device.data);
    rt->StepFor(3.0f);
    EXPECT_FALSE(GiftShown(*rt));
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + GIFT_GEMS);
}

TEST(PreorderGift, TapsBeforeItStandsAreIgnoredAndAGameEndedBeforeTheTapShowsItAgain) {
    PreorderedDevice device;
    int gems = 0;
    {
        auto rt = StartToIsland(device.data);
        gems = data::DataWrapperItem::Gem();
        // The island's first second has passed under the gift: two taps inside its two seconds.
        Play(*rt, "wait-object PreorderUI\ntap PreorderUI\nseconds 0.5\ntap PreorderUI\nseconds 0.2\n");
        EXPECT_TRUE(GiftShown(*rt));
        EXPECT_EQ(data::DataWrapperItem::Gem(), gems);
        rt->Pause(true);  // the player leaves with the gift unclaimed
    }
    auto rt = StartToIsland(device.data);
    Play(*rt, "wait-object PreorderUI\nseconds 2.5\ntap PreorderUI\nseconds 1\n");
    EXPECT_FALSE(GiftShown(*rt));
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + GIFT_GEMS);
    EXPECT_EQ(data::DataController::Self()->gameData->iapTransactionIds.size(), 1u);
}

}  // namespace
}  // namespace isle::app
