// The periodic runner of the background sender: a pass at once, then one after each wait, on a
// thread of its own. A pass that throws is logged and the loop goes on after the long interval.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "sdk/core/tovi_hooks.h"

namespace isle::sdk {

class ScheduledTaskRunnerService final : public IBackgroundTaskRunner {
public:
    // Waits `ms` or until stopped; false when stopped. Tests put a scripted one in its place.
    using WaitFn = std::function<bool(int ms)>;

    // `failureDelay` gives the wait after a pass that threw (the long interval).
    ScheduledTaskRunnerService(int delayMilliseconds, std::function<void()> work, std::function<int()> failureDelay);
    ~ScheduledTaskRunnerService() override;

    void SetWait(WaitFn wait) { wait_ = std::move(wait); }
    void SetWork(std::function<void()> work) { work_ = std::move(work); }
    // StartAsync: runs the loop on its own thread until stopped.
    void Start() override;
    void SetDelay(int milliseconds) override { _delayMilliseconds = milliseconds; }
    void SetDelayMiliseconds(int milliseconds) { SetDelay(milliseconds); }
    void RequestStop() override;
    // Joins the loop's thread (after RequestStop, or once a scripted wait ends it).
    void Join();

    int delay() const { return _delayMilliseconds.load(); }
    int passes() const { return passes_.load(); }
    bool stopRequested() const { return stop_.load(); }

private:
    void Loop();
    bool DefaultWait(int ms);

    std::mutex _semaphore;  // one pass at a time
    std::atomic<int> _delayMilliseconds;
    std::function<int()> failureDelay_;
    std::function<void()> work_;
    WaitFn wait_;
    std::atomic<bool> stop_{false};
    std::atomic<int> passes_{0};
    std::mutex waitMutex_;
    std::condition_variable waitCv_;
    std::thread thread_;
};

}  // namespace isle::sdk
