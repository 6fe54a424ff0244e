// Work handed back to the main thread from other threads; the runtime drains it at the start of every frame.
#pragma once
#include <functional>
#include <mutex>
#include <vector>

#include "engine/guard.h"

namespace isle::engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(fn));
    }
    // Runs everything posted so far; work posted while draining waits for the next drain. A callback
    // that throws is logged and the ones behind it still run.
    size_t Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& fn : batch) GuardedCall("MainThreadQueue", [] { return "a posted callback"; }, fn);
        return batch.size();
    }
    bool Empty() const {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace isle::engine
