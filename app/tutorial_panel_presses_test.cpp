// The tutorial's presses on the real upgrade panel: a row the player can pay is delivered, a row the
// player cannot pay is paid with what is held, a completed row or a row past the third is left alone.
#include "app/tutorial_panel_presses.h"

#include <gtest/gtest.h>

#include "panels/construction/construction_fixture.h"
#include "panels/construction/upgrade_house_ui.h"
#include "quests/tutorial/tutorial_helper.h"

namespace isle::app {
namespace {

struct TutorialUpgradePress : panels::testing::ConstructionFixture {
    void SetUp() override {
        ConstructionFixture::SetUp();
        panels::UpgradeHouseUI::AssignPrefab(&panels::UpgradeHouseUI::BuildTemplate);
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

}  // namespace
}  // namespace isle::app
