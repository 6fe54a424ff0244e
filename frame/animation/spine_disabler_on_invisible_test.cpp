// A skeletal actor stops rendering out of view and renders again when it comes back.
#include "frame/animation/spine_disabler_on_invisible.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/runtime.h"

namespace isle::frame {
namespace {

TEST(SpineDisablerOnInvisibleTest, RendererFollowsTheCameraView) {
    engine::Runtime rt;
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    auto* actor = engine::GameObject::Create("Amelia");
    auto* rend = actor->AddComponent<engine::MeshRenderer>();
    rend->localBounds = {-0.5f, 0, 1, 2};
    actor->AddComponent<SpineDisablerOnInvisible>();
    rt.Step(0.02f);
    EXPECT_TRUE(rend->enabled());
    actor->transform().localPosition = {20, 0, 0};
    rt.Step(0.02f);
    EXPECT_FALSE(rend->enabled());
    actor->transform().localPosition = {0, 0, 0};
    rt.Step(0.02f);
    EXPECT_TRUE(rend->enabled());
}

}  // namespace
}  // namespace isle::frame
