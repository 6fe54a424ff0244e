// A small pool of worker threads for work that must not hold up a frame (the SDK's background sender),
// with delayed jobs, cancellation and a counting semaphore. Jobs never touch engine objects: what they
// produce goes back to the main thread through RunThen and the runtime's MainThreadQueue.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/main_thread_queue.h"

namespace isle::engine {

// Read side of a cancellation; a default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    bool IsCancellationRequested() const;

private:
    friend class CancellationSource;
    struct State;
    explicit CancellationToken(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

class CancellationSource {
public:
    CancellationSource();
    void Cancel();
    bool IsCancellationRequested() const;
    CancellationToken Token() const;

private:
    std::shared_ptr<CancellationToken::State> state_;
};

// Counting semaphore with a maximum, waited on from pool threads.
class Semaphore {
public:
    Semaphore(int initialCount, int maxCount);
    // Takes one count, waiting at most `timeout` (zero: only tries); false when none came.
    bool Wait(std::chrono::milliseconds timeout);
    void Wait();
    // Gives one count back; false (and logged) when that would pass the maximum.
    bool Release();
    int CurrentCount() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    int count_;
    const int max_;
};

class ThreadPool {
public:
    using JobId = uint64_t;
    // Monotonic milliseconds for delayed jobs; tests inject theirs and call CheckTimers after moving it.
    using Clock = std::function<int64_t()>;

    explicit ThreadPool(MainThreadQueue& mainThread, size_t workers = 2, Clock clock = {});
    // The per-runtime pool (Runtime::Get<ThreadPool>()): two workers reporting to the current runtime.
    ThreadPool();
    // Drops the jobs not yet started and waits for the running ones.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // A job whose token is cancelled before it starts never runs. A job that throws is logged.
    JobId Run(std::function<void()> job, CancellationToken token = {});
    JobId RunAfter(int64_t delayMs, std::function<void()> job, CancellationToken token = {});

    // `work` on a pool thread, then `onMainThread(result)` at the next drain of the main-thread queue,
    // unless the token was cancelled meanwhile or the work threw.
    template <class R>
    JobId RunThen(std::function<R()> work, std::function<void(R)> onMainThread, CancellationToken token = {}) {
        MainThreadQueue* queue = &mainThread_;
        return Run(
            [queue, work = std::move(work), done = std::move(onMainThread), token]() mutable {
                auto result = std::make_shared<R>(work());
                queue->Post([result, done = std::move(done), token] {
                    if (!token.IsCancellationRequested()) done(std::move(*result));
                });
            },
            token);
    }

    // True when the job had not started; it then never will.
    bool Cancel(JobId id);
    // Moves delayed jobs that are due by the clock to the ready queue now.
    void CheckTimers();
    size_t PendingCount() const;
    // Jobs due or running now (delayed ones not yet due aside): what a caller waiting on the pool waits for.
    size_t BusyCount() const;

private:
    struct Job {
        JobId id;
        std::function<void()> fn;
        CancellationToken token;
    };
    void WorkerLoop();
    void PromoteDueLocked();
    int64_t Now() const;

    MainThreadQueue& mainThread_;
    Clock clock_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Job> ready_;
    std::map<std::pair<int64_t, JobId>, Job> delayed_;  // by due time, then submission order
    JobId nextId_ = 1;
    size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace isle::engine
