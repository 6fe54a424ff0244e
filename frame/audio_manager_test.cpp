/*
 * Runs the audio manager inside a real engine runtime that is stepped by hand, with a small clip
 * table and two empty scenes as its content. The fixture's setup only prepares these; each test
 * calls Start itself, so it can first change a preference or attach a log capture that
 * initialization will meet. After that a test acts on the shared manager, advances time and reads
 * the resulting clips, volumes and loop sources. Fades last one second, so a wait of 0.5 s lands
 * in the middle of one and 1.1 s lands past its end.
 */
#include "frame/audio_manager.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "frame/manager_container.h"

using namespace isle::frame;
using namespace isle::engine;

namespace {

struct AudioFixture : ::testing::Test {
    Runtime rt;
    std::shared_ptr<AudioManager> audio = std::make_shared<AudioManager>();

    void SetUp() override {
        // The setting is static and outlasts the fixture, so TearDown has to switch the console on
        // again.
        Log::SetConsoleEnabled(false);
        rt.assets().Set(AudioManager::CLIP_TABLE,
                        R"({"Items":[{"clip":"loop2","length":2},{"clip":"pop","length":0.5},{"clip":"bgm_a","length":60},
                                     {"clip":"bgm_b","length":60},{"clip":"broken"}]})");
        for (const char* name : {"Splash", "MAP_0"}) rt.scenes().RegisterBuilder(name, [](Scene&) {});
        rt.scenes().LoadScene("Splash");
        audio->defaultMusic = "bgm_a";
    }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    void Start() {
        auto* c = GameObject::Create("ManagerContainer")->AddComponent<ManagerContainer>();
        c->managerGroups = {{{audio}}};
        // Stops at the first frame that reports the container ready, and after five at the latest,
        // so a stuck initialization becomes a failed assertion instead of an endless loop.
        for (int i = 0; i < 5 && !c->HasInit(); ++i) rt.Step(1.0f / 60);
        ASSERT_TRUE(c->HasInit());
    }
    // Counts live sources, not keys: an entry left behind by a finished loop adds 0.
    size_t LoopSources() const {
        size_t n = 0;
        for (auto& [clip, list] : audio->sfxList)
            for (auto& s : list) n += s ? 1 : 0;
        return n;
    }
};

TEST_F(AudioFixture, SwitchesReadAndWriteTheirKeysDefaultingToOn) {
    Start();
    struct Case {
        const char* key;
        bool (AudioManager::*get)() const;
        void (AudioManager::*set)(bool);
    } cases[] = {{"music_audio", &AudioManager::Music, &AudioManager::SetMusic},
                 {"sfx_audio", &AudioManager::SFX, &AudioManager::SetSFX},
                 {"vibration_audio", &AudioManager::Vibration, &AudioManager::SetVibration}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(((*audio).*c.get)());
        ((*audio).*c.set)(false);
        // The fallback of -1 tells a stored 0 or 1 apart from a key that was never written.
        EXPECT_EQ(rt.prefs().GetInt(c.key, -1), 0);
        EXPECT_FALSE(((*audio).*c.get)());
        ((*audio).*c.set)(true);
        EXPECT_EQ(rt.prefs().GetInt(c.key, -1), 1);
    }
}

TEST_F(AudioFixture, StartsTheDefaultMusicUnlessSwitchedOffAndKeepsTheSourcesAcrossScenes) {
    Start();
    ASSERT_TRUE(audio->musicSource);
    EXPECT_TRUE(audio->musicSource->isPlaying());
    EXPECT_EQ(audio->musicSource->clip, "bgm_a");
    EXPECT_TRUE(audio->musicSource->loop);
    rt.scenes().LoadScene("MAP_0");
    rt.Step(0.1f);
    EXPECT_TRUE(audio->musicSource && audio->sfxSource);

}

TEST_F(AudioFixture, MusicSwitchedOffBeforeStartLeavesTheDefaultMusicStopped) {
    // Has to come before Start, because Initialize reads the preference to decide whether the
    // music keeps playing.
    rt.prefs().SetInt(AudioManager::MUSIC_KEY, 0);
    Start();
    EXPECT_TRUE(audio->isMusicMute);
    EXPECT_FALSE(audio->musicSource->isPlaying());
}

TEST_F(AudioFixture, EffectsOffPlayNothingAndCreateNoLoop) {
    Start();
    audio->SetSFX(false);
    audio->PlaySfx("pop");
    audio->PlayOneShot("pop");
    audio->PlaySfx("loop2", true, 5);
    EXPECT_TRUE(audio->sfxSource->played.empty());
    EXPECT_TRUE(audio->sfxList.empty());
}

TEST_F(AudioFixture, OneShotsOverlapOnTheSharedSource) {
    Start();
    audio->PlaySfx("pop");
    audio->PlayOneShot("pop");
    ASSERT_EQ(audio->sfxSource->played.size(), 2u);
    EXPECT_TRUE(audio->sfxSource->played[1].oneShot);
    EXPECT_TRUE(audio->sfxList.empty());
}

