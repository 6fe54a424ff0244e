/*
 * Checks the camera's point conversions, its tweens, the choice of the main camera and the layer
 * mask. The fixture loads an empty scene, sets a 1080x1920 screen and places a tagged camera at
 * (3, -2, -10), so expected values can be worked out by hand from those numbers. The culling test
 * stands apart from the fixture and uses a camera without an object, since the mask needs neither
 * position nor screen.
 */
#include "engine/camera.h"
#include "engine/layer_mask.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"

using namespace isle::engine;

namespace {
struct CameraTest : testing::Test {
    Runtime rt;
    GameObject* camObj = nullptr;
    Camera* cam = nullptr;
    void SetUp() override {
        rt.scenes().RegisterBuilder("map", [](Scene&) {});
        rt.scenes().LoadScene("map");
        Screen::Current() = {1080, 1920};
        camObj = GameObject::Create("Main Camera");
        camObj->tag = "MainCamera";
        camObj->transform().localPosition = {3, -2, -10};
        cam = camObj->AddComponent<Camera>();
    }
};
}  // namespace

TEST_F(CameraTest, CentreAndCornersOfTheScreen) {
    EXPECT_EQ(Camera::main(), cam);
    // The camera's own x and y fall on the screen's centre, and z is 0 - (-10) = 10, the distance
    // in front of it.
    EXPECT_EQ(cam->WorldToScreenPoint({3, -2, 0}), (Vec3{540, 960, 10}));
    Vec3 lowerLeft = cam->ScreenToWorldPoint({0, 0, 0});
    // Half the visible width is 5 * 1080 / 1920 = 2.8125, which puts the left edge at 0.1875.
    EXPECT_FLOAT_EQ(lowerLeft.x, 3 - 5 * 1080.0f / 1920.0f);
    EXPECT_FLOAT_EQ(lowerLeft.y, -7);
    EXPECT_FLOAT_EQ(lowerLeft.z, -10);
    Rect view = cam->ViewRect();
    EXPECT_FLOAT_EQ(view.height, 10);
}

TEST_F(CameraTest, ScreenWorldScreenRoundTripsAtSeveralZooms) {
    for (float size : {2.5f, 4.0f, 5.0f, 8.75f, 20.0f}) {
        cam->orthographicSize = size;
        for (float sx : {0.0f, 17.0f, 540.0f, 1079.0f})
            for (float sy : {0.0f, 333.0f, 1919.0f}) {
                Vec3 s = cam->WorldToScreenPoint(cam->ScreenToWorldPoint({sx, sy, 0}));
                // A hundredth of a pixel allows for rounding, since the points pass through floats
                // between the two conversions.
                EXPECT_NEAR(s.x, sx, 1e-2f) << size;
                EXPECT_NEAR(s.y, sy, 1e-2f) << size;
            }
    }
}

TEST_F(CameraTest, ScreenToCellGoesThroughTheGrid) {
    auto* gridObj = GameObject::Create("Grid");
    auto* grid = gridObj->AddComponent<GridLayout>();
    // Cell (4, 6) sits at world (-1, 2.5); aim the screen centre just above that corner.
    camObj->transform().localPosition = {-1, 2.55f, -10};
    // The screen's centre maps to the camera's own x and y, so the zoom and the screen size play
    // no part in which cell is found.
    EXPECT_EQ(cam->ScreenToCell({540, 960}, *grid), (Vec3Int{4, 6, 0}));
}

TEST_F(CameraTest, MoveAndZoomAreTweensEndingExactly) {
    cam->MoveTo({10, 4, -10}, 1.0f);
    cam->ZoomTo(4.5f, 0.5f);
    rt.Step(0.25f);
    Vec3 mid = camObj->transform().position();
    EXPECT_GT(mid.x, 3);
    EXPECT_LT(mid.x, 10);
    // This brings the total to 1.25 s, past the end of both tweens. The comparisons below are
    // exact, so a tween must finish on its target and not merely near it.
    rt.StepFor(1.0f, 0.25f);
    EXPECT_EQ(camObj->transform().position(), (Vec3{10, 4, -10}));
    EXPECT_EQ(cam->orthographicSize, 4.5f);
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCamera) {
    auto* ui = GameObject::Create("UI Camera");
    auto* uiCam = ui->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    camObj->SetActive(false);
    EXPECT_EQ(Camera::main(), uiCam);  // no tagged camera left: the first enabled one
    camObj->SetActive(true);
    // Enabling it again put this camera behind the other in the list, so here the tag decides and
    // not the order.
    EXPECT_EQ(Camera::main(), cam);
    GameObject::Destroy(camObj);
    rt.Step(0.02f);
    EXPECT_EQ(Camera::main(), uiCam);
}

namespace {
TEST(CameraCullingTest, MaskFromLayerNamesDrawsExactlyThoseLayers) {
    isle::engine::Runtime rt;
    using isle::engine::LayerMask;
    isle::engine::Camera cam;
    EXPECT_TRUE(cam.DrawsLayer(LayerMask::NameToLayer("Cloud")));  // everything by default
    // The unknown name must add no bit and leave the two known layers in the mask.
    cam.cullingMask = LayerMask::GetMask({"Default", "Cloud", "no such layer"});
    EXPECT_TRUE(cam.DrawsLayer(0));
    EXPECT_TRUE(cam.DrawsLayer(LayerMask::NameToLayer("Cloud")));
    EXPECT_FALSE(cam.DrawsLayer(LayerMask::NameToLayer("Mineral")));
    // DrawsLayer tests the range before it shifts, so the -1 returned for an unknown name is
    // simply not drawn.
    EXPECT_FALSE(cam.DrawsLayer(-1));
    EXPECT_EQ(LayerMask::NameToLayer("no such layer"), -1);
    EXPECT_TRUE(LayerMask::SetLayerName(12, "Fog"));
    EXPECT_EQ(LayerMask::LayerToName(12), "Fog");
    // Layers run from 0 to 31, one for each bit of the mask, so 32 is the first one refused.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Beyond"));
}
}  // namespace
