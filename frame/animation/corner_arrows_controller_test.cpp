// Corner arrows: placement around a footprint, following the target, and the pulse restarted by Show.
#include "frame/animation/corner_arrows_controller.h"

#include <gtest/gtest.h>

#include <cmath>

namespace isle::frame {
namespace {

// Sets up a controller with four child arrows, a building on cell (3, 5) and a stand-alone grid
// function, so the tests need no real build grid. Each test calls Show and then compares positions
// or scales after stepping the Runtime. SetUp ends with one step so that Start has already hidden
// the controller before Show is called.
struct CornerArrowsTest : ::testing::Test {
    engine::Runtime rt;
    CornerArrowsController* arrows = nullptr;
    engine::GameObject* building = nullptr;

    void SetUp() override {
        // The island's grid: the inverse of the isometric plane, cells floored.
        GridBuildSystemLink::Get().WorldToCell = [](engine::Vec3 p) {
            // Undoes CellToWorld: 2y + x gives cx and 2y - x gives cy.
            return engine::Vec2Int{static_cast<int>(std::floor(2 * p.y + p.x)), static_cast<int>(std::floor(2 * p.y - p.x))};
        };
        auto* go = engine::GameObject::Create("CornerArrows");
        arrows = go->AddComponent<CornerArrowsController>();
        for (int i = 0; i < 4; ++i) arrows->cornerArrows.push_back(engine::GameObject::Create("Arrow", go));
        building = engine::GameObject::Create("Building");
        PutOnCell(3, 5);
        rt.Step(0.01f);  // Start hides the controller
    }
    // The half-cell shift keeps rounding away from the floor's edge: cell (3, 5) lands at (-1,
    // 2.25), which maps back to 3.5 and 5.5.
    void PutOnCell(int cx, int cy) { building->transform().SetPosition(CornerArrowsController::CellToWorld(cx + 0.5f, cy + 0.5f)); }
    engine::GameObject& Arrow(int i) { return *arrows->cornerArrows[i].get(); }
};

void ExpectNear(engine::Vec3 a, engine::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(CornerArrowsTest, FramesTheFootprintWithArrowsPushedOut) {
    EXPECT_FALSE(arrows->gameObject().activeSelf());
    arrows->Show(*building, {2, 2});
    EXPECT_TRUE(arrows->gameObject().activeSelf());
    ExpectNear(arrows->transform().position(), {-1, 2.5f, 0});  // the world point of cell (4, 6)

    // Edge midpoints (3, 6), (5, 6), (4, 7), (4, 5), each 0.25 further out from the centre.
    const engine::Vec2 midpoints[4] = {{3, 6}, {5, 6}, {4, 7}, {4, 5}};
    for (int i = 0; i < 4; ++i) {
        // For (3, 6) the offset is (-0.5, -0.25), about 0.559 long, so the push stretches it by
        // about 1.447.
        const engine::Vec3 offset = CornerArrowsController::CellToWorld(midpoints[i].x, midpoints[i].y) - engine::Vec3{-1, 2.5f, 0};
        ExpectNear(Arrow(i).transform().localPosition, offset * (1 + 0.25f / offset.Length()));
    }
}

TEST_F(CornerArrowsTest, FollowsTheTargetAfterEachFrame) {
    arrows->Show(*building, {3, 2});
    PutOnCell(0, 0);
    rt.Step(0.01f);
    // Cell (0, 0) with size (3, 2) has its centre at (1.5, 1).
    ExpectNear(arrows->transform().position(), CornerArrowsController::CellToWorld(1.5f, 1));
    arrows->Hide();
    EXPECT_FALSE(arrows->gameObject().activeSelf());
    EXPECT_FALSE(arrows->target);
}

TEST_F(CornerArrowsTest, EachShowRestartsThePulseAndHideStopsIt) {
    arrows->Show(*building, {2, 2});
    // Half of the 0.25 second pulse; OutQuad is at 0.75 there, so the scale is about 1.15.
    rt.Step(0.125f);
    const float mid = Arrow(0).transform().localScale.x;
    EXPECT_GT(mid, 1.05f);
    EXPECT_LT(mid, 1.2f);
    rt.Step(0.125f);
    rt.Step(0.125f);  // on its way back
    EXPECT_LT(Arrow(0).transform().localScale.x, 1.2f - 1e-3f);

    // Shown again without Hide, in mid-pulse: the scale must return to 1 at once and reach the
    // same value after the same time.
    arrows->Show(*building, {2, 2});
    EXPECT_FLOAT_EQ(Arrow(0).transform().localScale.x, 1.f);
    rt.Step(0.125f);
    EXPECT_NEAR(Arrow(0).transform().localScale.x, mid, 1e-3f);

    arrows->Hide();
    const float held = Arrow(0).transform().localScale.x;
    // Reactivated so that an unchanged scale proves the tween was killed and not just idle on an
    // inactive object.
    arrows->gameObject().SetActive(true);
    rt.Step(0.125f);
    EXPECT_FLOAT_EQ(Arrow(0).transform().localScale.x, held);
}

}  // namespace
}  // namespace isle::frame
