// Durations on the core's second counter: several keys or one, pauses not counted, a relaunch
// restoring from the preferences, halves rounded to even.
#include "sdk/analytics/tovi_duration.h"

#include <gtest/gtest.h>

#include "sdk/analytics/analytics_test_support.h"

namespace isle::sdk {
namespace {

using testing::BootedSdk;

// Drives the stores through their static calls while the test plays seconds on a controlled clock.
// Each BootedSdk is one launch, and opening a second one on the same folder stands for a relaunch
// that finds the first one's preferences. The fixture gives every test an empty folder and keeps
// the console quiet meanwhile.
class Durations : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        folder = testing::TestFolder("durations");
        // Cleared before the test as well as after, because a run that was cut short never reached
        // TearDown.
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        engine::Log::SetConsoleEnabled(true);
    }
    std::filesystem::path folder;
};

TEST_F(Durations, KeysRunOnTheCoresSecondCounter) {
    BootedSdk sdk(folder);
    DurationWatcher::StartWatch("a");
    sdk.Play(10);
    DurationWatcher::StartWatch("b");
    sdk.Play(5);
    // Key a ran through both stretches, 10 + 5, while b saw only the last 5.
    EXPECT_EQ(DurationWatcher::StopWatch("a"), 15);
    EXPECT_EQ(DurationWatcher::StopWatch("b"), 5);
    EXPECT_EQ(DurationWatcher::StopWatch("never"), 0);

    // One key at a time: starting b forgets a.
    SingleDurationWatcher::StartWatch("a");
    sdk.Play(3);
    SingleDurationWatcher::StartWatch("b");
    sdk.Play(2);
    EXPECT_FALSE(SingleDurationWatcher::ExistKey("a"));
    EXPECT_EQ(SingleDurationWatcher::StopWatch("a"), 0);
    // Ending the forgotten a did not disturb b, so b is still the last key; this read uses it up.
    EXPECT_EQ(SingleDurationWatcher::GetLast(), 2);
    EXPECT_EQ(SingleDurationWatcher::GetLast(), 0);

    // Starting a running key again restarts it.
    ToviTaskQuestDuration::StartTask("t");
    sdk.Play(4);
    ToviTaskQuestDuration::StartTask("t");
    sdk.Play(1);
    EXPECT_EQ(ToviTaskQuestDuration::EndTask("t"), 1);
}

TEST_F(Durations, PausedTimeIsNotCounted) {
    BootedSdk sdk(folder);
    ToviTaskQuestDuration::StartTask("t");
    sdk.Play(10);
    sdk.rt.Pause(true);
    sdk.rt.manualClock()->AdvanceMs(3'600'000);  // an hour without frames
    sdk.rt.Pause(false);
    sdk.Play(5);
    const int d = ToviTaskQuestDuration::GetTaskDuration("t");
    // 10 + 5 played, with one second of tolerance; a counted pause would add 3,600.
    EXPECT_TRUE(d == 15 || d == 16) << d;
}

TEST_F(Durations, ARelaunchRestoresSavedSecondsAndRunsOn) {
    {
        // The inner scope destroys the first launch before the second opens the same folder.
        BootedSdk sdk(folder);
        ToviLevelDuration::StartLevel("L1");
        ToviTaskQuestDuration::StartTask("t");
        sdk.Play(10);
        sdk.rt.Pause(true);  // folds and saves
        sdk.Play(30);        // the folded stores gather nothing while paused
        sdk.rt.Quit();
    }
    BootedSdk again(folder);
    // Exactly 10, not 40: the 30 seconds played during the pause must not reach the save.
    EXPECT_EQ(again.rt.prefs().GetString("tovi_level_duration"), R"({"L1":10})");
    again.Play(5);
    EXPECT_EQ(ToviLevelDuration::GetLevelDuration("L1"), 15);
    EXPECT_EQ(ToviTaskQuestDuration::EndTask("t"), 15);
}

TEST_F(Durations, HalvesRoundToTheEvenNeighbourAndDamageIsReported) {
    struct Case {
        const char* saved;
        int expected;
    };
    // 12.5 and 13.5 together tell the even rule from always rounding up or down; 3.49 and 7 are no
    // ties.
    for (const Case& c : {Case{"12.5", 12}, Case{"13.5", 14}, Case{"2.5", 2}, Case{"3.49", 3}, Case{"7", 7}}) {
        // A new runtime per case brings a new store, so no key carries over from the case before.
        engine::Runtime rt;
        rt.prefs().SetString("tovi_task_duration", std::string(R"({"t":)") + c.saved + "}");
        ToviTaskQuestDuration::GetInstance().OnLoadGame();
        EXPECT_EQ(ToviTaskQuestDuration::GetTaskDuration("t"), c.expected) << c.saved;
    }
    engine::Runtime rt;
    rt.prefs().SetString("tovi_task_duration", R"({"t":"x"})");
    // Must exist before the load, or the message would be missed.
    engine::LogCapture log;
    ToviTaskQuestDuration::GetInstance().OnLoadGame();
    EXPECT_TRUE(log.Contains("ToviDuration From Cache: "));
    EXPECT_TRUE(ToviTaskQuestDuration::GetInstance().Keys().empty());
}

}  // namespace
}  // namespace isle::sdk
