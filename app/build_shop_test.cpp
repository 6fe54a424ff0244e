// The build shop of the started game, as a player works it: the HUD's button opens it, its tab buttons
// switch the rows, a row's tap sets what it sells down on the island, and its close brings the HUD back.
#include <gtest/gtest.h>

#include "app/island_game.h"
#include "data/wrappers/data_wrapper_animal.h"
#include "data/wrappers/data_wrapper_item.h"
#include "ui/hud/ui_play.h"
#include "world/map/map_manager.h"

namespace isle::app {
namespace {

// The HUD's build button shows once the pig's quest is open.
const ReturningSaveOptions PIG_QUEST_OPEN{.level = 6, .questsDone = {"q_0_18"}};
const std::string OPEN_SHOP = "tap buildIcon\nwait-object BuildingUI\nseconds 1\n";

// The animal tab holds the pig (unlocked) and the cow (locked until level 12); the pig's row must take
// the tap, and what it places comes from the island's own template of the pig.
TEST(BuildShop, APigBoughtFromTheAnimalTabStandsOnTheIslandAndIsPaidFor) {
    IslandGame game("build-shop-pig", PIG_QUEST_OPEN);
    auto* map = world::MapManager::Instance();
    ASSERT_NE(map, nullptr);
    const size_t pigs = map->GetAllAnimalById("a_01").size();
    const int coins = data::DataWrapperItem::Coin();
    ASSERT_GE(coins, 100) << "the pig's price";
    const std::string out =
        game.Run(OPEN_SHOP + "tap LayoutTabAnimal\nseconds 1\ntap AnimalElement\nseconds 2\ntap buttonYes\nseconds 2\n");
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
    EXPECT_EQ(map->GetAllAnimalById("a_01").size(), pigs + 1) << out;
    EXPECT_EQ(data::DataWrapperItem::Coin(), coins - 100);
    EXPECT_NE(data::DataWrapperAnimal::GetAnimalState("a_01", int(pigs)), nullptr) << "the new pig is in the save";
}

// The decoration tab's list is longer than the screen is wide: it starts at the tab's left edge, and the
// lantern's row, picked by its name, sets a lantern down.
TEST(BuildShop, ALanternFromTheLongDecorationListStandsOnTheIslandAndIsPaidFor) {
    IslandGame game("build-shop-lantern", PIG_QUEST_OPEN);
    auto* map = world::MapManager::Instance();
    ASSERT_NE(map, nullptr);
    const size_t lanterns = map->GetAllDecorOnMapById("d_01").size();
    const int coins = data::DataWrapperItem::Coin();
    const std::string out = game.Run(OPEN_SHOP + "tap LayoutTabBuyDecor\nseconds 1\ntap DecorationElement_d_01\nseconds 2\n"
                                                 "tap buttonYes\nseconds 2\n");
    EXPECT_EQ(map->GetAllDecorOnMapById("d_01").size(), lanterns + 1) << out;
    EXPECT_EQ(data::DataWrapperItem::Coin(), coins - 50);
}

// Each tab button shows its own rows alone; the close button hides the shop and the HUD returns.
TEST(BuildShop, TheTabButtonsSwitchTheRowsAndTheCloseBringsTheHudBack) {
    IslandGame game("build-shop-tabs", PIG_QUEST_OPEN);
    game.Run(OPEN_SHOP);
    ASSERT_TRUE(game.Shown("UI/BuildingUI/All/TabBuilding"));
    for (const char* tab : {"Animal", "Tree", "BuyDecor", "Building"}) {
        SCOPED_TRACE(tab);
        game.Run("tap LayoutTab" + std::string(tab) + "\nseconds 1\n");
        for (const char* other : {"Building", "Animal", "Tree", "BuyDecor", "DecorStorage"})
            EXPECT_EQ(game.Shown("UI/BuildingUI/All/Tab" + std::string(other)), std::string(tab) == other) << other;
    }
    game.Run("tap UI/BuildingUI/All/BtnClose\nseconds 1\n");
    EXPECT_FALSE(game.Shown("UI/BuildingUI"));
    auto* hud = ui::UIPlay::Instance();
    ASSERT_TRUE(hud && hud->canvasGroup);
    EXPECT_FLOAT_EQ(hud->canvasGroup->alpha, 1);
}

}  // namespace
}  // namespace isle::app
