// Camera controller: glides with their touch block, zooms, the fishing pulse, edge scrolling, overlay.
#include "world/camera_controller.h"

#include <gtest/gtest.h>

#include "engine/ease.h"
#include "engine/runtime.h"
#include "engine/touch_input_gate.h"

namespace isle::world {
namespace {

using engine::Vec3;

// A portrait screen, a camera at z -10 that carries both the touch camera and the controller, and
// a well at (6, 8) as a target. The touch boundary lies 10 units from the origin on each axis.
struct CameraScene : ::testing::Test {
    engine::Runtime rt;
    engine::Camera* cam = nullptr;
    CameraController* controller = nullptr;
    engine::GameObject* well = nullptr;

    void SetUp() override {
        engine::Screen::Current() = {1080, 1920};
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform().localPosition = {0, 0, -10};
        cam = go->AddComponent<engine::Camera>();
        auto* touch = go->AddComponent<engine::PanZoomCamera>();
        touch->boundaryMin = {-10, -10};
        touch->boundaryMax = {10, 10};
        controller = go->AddComponent<CameraController>();
        well = engine::GameObject::Create("b_well");
        well->transform().localPosition = {6, 8, 0};
    }

    bool Blocked() { return engine::TouchInputGate::Current().HasBlockers(); }
    Vec3 CamPos() const { return cam->gameObject().transform().position(); }
    // Time advances in steps of 0.05 s, so tweens and LateUpdate run as they would over many
    // frames.
    void Seconds(float s) { rt.StepFor(s, 0.05f); }
};

TEST_F(CameraScene, AMoveGlidesWithOutCubicAndUnblocksOnArrival) {
    int done = 0;
    controller->MoveTo(well, std::nullopt, 1.0f, [&] { ++done; });
    EXPECT_TRUE(Blocked());
    Seconds(0.5f);
    // OutCubic at half time is 1 - 0.5^3 = 0.875, so the camera should stand near (5.25, 7), well
    // past the halfway point.
    const float k = engine::EaseValue(engine::Ease::OutCubic, 0.5f);
    EXPECT_NEAR(CamPos().x, 6 * k, 1e-3);
    EXPECT_NEAR(CamPos().y, 8 * k, 1e-3);
    EXPECT_EQ(done, 0);
    // This makes 1.1 s in all, a little beyond the end, so that rounding in the steps cannot leave
    // the move unfinished.
    Seconds(0.6f);
    EXPECT_EQ(CamPos(), (Vec3{6, 8, -10}));  // the camera keeps its own z
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Blocked());
}

TEST_F(CameraScene, ASecondMoveTakesOverTheBlockAndTheFirstNeverCompletes) {
    int first = 0, second = 0;
    controller->MoveTo(well, Vec3{0, 0, 0}, 1.0f, [&] { ++first; });
    Seconds(0.3f);
    controller->MoveTo(Vec3{-4, 2, 0}, 1.0f, [&] { ++second; });
    // The first move would have ended at 1.0 s and the clock is at 1.1 s, yet the second is only
    // 0.8 s old. If the first still completed, it would lift the block too early.
    Seconds(0.8f);  // past the end of the first move
    EXPECT_TRUE(Blocked());
    EXPECT_EQ(first + second, 0);
    Seconds(0.3f);
    EXPECT_EQ(CamPos(), (Vec3{-4, 2, -10}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(Blocked());
}

TEST_F(CameraScene, TheFishingPulseCutsAMoveAndLeavesNoBlock) {
    int done = 0;
    controller->MoveTo(well, std::nullopt, 1.0f, [&] { ++done; });
    Seconds(0.2f);
    const Vec3 cut = CamPos();
    controller->FishingCameraEffect(1.0f);
    EXPECT_FALSE(Blocked());
    // The zoom in takes 0.3 of the duration and the zoom out 0.5, so the narrow size is reached at
    // 0.3 s and the final one at 0.8 s; the second wait ends at 0.9 s.
    Seconds(0.3f);
    EXPECT_NEAR(cam->orthographicSize, 3.85f, 1e-4);
    Seconds(0.6f);
    EXPECT_NEAR(cam->orthographicSize, 4.0f, 1e-4);
    // The camera has not moved since the cut, so the glide was really stopped and not just hidden
    // by the zoom.
    EXPECT_EQ(CamPos(), cut);
    EXPECT_EQ(done, 0);
}

TEST_F(CameraScene, MovesAlreadyThereCallBackAtOnce) {
    // `runs` is true where a glide must start: the callback then waits for its end and touches are
    // blocked meanwhile. Otherwise the callback fires within the call and no block is set.
    struct Case { const char* what; std::function<void(std::function<void()>)> move; bool runs; };
    engine::GameObject* near = engine::GameObject::Create("near");
    near->transform().localPosition = {0.05f, 0, -10};
    const Case cases[] = {
        {"object 0.05 away, same z", [&](auto cb) { controller->MoveTo(near, std::nullopt, 1, cb); }, false},
        {"point 0.05 away at our z", [&](auto cb) { controller->MoveTo(Vec3{0.05f, 0, -10}, 1, cb); }, false},
        {"point in place but at z 0", [&](auto cb) { controller->MoveTo(Vec3{0, 0, 0}, 1, cb); }, true},
    };
    // The cases share one camera, which works because none of them moves it: the first two count
    // as arrived, and the third glides from (0, 0, -10) to the same place, its z of 0 having put
    // it 10 units away.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int done = 0;
        c.move([&] { ++done; });
        EXPECT_EQ(done, c.runs ? 0 : 1);
        EXPECT_EQ(Blocked(), c.runs);
        Seconds(1.1f);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(Blocked());
    }
    int calls = 0;
    // The cast selects the overload for objects. A null target drops the request, callback
    // included, so a caller must not wait for it.
    controller->MoveTo(static_cast<engine::GameObject*>(nullptr), std::nullopt, 1, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Blocked());
}

TEST_F(CameraScene, ANewZoomStopsTheRunningOneAndZeroIsAtOnce) {
    controller->Zoom(4, 1);
    Seconds(0.5f);
    controller->Zoom(8, 1);
    // The first zoom would have ended 0.5 s into this wait; the size ends at 8 because only the
    // second zoom is left.
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 8);
    controller->Zoom(4.5f, 1);
    Seconds(0.2f);
    controller->Zoom(3, 0);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3);
    // The cut zoom had 0.8 s to go, so if it were still alive it would have pulled the size back
    // to 4.5 by now.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3);
}

