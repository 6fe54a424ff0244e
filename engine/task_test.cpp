/*
 * Exercises tasks end to end by stepping a Runtime by hand and looking at plain locals between
 * steps. The small coroutines above the tests write their progress through references, so a test
 * can tell which step ran and on which frame. Each test makes its Runtime before its TaskHost,
 * starts tasks on the host, then advances frames and checks.
 */
#include "engine/task.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"

using namespace isle::engine;

namespace {
Task Steps(std::vector<std::string>& log) {
    log.push_back("first");
    co_await NextFrame{};
    log.push_back("second");
    // Registered during the first Step, this wait skips the second and ends on the third, so
    // "fourth" counts the frame of Start as one.
    co_await WaitFrames{2};
    log.push_back("fourth");
}

Task WaitScaled(float s, bool& done) {
    co_await WaitSeconds{s};
    done = true;
}

Task WaitReal(float s, bool& done) {
    co_await WaitRealtime{s};
    done = true;
}

Task Inner(int& stage) {
    stage = 1;
    co_await WaitFrames{3};
    stage = 2;
}

Task Outer(int& stage, bool& after) {
    // The Inner task is a temporary held in Outer's coroutine frame until the await ends, so
    // destroying Outer destroys it too.
    co_await Inner(stage);
    after = true;
}
}  // namespace

TEST(Task, FirstStepRunsInsideTheStartCallAndLaterStepsOnLaterFrames) {
    Runtime rt;
    TaskHost host;
    std::vector<std::string> log;
    host.Start(Steps(log));
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    rt.Step(0.016f);
    EXPECT_EQ(log.size(), 2u);
    rt.Step(0.016f);
    EXPECT_EQ(log.size(), 2u);
    rt.Step(0.016f);
    EXPECT_EQ(log.back(), "fourth");
    EXPECT_EQ(host.RunningCount(), 0u);
}

TEST(Task, ScaledWaitsFreezeAtTimeScaleZeroWhileRealWaitsGoOn) {
    Runtime rt;
    TaskHost host;
    bool scaled = false, real = false;
    host.Start(WaitScaled(1.0f, scaled));
    host.Start(WaitReal(1.0f, real));
    rt.time().timeScale = 0;
    rt.StepFor(2.0f, 0.1f);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    rt.time().timeScale = 1;
    rt.StepFor(1.1f, 0.1f);
    EXPECT_TRUE(scaled);
}

TEST(Task, AwaitingAnotherTaskResumesWhenItEnds) {
    Runtime rt;
    TaskHost host;
    int stage = 0;
    bool after = false;
    host.Start(Outer(stage, after));
    // No Step has run yet: Start ran Outer up to its await, which ran Inner's first step in the
    // same call.
    EXPECT_EQ(stage, 1);
    rt.Step(0.01f);
    rt.Step(0.01f);
    EXPECT_FALSE(after);
    // Inner's three-frame wait ends here, and its final suspend hands control straight to Outer,
    // so both values change in one Step.
    rt.Step(0.01f);
    EXPECT_EQ(stage, 2);
    EXPECT_TRUE(after);
}

TEST(Task, StoppingAHostStopsNestedTasksWithoutRunningThem) {
    Runtime rt;
    auto host = std::make_unique<TaskHost>();
    int stage = 0;
    bool after = false;
    host->Start(Outer(stage, after));
    host.reset();
    rt.StepFor(1.0f, 0.1f);
    EXPECT_EQ(stage, 1);
    EXPECT_FALSE(after);
    // Entries of stopped tasks must leave the scheduler as well, not only stay unresumed.
    EXPECT_EQ(rt.scheduler().Pending(), 0u);
}

TEST(Task, DelayInvokeZeroFiresOnTheNextFrameNeverInline) {
    Runtime rt;
    TaskHost host;
    int calls = 0;
    host.DelayInvoke(0, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    rt.Step(0.016f);
    EXPECT_EQ(calls, 1);
    rt.Step(0.016f);
    EXPECT_EQ(calls, 1);
}

TEST(Task, DelayInvokeCountsRealTime) {
    Runtime rt;
    TaskHost host;
    int calls = 0;
    host.DelayInvoke(0.5f, [&] { ++calls; });
    rt.time().timeScale = 0;
    rt.StepFor(0.4f, 0.1f);
    EXPECT_EQ(calls, 0);
    rt.StepFor(0.2f, 0.1f);
    EXPECT_EQ(calls, 1);
}

TEST(Task, ATaskCanStopItsOwnHostFromInside) {
    Runtime rt;
    TaskHost host;
    int after = 0;
    // Host and counter come as parameters because those are kept in the coroutine frame, whereas
    // lambda captures stay in the lambda object.
    auto selfStop = [](TaskHost& h, int& a) -> Task {
        co_await NextFrame{};
        h.StopAll();
        ++a;  // still runs: the frame is freed only once this step returns
        co_await NextFrame{};
        ++a;
    };
    host.Start(selfStop(host, after));
    rt.StepFor(0.1f, 0.016f);
    EXPECT_EQ(after, 1);
}

TEST(Task, AnErrorInATaskIsLoggedAndEndsOnlyThatTask) {
    Runtime rt;
    TaskHost host;
    LogCapture cap;
    bool other = false;
    auto failing = []() -> Task {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    host.Start(failing());
    host.Start(WaitScaled(0.05f, other));
    rt.StepFor(0.1f, 0.02f);
    EXPECT_TRUE(cap.Contains("boom"));
    EXPECT_TRUE(other);
}

TEST(Task, ATaskThatStopsItsHostInItsFirstStepEndsCleanly) {
    Runtime rt;
    TaskHost host;
    int after = 0;
    auto selfStop = [](TaskHost& h, int& a) -> Task {
        h.StopAll();
        ++a;
        co_await NextFrame{};
        ++a;
    };
    // StopAll runs here while Start is still on the stack.
    host.Start(selfStop(host, after));
    rt.StepFor(0.1f, 0.016f);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(host.RunningCount(), 0u);
}
