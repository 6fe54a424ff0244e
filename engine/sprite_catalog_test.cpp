// Sprite serving: later frames only, delays, failures, sub-pictures of a texture.
#include "engine/sprite_catalog.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "engine/sprite_renderer.h"

namespace isle::engine {
namespace {

struct SpriteCatalogTest : ::testing::Test {
    // Must stay above catalog: members are initialised in order of declaration, and the reference
    // is taken from this runtime.
    Runtime rt;
    SpriteCatalog& catalog = rt.Get<SpriteCatalog>();
};

TEST_F(SpriteCatalogTest, AnswersOnALaterFrameWithTheSpriteOrNothing) {
    catalog.Add("Icons/ss_001.png", {64, 32});
    std::vector<std::optional<Sprite>> got;
    catalog.LoadAssetAsync("Icons/ss_001.png", [&](std::optional<Sprite> s) { got.push_back(s); });
    catalog.LoadAssetAsync("Icons/none.png", [&](std::optional<Sprite> s) { got.push_back(s); });
    // Both requests are only queued here, the missing key included, since Deliver sends every
    // answer through a delayed task.
    EXPECT_TRUE(got.empty());  // never inside the request
    // With no script the delay is 0, which DelayedCall turns into a wait for the next frame, so
    // one step answers both.
    rt.Step(1.0f / 60);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (Sprite{"Icons/ss_001.png", {64, 32}}));
    EXPECT_FALSE(got[1].has_value());
    EXPECT_EQ(catalog.loadsStarted, 2);
}

TEST_F(SpriteCatalogTest, ScriptedDelaysFailuresAndLoadsThatNeverEnd) {
    catalog.Add("a.png");
    catalog.Add("b.png");
    catalog.Add("c.png");
    // Fields not named keep their defaults, so this load is slow but succeeds.
    catalog.SetScript("a.png", {.delaySeconds = 0.5f});
    catalog.SetScript("b.png", {.fails = true});
    catalog.SetScript("c.png", {.neverCompletes = true});
    std::map<std::string, std::optional<Sprite>> got;
    // The key is copied into the callback because the loop variable is gone by the time the answer
    // arrives.
    for (std::string k : {"a.png", "b.png", "c.png"})
        catalog.LoadAssetAsync(k, [&got, k](std::optional<Sprite> s) { got[k] = s; });
    // 0.25 s falls short of the 0.5 s delay of a.png, while b.png fails without a delay and has
    // already answered with nothing.
    rt.StepFor(0.25f, 0.05f);
    EXPECT_FALSE(got.count("a.png"));
    // Presence is asserted before operator[], which would itself insert an empty entry for an
    // absent key.
    ASSERT_TRUE(got.count("b.png"));
    EXPECT_FALSE(got["b.png"].has_value());
    // 0.75 s in total, past the 0.5 s delay.
    rt.StepFor(0.5f, 0.05f);
    ASSERT_TRUE(got.count("a.png"));
    EXPECT_TRUE(got["a.png"].has_value());
    rt.StepFor(5, 0.5f);
    EXPECT_FALSE(got.count("c.png"));
}

TEST_F(SpriteCatalogTest, ServesNamedSubPicturesOfATexture) {
    catalog.AddTexture("theme_3.png", {"rock_1", "tree_2"});
    std::vector<std::string> one, all;
    catalog.LoadAssetsAsync("theme_3.png[rock_1]", [&](const Sprite& s) { one.push_back(s.key); });
    catalog.LoadAssetsAsync("theme_3.png", [&](const Sprite& s) { all.push_back(s.key); });
    // An unknown name gives an empty list, so the callback is not run and `one` keeps its single
    // entry.
    catalog.LoadAssetsAsync("theme_3.png[none]", [&](const Sprite& s) { one.push_back(s.key); });
    rt.Step(1.0f / 60);
    EXPECT_EQ(one, (std::vector<std::string>{"theme_3.png[rock_1]"}));
    // Pictures arrive in the order in which AddTexture was given their names.
    EXPECT_EQ(all, (std::vector<std::string>{"theme_3.png[rock_1]", "theme_3.png[tree_2]"}));
}

TEST(SpriteRendererTest, NamesItsPictureAsTheTextureDoes) {
    SpriteRenderer r;
    EXPECT_EQ(r.spriteName(), "");
    for (auto [key, name] : std::vector<std::pair<std::string, std::string>>{
             {"Gameplay/rock_1.png", "rock_1"}, {"theme.png[rock_2]", "rock_2"}, {"rock_3", "rock_3"}}) {
        // One key for each way of naming: folder and extension removed, name in brackets, and a
        // bare name kept as it is.
        r.sprite = Sprite{key, {}};
        EXPECT_EQ(r.spriteName(), name) << key;
    }
}

}  // namespace
}  // namespace isle::engine
