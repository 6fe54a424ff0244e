// The in-process servers' clock of a developer run, moved on by the hours a tap script's player spends
// away from the game (the phone put down with the game in the background).
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace isle::app {

struct AwayClock {
    std::shared_ptr<std::atomic<int64_t>> shiftMs = std::make_shared<std::atomic<int64_t>>(0);

    // `base` (the system's clock when empty) plus the time spent away; the servers read it on their threads.
    std::function<int64_t()> Around(std::function<int64_t()> base) const {
        return [base = std::move(base), shift = shiftMs] {
            const int64_t now = base ? base()
                                     : std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count();
            return now + shift->load();
        };
    }
};

}  // namespace isle::app
