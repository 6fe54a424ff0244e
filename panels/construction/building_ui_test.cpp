/*
 * Drives the build shop through its public calls and checks what a player would see: which tabs
 * and rows are active, their lock state and labels, the scroll position and the HUD. One plain
 * test pins the order of the unlock-level sort; the others share the BuildShop fixture. Their
 * usual path is to set up map, quest, plot or storage state, show a tab so its rows read that
 * state, then inspect the rows. State changed while a tab is open needs another showing before the
 * rows follow it, and anything animated needs frames to run first.
 */
#include "panels/construction/building_ui.h"

#include <cmath>

#include "data/wrappers/data_wrapper_item.h"
#include "engine/touch_input_gate.h"
#include "frame/game_utils.h"
#include "panels/construction/animal_tree_tabs.h"
#include "panels/construction/construction_fixture.h"
#include "ui/storage/unlock_level_sort.h"

namespace isle::panels {
namespace {
using frame::GameUtils;

// Rows of equal level must keep their input order, so the sort has to be stable: levels a3, b1,
// c3, d1 come out as b, d, a, c, with b still before d and a still before c.
TEST(UnlockLevelSort, AscendsAndKeepsTheInputOrderWithinALevel) {
    using Row = std::pair<std::string, int>;
    struct Case {
        std::vector<Row> in;
        std::vector<std::string> out;
    } cases[] = {
        {{}, {}},
        {{{"a", 0}}, {"a"}},
        {{{"a", 3}, {"b", 1}, {"c", 3}, {"d", 1}}, {"b", "d", "a", "c"}},
        {{{"a", 1}, {"b", 0}, {"c", 1}, {"d", 0}}, {"b", "d", "a", "c"}},
        {{{"a", 2}, {"b", -1}, {"c", 0}}, {"b", "c", "a"}},  // below 0 counts as 0
    };
    for (auto& c : cases) {
        std::vector<std::string> got;
        for (auto& r : ui::SortByUnlockLevel(c.in, [](const Row& r) { return r.second; })) got.push_back(r.first);
        EXPECT_EQ(got, c.out);
    }
}

struct BuildShop : testing::ConstructionFixture {
    int farms = 0;
    void SetUp() override {
        ConstructionFixture::SetUp();
        // The hook reads `farms` at each call, so a test only sets the field and the next refresh
        // sees the new plot count.
        ConstructionLinks::Get().GetFarmCount = [this] { return farms; };
        auto* mm = frame::ManagerContainer::GetManager<frame::MessageManager>();
        mm->AddSubscriber(frame::QenMessageType::OnShowTab, this);
    }
    BuildingUI* Ui() { return BuildingUI::Instance(); }
    TabBuilding* Buildings() { return Ui()->TabOf<TabBuilding>(NotiController::Building); }
    TabStorage* Storage() { return Ui()->TabOf<TabStorage>(NotiController::DecorStorage); }
    bool TabShown(int i) { return Ui()->uiGroups[i].tab->activeSelf(); }
    HouseElement& Row(const std::string& id) {
        auto* r = Buildings()->Row(id);
        // Throwing makes a missing row fail the test with its id instead of dereferencing null.
        if (!r) throw std::runtime_error("no row " + id);
        return *r;
    }
    // A tab refreshes when it comes back into view.
    void Reshow(int tab) {
        // Showing a tab that is already up does not refresh it, so another tab is shown in
        // between: tab 0 goes by way of 1, the others by way of 0.
        Ui()->Tab(tab == 0 ? 1 : 0);
        Ui()->Tab(tab);
    }
    bool Visible(const std::string& id) {
        // False both for a row that was never made and for one that exists but is hidden; a test
        // that must tell them apart looks at Row() itself.
        auto* r = Buildings()->Row(id);
        return r && r->gameObject().activeSelf();
    }
};

TEST_F(BuildShop, ShowingATabSendsItAndHidesTheHudAndCloseBringsItBackWhenAsked) {
    Ui()->Show(NotiController::DecorStorage);
    EXPECT_TRUE(TabShown(NotiController::DecorStorage));
    EXPECT_FALSE(TabShown(NotiController::Building));
    // The second number in the recorded text follows the tab: 4 for the storage tab here, 0 for
    // the building tab below.
    EXPECT_TRUE(Has("45 4"));
    Frames(ui::UIPlay::HIDE_SECONDS + 0.1f);
    EXPECT_FALSE(HudShown());
    Ui()->Tab(NotiController::Building);
    EXPECT_TRUE(Has("45 0"));
    Take();
    // Closing without asking for the HUD leaves it hidden even after the panel has gone; only the
    // later Close(true) brings it back.
    Ui()->Close(false);
    Frames(0.6f);
    EXPECT_FALSE(Ui()->IsOpen());
    EXPECT_FALSE(HudShown());
    Ui()->Show(0);
    Ui()->Close(true);
    Frames(0.6f);
    EXPECT_TRUE(HudShown());
}

TEST_F(BuildShop, AwayFromHomeOnlyTheTreeTabShows) {
    // Leaves the home island before the shop opens; the building tab asked for next then gives way
    // to the tree tab.
    map->id = 1;
    Ui()->Show(NotiController::Building);
    EXPECT_TRUE(TabShown(NotiController::Tree));
    EXPECT_FALSE(TabShown(NotiController::Building));
    for (int i = 0; i < NotiController::TAB_COUNT; ++i)
        EXPECT_EQ(Ui()->uiGroups[i].layoutTab->activeSelf(), i == NotiController::Tree) << i;
}

TEST_F(BuildShop, BuildingRowsFollowTheirLockRules) {
    AddBuilding("b_h1", BuildingKind::Other, 0);  // on the map
    // Set before the first showing, as this key is what the new badge on b_h2 is checked against
    // below.
    rt.prefs().SetInt("buildingUI_b_h2", 1);
    Ui()->Show(0);
    struct Case {
        const char* id;
        bool visible, unlocked;
        std::string label;
    } cases[] = {
        {"b_h1", false, false, ""},
        {"b_h2", true, true, ""},
        {"b_q", true, false, GameUtils::GetTranslateText("Not unlocked")},
        {"b_late", true, false, GameUtils::GetTranslateText("Level_", {"5"})},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_EQ(Visible(c.id), c.visible);
        // A hidden row has no lock state worth checking, so b_h1 stops here.
        if (!c.visible) continue;
        EXPECT_EQ(Row(c.id).IsUnlocked(), c.unlocked);
        EXPECT_EQ(Row(c.id).button->interactable(), c.unlocked);
        if (!c.label.empty()) {
            EXPECT_EQ(Row(c.id).required->text, c.label);
        }
    }
    EXPECT_TRUE(Row("b_h2").newNoti->activeSelf());
    EXPECT_EQ(Buildings()->Row("b_fixed"), nullptr) << "not buildable";
    // Finishing the quest is all that b_q waits for, but its row unlocks only once the tab is
    // shown again.
    data::DataWrapperQuest::CompleteQuest("q_1");
    Reshow(0);
    EXPECT_TRUE(Row("b_q").IsUnlocked());
}

TEST_F(BuildShop, TheFarmPlotRowFollowsThePlotLimits) {
    struct Case {
        int plots;
        // Three plots leave the row buyable, four lock it behind a level, and six hide it
        // altogether.
        bool visible, unlocked;
    } cases[] = {{3, true, true}, {4, true, false}, {6, false, false}};
    Ui()->Show(0);
    for (auto& c : cases) {
        SCOPED_TRACE(c.plots);
        farms = c.plots;
        Reshow(0);
        ASSERT_EQ(Visible("b_0_1"), c.visible);
        if (c.visible) {
            EXPECT_EQ(Row("b_0_1").IsUnlocked(), c.unlocked);
        }
    }
    // The last case has hidden the row, yet it stays in the tab's list, so its label can still be
    // read.
    EXPECT_EQ(Row("b_0_1").required->text, GameUtils::GetTranslateText("Level_", {"9"}));
}

TEST_F(BuildShop, ABuildingPlacedSinceIsGoneAtTheNextShowingAndRowsAppearAfterTheirIcons) {
    Ui()->Show(0);
    ASSERT_TRUE(Visible("b_h3"));
    // No frame has run yet, so the row is still at scale 0; its appear step waits for the delay
    // and the icon before scaling it in.
    EXPECT_EQ(Row("b_h3").gameObject().transform().localScale.x, 0.0f);
    Frames(1.5f);
    EXPECT_EQ(Row("b_h3").gameObject().transform().localScale.x, 1.0f);
    AddBuilding("b_h3", BuildingKind::Other, 0);
    Ui()->Close(false);
    Frames(0.6f);
    Ui()->Show(0);
    EXPECT_FALSE(Visible("b_h3"));
}

TEST_F(BuildShop, TheStorageTabListsStoredDecorationsOrTheEmptyText) {
    // Stored in the reverse of the expected order, so that d_1 coming first shows the rows are
    // sorted. The two d_5 share one row with a quantity of 2.
    data::DataWrapperItem::AddItem("d_5", 2);
    data::DataWrapperItem::AddItem("d_1", 1);
    Ui()->Show(NotiController::DecorStorage);
    ASSERT_EQ(Storage()->elements.size(), 2u);
    EXPECT_EQ(Storage()->elements[0]->id, "d_1") << "unlock level order";
    EXPECT_EQ(Storage()->elements[1]->textQuantity->text, "2");
    EXPECT_FALSE(Storage()->elements[0]->currentID.empty());
    EXPECT_FALSE(Storage()->textEmpty->activeSelf());
    for (auto& e : data::DataWrapperStorage::GetAllObjectsInStorage())
        for (auto& id : std::vector<std::string>(e.currentIDs)) data::DataWrapperStorage::RemoveObjectFromStorage(e.id, id, 1);
    Reshow(NotiController::DecorStorage);
    EXPECT_TRUE(Storage()->textEmpty->activeSelf());
    // Emptying the storage hides the old rows and keeps them in `elements`, so indexes 0 and 1
    // remain valid here.
    EXPECT_FALSE(Storage()->elements[0]->gameObject().activeSelf());
    EXPECT_FALSE(Storage()->elements[1]->gameObject().activeSelf());
}

TEST_F(BuildShop, ScrollingToARowStaysAtTheStartWhenTheContentFitsTheView) {
    Ui()->Show(0);
    auto* scroll = Buildings()->scrollRect.get();
    scroll->gameObject().GetComponent<engine::RectTransform>()->sizeDelta = {1080, 500};
    // The content is 280 narrower than the view, so there is nothing to scroll.
    scroll->content->sizeDelta = {800, 500};
    Buildings()->ScrollToElement(&Row("b_h2"));
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
}

TEST_F(BuildShop, ScrollingToARowCentresItAndContentNoWiderThanTheViewStaysAtTheStart) {
    Ui()->Show(0);
    auto* scroll = Buildings()->scrollRect.get();
    scroll->gameObject().GetComponent<engine::RectTransform>()->sizeDelta = {1080, 500};
    auto* rect = Row("b_h2").gameObject().GetComponent<engine::RectTransform>();
    // The expected positions fit (rowX - 540) / (contentWidth - 1080) held within 0 to 1, 540
    // being half the view. A row at 1080 gives 540 / 1080 = 0.5, one at 100 falls below 0, and one
    // at 5000 gives about 4.1 and stops at 1.
    struct Case {
        float contentWidth, rowX, position;
    } cases[] = {
        {2160, 1080, 0.5f}, {2160, 100, 0}, {2160, 5000, 1},
        {1080, 540, 0},  // no room at all: nothing to divide by
        {800, 540, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.contentWidth << " wide, row at " << c.rowX);
        scroll->content->sizeDelta = {c.contentWidth, 500};
        // Starts away from 0, so that an expected 0 has to come from the call and not from the
        // previous case.
        scroll->SetHorizontalNormalizedPosition(0.25f);
        rect->SetAnchoredPosition({c.rowX, 0});
        Buildings()->ScrollToElement(&Row("b_h2"));
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.position, 1e-4f);
        // With content as wide as the view the division would be 0 / 0, and a NaN would end up in
        // the content's own position, so that is checked too.
        EXPECT_TRUE(std::isfinite(scroll->content->anchoredPosition().x));
    }
}

TEST_F(BuildShop, DuringATutorialTheChosenTabStartsScrolledToTheBeginning) {
    Ui()->Show(NotiController::Tree);
    auto* scroll = Ui()->TabOf<TabTree>(NotiController::Tree)->scrollRect.get();
    // Wider than the view, so that 0.6 is a real scroll offset that can be kept or reset.
    scroll->content->sizeDelta = {3000, 500};
    for (const std::string tutorial : {"", "tt0_1"}) {
        SCOPED_TRACE(tutorial);
        activeTutorial = tutorial;
        // Set again in each round, so both start from the same offset: without a tutorial it stays
        // at 0.6, with one it returns to 0.
        scroll->SetHorizontalNormalizedPosition(0.6f);
        Ui()->Tab(NotiController::Tree);  // already shown: the tab does not refresh itself
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), tutorial.empty() ? 0.6f : 0.0f, 1e-4f);
    }
}

TEST_F(BuildShop, ThePointerOverTheShopBlocksTheMap) {
    Ui()->Show(0);
    auto& gate = engine::TouchInputGate::Current();
    // Enter and exit work as a pair: the blocker put up here holds until the exit lifts it.
    Ui()->OnPointerEnter({});
    EXPECT_TRUE(gate.HasBlockers());
    Ui()->OnPointerExit({});
    EXPECT_FALSE(gate.HasBlockers());
}

}  // namespace
}  // namespace isle::panels
