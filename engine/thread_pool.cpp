// Worker threads, delayed jobs, cancellation and the semaphore of thread_pool.h.
#include "engine/thread_pool.h"

#include <atomic>
#include <exception>

#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::engine {

// Shared by a source and its tokens, so a token stays valid after its source is gone. Atomic
// because pool threads read it while another thread cancels; nothing here sets it back to false.
struct CancellationToken::State {
    std::atomic<bool> cancelled{false};
};

bool CancellationToken::IsCancellationRequested() const { return state_ && state_->cancelled.load(); }

CancellationSource::CancellationSource() : state_(std::make_shared<CancellationToken::State>()) {}
void CancellationSource::Cancel() { state_->cancelled = true; }
bool CancellationSource::IsCancellationRequested() const { return state_->cancelled.load(); }
CancellationToken CancellationSource::Token() const { return CancellationToken(state_); }

// Out-of-range arguments are clamped: (5, 2) starts at 2, and a maximum below 1 becomes 1.
Semaphore::Semaphore(int initialCount, int maxCount)
    : count_(std::max(0, std::min(initialCount, maxCount))), max_(std::max(1, maxCount)) {}

bool Semaphore::Wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate is tested before sleeping and again after each wake-up, with the lock held, so
    // the count can't drop below zero.
    if (!cv_.wait_for(lock, timeout, [&] { return count_ > 0; })) return false;
    --count_;
    return true;
}

void Semaphore::Wait() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return count_ > 0; });
    --count_;
}

bool Semaphore::Release() {
    bool full = false;
    {
        std::lock_guard lock(mutex_);
        full = count_ >= max_;
        if (!full) ++count_;
    }
    // Logged outside the lock: the log takes locks of its own.
    if (full) {
        Log::Error("Semaphore", "released above its maximum of " + std::to_string(max_));
        return false;
    }
    cv_.notify_one();
    return true;
}

int Semaphore::CurrentCount() const {
    std::lock_guard lock(mutex_);
    return count_;
}

ThreadPool::ThreadPool(MainThreadQueue& mainThread, size_t workers, Clock clock)
    : mainThread_(mainThread), clock_(std::move(clock)) {
    // The workers start using the members at once, which works because workers_ is declared last.
    // Zero workers would leave jobs waiting forever, so there is at least one.
    for (size_t i = 0; i < std::max<size_t>(1, workers); ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::ThreadPool() : ThreadPool(Runtime::Current().mainThread()) {}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a worker can't miss the notification between testing the flag and
        // going to sleep. Running jobs may still post results while they are joined, so the
        // MainThreadQueue must outlive the pool.
        stopping_ = true;
        ready_.clear();
        delayed_.clear();
    }
    cv_.notify_all();
    for (auto& t : workers_) t.join();
}

int64_t ThreadPool::Now() const {
    // Called with mutex_ held, so an injected clock must not call back into the pool.
    if (clock_) return clock_();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ThreadPool::JobId ThreadPool::Run(std::function<void()> job, CancellationToken token) {
    JobId id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        ready_.push_back({id, std::move(job), std::move(token)});
    }
    cv_.notify_one();
    return id;
}

ThreadPool::JobId ThreadPool::RunAfter(int64_t delayMs, std::function<void()> job, CancellationToken token) {
    JobId id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        // The id in the key keeps jobs with the same due time apart and in submission order. A
        // negative delay counts as zero.
        delayed_.emplace(std::make_pair(Now() + std::max<int64_t>(0, delayMs), id), Job{id, std::move(job), std::move(token)});
    }
    // Every worker may be waiting on a later deadline.
    cv_.notify_all();
    return id;
}

bool ThreadPool::Cancel(JobId id) {
    // A job that a worker has taken is in neither container, so running, finished and unknown ids
    // all give false.
    std::lock_guard lock(mutex_);
    for (auto it = ready_.begin(); it != ready_.end(); ++it)
        if (it->id == id) {
            ready_.erase(it);
            return true;
        }
    for (auto it = delayed_.begin(); it != delayed_.end(); ++it)
        if (it->second.id == id) {
            delayed_.erase(it);
            return true;
        }
    return false;
}

void ThreadPool::CheckTimers() {
    {
        std::lock_guard lock(mutex_);
        PromoteDueLocked();
    }
    // Sleeping workers time their waits in real time and don't notice an injected clock being
    // moved, so they are woken here.
    cv_.notify_all();
}

size_t ThreadPool::PendingCount() const {
    std::lock_guard lock(mutex_);
    return ready_.size() + delayed_.size();
}

size_t ThreadPool::BusyCount() const {
    std::lock_guard lock(mutex_);
    // A worker takes a job off ready_ and raises running_ under one lock, so a job being started
    // is not missed.
    return ready_.size() + running_;
}

// The caller holds mutex_. Due jobs go behind those already ready, earliest first; a job due at
// 1200 moves when the clock reads exactly 1200.
void ThreadPool::PromoteDueLocked() {
    if (delayed_.empty()) return;
    int64_t now = Now();
    while (!delayed_.empty() && delayed_.begin()->first.first <= now) {
        ready_.push_back(std::move(delayed_.begin()->second));
        delayed_.erase(delayed_.begin());
    }
}

void ThreadPool::WorkerLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        PromoteDueLocked();
        if (ready_.empty()) {
            if (delayed_.empty()) {
                cv_.wait(lock);
            } else {
                int64_t wait = delayed_.begin()->first.first - Now();
                // The deadline may have passed since PromoteDueLocked read the clock, so the wait
                // is at least 1 ms. However it ends, the loop tests everything again.
                cv_.wait_for(lock, std::chrono::milliseconds(std::max<int64_t>(1, wait)));
            }
            continue;
        }
        Job job = std::move(ready_.front());
        ready_.pop_front();
        // The token is looked at once, just before the start; a job already running has to watch
        // its own token.
        if (job.token.IsCancellationRequested()) continue;
        ++running_;
        lock.unlock();
        // An exception leaving the thread function would end the process, and running_ would not
        // be lowered.
        try {
            job.fn();
        } catch (const std::exception& e) {
            Log::Error("ThreadPool", "job " + std::to_string(job.id) + " failed: " + e.what());
        } catch (...) {
            Log::Error("ThreadPool", "job " + std::to_string(job.id) + " failed with an unknown exception");
        }
        job.fn = nullptr;  // captured state dies off the lock
        lock.lock();
        --running_;
    }
}

}  // namespace isle::engine
