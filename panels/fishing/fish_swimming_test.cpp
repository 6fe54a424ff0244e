#include "panels/fishing/fish_swimming.h"

#include <algorithm>

#include "engine/log.h"
#include "panels/panel_fixture.h"

namespace isle::panels {
namespace {

struct Swimming : testing::PanelFixture {
    engine::SkeletonAnimation* skeleton = nullptr;
    FishSwimming* fish = nullptr;

    void Spawn() {
        auto* go = engine::GameObject::Create("Fish");
        skeleton = go->AddComponent<engine::SkeletonAnimation>();
        fish = go->AddComponent<FishSwimming>();
        fish->minDelayTime = fish->maxDelayTime = 2;
    }
    long Plays() const {
        return std::count(skeleton->calls.begin(), skeleton->calls.end(), "SetAnimation(0,animation,false)");
    }
};

// The swim has no clip in the table: it completes after the default second.
TEST_F(Swimming, PlaysAtOnceThenAgainAfterThePauseFollowingEachCompletion) {
    Spawn();
    EXPECT_EQ(Plays(), 1);
    Frames(2.9f);  // completed at 1 s, the next play is due at 3 s
    EXPECT_EQ(Plays(), 1);
    Frames(0.2f);
    EXPECT_EQ(Plays(), 2);

    // The pause is game time: a frozen clock holds the fish still.
    rt.time().timeScale = 0;
    Frames(5);
    EXPECT_EQ(Plays(), 2);
    rt.time().timeScale = 1;
    Frames(2.7f);
    EXPECT_EQ(Plays(), 2);
    Frames(0.4f);
    EXPECT_EQ(Plays(), 3);
}

TEST_F(Swimming, ANewDelayReplacesThePendingPlay) {
    Spawn();
    Frames(1.1f);  // completed at 1 s: a play pending at 3 s
    EXPECT_EQ(Plays(), 1);
    fish->PlayAnimationWithDelay(0.5f);
    Frames(0.6f);
    EXPECT_EQ(Plays(), 2);
    Frames(2);
    EXPECT_EQ(Plays(), 2);
    fish->PlayAnimationWithDelay(0);
    EXPECT_EQ(Plays(), 3);
}

TEST_F(Swimming, WithoutASkeletonItLogsItsObjectAndSwitchesOff) {
    engine::LogCapture log;
    auto* fish = engine::GameObject::Create("LonelyFish")->AddComponent<FishSwimming>();
    EXPECT_TRUE(log.Contains("LonelyFish"));
    EXPECT_FALSE(fish->enabled());
}

TEST_F(Swimming, ADestroyedFishNoLongerHearsCompletions) {
    Spawn();
    engine::GameObject::Destroy(fish);
    Frames(DT);
    Frames(3);  // the swim completes at 1 s with nobody listening
    EXPECT_EQ(Plays(), 1);
}

}  // namespace
}  // namespace isle::panels
