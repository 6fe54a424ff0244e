/*
 * Runs the bridge panel against saved states and checks what reaches the save, the achievement
 * count and the record of calls. The tests that unlock a bridge prepare items or a delivered list,
 * open the panel with Init, and then act through a row or the upgrade-all handler where Init has
 * not finished the job. Frames moves time on where the closing scale has to end before the panel
 * counts as hidden.
 */
#include "panels/construction/upgrade_bridge_ui.h"

#include "data/wrappers/data_wrapper_bridge.h"
#include "engine/log.h"
#include "panels/construction/construction_fixture.h"

namespace isle::panels {
namespace {

struct BridgeUnlock : testing::ConstructionFixture {
    void SetUp() override {
        ConstructionFixture::SetUp();
        data::DataWrapperBridge::SubscribeBridgeState("br_0_1");
        data::DataWrapperBridge::SubscribeBridgeState("br_0_2");
    }
    UpgradeBridgeUI* Ui() { return UpgradeBridgeUI::Instance(); }
    std::shared_ptr<data::BridgeState> Bridge(const std::string& id) { return data::DataWrapperBridge::GetBridgeState(id); }
    bool Open() { return Ui()->gameObject().activeSelf(); }
};

TEST_F(BridgeUnlock, ABridgeDeliveredWholeBeforeUnlocksOnTheTapWithoutShowing) {
    // Three indexes cover the three requirements, so Init goes straight to LevelUp.
    Bridge("br_0_1")->upgradeCompleted = {0, 1, 2};
    Ui()->Init("br_0_1", true);
    Frames(1);
    EXPECT_TRUE(Bridge("br_0_1")->isUnlocked);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Has("4 br_0_1 1"));
    EXPECT_EQ(Built("br_0_1"), 1);
    EXPECT_EQ(Bridge("br_0_1")->upgradeCompleted.size(), 3u) << "the list stays";
}

TEST_F(BridgeUnlock, TheLastDeliveryUnlocksAndAnnouncesAtOnce) {
    Own("m_01", 2);
    Ui()->textDescription->SetText("before");
    Ui()->Init("br_0_2", true);
    EXPECT_EQ(Ui()->textDescription->text, "before") << "no des_ key keeps the label";
    Take();
    Ui()->elements[0]->OnClickUse();
    EXPECT_TRUE(Bridge("br_0_2")->isUnlocked);
    auto at = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) - calls.begin(); };
    ASSERT_TRUE(Has("4 br_0_2 1"));
    EXPECT_LT(at("4 br_0_2 1"), at("save map"));
    // The panel is deactivated when the 0.49 s closing scale completes, so time must pass first.
    Frames(1);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Bridge("br_0_2")->upgradeCompleted, std::vector<int>{0});
}

TEST_F(BridgeUnlock, UpgradeAllIsHiddenDuringATutorialAndDeliversTheRest) {
    Own("m_01", 1);
    Own("m_02", 1);
    Own("m_24", 1);
    // Row 1 is taken from the list, so having none of m_02 does not matter: 1 delivered and 2
    // ready make 3.
    Bridge("br_0_1")->upgradeCompleted = {1};
    Own("m_02", 0);
    Ui()->Init("br_0_1", false);
    EXPECT_TRUE(Shown(Ui()->btnUpgrade));
    activeTutorial = "tt0_2";
    Ui()->CheckCanUpgrade();
    EXPECT_FALSE(Shown(Ui()->btnUpgrade));
    // The handler does not look at the tutorial itself, so calling it directly delivers the two
    // open rows.
    Ui()->OnClickUpgradeAll();
    EXPECT_TRUE(Bridge("br_0_1")->isUnlocked);
}

TEST_F(BridgeUnlock, AMissingStateIsLoggedAndNothingHappens) {
    engine::LogCapture log;
    Ui()->Init("br_9_9", true);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(log.Contains("UpgradeBridgeUI: no saved state for bridge br_9_9"));
}

}  // namespace
}  // namespace isle::panels
