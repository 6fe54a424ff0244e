// The tutorial's presses on the real panels: a house-upgrade row the player can pay is delivered, a row
// the player cannot pay is paid with what is held, a completed row or a row past the third is left
// alone; the order board delivers, then closes with the HUD back.
#include "panels/tutorial_panel_presses.h"

#include <gtest/gtest.h>

#include "panels/construction/construction_fixture.h"
#include "panels/construction/upgrade_house_ui.h"
#include "panels/trade/order_board_fixture.h"
#include "quests/tutorial/tutorial_helper.h"

namespace isle::panels {
namespace {

struct TutorialUpgradePress : panels::testing::ConstructionFixture {
    void SetUp() override {
        ConstructionFixture::SetUp();
        InstallTutorialPanelPresses();
    }
};

TEST_F(TutorialUpgradePress, PaysARowOrForcesItAndLeavesCompletedAndFurtherRows) {
    AddHouse("b_h3", 0);
    Own("m_01", 2);
    Own("m_24", 1);  // none of m_02
    panels::UpgradeHouseUI::Instance()->Init("b_h3", false);
    auto* helper = engine::GameObject::Create("Step")->AddComponent<quests::TutorialHelper>();

    helper->ClickUpgrade(0);
    EXPECT_EQ(State("b_h3")->upgradeCompleted, std::vector<int>{0});
    EXPECT_EQ(Owned("m_01"), 1);  // the requirement of one, not all that is held
    helper->ClickUpgrade(0);
    EXPECT_EQ(Owned("m_01"), 1) << "a completed row is not paid twice";
    helper->ClickUpgrade(3);
    EXPECT_EQ(State("b_h3")->upgradeCompleted, std::vector<int>{0});

    helper->ClickUpgrade(1);  // held too little: counted as done for the player
    EXPECT_EQ(State("b_h3")->upgradeCompleted, (std::vector<int>{0, 1}));
    helper->ClickUpgrade(2);
    EXPECT_EQ(State("b_h3")->level, 1);
    EXPECT_EQ(Owned("m_24"), 0);
}

struct TutorialOrderPress : panels::testing::OrderBoardFixture {
    void SetUp() override {
        OrderBoardFixture::SetUp();
        InstallTutorialPanelPresses();
    }
};

TEST_F(TutorialOrderPress, DeliversTheSelectedOrderThenClosesTheBoardWithTheHud) {
    Place({{data::CountObject("m_01", 2)}, {data::CountObject("m_02", 1)}, {data::CountObject("m_01", 1)}});
    Own("m_01", 2);
    auto* helper = engine::GameObject::Create("Step")->AddComponent<quests::TutorialHelper>();
    helper->OnClickCompleteOrder();  // no open board: nothing to press
    Frames(2.1f);
    EXPECT_EQ(Owned("m_01"), 2);

    Open();
    Take();
    helper->OnClickCompleteOrder();
    Frames(1.9f);
    EXPECT_TRUE(Ui()->gameObject().activeSelf()) << "the board stays through the fill";
    EXPECT_FALSE(HudShown());
    Frames(0.7f);
    EXPECT_EQ(Owned("m_01"), 0);
    EXPECT_EQ(Source()->completeCount, 1);
    EXPECT_EQ(Starting("14 "), std::vector<std::string>{"14 os_0 1"});
    EXPECT_FALSE(Ui()->gameObject().activeSelf());
    EXPECT_TRUE(HudShown());
    EXPECT_TRUE(Has("QuestPanel.Show"));
    EXPECT_TRUE(Ui()->canClose) << "a close with the HUD lets the board open again";
}

}  // namespace
}  // namespace isle::panels
