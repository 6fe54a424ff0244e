// The move bar's stand-in and the hold arrow.
#include "world/map_objects/map_object_links.h"

#include <gtest/gtest.h>

#include "world/map_objects/building_fixture.h"

namespace isle::world {
namespace {

using testing::BuildingFixture;

struct Bar : BuildingFixture {
    std::vector<std::string> calls;
    std::function<void()> Record(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
};

TEST_F(Bar, CallbacksAccumulateUntilTheBarHidesWhichEndsTheBuildStateAndClearsThePreview) {
    Building("b_0_7", {2, 2}, 2, 2);
    Open();
    MoveObjectUI& ui = bar();
    auto* grid = GridBuildSystem::Instance();

    // Nothing runs while the bar is hidden.
    ui.SubscribeNoCallBack(Record("early no"));
    ui.No();
    ui.Yes();
    EXPECT_TRUE(calls.empty());

    ui.Show(false);
    EXPECT_FALSE(ui.flipShown());
    // An empty function does not count as a flip handler, so the button stays hidden.
    ui.SubscribeFlipCallBack({});
    EXPECT_FALSE(ui.flipShown());
    ui.SubscribeYesCallBack(Record("yes 1"));
    ui.SubscribeYesCallBack(Record("yes 2"));
    ui.SubscribeFlipCallBack(Record("flip"));
    EXPECT_TRUE(ui.flipShown());
    ui.Flip();
    // A second press still runs the handler: flipping neither hides the bar nor uses up its
    // callbacks.
    ui.Flip();
    build().OnEnterMovingState(Get("b_0_7"));
    // The flag true paints the footprint red, so the Yes below is refused and runs nothing.
    grid->DrawMoveTiles(GridBound{{2, 2}, {2, 2}}, true);
    EXPECT_FALSE(ui.yesInteractable());
    ui.Yes();
    EXPECT_EQ(calls, (std::vector<std::string>{"flip", "flip"}));
    grid->DrawMoveTiles(GridBound{{6, 2}, {2, 2}}, false);
    EXPECT_TRUE(ui.yesInteractable());
    ui.Yes();
    // Both Yes callbacks ran, in the order they were subscribed.
    EXPECT_EQ(calls, (std::vector<std::string>{"flip", "flip", "yes 1", "yes 2"}));
    EXPECT_FALSE(ui.isActive());
    EXPECT_FALSE(ui.flipShown());
    EXPECT_EQ(build().State, BuildState::Idle);
    EXPECT_EQ(TileMapExtension::GetTile(*grid->tempTileMap, {6, 2}), nullptr);

    // Hidden, the lists were cleared: a new showing runs only what it is given.
    calls.clear();
    ui.Show(true);
    EXPECT_TRUE(ui.isShowInfo());
    ui.SubscribeNoCallBack(Record("no"));
    ui.No();
    EXPECT_EQ(calls, (std::vector<std::string>{"no"}));
}

TEST_F(Bar, TheHoldArrowGrowsFromAQuarterTo1Point4InAQuarterSecond) {
    Open();
    ArrowMoveObject* arrow = ArrowMoveObject::Instance();
    EXPECT_FALSE(arrow->gameObject().activeSelf());
    arrow->Show({3, 4, 0});
    EXPECT_TRUE(arrow->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(arrow->transform().localScale.x, ArrowMoveObject::SHOW_FROM_SCALE);
    // 0.3 s outlasts the quarter-second growth, so the final scale is reached exactly.
    Steps(0.3f);
    EXPECT_FLOAT_EQ(arrow->transform().localScale.x, ArrowMoveObject::SHOW_SCALE);
    EXPECT_EQ(arrow->transform().position(), (engine::Vec3{3, 4, 0}));
    arrow->Hide();
    EXPECT_FALSE(arrow->gameObject().activeSelf());
}

}  // namespace
}  // namespace isle::world
