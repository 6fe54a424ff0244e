/*
 * Steps a runtime by hand past a 0.6 second effect, first without looping and then with it.
 */
#include "engine/particles.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"

using namespace isle::engine;

TEST(ParticlesTest, StopsAtTheEndOfTheMainDurationUnlessLooping) {
    Runtime rt;
    GameObject* go = GameObject::Create("Fx");
    go->SetActive(false);
    auto* fx = go->AddComponent<ParticleSystem>();
    fx->main.duration = 0.6f;
    go->SetActive(true);  // plays on awake
    EXPECT_TRUE(fx->isPlaying());
    rt.StepFor(0.5f, 0.1f);
    EXPECT_TRUE(fx->isPlaying());
    rt.StepFor(0.2f, 0.1f);
    EXPECT_FALSE(fx->isPlaying());
    fx->main.loop = true;
    fx->Play();
    rt.StepFor(2, 0.1f);
    EXPECT_TRUE(fx->isPlaying());
    // One play came from enabling and one from the explicit call; loop wraps add none.
    EXPECT_EQ(fx->playCount(), 2);
}
