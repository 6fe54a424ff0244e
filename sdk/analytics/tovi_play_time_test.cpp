// Total play time and session time across pauses and announced ads, and the session report.
#include "sdk/analytics/tovi_play_time.h"

#include <gtest/gtest.h>

#include "sdk/analytics/analytics_test_support.h"

namespace isle::sdk {
namespace {

using testing::BootedSdk;
using testing::PumpUntil;

// Plays launches with pauses, ads and relaunches, then compares both trackers and the session
// reports that reached the test's web double. A report goes out when the game pauses, so tests
// pause first, let Settle pump the runtime until enough reports exist, and only then compare the
// whole list.
class PlayTime : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        engine::Log::SetConsoleEnabled(true);
    }
    // The session reports sent so far, as their query strings.
    std::vector<std::string> Reports(BootedSdk& sdk) {
        std::vector<std::string> out;
        for (const auto& r : sdk.web->Requests()) {
            auto q = r.url.find("/api/analytic/log/sessiontime?");
            // Keeps only what follows the question mark, so the comparisons do not depend on the
            // host.
            if (q != std::string::npos) out.push_back(r.url.substr(r.url.find('?') + 1));
        }
        return out;
    }
    void Settle(BootedSdk& sdk, size_t reports) {
        // At least, not exactly: a surplus report does not stall the wait but fails the list
        // comparison afterwards.
        EXPECT_TRUE(PumpUntil(sdk.rt, [&] { return Reports(sdk).size() >= reports; }, 5, 0.01f));
    }
    std::filesystem::path folder = testing::TestFolder("playtime");
};

TEST_F(PlayTime, FirstLaunchSavesTheTotalAndReportsTheFirstSession) {
    BootedSdk sdk(folder);
    // Set before the first pause, since that is when the report is built; the tests that leave it
    // alone expect False.
    sdk.core->IsNewUser = true;
    sdk.Play(60);
    sdk.rt.Pause(true);
    Settle(sdk, 1);
    EXPECT_EQ(sdk.rt.prefs().GetString("ToviTotalTimePlay"), R"({"time_play_no_pause":60})");
    sdk.rt.Pause(false);
    sdk.Play(5);
    sdk.rt.Pause(true);
    Settle(sdk, 2);
    // The second report holds 5 and not 65, because sending the first one ended that session.
    EXPECT_EQ(Reports(sdk), (std::vector<std::string>{"duration=60&isFirstSessionTime=True",
                                                      "duration=5&isFirstSessionTime=False"}));
    // rfind from position 0 is a prefix test: the address must begin with this text.
    EXPECT_EQ(sdk.web->Requests()[0].url.rfind("http://127.0.0.1:9/", 0), 0u);
}

TEST_F(PlayTime, AnAnnouncedAdPauseCountsForBothTrackers) {
    BootedSdk sdk(folder);
    sdk.Play(30);
    sdk.core->OnApplicationPause();  // the full-screen ad opens
    sdk.rt.Pause(true);              // and the system pauses the game
    sdk.rt.manualClock()->AdvanceMs(20'000);
    sdk.rt.Pause(false);
    sdk.core->OnApplicationResume();
    sdk.Play(10);
    // 30 played, 20 in the ad and 10 played after it.
    EXPECT_EQ(ToviTotalTimePlay::GetTotalTimePlay(), 60);
    // A second read must not add the 20 ad seconds again, which would give 80.
    EXPECT_EQ(sdk.core->GetTotalTimePlay(), 60);  // the core's read, in the same second: the same value
    sdk.rt.Pause(true);
    Settle(sdk, 2);
    // The two values agree by arithmetic only: 30 before the ad, then 20 of ad plus 10 played.
    EXPECT_EQ(Reports(sdk), (std::vector<std::string>{"duration=30&isFirstSessionTime=False",
                                                      "duration=30&isFirstSessionTime=False"}));
}

TEST_F(PlayTime, AnUnannouncedPauseAddsNothingAndReadingEndsTheSession) {
    BootedSdk sdk(folder);
    sdk.Play(10);
    sdk.rt.Pause(true);
    Settle(sdk, 1);
    sdk.rt.manualClock()->AdvanceMs(3'600'000);
    sdk.rt.Pause(false);
    sdk.Play(4);
    const int total = ToviTotalTimePlay::GetTotalTimePlay();
    // 10 + 4 with a second of tolerance; the unannounced hour would add 3,600.
    EXPECT_TRUE(total == 14 || total == 15) << total;
    const int session = ToviSessionTime::GetDuration();
    // Only the time since the resume, as the report at the pause already took the first 10.
    EXPECT_TRUE(session == 4 || session == 5) << session;
    EXPECT_EQ(ToviSessionTime::GetDuration(), 0);

    // A pause right after a resume reports nothing.
    sdk.rt.Pause(false);
    sdk.rt.Pause(true);
    // An absent report cannot be waited for, so the runtime runs on for a while to give a wrong
    // one time to show up.
    sdk.rt.StepFor(0.5f, 0.25f);
    EXPECT_EQ(Reports(sdk).size(), 1u);
}

TEST_F(PlayTime, TotalPlayTimeRunsOnAfterARelaunch) {
    {
        BootedSdk sdk(folder);
        sdk.Play(20);
        // No pause came before, so the 20 seconds must be saved on quitting.
        sdk.rt.Quit();
    }
    BootedSdk again(folder);
    again.Play(5);
    EXPECT_EQ(ToviTotalTimePlay::GetTotalTimePlay(), 25);
}

}  // namespace
}  // namespace isle::sdk
