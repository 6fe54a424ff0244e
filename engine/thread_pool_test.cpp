/*
 * Tests the pool, its cancellation and the semaphore with real threads. Most pool tests own a
 * MainThreadQueue and drain it by hand, so the test thread plays the main thread and decides when
 * callbacks run. Delays are driven by a fake clock that is set, then announced with CheckTimers,
 * and a barrier job on a single worker shows that the jobs before it are done. Waits on other
 * threads have time limits, so a broken pool fails a test instead of blocking it.
 */
#include "engine/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <set>

#include "engine/log.h"
#include "engine/runtime.h"

using namespace isle::engine;
using namespace std::chrono_literals;

namespace {

// Bounded wait on other threads; fails the test rather than hanging.
template <class Pred>
bool SpinUntil(Pred pred, std::chrono::milliseconds limit = 5000ms) {
    // The predicate runs on the calling thread, so it may drain the main-thread queue itself. It
    // is tested before the deadline, so a condition that already holds passes at once.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

// Runs on the pool after everything queued before it (one worker), so earlier jobs have been decided.
void Barrier(ThreadPool& pool) {
    std::promise<void> done;
    pool.Run([&] { done.set_value(); });
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(done.get_future().wait_for(5s), std::future_status::ready);
}

// Time starts at 1000, so RunAfter(200) is due at 1200. The value is atomic because workers read
// it while the test moves it. Fn captures this, so the clock must outlive the pool and is declared
// before it.
struct FakeMonotonic {
    std::atomic<int64_t> ms{1000};
    ThreadPool::Clock Fn() {
        return [this] { return ms.load(); };
    }
};

}  // namespace

TEST(ThreadPool, ResultsReachTheirOwnCallbacksOnTheMainThread) {
    MainThreadQueue main;
    ThreadPool pool(main, 4);
    const auto mainId = std::this_thread::get_id();
    std::atomic<int> workedOffMain{0};
    // got and callbacks need no lock, since callbacks run inside Drain on this thread;
    // workedOffMain is raised by four workers and is atomic.
    std::vector<int> got(100, -1);
    int callbacks = 0;
    for (int i = 0; i < 100; ++i)
        pool.RunThen<int>(
            [i, mainId, &workedOffMain] {
                if (std::this_thread::get_id() != mainId) ++workedOffMain;
                return i * i;
            },
            [i, mainId, &got, &callbacks](int r) {
                EXPECT_EQ(std::this_thread::get_id(), mainId);
                got[i] = r;
                ++callbacks;
            });
    // Nothing lands on the main thread until it drains.
    ASSERT_TRUE(SpinUntil([&] {
        main.Drain();
        return callbacks == 100;
    }));
    EXPECT_EQ(workedOffMain.load(), 100);
    // With four workers the results may arrive in any order, so each is checked at its own index:
    // a result handed to the wrong callback would show as a wrong square.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(got[i], i * i);
}

TEST(ThreadPool, DelayedJobsRunWhenTheClockReachesThem) {
    MainThreadQueue main;
    FakeMonotonic clock;
    ThreadPool pool(main, 1, clock.Fn());
    std::vector<std::string> order;  // written by the one worker, read after barriers
    // Submitted first but due last, at 1500, to show that due time comes before submission order.
    // The two jobs due at 1200 tie and must run as submitted.
    pool.RunAfter(500, [&] { order.push_back("late"); });
    pool.RunAfter(200, [&] { order.push_back("early-a"); });
    pool.RunAfter(200, [&] { order.push_back("early-b"); });
    pool.Run([&] { order.push_back("now"); });

    // One millisecond before the first deadline. CheckTimers goes before the barrier, so that
    // anything due would be queued ahead of the barrier's job and show up in order.
    clock.ms = 1199;
    pool.CheckTimers();
    Barrier(pool);
    EXPECT_EQ(order, (std::vector<std::string>{"now"}));

    clock.ms = 1200;
    pool.CheckTimers();
    Barrier(pool);
    EXPECT_EQ(order, (std::vector<std::string>{"now", "early-a", "early-b"}));
    EXPECT_EQ(pool.PendingCount(), 1u);

    clock.ms = 5000;
    pool.CheckTimers();
    Barrier(pool);
    EXPECT_EQ(order.back(), "late");
    EXPECT_EQ(pool.PendingCount(), 0u);
}

TEST(ThreadPool, BusyCountsRunningAndDueJobsButNotLaterOnes) {
    MainThreadQueue main;
    FakeMonotonic clock;
    ThreadPool pool(main, 1, clock.Fn());
    std::promise<void> release;
    std::atomic<bool> started{false};
    // The future is shared because std::function needs a copyable callable and a plain std::future
    // can only be moved.
    pool.Run([&, gate = release.get_future().share()] {
        started = true;
        gate.wait();
    });
    pool.Run([] {});
    pool.RunAfter(1000, [] {});
    // Without this wait the count could be 2 with both jobs still queued, and the running one
    // would go untested.
    ASSERT_TRUE(SpinUntil([&] { return started.load(); }));
    EXPECT_EQ(pool.BusyCount(), 2u);  // the running job and the one behind it; the delayed one is not due
    release.set_value();
    // The worker lowers its running count a little after the job returns, so zero is waited for.
    EXPECT_TRUE(SpinUntil([&] { return pool.BusyCount() == 0; }));
    EXPECT_EQ(pool.PendingCount(), 1u);
}

TEST(ThreadPool, CancelledJobsNeverRun) {
    MainThreadQueue main;
    FakeMonotonic clock;
    ThreadPool pool(main, 1, clock.Fn());
    // The jobs add 1, 10 and 100, so the sum tells which ones ran; 100 means just the last.
    std::atomic<int> ran{0};
    CancellationSource cts;
    auto byId = pool.RunAfter(100, [&] { ran += 1; });
    pool.RunAfter(100, [&] { ran += 10; }, cts.Token());
    int results = 0;
    // Not delayed, so it may run before the token is cancelled. Its result then waits in the queue
    // and is dropped by the token check at the drain, so the callback stays out either way.
    pool.RunThen<int>([] { return 1; }, [&](int) { ++results; }, cts.Token());
    auto kept = pool.RunAfter(100, [&] { ran += 100; });

    EXPECT_TRUE(pool.Cancel(byId));
    EXPECT_FALSE(pool.Cancel(byId));
    cts.Cancel();
    clock.ms = 2000;
    pool.CheckTimers();
    Barrier(pool);
    EXPECT_EQ(ran.load(), 100);
    EXPECT_FALSE(pool.Cancel(kept));  // already done
    main.Drain();
    EXPECT_EQ(results, 0);

    // A result already on its way is dropped when cancelled before the drain.
    CancellationSource late;
    pool.RunThen<int>([] { return 1; }, [&](int) { ++results; }, late.Token());
    // The queue was emptied by the drain above, so the entry seen here is this job's result.
    ASSERT_TRUE(SpinUntil([&] { return !main.Empty(); }));
    late.Cancel();
    main.Drain();
    EXPECT_EQ(results, 0);
}

TEST(ThreadPool, ThrowingJobIsLoggedAndTheWorkerGoesOn) {
    Log::SetConsoleEnabled(false);
    LogCapture cap;
    MainThreadQueue main;
    ThreadPool pool(main, 1);
    int results = 0;
    // The exception leaves the work before anything is posted, so no callback reaches the queue.
    // Ids start at 1 in each pool, hence "job 1" in the log.
    pool.RunThen<int>([]() -> int { throw std::runtime_error("disk full"); }, [&](int) { ++results; });
    std::atomic<bool> after{false};
    pool.Run([&] { after = true; });
    Barrier(pool);
    EXPECT_TRUE(after.load());
    main.Drain();
    EXPECT_EQ(results, 0);
    EXPECT_TRUE(cap.Contains("ThreadPool: job 1 failed: disk full"));
    Log::SetConsoleEnabled(true);
}

TEST(ThreadPool, ShutdownDropsWaitingJobsWithoutWaitingForThem) {
    MainThreadQueue main;
    std::atomic<int> ran{0};
    auto start = std::chrono::steady_clock::now();
    {
        ThreadPool pool(main, 2);
        // This pool uses the real clock, so a destructor that waited for the job would take a
        // minute. The time is measured after the block, with the destructor included.
        pool.RunAfter(60'000, [&] { ++ran; });
        Barrier(pool);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_EQ(ran.load(), 0);
}

TEST(Semaphore, AdmitsUpToItsCountAndRefusesReleaseAboveMaximum) {
    Log::SetConsoleEnabled(false);
    LogCapture cap;
    Semaphore one(1, 1);
    EXPECT_TRUE(one.Wait(0ms));
    EXPECT_FALSE(one.Wait(0ms));
    EXPECT_EQ(one.CurrentCount(), 0);
    EXPECT_TRUE(one.Release());
    EXPECT_FALSE(one.Release());
    EXPECT_EQ(one.CurrentCount(), 1);
    EXPECT_TRUE(cap.Contains("Semaphore: released above its maximum of 1"));
    Log::SetConsoleEnabled(true);

    // A waiter on another thread is admitted by a release.
    Semaphore gate(0, 1);
    auto waiter = std::async(std::launch::async, [&] { return gate.Wait(10s); });
    // This may come before the waiter has started to wait; the count then stays at 1 until the
    // waiter takes it, so the release is not lost.
    gate.Release();
    ASSERT_EQ(waiter.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(waiter.get());
    EXPECT_EQ(gate.CurrentCount(), 0);
}

TEST(Semaphore, OnePassAtATimeAcrossPoolThreads) {
    MainThreadQueue main;
    Semaphore pass(1, 1);
    std::atomic<int> inside{0}, overlaps{0}, passes{0}, skipped{0};
    {
        ThreadPool pool(main, 4);
        for (int i = 0; i < 200; ++i)
            pool.Run([&] {
                if (!pass.Wait(0ms)) {
                    ++skipped;
                    return;
                }
                if (++inside > 1) ++overlaps;
                --inside;
                ++passes;
                pass.Release();
            });
        // The last job may still have its Release to do when the sum reaches 200. Leaving the
        // block joins the workers, and pass is declared outside so that it outlives them.
        ASSERT_TRUE(SpinUntil([&] { return passes + skipped == 200; }));
    }
    EXPECT_EQ(overlaps.load(), 0);
    // How many jobs are turned away depends on timing, but the first try finds the count at 1 and
    // gets in.
    EXPECT_GE(passes.load(), 1);
}

TEST(ThreadPool, RuntimeServiceReportsAtAFrame) {
    Runtime rt;
    std::optional<std::string> got;
    // The default pool takes its queue from the current runtime, so the callback runs within Step
    // on this thread and got needs no lock.
    rt.Get<ThreadPool>().RunThen<std::string>([] { return std::string("spilled"); }, [&](std::string s) { got = s; });
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!got && std::chrono::steady_clock::now() < deadline) rt.Step(1.0f / 60);
    EXPECT_EQ(got, "spilled");
}
