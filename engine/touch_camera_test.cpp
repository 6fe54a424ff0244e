/*
 * Drives the touch camera with simulated pointers and checks where the camera ends up. Each
 * gesture is a press, a step, a move and another step, because the frame in which a finger lands
 * moves nothing. The tests cover the pan, the pinch, the blocker set and fingers that land on the
 * UI. Expected distances follow from the starting size of 5, at which 192 pixels span one world
 * unit.
 */
#include "engine/touch_camera.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/touch_input_gate.h"

using namespace isle::engine;

namespace {
// Puts a camera and a touch camera on one object in an empty scene. The boundary is narrowed to 3
// units each way so that a single long drag reaches it.
struct TouchCameraTest : testing::Test {
    Runtime rt;
    Camera* cam = nullptr;
    PanZoomCamera* touch = nullptr;
    Input* input = nullptr;
    void SetUp() override {
        rt.scenes().RegisterBuilder("map", [](Scene&) {});
        rt.scenes().LoadScene("map");
        auto* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform().localPosition = {0, 0, -10};
        cam = go->AddComponent<Camera>();
        touch = go->AddComponent<PanZoomCamera>();
        touch->boundaryMin = {-3, -3};
        touch->boundaryMax = {3, 3};
        input = &Input::Current();
        // Without this step the touch camera might not yet be running when a test sends its first
        // press.
        rt.Step(0.02f);  // started
    }
    Vec3 pos() const { return cam->gameObject().transform().position(); }
};
}  // namespace

TEST_F(TouchCameraTest, PanKeepsTheWorldPointUnderTheFinger) {
    EXPECT_EQ(TouchInputGate::Current().panZoomCamera(), touch);
    input->Press({500, 900});
    rt.Step(0.02f);
    // Read after the landing frame and before the move, so it is the world point the finger took
    // hold of.
    Vec3 grabbed = cam->ScreenToWorldPoint({500, 900, 0});
    input->Move({596, 1092});
    rt.Step(0.02f);
    Vec3 under = cam->ScreenToWorldPoint({596, 1092, 0});
    EXPECT_NEAR(under.x, grabbed.x, 1e-4f);
    EXPECT_NEAR(under.y, grabbed.y, 1e-4f);
    EXPECT_NEAR(pos().x, -0.5f, 1e-4f);  // 96 px at 192 px per unit
    // The finger rose 1092 - 900 = 192 pixels, one unit, so the camera sinks by one.
    EXPECT_NEAR(pos().y, -1.0f, 1e-4f);
    input->Move({596, 1920 * 3});  // far beyond the boundary
    rt.Step(0.02f);
    // The drag asks for far more than 3 units down and stops at the boundary; the depth is
    // untouched.
    EXPECT_FLOAT_EQ(pos().y, -3);
    EXPECT_FLOAT_EQ(pos().z, -10);
}

TEST_F(TouchCameraTest, PinchZoomsWithinItsLimits) {
    input->Press({440, 960}, -1, 0);
    input->Press({640, 960}, -1, 1);
    rt.Step(0.02f);
    input->Move({340, 960}, -1, 0);
    input->Move({740, 960}, -1, 1);  // twice as far apart: half the size
    rt.Step(0.02f);
    // The distance goes from 200 to 400 pixels: 5 * 200 / 400 = 2.5.
    EXPECT_FLOAT_EQ(cam->orthographicSize, 2.5f);
    EXPECT_NEAR(pos().x, 0, 1e-4f);  // pinched about the screen centre
    input->Move({0, 960}, -1, 0);
    input->Move({1080, 960}, -1, 1);
    rt.Step(0.02f);
    // From 400 to 1080 pixels the size would be 2.5 * 400 / 1080, about 0.93, so the lower limit
    // of 2 holds.
    EXPECT_FLOAT_EQ(cam->orthographicSize, touch->minZoom);
}

TEST_F(TouchCameraTest, ANonEmptyBlockerSetStopsPanAndZoom) {
    auto* controller = GameObject::Create("CameraController");
    TouchInputGate::Current().AddBlocker(controller);
    input->Press({440, 960}, -1, 0);
    input->Press({640, 960}, -1, 1);
    rt.Step(0.02f);
    input->Move({340, 900}, -1, 0);
    input->Move({740, 900}, -1, 1);
    rt.Step(0.02f);
    EXPECT_EQ(cam->orthographicSize, 5);
    EXPECT_EQ(pos(), (Vec3{0, 0, -10}));
    // One finger is lifted so that the blocked pan is tried as well as the blocked pinch.
    input->Release({340, 900}, -1, 1);
    rt.Step(0.02f);
    input->Move({540, 900}, -1, 0);
    rt.Step(0.02f);
    EXPECT_EQ(pos(), (Vec3{0, 0, -10}));
    TouchInputGate::Current().RemoveBlocker(controller);
    input->Move({348, 900}, -1, 0);
    rt.Step(0.02f);
    // Only the move from 540 to 348, 192 pixels, counts. Movement made while blocked is not caught
    // up on afterwards.
    EXPECT_NEAR(pos().x, 1.0f, 1e-4f);
}

// A finger that lands on the UI moves no camera, also once it has left the UI; the next finger that
// lands on the island pans again.
TEST_F(TouchCameraTest, AFingerThatLandsOnTheUiDoesNotPan) {
    auto* panel = GameObject::Create("Panel");
    // Stands in for the widget layer: the leftmost 200 pixels of the screen are a panel.
    TouchInputGate::Current().SetUIRaycaster([panel](Vec2 screen) {
        return screen.x < 200 ? std::vector<GameObject*>{panel} : std::vector<GameObject*>{};
    });
    input->Press({100, 960});
    rt.Step(0.02f);
    // The finger is now off the panel, but where it landed decides.
    input->Move({700, 960});
    rt.Step(0.02f);
    EXPECT_EQ(pos(), (Vec3{0, 0, -10}));
    input->Release({700, 960});
    rt.Step(0.02f);
    // The same pointer lands again, this time beside the panel, which must clear its earlier UI
    // mark.
    input->Press({700, 960});
    rt.Step(0.02f);
    input->Move({508, 960});
    rt.Step(0.02f);
    // 700 to 508 is 192 pixels to the left, so the camera moves one unit right.
    EXPECT_NEAR(pos().x, 1.0f, 1e-4f);
    TouchInputGate::Current().SetUIRaycaster({});
}
