// The ambient bird: crossing times with the default rectangles, pauses between flights, and a flight
// whose target is already within reach.
#include "objects/widgets/bird.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime.h"

namespace isle::objects {
namespace {

struct BirdTest : ::testing::Test {
    engine::Runtime rt;
    Bird* bird = nullptr;
    engine::GameObject* look = nullptr;
    static constexpr float DT = 0.02f;

    void SetUp() override {
        engine::GameObject* o = engine::GameObject::Create("bird");
        look = engine::GameObject::Create("sprite", o);
        bird = o->AddComponent<Bird>();
    }
};

TEST_F(BirdTest, WithTheDefaultsEachCrossingTakesFourToAboutFivePointFourSecondsAndPausesTwoToFive) {
    std::vector<float> flights, pauses;
    bool flying = false;
    float since = 0;
    rt.Step(DT);  // the first flight starts
    for (int frame = 0; frame < 20000 && flights.size() < 6; ++frame) {
        if (look->activeSelf() != flying) {
            (flying ? flights : pauses).push_back(since);
            flying = look->activeSelf();
            since = 0;
            if (flying) {
                const engine::Vec3 p = bird->transform().position();
                EXPECT_TRUE(p.x >= -8 && p.x <= -6 && p.y >= 2 && p.y <= 4) << p.x << "," << p.y;
                EXPECT_LT(std::fabs(bird->transform().rotationZ()), 10);  // heading right
            }
        }
        rt.Step(DT);
        since += DT;
    }
    ASSERT_EQ(flights.size(), 6u);
    for (float f : flights) {
        EXPECT_GE(f, 3.9f);
        EXPECT_LE(f, 5.45f);
    }
    for (size_t i = 1; i < pauses.size(); ++i) {  // the first "pause" is before the first flight
        EXPECT_GE(pauses[i], 2 - DT);
        EXPECT_LE(pauses[i], 5 + 2 * DT);
    }
}

TEST_F(BirdTest, ATargetWithinReachOfTheSpawnEndsTheFlightAtOnce) {
    bird->spawnMin = bird->spawnMax = {1, 1};
    bird->targetMin = bird->targetMax = {1.05f, 1};
    rt.Step(DT);
    EXPECT_FALSE(look->activeSelf());
    EXPECT_FLOAT_EQ(bird->transform().position().x, 1);
}

}  // namespace
}  // namespace isle::objects
