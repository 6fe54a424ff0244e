/*
 * Drives the planting overlay by handing drag events straight to the seed tiles, with a small
 * table of six plants. The cases cover the drag thresholds, the tutorial guard, preselection, the
 * arrows and the delayed hint. The Drag helper does not touch Input, so the overlay's Update sees
 * no release from it and a pick stays in force until the overlay is closed; the guard test also
 * sends real presses and releases.
 */
#include "panels/farming/planting_ui.h"

#include "data/config/config_wrapper_plant.h"
#include "panels/panel_fixture.h"

namespace isle::panels {
namespace {

struct Planting : testing::PanelFixture {
    Planting() {
        // Six seeds against a list three high leave room to scroll, and p_06 with its unlock level
        // of 9 is the locked one.
        tables->assets["Config/ConfigPlants"] = R"([
            {"id":"p_01","harvestTime":2,"cost":5},{"id":"p_02","harvestTime":61,"cost":8},{"id":"p_03"},
            {"id":"p_04"},{"id":"p_05"},{"id":"p_06","unlockLevel":9}])";
    }
    void SetUp() override {
        PanelFixture::SetUp();
        configs.push_back(std::make_unique<data::ConfigWrapperPlant>());
        configs.back()->LoadConfig(data::MakeFakeSource(tables));
    }
    PlantingUI* Ui() { return PlantingUI::Instance(); }
    PlantElement* Seed(size_t i) { return Ui()->plantElements[i].get(); }
    // A drag on a seed from (500, 500) by (dx, dy).
    void Drag(PlantElement* seed, float dx, float dy) {
        engine::PointerEventData begin{{500, 500}, {500, 500}, {}};
        seed->OnBeginDrag(begin);
        seed->OnDrag({{500 + dx, 500 + dy}, {500, 500}, {dx, dy}});
        seed->OnEndDrag({{500 + dx, 500 + dy}, {500, 500}, {}});
    }
    float ScrollPos() { return Ui()->scrollView->GetScroller()->position(); }
};

TEST_F(Planting, ASidewaysDragPicksAnUprightOneScrollsAndSmallOnesDoNothing) {
    // The thresholds are 150 sideways and 50 upright: 160/40 passes the first, 140/40 falls short
    // of it, 30/60 passes the second, and 70/60 is more sideways than upright but too short to
    // pick.
    struct Case {
        float dx, dy;
        bool picks, scrolls;
    } cases[] = {{160, 40, true, false}, {140, 40, false, false}, {30, 60, false, true}, {70, 60, false, false}};
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(int(c.dx)) + "/" + std::to_string(int(c.dy)));
        Ui()->Show(nullptr, "");
        Frames(0.6f);
        float before = ScrollPos();
        Drag(Seed(1), c.dx, c.dy);
        EXPECT_EQ(Ui()->IsPlanting(), c.picks);
        EXPECT_EQ(Ui()->CurrentPlantId, c.picks ? "p_02" : "");
        EXPECT_EQ(Shown(Ui()->popupSeed), !c.picks);
        EXPECT_EQ(ScrollPos() != before, c.scrolls);
        Ui()->OnClickClose();
        Frames(0.6f);
        EXPECT_FALSE(Ui()->IsOpen());
        EXPECT_EQ(Ui()->CurrentPlantId, "");
    }
}

TEST_F(Planting, TheTutorialAllowsOnlyItsSeedAndKeepsTheOverlayOpenUntilFourPlantings) {
    activeTutorial = "tt0_1_11";
    struct Case {
        int counted;
        bool guarded;
    } cases[] = {{3, true}, {4, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.counted);
        rt.prefs().SetInt("count_plant", c.counted);
        Ui()->Show(nullptr, "");
        Frames(0.6f);
        Drag(Seed(1), 160, 0);
        EXPECT_EQ(Ui()->IsPlanting(), !c.guarded);  // only p_01 reacts under the guard
        // Closing clears CurrentPlantId; otherwise the p_02 picked in the unguarded case would
        // block the pick of p_01 below.
        Ui()->OnClickClose();
        Frames(0.6f);
        Ui()->Show(nullptr, "");
        Frames(0.6f);
        auto& input = engine::Input::Of(rt);
        input.Press({500, 500});
        Frames(DT);
        Seed(0)->OnBeginDrag({{500, 500}, {500, 500}, {}});
        Seed(0)->OnDrag({{501, 500}, {500, 500}, {1, 0}});
        EXPECT_EQ(Ui()->IsPlanting(), c.guarded);  // picked at once, no threshold
        // Without the guard one unit of movement is far below the threshold, so a full drag is
        // needed to pick.
        if (!c.guarded) Drag(Seed(0), 160, 0);
        EXPECT_EQ(Ui()->CurrentPlantId, "p_01");
        EXPECT_EQ(Shown(Ui()->popupSeed), c.guarded);
        input.Release({500, 500});
        Frames(DT);
        EXPECT_FALSE(Ui()->IsPlanting());
        EXPECT_EQ(Ui()->IsOpen(), c.guarded);
        Ui()->OnClickClose();
        Frames(0.6f);
    }
}

TEST_F(Planting, PreselectionDetailArrowsAndTheHint) {
    Ui()->Show(nullptr, "p_02");
    EXPECT_TRUE(Shown(Seed(1)->selection));
    EXPECT_EQ(Ui()->popupDetail->textCoin->text, "8");
    // With six seeds the up arrow needs an index above 1 and the down arrow one of 3 or less; 3
    // meets both.
    struct Case {
        int index;
        bool up, down;
    } cases[] = {{3, true, true}, {4, true, false}, {1, false, true}};
    for (auto c : cases) {
        SCOPED_TRACE(c.index);
        Ui()->scrollView->SelectCell(c.index, true);
        Ui()->OnSelectionChanged(c.index);
        // CheckButtonUpDown waits a frame before it sets the arrows.
        Frames(DT * 2);
        EXPECT_EQ(Shown(Ui()->arrowUp), c.up);
        EXPECT_EQ(Shown(Ui()->arrowDown), c.down);
    }
    Take();
    // Runs past the three-second wait; seed 1 is selected and unlocked, so the hint may appear.
    Frames(3.1f);
    EXPECT_EQ(Hints(9), 1);
    Ui()->OnClickClose();
    Frames(0.6f);
    Ui()->Show(nullptr, "p_06");  // locked: nothing highlighted, no card
    EXPECT_FALSE(Shown(Seed(5)->selection));
}

TEST_F(Planting, OpeningShowsAnArrowTowardsSeedsOutsideTheList) {
    // The arrows are read in the same frame as Show, so this is SeedShown's answer: for p_05 the
    // first tile is at 720, outside the half height of 270, and the last at -180, inside it.
    struct Case {
        const char* id;
        bool up, down;
    } cases[] = {{"", false, true}, {"p_05", true, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.id);
        Ui()->Show(nullptr, c.id);
        EXPECT_EQ(Shown(Ui()->arrowUp), c.up);
        EXPECT_EQ(Shown(Ui()->arrowDown), c.down);
        Ui()->OnClickClose();
        Frames(0.6f);
    }
}

}  // namespace
}  // namespace isle::panels