TEST_F(AudioFixture, LoopWithDurationPlaysWholeLoopsThenKeepsItsEntryUntilStopped) {
    Start();
    audio->PlaySfx("loop2", true, 5);  // two whole loops of 2 s: 4 s
    audio->PlaySfx("loop2", true, 5);  // already looping: no second source
    EXPECT_EQ(LoopSources(), 1u);
    // 3.9 s is still inside the two loops of 4 s; the next 0.3 s passes that mark and the source
    // is removed.
    rt.StepFor(3.9f, 0.1f);
    EXPECT_EQ(LoopSources(), 1u);
    rt.StepFor(0.3f, 0.1f);
    EXPECT_EQ(LoopSources(), 0u);
    ASSERT_TRUE(audio->sfxList.count("loop2"));
    audio->PlaySfx("loop2", true, 0);  // the empty entry still blocks a new loop
    EXPECT_EQ(LoopSources(), 0u);
    // StopSfx erases the key itself, which is what allows the next call to create a source.
    audio->StopSfx("loop2");
    audio->PlaySfx("loop2", true, 0);
    EXPECT_EQ(LoopSources(), 1u);
}

TEST_F(AudioFixture, LoopShorterThanOneClipOrOfUnknownLengthEndsAtOnce) {
    Start();
    // floor(1.5 / 2) is 0 and the unknown clip has length 0, so both loops get a delay of 0.
    audio->PlaySfx("loop2", true, 1.5f);
    audio->PlaySfx("unknown_clip", true, 3);
    rt.Step(0.05f);
    rt.Step(0.05f);
    EXPECT_EQ(LoopSources(), 0u);
}

TEST_F(AudioFixture, SceneLoadStopsEveryLoopButNotTheMusic) {
    Start();
    audio->PlaySfx("loop2", true);
    audio->PlaySfx("pop", true);
    EXPECT_EQ(LoopSources(), 2u);
    rt.scenes().LoadScene("MAP_0");
    rt.Step(0.05f);
    EXPECT_TRUE(audio->sfxList.empty());
    // Counting the sources of the whole runtime shows that the cloned objects are gone too, not
    // just their list entries.
    EXPECT_EQ(rt.FindAll<AudioSource>().size(), 2u);  // the shared effect source and the music
    EXPECT_TRUE(audio->musicSource->isPlaying());
}

TEST_F(AudioFixture, VolumeChangesFadeOverOneSecond) {
    Start();
    audio->PlaySfx("loop2", true);
    audio->SetSfxVolume(0.3f);
    EXPECT_FLOAT_EQ(audio->sfxList["loop2"][0]->volume, 0.3f);
    EXPECT_EQ(audio->sfxSource->volume, 1);  // the one-shot source is left alone

    audio->ForceMuteAll();
    rt.StepFor(0.5f, 0.05f);
    EXPECT_GT(audio->musicSource->volume, 0);
    rt.StepFor(0.6f, 0.05f);
    EXPECT_EQ(audio->musicSource->volume, 0);
    EXPECT_FALSE(audio->musicSource->isPlaying());
    EXPECT_EQ(audio->sfxList["loop2"][0]->volume, 0);

    audio->RestoreVolume();
    rt.StepFor(1.1f, 0.05f);
    EXPECT_TRUE(audio->musicSource->isPlaying());
    EXPECT_FLOAT_EQ(audio->musicSource->volume, audio->originVol);
    // The loop returns to 1, not to the 0.3 set earlier, since SetSFX fades to a fixed target.
    EXPECT_FLOAT_EQ(audio->sfxList["loop2"][0]->volume, 1);
}

TEST_F(AudioFixture, PlayMusicFadesTheOldClipOutThenTheNewOneIn) {
    Start();
    audio->PlayMusic("bgm_a", true);  // already on the source: nothing
    EXPECT_EQ(audio->musicSource->played.size(), 1u);
    audio->PlayMusic("bgm_b", false);
    rt.StepFor(0.5f, 0.05f);
    EXPECT_EQ(audio->musicSource->clip, "bgm_a");
    rt.StepFor(0.6f, 0.05f);
    EXPECT_EQ(audio->musicSource->clip, "bgm_b");
    EXPECT_FALSE(audio->musicSource->loop);
    // At 1.1 s the swap is only about 0.1 s old, so the new clip is still near the start of its
    // fade-in.
    EXPECT_LT(audio->musicSource->volume, 0.5f);
    rt.StepFor(1.1f, 0.05f);
    EXPECT_FLOAT_EQ(audio->musicSource->volume, 1);
}

TEST_F(AudioFixture, PlayMusicWithTheSameClipDoesNotRestartAStoppedSource) {
    Start();
    audio->musicSource->Stop();
    audio->PlayMusic("bgm_a", true);
    EXPECT_FALSE(audio->musicSource->isPlaying());
}

TEST_F(AudioFixture, MusicOffSetsANewClipWithoutPlayingIt) {
    Start();
    audio->SetMusic(false);
    // Waits until the fade-out has stopped the source; PlayMusic then sets the new clip directly
    // instead of after another fade.
    rt.StepFor(1.1f, 0.05f);
    audio->PlayMusic("bgm_b", true);
    EXPECT_EQ(audio->musicSource->clip, "bgm_b");
    EXPECT_FALSE(audio->musicSource->isPlaying());
}

TEST_F(AudioFixture, ClipTableRowsWithoutALengthAreLoggedAndSkipped) {
    // Created before Start, since the clip table is read during initialization.
    LogCapture log;
    Start();
    EXPECT_FLOAT_EQ(AudioClips::Length("loop2"), 2);
    EXPECT_FALSE(AudioClips::Has("broken"));
    EXPECT_TRUE(log.Contains("AudioManager: a clip row is malformed"));
}

}  // namespace
