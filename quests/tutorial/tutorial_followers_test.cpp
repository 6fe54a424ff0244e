// Tutorial pointers stay glued to what they follow, frame after frame.
#include "quests/tutorial/tutorial_followers.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"

namespace isle::quests {
namespace {

// Runs real frames through the runtime, so the positions checked come from LateUpdate and not from
// direct calls.
TEST(TutorialFollowers, PointersFollowTheirObjectOrWorldPointEveryFrame) {
    engine::Runtime rt;
    auto* target = engine::GameObject::Create("Target");
    auto* hand = engine::GameObject::Create("Hand")->AddComponent<FollowObjectTut>();
    hand->target = engine::Ref<engine::GameObject>(target);
    hand->offset = {0, 1, 0};
    auto* pin = engine::GameObject::Create("Pin");
    // Depth 7 is set on the object itself, since FollowPositionTut takes z from there and not from
    // its position field.
    pin->transform().SetPosition({0, 0, 7});
    auto* fixed = pin->AddComponent<FollowPositionTut>();
    fixed->position = {3, 4};
    // Turns off the overlay conversion, so the expected value is the raw point.
    fixed->isCanvasOverlay = false;
    target->transform().SetPosition({2, 2, 0});
    // The target moved to (2, 2, 0) before this frame; adding the offset (0, 1, 0) gives (2, 3,
    // 0).
    rt.Step(0.02f);
    EXPECT_EQ(hand->gameObject().transform().position(), (engine::Vec3{2, 3, 0}));
    EXPECT_EQ(pin->transform().position(), (engine::Vec3{3, 4, 7}));  // keeps its own depth
    target->transform().SetPosition({5, 0, 0});
    rt.Step(0.02f);
    EXPECT_EQ(hand->gameObject().transform().position(), (engine::Vec3{5, 1, 0}));
    engine::GameObject::Destroy(target);
    rt.Step(0.02f);  // a destroyed target leaves the pointer where it was
    EXPECT_EQ(hand->gameObject().transform().position(), (engine::Vec3{5, 1, 0}));

    // No frame is stepped for the holder, because SetPosition takes effect at once.
    auto* marker = engine::GameObject::Create("Marker")->AddComponent<Vector3Holder>();
    marker->vector = {1, 2, 3};
    marker->SetPosition();
    EXPECT_EQ(marker->gameObject().transform().position(), (engine::Vec3{1, 2, 3}));
}

}  // namespace
}  // namespace isle::quests
