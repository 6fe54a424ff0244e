// Renderer bounds and the visibility hooks raised after each frame.
#include "engine/renderer.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/runtime.h"

namespace isle::engine {
namespace {

struct VisibilityProbe : Component {
    std::vector<std::string> heard;
    void OnBecameVisible() override { heard.push_back("visible"); }
    void OnBecameInvisible() override { heard.push_back("invisible"); }
};

TEST(RendererTest, BoundsFollowPositionAndScale) {
    Runtime rt;
    auto* go = GameObject::Create("Actor");
    auto* r = go->AddComponent<MeshRenderer>();
    r->localBounds = {-1, 0, 2, 4};
    go->transform().localPosition = {10, 5, 0};
    go->transform().localScale = {-2, 0.5f, 1};  // mirrored
    EXPECT_EQ(r->bounds(), (Rect{8, 5, 4, 2}));
}

TEST(RendererTest, VisibilityChangesAreHeardOnceAfterTheFrame) {
    Runtime rt;
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();  // size 5, 1080 x 1920: x ±2.8125
    (void)cam;
    auto* go = GameObject::Create("Actor");
    auto* r = go->AddComponent<MeshRenderer>();
    r->localBounds = {-0.5f, -0.5f, 1, 1};
    auto* probe = go->AddComponent<VisibilityProbe>();
    rt.Step(0.02f);
    rt.Step(0.02f);
    EXPECT_TRUE(r->isVisible());
    go->transform().localPosition = {4, 0, 0};
    rt.Step(0.02f);
    EXPECT_FALSE(r->isVisible());
    // Switched off, it still hears that it is back in view.
    r->SetEnabled(false);
    go->transform().localPosition = {3, 0, 0};
    rt.Step(0.02f);
    go->SetActive(false);
    rt.Step(0.02f);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"visible", "invisible", "visible", "invisible"}));
}

}  // namespace
}  // namespace isle::engine
