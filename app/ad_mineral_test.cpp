// The ad mineral on island 1's landing zone in the started game: it shows what its placement pays, and
// a player who watches the shipped network's video through gets that much.
#include <gtest/gtest.h>

#include "app/island_game.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/ui_widgets.h"

namespace isle::app {
namespace {

TEST(AdMineral, ItShowsItsPlacementsRewardAndTheVideoWatchedThroughPaysIt) {
    IslandGame game("ad-mineral", {.secondIslandOpen = true});
    std::string out = game.Run("wait-island\ntravel 1\nseconds 2\n", 60);
    auto* mineral = game.rt->FindGameObject("r_006");
    ASSERT_NE(mineral, nullptr) << "an ad mineral stands on the landing zone\n" << out;
    auto* label = mineral->Find("reward") ? mineral->Find("reward")->GetComponent<engine::Text>() : nullptr;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "+5") << "the row of \"pearl_gem\" in ads_reward";
    const int gems = data::DataWrapperItem::Gem();
    engine::Ref<engine::GameObject> mined(mineral);
    out = game.Run("tap r_006\nconfirm r_006\nseconds 12\n", 60);
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + 5) << out;
    EXPECT_TRUE(!mined || !mined->activeInHierarchy()) << "the stone went with its harvest";
}

}  // namespace
}  // namespace isle::app
