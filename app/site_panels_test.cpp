// A building's site and its kitchen in the started game, as a player works them: each row of the site's
// panel takes its own tap (its materials, or gems for what is missing), and the kitchen it becomes opens
// and closes again.
#include <gtest/gtest.h>

#include "app/island_game.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_item.h"
#include "ui/hud/ui_play.h"

namespace isle::app {
namespace {

// The kitchen's site asks 10 stone and 10 sand; the player holds the stone and 4 sand.
TEST(SitePanels, EachRowTakesItsOwnTapAndTheBuiltKitchenOpensAndCloses) {
    IslandGame game("site-kitchen", {.items = {{"m_01", 10}, {"m_02", 4}, {"ss_001", 10}}});
    ASSERT_EQ(data::DataWrapperBuilding::GetBuildingLevel("b_0_11"), 0);
    const std::string rows = "UI/UpgradeHouseUI/Popup/Elements/";
    const std::string out = game.Run("tap b_0_11\nwait-object " + rows + "Element0/BtnUse\nseconds 1\ntap " + rows +
                                     "Element0/BtnUse\nseconds 1\ntap " + rows + "Element1/BtnUseGem\nseconds 2\n");
    EXPECT_EQ(data::DataWrapperBuilding::GetBuildingLevel("b_0_11"), 1) << out;
    EXPECT_EQ(data::DataWrapperItem::GetItem("m_01"), 0);
    EXPECT_EQ(data::DataWrapperItem::GetItem("m_02"), 0);
    EXPECT_EQ(data::DataWrapperItem::Gem(), 10 - 3) << "six sand at half a gem each";

    game.Run("tap b_0_11\nwait-object UI/CookingUI/Popup/BtnClose\nseconds 1\ntap UI/CookingUI/Popup/BtnClose\nseconds 1\n");
    EXPECT_FALSE(game.Shown("UI/CookingUI"));
    auto* hud = ui::UIPlay::Instance();
    ASSERT_TRUE(hud && hud->canvasGroup);
    EXPECT_FLOAT_EQ(hud->canvasGroup->alpha, 1);
}

}  // namespace
}  // namespace isle::app
