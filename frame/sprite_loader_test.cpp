/*
 * Checks that a loader leaves its renderer alone until the picture arrives, then sets picture and
 * tint together, and that a missing picture, a missing renderer or a destroyed object does no
 * harm. Loading takes several frames, so the tests step once to start it and again to let it
 * finish.
 */
#include "frame/sprite_loader.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"
#include "engine/sprite_catalog.h"

namespace isle::frame {
namespace {

struct SpriteLoaderTest : ::testing::Test {
    engine::Runtime rt;
    engine::LogCapture log;

    SpriteLoaderTest() {
        rt.scenes().RegisterBuilder("MAP_0", [](engine::Scene&) {});
        rt.scenes().LoadScene("MAP_0");
        engine::SpriteCatalog::Current().Add("Gameplay/b_well.png", {64, 48});
    }
    engine::GameObject* Object(const std::string& key, bool withRenderer = true) {
        auto* go = engine::GameObject::Create("Well");
        if (withRenderer) go->AddComponent<engine::SpriteRenderer>();
        auto* loader = go->AddComponent<SpriteLoader>();
        // Key and tint are set after AddComponent, which works because Start runs only in a later
        // step.
        loader->sprite = key;
        loader->color = engine::Color::Red();
        return go;
    }
};

TEST_F(SpriteLoaderTest, TheLoadedPictureAndTintLandOnTheRendererOnALaterFrame) {
    auto* go = Object("Gameplay/b_well.png");
    auto* renderer = go->GetComponent<engine::SpriteRenderer>();
    rt.Step(0.02f);
    EXPECT_FALSE(renderer->sprite);
    rt.StepFor(0.2f, 0.02f);
    ASSERT_TRUE(renderer->sprite);
    EXPECT_EQ(renderer->sprite->key, "Gameplay/b_well.png");
    EXPECT_EQ(renderer->color.r, 1);
    // The default tint is white with green at 1, so a green of 0 shows that the tint was applied.
    EXPECT_EQ(renderer->color.g, 0);
}

TEST_F(SpriteLoaderTest, AMissingPictureOrRendererLeavesTheObjectAsItIsWithALogLine) {
    auto* missing = Object("Gameplay/b_gone.png");
    Object("Gameplay/b_well.png", false);
    auto* destroyed = Object("Gameplay/b_well.png");
    rt.Step(0.02f);
    // The first step has already started the load, so its callback arrives for an object that is
    // gone.
    engine::GameObject::Destroy(destroyed);
    rt.StepFor(0.2f, 0.02f);
    EXPECT_FALSE(missing->GetComponent<engine::SpriteRenderer>()->sprite);
    EXPECT_EQ(missing->GetComponent<engine::SpriteRenderer>()->color.g, 1);
    EXPECT_TRUE(log.Contains("SpriteLoader: no picture under Gameplay/b_gone.png"));
    EXPECT_TRUE(log.Contains("SpriteLoader: Well has no sprite renderer"));
}

}  // namespace
}  // namespace isle::frame
