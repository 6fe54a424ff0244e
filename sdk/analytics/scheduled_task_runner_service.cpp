// The background sender's loop.
#include "sdk/analytics/scheduled_task_runner_service.h"

#include <chrono>

#include "engine/log.h"

namespace isle::sdk {

// Runs the work function again and again on one thread, with a pause between passes that a stop
// request cuts short. RequestStop raises a flag and wakes the pause, but a pass under way runs to
// its end, so the destructor follows it with Join.
ScheduledTaskRunnerService::ScheduledTaskRunnerService(int delayMilliseconds, std::function<void()> work,
                                                       std::function<int()> failureDelay)
    : _delayMilliseconds(delayMilliseconds), failureDelay_(std::move(failureDelay)), work_(std::move(work)) {}

ScheduledTaskRunnerService::~ScheduledTaskRunnerService() {
    RequestStop();
    Join();
}

void ScheduledTaskRunnerService::Start() {
    // A loop that has ended stays joinable until Join, so a restart needs Join first.
    if (thread_.joinable()) return;
    stop_ = false;
    thread_ = std::thread([this] { Loop(); });
}

void ScheduledTaskRunnerService::RequestStop() {
    {
        // Without the lock the flag could change between the waiter's check and its sleep, and the
        // wake-up would be lost.
        std::lock_guard lock(waitMutex_);
        stop_ = true;
    }
    waitCv_.notify_all();
}

void ScheduledTaskRunnerService::Join() {
    // A thread cannot join itself, so a call from inside the work function does nothing.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool ScheduledTaskRunnerService::DefaultWait(int ms) {
    std::unique_lock lock(waitMutex_);
    waitCv_.wait_for(lock, std::chrono::milliseconds(ms < 0 ? 0 : ms), [&] { return stop_.load(); });
    return !stop_.load();
}

void ScheduledTaskRunnerService::Loop() {
    while (!stop_.load()) {
        if (_semaphore.try_lock()) {
            try {
                if (work_) work_();
            } catch (const std::exception& e) {
                engine::Log::Error("ScheduledTaskRunnerService", std::string("background pass failed: ") + e.what());
                // The new delay outlives the next wait: it holds until SetDelay or another failed
                // pass replaces it.
                if (failureDelay_) _delayMilliseconds = failureDelay_();
            } catch (...) {
                engine::Log::Error("ScheduledTaskRunnerService", "background pass failed");
                if (failureDelay_) _delayMilliseconds = failureDelay_();
            }
            _semaphore.unlock();
            ++passes_;
        }
        if (stop_.load()) break;
        const int ms = _delayMilliseconds.load();
        if (!(wait_ ? wait_(ms) : DefaultWait(ms))) break;
    }
}

}  // namespace isle::sdk