TEST_F(CameraScene, EdgeScrollingRunsSevenUnitsASecondAndStopsAtTheBoundary) {
    // Twenty steps of 0.05 s at 7 units a second give 7 units along the diagonal, about 4.95 on
    // each axis. The length of (3, 3) plays no part, because the direction is normalized.
    for (int i = 0; i < 20; ++i) {  // one second of a diagonal drag
        controller->MoveByDirection({3, 3});
        rt.Step(0.05f);
    }
    EXPECT_NEAR(CamPos().x, 7 / std::sqrt(2.0f), 1e-3);
    EXPECT_NEAR(CamPos().y, 7 / std::sqrt(2.0f), 1e-3);
    // LateUpdate clears the request each time it serves one, so scrolling ends as soon as the
    // calls do.
    rt.Step(0.05f);  // no call, no scroll
    EXPECT_NEAR(CamPos().x, 7 / std::sqrt(2.0f), 1e-3);
    // Three seconds would carry the camera 21 units to the right, far past the edge at 10.
    for (int i = 0; i < 60; ++i) {
        controller->MoveByDirection({1, 0});
        rt.Step(0.05f);
    }
    EXPECT_FLOAT_EQ(CamPos().x, 10);  // the touch camera's hard boundary
    // A zero direction has no length to divide by; it must yield no step rather than a broken
    // position.
    controller->MoveByDirection({0, 0});
    rt.Step(0.05f);
    EXPECT_FLOAT_EQ(CamPos().x, 10);
}

TEST_F(CameraScene, OverlayPositionsAreWholePixelsFromTheLowerLeft) {
    EXPECT_EQ(controller->ScreenToOverlay({0, 0, 0}).x, 0);
    EXPECT_EQ(controller->WorldToOverlay({0, 0, 0}), (Vec3{540, 960, 0}));  // the camera's centre
    engine::Screen::Current() = {1081, 1921};
    // On an odd width the centre is 540.5 but the half added back is 540, so the left edge comes
    // out at 0 - 540.5 + 540 = -0.5; the height behaves alike.
    EXPECT_EQ(controller->ScreenToOverlay({0, 0, 0}), (Vec3{-0.5f, -0.5f, 0}));
    engine::GameObject* canvas = controller->overlayCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->name, "Constant Pixel Canvas");
    controller->ScreenToOverlay({1, 1, 0});
    EXPECT_EQ(controller->overlayCanvas(), canvas);  // made once
}

TEST_F(CameraScene, TheFirstLiveControllerStaysTheInstance) {
    EXPECT_EQ(CameraController::Instance(), controller);
    EXPECT_EQ(CameraController::Instance()->MainCamera(), cam);
    auto* second = engine::GameObject::Create("Other Camera")->AddComponent<CameraController>();
    EXPECT_EQ(CameraController::Instance(), controller);
    engine::GameObject::Destroy(&controller->gameObject());
    rt.Step(0.02f);
    // The second controller does not move up: it could claim the slot only in its Awake, when the
    // slot was taken. The third wakes to an empty slot and gets it.
    EXPECT_EQ(CameraController::Instance(), nullptr);
    auto* third = engine::GameObject::Create("Next Island Camera")->AddComponent<CameraController>();
    EXPECT_EQ(CameraController::Instance(), third);
    (void)second;
}

}  // namespace
}  // namespace isle::world
