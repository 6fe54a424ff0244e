/*
 * Checks the audio clock by stepping a runtime and reading back each source's state and its list
 * of recorded starts. Each test builds its own Runtime first, because clip lengths and channel
 * mutes live in the current runtime and the sources read them from there.
 */
#include "engine/audio.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"

using namespace isle::engine;

namespace {

TEST(AudioTest, SourcePlaysToTheClipsEndOrLoops) {
    Runtime rt;
    AudioClips::Register("click", 0.5f);
    AudioClips::Register("theme", 2);
    auto* sfx = GameObject::Create("Sfx")->AddComponent<AudioSource>();
    auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
    sfx->clip = "click";
    music->clip = "theme";
    music->loop = true;
    music->channel = "music";
    EXPECT_FLOAT_EQ(sfx->clipLength(), 0.5f);

    sfx->Play();
    music->Play();
    // One second is past the end of the 0.5 s clip but only halfway through the 2 s theme.
    rt.StepFor(1.0f, 0.1f);
    EXPECT_FALSE(sfx->isPlaying());
    EXPECT_TRUE(music->isPlaying());
    // The theme has now run 2.5 s in all, so it has wrapped once and stands near 0.5 s.
    rt.StepFor(1.5f, 0.1f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_LT(music->time(), 2);

    sfx->PlayOneShot("coin", 0.5f);
    EXPECT_FALSE(sfx->isPlaying());  // a one-shot does not take over the source
    // The list outlives the stop: index 0 is the earlier Play and index 1 the one-shot.
    ASSERT_EQ(sfx->played.size(), 2u);
    EXPECT_TRUE(sfx->played[1].oneShot);
    EXPECT_FLOAT_EQ(sfx->played[1].volume, 0.5f);

    music->gameObject().SetActive(false);
    EXPECT_FALSE(music->isPlaying());
}

TEST(AudioTest, ChannelMuteSilencesItsSourcesOnly) {
    Runtime rt;
    auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
    auto* sfx = GameObject::Create("Sfx")->AddComponent<AudioSource>();
    music->channel = "music";
    music->clip = sfx->clip = "x";
    AudioChannels::SetMute("music", true);
    music->Play();
    sfx->Play();
    EXPECT_FALSE(music->played.back().audible);
    EXPECT_TRUE(sfx->played.back().audible);
    EXPECT_TRUE(music->isPlaying());  // muted sources still run, so unmuting resumes them
    AudioChannels::SetMute("music", false);
    EXPECT_TRUE(music->audible());
}

}  // namespace
