// Tall skeletal actors are shrunk to fit the screen height; others keep their scale.
#include "frame/animation/adjust_spine_height.h"

#include <gtest/gtest.h>

#include "engine/renderer.h"
#include "engine/runtime.h"

namespace isle::frame {
namespace {

TEST(AdjustSpineHeightTest, ShrinksOnlyActorsTallerThanTheAllowedHeight) {
    struct Case {
        float height;
        float scale;
    };
    // Half-height 5, ratio 0.9: 9 world units allowed.
    for (const Case c : {Case{12, 0.75f}, Case{8, 1}, Case{9, 1}}) {
        SCOPED_TRACE(c.height);
        engine::Runtime rt;
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>()->orthographicSize = 5;
        auto* actor = engine::GameObject::Create("Whale");
        actor->transform().localScale = {2, 2, 2};
        actor->AddComponent<engine::MeshRenderer>()->localBounds = {-1, 0, 2, c.height / 2};  // halved by the scale
        actor->AddComponent<AdjustSpineHeight>();
        rt.Step(0.02f);
        const engine::Vec3 s = actor->transform().localScale;
        EXPECT_FLOAT_EQ(s.x, 2 * c.scale);
        EXPECT_FLOAT_EQ(s.y, 2 * c.scale);
        EXPECT_FLOAT_EQ(s.z, 2 * c.scale);
    }
}

}  // namespace
}  // namespace isle::frame
