// Frame time of one runtime and the injectable device UTC clock. No game code reads a clock directly.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>

namespace isle::engine {

struct Time {
    int64_t frameCount = 0;
    float deltaTime = 0;          // scaled
    double time = 0;              // scaled seconds since start
    float unscaledDeltaTime = 0;
    double unscaledTime = 0;      // real seconds since start
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
};

// Device UTC time in milliseconds since the Unix epoch.
class UtcClock {
public:
    virtual ~UtcClock() = default;
    virtual int64_t NowMs() const = 0;
    int64_t NowSeconds() const { return NowMs() / 1000; }
};

class SystemClock final : public UtcClock {
public:
    int64_t NowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
};

// Test clock: set or advanced by hand; the runtime also advances it by each frame's real delta.
class ManualClock final : public UtcClock {
public:
    explicit ManualClock(int64_t startMs = DEFAULT_START_MS) : ms_(startMs) {}
    int64_t NowMs() const override { return ms_.load(); }
    void SetMs(int64_t ms) { ms_ = ms; }
    void AdvanceMs(int64_t ms) { ms_ += ms; }
    // 2026-01-01 00:00:00 UTC: a fixed, ordinary day for deterministic runs.
    static constexpr int64_t DEFAULT_START_MS = 1767225600000LL;

private:
    std::atomic<int64_t> ms_;
};

}  // namespace isle::engine
