/*
 * Drives the house panel and its upgrade button through the construction fixture, then checks
 * saved state, owned items and the fixture's recorded calls. Time moves only through Frames, given
 * in seconds, which lets the tests look before and after the delayed announcement and the closing
 * tween. The fixture's buildings differ by design: b_h1 needs three m_01, b_h2 has two
 * requirements and a maximum level of 1, b_h3 has three requirements, and b_h4 has four, the last
 * without a gem value.
 */
#include "panels/construction/upgrade_house_ui.h"

#include "frame/player_pref_controller.h"
#include "panels/construction/construction_fixture.h"

namespace isle::panels {
namespace {

struct HouseUpgrade : testing::ConstructionFixture {
    void SetUp() override {
        ConstructionFixture::SetUp();
    }
    UpgradeHouseUI* Ui() { return UpgradeHouseUI::Instance(); }
    // Counts all the template's rows, hidden ones included. A bad index throws from at() and fails
    // the test rather than reading past the list.
    UpgradeElement& Row(size_t i) { return *Ui()->elements.at(i); }
    bool Open() { return Ui()->gameObject().activeSelf(); }
};

TEST_F(HouseUpgrade, ASavedListLevelsUpAtOpeningOnlyWhenItHoldsTheWholeStep) {
    struct Case {
        const char* id;
        std::vector<int> saved;
        int levelAfter;
    } cases[] = {
        {"b_h3", {0, 1, 2}, 2},     // whole step: up, and the panel shows the next one
        {"b_h4", {0, 1, 2}, 1},     // three of four: not yet
        {"b_h2", {0, 1}, 2},        // two of two
        {"b_h1", {}, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.id);
        AddHouse(c.id, 1);
        // AddHouse was given level 1, so the saved level is put back to 0 to make the listed
        // indices belong to the first step.
        State(c.id)->level = 0;
        State(c.id)->upgradeCompleted = c.saved;
        Ui()->Init(c.id, true);
        // One second outlasts the 0.48 s announcement, the 0.49 s scale-out and the 0.5 s
        // scale-in. A closing tween left alive would have hidden the panel by now.
        Frames(1);
        // levelAfter is one above the saved level: 2 means the step was raised to saved level 1,
        // and 1 means it stayed at 0.
        EXPECT_EQ(State(c.id)->level + 1, c.levelAfter);
        EXPECT_TRUE(Open());
        EXPECT_EQ(Ui()->popup->transform().localScale.x, 1.0f);
        if (c.levelAfter == 2) {
            EXPECT_TRUE(State(c.id)->upgradeCompleted.empty());
            EXPECT_EQ(Built(c.id), 1);
        } else {
            EXPECT_EQ(State(c.id)->upgradeCompleted, c.saved);
        }
        Frames(1);
        EXPECT_TRUE(Open()) << "the panel stays open on the new level";
    }
}

// Delivers the rows in reverse to show that the list stores requirement indices, not a running
// count: after the first press it holds 1, not 0.
TEST_F(HouseUpgrade, EachDeliveryIsSavedAndTheLastLevelsUpThenAnnouncesItLater) {
    AddHouse("b_h2", 0);
    Own("m_01", 1);
    Own("m_02", 1);
    Ui()->Init("b_h2", true);
    Take();
    Row(1).OnClickUse();
    EXPECT_EQ(State("b_h2")->upgradeCompleted, std::vector<int>{1});
    EXPECT_TRUE(Has("save map"));
    EXPECT_EQ(State("b_h2")->level, 0);
    Row(0).OnClickUse();
    EXPECT_EQ(State("b_h2")->level, 1);
    EXPECT_TRUE(State("b_h2")->upgradeCompleted.empty());
    EXPECT_EQ(Built("b_h2"), 1);
    EXPECT_EQ(Owned("m_01") + Owned("m_02"), 0);
    EXPECT_FALSE(Has("4 b_h2 1"));
    // At 0.4 s the 0.48 s delay is still running; the next 0.15 s brings the total to 0.55 s and
    // the message has arrived.
    Frames(0.4f);
    EXPECT_FALSE(Has("4 b_h2 1"));
    Frames(0.15f);
    EXPECT_TRUE(Has("4 b_h2 1"));
    Frames(0.5f);
    // The announcement refilled the panel while it was closing, and that must not keep it open.
    EXPECT_FALSE(Open());
}

// Two m_01 are one short of the three b_h1 asks for, so the press spends nothing and the row
// offers gems instead.
TEST_F(HouseUpgrade, DeliveringWithoutTheItemsDoesNothing) {
    AddHouse("b_h1", 0);
    Own("m_01", 2);
    Ui()->Init("b_h1", false);
    Row(0).OnClickUse();
    EXPECT_TRUE(State("b_h1")->upgradeCompleted.empty());
    EXPECT_EQ(Owned("m_01"), 2);
    EXPECT_FALSE(Shown(Row(0).btnUse));
    EXPECT_TRUE(Shown(Row(0).btnUseGem));
}

// Three missing m_01 cost 1.5 gems in total, which is charged as 2. Rounding each piece up first
// would have charged 3.
TEST_F(HouseUpgrade, TheShortfallIsBoughtAtTheCeilingOfItsUnroundedPrice) {
    struct Case {
        const char* name;
        int gems;
        bool delivered;
        int gemsAfter;
    } cases[] = {{"2 gems for 1.5", 2, true, 0}, {"1 gem for 1.5", 1, false, 1}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same building and call record, so the calls, level and list are
        // reset; otherwise the first case could satisfy the second one's checks.
        calls.clear();
        AddHouse("b_h1", 0);
        State("b_h1")->level = 0;
        State("b_h1")->upgradeCompleted.clear();
        Own("m_01", 0);
        Own("ss_001", c.gems);
        Ui()->Init("b_h1", false);
        EXPECT_EQ(Row(0).textGem->text, "2");
        Row(0).OnClickUseGem();
        EXPECT_EQ(Owned("ss_001"), c.gemsAfter);
        // The bought items go straight into the delivery and do not stay in the inventory.
        EXPECT_EQ(Owned("m_01"), 0);
        EXPECT_EQ(State("b_h1")->level, c.delivered ? 1 : 0);
        if (c.delivered) {
            EXPECT_TRUE(Has("spend gem 2 buy_item_upgrade_house_m_01"));
        } else {
            // Too few gems leaves the balance and the level alone, and leads to the gem shop with
            // the reason for the demand stored.
            EXPECT_TRUE(Has("GemShop"));
            EXPECT_EQ(frame::PlayerPrefController::DemandIAP(), "buy_item");
        }
        Frames(1);
        // The panel closes in both cases: through the level-up, or on the way to the shop.
        EXPECT_FALSE(Open());
    }
}

// With no gems owned, the purchase still succeeds because the price comes to 0. Only index 3 is
// delivered, so the level does not rise.
TEST_F(HouseUpgrade, AnItemWithoutGemValueIsBoughtForNothing) {
    AddHouse("b_h4", 0);
    Own("ss_001", 0);
    Ui()->Init("b_h4", false);
    Row(3).OnClickUseGem();
    EXPECT_EQ(State("b_h4")->upgradeCompleted, std::vector<int>{3});
    EXPECT_EQ(Owned("m_novalue"), 0);
}

TEST_F(HouseUpgrade, UpgradeAllShowsWhenEveryRowCanBeDeliveredButNotDuringATutorial) {
    AddHouse("b_h2", 0);
    Own("m_01", 1);
    Own("m_02", 1);
    Ui()->Init("b_h2", false);
    EXPECT_TRUE(Shown(Ui()->btnUpgrade));
    activeTutorial = "tt0_1";
    Ui()->CheckCanUpgrade();
    EXPECT_FALSE(Shown(Ui()->btnUpgrade));
    // The tutorial only hides the button; the call itself still delivers both rows and raises the
    // level.
    Ui()->OnClickUpgradeAll();
    EXPECT_EQ(State("b_h2")->level, 1);
}

// The message names b_h2 while the panel shows b_h1. The three m_01 come after the first fill, so
// a visible use button means the row was refreshed.
TEST_F(HouseUpgrade, AnotherBuildingsAnnouncementRefillsThePanelForItsOwn) {
    AddHouse("b_h1", 0);
    Ui()->Init("b_h1", false);
    Own("m_01", 3);
    data::wrapper::Send(frame::Message(frame::QenMessageType::OnBuildHouse, std::string("b_h2"), 1));
    EXPECT_EQ(Ui()->houseId, "b_h1");
    EXPECT_TRUE(Shown(Row(0).btnUse));
}

// Only b_h1 and b_h3 qualify, so the second next wraps from the last to the first, and previous
// wraps back again.
TEST_F(HouseUpgrade, NextAndPreviousWrapOverTheUpgradableBuildings) {
    AddHouse("b_h1", 0);
    AddHouse("b_h2", 1);  // at its maximum
    AddHouse("b_h3", 0);
    AddHouse("b_h4", 0, true);  // needs a path
    Ui()->Init("b_h1", false);
    Ui()->OnClickGoToNextHouse();
    EXPECT_EQ(Ui()->houseId, "b_h3");
    EXPECT_TRUE(Has("MoveTo b_h3 1"));
    Ui()->OnClickGoToNextHouse();
    EXPECT_EQ(Ui()->houseId, "b_h1");
    Ui()->OnClickGoToPreviousHouse();
    EXPECT_EQ(Ui()->houseId, "b_h3");
}

// One of the two items is owned, so one row delivers normally and the other is forced without its
// item. Together they complete the step.
TEST_F(HouseUpgrade, TheTutorialDeliversWhatTheRowHoldsOrForcesIt) {
    AddHouse("b_h2", 0);
    Own("m_01", 1);
    Ui()->Init("b_h2", false);
    for (size_t i = 0; i < 2; ++i)
        if (Row(i).HasEnoughItem()) Row(i).OnClickUse();
        else Row(i).ForceUpgrade();
    EXPECT_EQ(State("b_h2")->level, 1);
}

struct UpgradeButtonTest : HouseUpgrade {
    UpgradeButton* button = nullptr;
    void SetUp() override {
        HouseUpgrade::SetUp();
        button = UpgradeButton::Build(uiRoot);
    }
};

// Goes through three states of one button: greyed by a low player level, enabled at level 9, and
// hidden once the building reaches its maximum of 2.
TEST_F(UpgradeButtonTest, ShowsOnHomeBelowTheMaximumAndGreyBelowTheUnlockLevel) {
    AddHouse("b_h3", 1);
    button->Init("b_h3", [] {});
    EXPECT_TRUE(button->gameObject().activeSelf());
    EXPECT_FALSE(button->gameObject().GetComponent<engine::Button>()->interactable());
    EXPECT_EQ(button->gameObject().GetComponent<engine::Image>()->materialKey, "gray");

    data::DataWrapperInfo::SetLevel(9);
    button->Init("b_h3", [] {});
    EXPECT_TRUE(button->gameObject().GetComponent<engine::Button>()->interactable());
    // The hint appears once the button is usable, since the grey branch returns before spawning
    // it.
    EXPECT_EQ(Hints(3), 1);

    State("b_h3")->level = 2;
    button->Init("b_h3", [] {});
    EXPECT_FALSE(button->gameObject().activeSelf());
}

TEST_F(UpgradeButtonTest, AClickOpensThePanelRunsTheOwnersCallbackSavesAndPlaysTheDialog) {
    AddHouse("b_h1", 0);
    bool closed = false;
    button->Init("b_h1", [&] { closed = true; });
    Take();
    button->OnClickUpgrade();
    EXPECT_TRUE(Open());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(Has("save map"));
    // The dialog must be the last recorded call, which fixes its place after the save.
    EXPECT_EQ(calls.back(), "Dialog d_active");
}

}  // namespace
}  // namespace isle::panels
