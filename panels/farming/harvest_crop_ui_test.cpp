/*
 * Plays pointer input through the overlay with the tutorial guard on and off, and checks what
 * stays open after a drag, a tap and a close. Waits of 0.6 s outlast the 0.5 s scale tweens.
 */
#include "panels/farming/harvest_crop_ui.h"

#include "engine/input.h"
#include "panels/panel_fixture.h"

namespace isle::panels {
namespace {

struct CropOverlay : testing::PanelFixture {
    // The picker is 200 by 200, so around (540, 960) it reaches from (440, 860) to (640, 1060),
    // and (100, 100) lies outside.
    static constexpr engine::Vec2 PICKER{540, 960}, AWAY{100, 100};
    void SetUp() override {
        PanelFixture::SetUp();
    }
    HarvestCropUI* Ui() { return HarvestCropUI::Instance(); }
    engine::Input& In() { return engine::Input::Of(rt); }
};

TEST_F(CropOverlay, DraggingTheCutterOutCutsAndTheTutorialGuardKeepsTheOverlayOpen) {
    // Two harvests are below the limit of four, so the guard holds; at four it lets go.
    struct Case {
        int counted;
        bool staysOpen;
    } cases[] = {{2, true}, {4, false}};
    activeTutorial = "tt0_1_11";
    for (auto c : cases) {
        SCOPED_TRACE(c.counted);
        rt.prefs().SetInt("count_crop", c.counted);
        Ui()->Show();
        Frames(0.6f);
        In().Press(PICKER);
        Frames(DT);
        In().Move(AWAY);
        Ui()->OnPointerExitCutter();
        EXPECT_TRUE(Ui()->IsHarvesting());
        EXPECT_EQ(Shown(Ui()->popupCutter), c.staysOpen);
        In().Release(AWAY);
        Frames(DT);
        EXPECT_FALSE(Ui()->IsHarvesting());
        EXPECT_EQ(Ui()->IsOpen(), c.staysOpen);
        Ui()->OnClickClose();
        Frames(0.6f);
        EXPECT_FALSE(Ui()->IsOpen() && !c.staysOpen);
        EXPECT_EQ(Ui()->IsOpen(), c.staysOpen);  // the close control is refused too
    }
}

TEST_F(CropOverlay, ATapOnThePickerShowsTheGuideAndATapElsewhereCloses) {
    Ui()->Show();
    Frames(0.6f);
    In().Press(PICKER);
    Frames(DT);
    In().Release(PICKER);
    Frames(DT);
    EXPECT_TRUE(Shown(Ui()->guidePanel));
    EXPECT_TRUE(Ui()->IsOpen());
    // The press alone starts the close; the release then falls inside its 0.5 s tween.
    In().Press(AWAY);
    Frames(DT);
    In().Release(AWAY);
    Frames(0.6f);
    EXPECT_FALSE(Ui()->IsOpen());
}

}  // namespace
}  // namespace isle::panels
