// The started-game kit's pacing: a frame waits for what the game's threads hold, so an answer lands on
// the same frame however slow the thread, and a thread that never answers fails the test by name.
#include "app/started_island.h"

#include <gtest/gtest-spi.h>

#include <future>

#include "frame/time_manager.h"

namespace isle::app {
namespace {

using namespace std::chrono_literals;

TEST(ThreadPacing, AnAnswerLandsOnTheSameFrameHoweverLongItsThreadTakes) {
    std::vector<int64_t> landedOn;
    for (auto work : {0ms, 300ms}) {
        engine::Runtime rt;
        ThreadPacing::Install(rt);
        rt.Step(1.0f / 60);
        int64_t landed = -1;
        // The job's thread is slow, not the test: it stands for a loaded machine.
        rt.Get<engine::ThreadPool>().RunThen<int>(
            [work] {
                std::this_thread::sleep_for(work);
                return 1;
            },
            [&](int) { landed = rt.time().frameCount; });
        for (int i = 0; i < 3; ++i) rt.Step(1.0f / 60);
        landedOn.push_back(landed);
    }
    EXPECT_GT(landedOn[0], 0);
    EXPECT_EQ(landedOn[0], landedOn[1]);
}

TEST(ThreadPacing, AThreadThatHoldsItsWorkPastTheBudgetIsNamedOnce) {
    engine::Runtime rt;
    ThreadPacing::Install(rt);
    rt.Get<ThreadPacing>().budget = 50ms;
    std::promise<void> release;
    rt.Get<engine::ThreadPool>().Run([gate = release.get_future().share()] { gate.wait(); });
    testing::TestPartResultArray failures;
    {
        testing::ScopedFakeTestPartResultReporter reporter(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                           &failures);
        for (int i = 0; i < 3; ++i) rt.Step(1.0f / 60);
    }
    release.set_value();
    ASSERT_EQ(failures.size(), 1);
    const std::string message = failures.GetTestPartResult(0).message();
    EXPECT_NE(message.find("1 thread-pool job(s) did not come back within 50 ms of real time; frame "),
              std::string::npos)
        << message;
}

// A long replay pins the server's time of day: the game takes its clock from the in-process server, so a
// start at a chosen hour is that hour in the game, whatever the machine's clock says.
TEST(ServerClock, TheGameKeepsTheTimeOfDayItsInProcessServerGives) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("isle-server-clock-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    {
        auto rt = StartToIsland(data, {}, ServerClockFromTimeOfDay(2 * 3600));
        const int64_t secondsIntoDay = frame::TimeManager::UnixTimeNow() % 86400;
        EXPECT_GE(secondsIntoDay, 2 * 3600);
        EXPECT_LT(secondsIntoDay, 2 * 3600 + 600) << "a minute of start-up, not the machine's hour";
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

TEST(ServerClock, TimesOfDayAreReadAsHoursAndMinutes) {
    struct Case {
        const char* text;
        int seconds;
    };
    for (const Case c : {Case{"02:00", 7200}, {"23:59", 86340}, {"00:00", 0}, {"7:05", 25500}, {"24:00", -1},
                         {"12:60", -1}, {"12", -1}, {"12:00x", -1}, {"", -1}, {"ab:cd", -1}})
        EXPECT_EQ(ParseTimeOfDay(c.text), c.seconds) << c.text;
}

// Runs started apart name the day: a midnight of the machine's between them leaves the named day alone.
TEST(ServerClock, AServerStartIsTodayOrTheDayNamed) {
    constexpr int64_t DAY_MS = 86'400'000;
    constexpr int64_t DEC_29_2026 = 1798502400000;  // 00:00 UTC
    const int64_t justBeforeMidnight = DEC_29_2026 - 1000;
    struct Case {
        const char* text;
        int64_t startMs;
    };
    for (const Case c : {Case{"05:00", DEC_29_2026 - DAY_MS + 5 * 3'600'000}, {"2026-12-29T05:00", DEC_29_2026 + 5 * 3'600'000},
                         {"2026-12-30T00:00", DEC_29_2026 + DAY_MS}, {"2028-02-29T23:59", 1835481540000},
                         {"2026-02-29T05:00", -1}, {"2026-13-01T05:00", -1}, {"2026-12-29T24:00", -1},
                         {"2026-12-29 05:00", -1}, {"2026-1-29T05:00", -1}, {"+026-12-29T05:00", -1},
                         {"1969-12-31T23:00", -1}, {"T05:00", -1}, {"2026-12-29T", -1}, {"", -1}}) {
        EXPECT_EQ(ParseServerStart(c.text, justBeforeMidnight), c.startMs) << c.text;
    }
}

}  // namespace
}  // namespace isle::app
