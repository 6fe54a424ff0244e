// The two animation wrappers: replays, restarts, pause and resume, and the farm event callback.
#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "frame/animation/mecanim_animation_controller.h"
#include "frame/animation/spine_graphic_animation_controller.h"

namespace isle::frame {
namespace {

// Drives both animation wrappers on engine components, with a new Runtime for each test. The first
// test supplies clip data as an asset, then counts plays and farm callbacks while stepping time.
// The other two read the call log and time scale of a SkeletonGraphic to see what the wrapper
// passed on.
TEST(MecanimAnimationControllerTest, PlaysOnlyWhatIsNotCurrentUnlessDuplicated) {
    engine::Runtime rt;
    rt.assets().Set(engine::AnimationClips::ASSET, R"({"controllers": [{"name": "Actor", "states": [
        {"name": "idle", "length": 1.5, "loop": true},
        {"name": "walk", "length": 0.8, "loop": true},
        {"name": "farm", "length": 1.0, "events": [{"name": "start_farm", "time": 0.25}, {"name": "water", "time": 0.5},
                                                   {"name": "footstep", "time": 0.75}]}]}]})");
    auto* go = engine::GameObject::Create("Actor");
    auto* animator = go->AddComponent<engine::Animator>();
    animator->controller = "Actor";
    auto* c = go->AddComponent<MecanimAnimationController>();

    c->PlayAnimation("walk");
    c->PlayAnimation("walk");
    EXPECT_EQ(animator->playCount("walk"), 1);
    EXPECT_TRUE(c->IsPlayingAnimation("walk"));
    EXPECT_FLOAT_EQ(c->GetCurrentClipLength(), 0.8f);
    c->PlayDuplicatableAnimation("walk");
    EXPECT_EQ(animator->playCount("walk"), 2);

    c->Pause();
    EXPECT_FALSE(animator->enabled());
    c->Resume();
    EXPECT_TRUE(animator->enabled());

    int calls = 0;
    c->SubscribeOnClickAction([&] { ++calls; });
    c->PlayAnimation("farm");
    // Three steps reach 0.375, past start_farm at 0.25 but short of water at 0.5, so one call is
    // counted.
    rt.StepFor(0.375f, 0.125f);
    EXPECT_EQ(calls, 1);
    c->Pause();
    // The disabled animator stays at 0.375; had it kept running, water would have fired here.
    rt.StepFor(2, 0.125f);
    EXPECT_EQ(calls, 1);
    c->Resume();
    rt.StepFor(2, 0.125f);
    EXPECT_EQ(calls, 2);  // "footstep" is no farm event
}

TEST(SpineGraphicAnimationControllerTest, ReplaysRestartsAndClears) {
    engine::Runtime rt;
    auto* go = engine::GameObject::Create("Pack");
    auto* g = go->AddComponent<engine::SkeletonGraphic>();
    auto* c = go->AddComponent<SpineGraphicAnimationController>();

    c->PlayAnimation("open", true);
    // The repeated call leaves no log entry, which is why five calls give four expected entries.
    c->PlayAnimation("open", true);
    c->PlayAnimationDuplicate("open");
    c->AddAnimation("idle", true, 0.5f);
    // AddAnimation only queues idle, so the current name stays the one last played.
    EXPECT_EQ(c->currentAnim, "open");
    c->PlayAnimation("win", false, 2.f);
    EXPECT_FLOAT_EQ(g->GetCurrent(0)->timeScale, 2.f);
    const std::vector<std::string> expected = {"SetAnimation(0,open,true)", "SetAnimation(0,open,false)",
                                               "AddAnimation(0,idle,true,0.500000)", "SetAnimation(0,win,false)"};
    EXPECT_EQ(g->calls, expected);

    c->ClearTracks();
    EXPECT_EQ(c->currentAnim, "");
    EXPECT_EQ(g->GetCurrent(0), nullptr);
    // It was the last animation played, so without the clear this call would be skipped as a
    // repeat.
    c->PlayAnimation("win");  // no longer current after the clear
    EXPECT_EQ(g->calls.back(), "SetAnimation(0,win,false)");
}

TEST(SpineGraphicAnimationControllerTest, ResumeRestoresTheTimeScaleBeforeThePause) {
    engine::Runtime rt;
    auto* go = engine::GameObject::Create("Pack");
    auto* g = go->AddComponent<engine::SkeletonGraphic>();
    auto* c = go->AddComponent<SpineGraphicAnimationController>();
    g->timeScale = 1.5f;
    c->Resume();  // without a pause: the default
    EXPECT_FLOAT_EQ(g->timeScale, 1.f);
    // The Resume above reset the scale to 1, so it is set again to tell a remembered value from
    // the default.
    g->timeScale = 1.5f;
    c->Pause();
    EXPECT_FLOAT_EQ(g->timeScale, 0.f);
    c->Resume();
    EXPECT_FLOAT_EQ(g->timeScale, 1.5f);
}

}  // namespace
}  // namespace isle::frame
