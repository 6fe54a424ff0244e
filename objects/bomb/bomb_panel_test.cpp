/*
 * Checks the bomb panel from the tap on a row up to the confirmation, in a test island with a
 * small pack table and a bomb template. The tests read three things: the labels and buttons of the
 * single row, the bombs that exist, and the items still owned. Together they hold the rule that a
 * tap spawns a bomb but takes nothing.
 */
#include "objects/bomb/bomb_panel.h"

#include <gtest/gtest.h>

#include "data/config/config_wrapper_level.h"
#include "objects/bomb/bomb.h"
#include "data/wrappers/shipped_scene_object.h"
#include "objects/harvest_fixture.h"
#include "ui/hud/hud_seams.h"
#include "world/map_objects/map_object_links.h"

using namespace isle;
using namespace isle::objects;
using namespace isle::objects::testing;

namespace {

struct BombPanelTest : HarvestFixture {
    BombPanelTest() {
        // Two packs are listed, yet the tests expect one row: only bomb_1, with price 8, is a bomb
        // kind.
        tables->assets["Config/ConfigEnergyPacks"] =
            R"([{"id":"energy_1","gem":10,"range":0,"energy":50},{"id":"bomb_1","gem":8,"range":1,"energy":5}])";
        // The template name must equal the pack id, since SpawnBomb instantiates by id.
        rt.scenes().RegisterTemplate("bomb_1", {{"name", "bomb_1"},
                                                {"components", json::array({{{"type", "Bomb"}, {"fields", {{"id", "bomb_1"}}}}})},
                                                {"children", json::array({{{"name", "textCountDown"},
                                                                           {"components", json::array({{{"type", "Text"}}})}}})}});
    }
    void OpenIsland() {
        AddCharacter(CharacterName::Amelia, {1, 1});
        LoadPacks();
        ASSERT_NE(Open(), nullptr);
        ASSERT_NE(data::testing::AddShippedSceneObject(rt, "MAP_0", "UI"), nullptr);  // the island's UI, where the panel opens
    }
    // Gives nullptr unless there is exactly one row, so a surplus row fails the tests too.
    BombElement* Row() {
        BombPanel* panel = BombPanel::Instance();
        return panel && panel->rows.size() == 1 ? panel->rows[0].get() : nullptr;
    }
    std::vector<Bomb*> Bombs() { return rt.FindAll<Bomb>(true); }
};

TEST_F(BombPanelTest, TheHudOpensOneRowPerBombKind) {
    OpenIsland();
    ui::PanelLinks::Get().BombPanelShow();
    BombPanel* panel = BombPanel::Instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsOpen());
    ASSERT_NE(Row(), nullptr);
    EXPECT_EQ(Row()->textPrice->text, "8");
    EXPECT_EQ(Row()->textName->text, "Small bomb");
}

TEST_F(BombPanelTest, UsingHeldBombsCountsDownAtOnceAndNeverSpawnsMoreThanHeld) {
    OpenIsland();
    Own("bomb_1", 2);
    BombPanel::Instance()->Show();
    BombElement* row = Row();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->buttonUse->activeSelf());
    EXPECT_FALSE(row->buttonBuy->activeSelf());
    EXPECT_EQ(row->textQuantity->text, "x2");
    row->OnClickUse();
    // Still 2 owned, but one is promised: 2 - 1 = 1.
    EXPECT_EQ(row->textQuantity->text, "x1");
    EXPECT_TRUE(BombPanel::Instance()->IsOpen()) << "the panel stays open";
    row->OnClickUse();
    EXPECT_FALSE(row->panelQuantity->activeSelf());
    EXPECT_TRUE(row->buttonBuy->activeSelf());
    row->OnClickUse();  // nothing left to use
    // The third tap finds 2 - 2 = 0 available and spawns nothing.
    EXPECT_EQ(Bombs().size(), 2u);
    for (Bomb* b : Bombs()) EXPECT_FALSE(b->isBought) << "a used bomb never costs gems";
    EXPECT_EQ(Has("bomb_1"), 2) << "taken only at the confirmation";
}

TEST_F(BombPanelTest, BuyingWithoutGemsOpensTheShopAndWithGemsPaysAtTheConfirmation) {
    OpenIsland();
    // One gem short of the price of 8, so the tap leads to the shop and no bomb appears.
    Own("ss_001", 7);
    BombPanel::Instance()->Show();
    Row()->OnClick();
    EXPECT_EQ(calls.back(), "gem shop");
    EXPECT_EQ(frame::PlayerPrefController::DemandIAP(), "buy_bomb");
    EXPECT_TRUE(Bombs().empty());

    // Exactly the price is enough to start a placement.
    Own("ss_001", 8);
    BombPanel::Instance()->Show();
    Row()->OnClick();
    ASSERT_EQ(Bombs().size(), 1u);
    Bomb* bomb = Bombs()[0];
    EXPECT_TRUE(bomb->isBought);
    EXPECT_EQ(Has("ss_001"), 8) << "nothing is paid at the tap";
    world::MoveObjectUI* bar = world::MapObjectLinks::Get().moveObjectUI.get();
    ASSERT_NE(bar, nullptr);
    bar->No();
    // One step lets the destruction take effect before the bombs are counted.
    rt.Step(0.02f);
    EXPECT_TRUE(Bombs().empty()) << "No destroys the bomb unpaid";
    EXPECT_EQ(Has("ss_001"), 8);
}

}  // namespace
