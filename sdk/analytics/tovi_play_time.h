// Total play time of the installation and the time of the current session. Both count only running
// time, plus the paused time of an announced full-screen ad, measured on the device clock.
#pragma once
#include <cstdint>
#include <string>

#include "sdk/analytics/tovi_duration.h"

namespace isle::sdk {

// The ad-pause bookkeeping both trackers share.
class AdPauseTracker : public ToviDuration {
public:
    static constexpr int64_t Zero = 0;  // 1970-01-01: no ad pause running

    using ToviDuration::ToviDuration;
    void OnPauseChanged(bool pause) override;
    // Device time now, in Unix milliseconds.
    virtual int64_t GetCurrentTime() const;
    void StartPause();
    void CaculaTimePause();
    void MarkPause();
    void MarkResume();

    int totalPauseTimeSeconds() const { return totalPauseTime; }

protected:
    bool isApplicationPaused = false;
    bool isMarkApplicationPause = false;
    int64_t timeStartPause = Zero;
    int32_t totalPauseTime = 0;
};

class ToviTotalTimePlay final : public AdPauseTracker {
public:
    static constexpr const char* KEY = "time_play_no_pause";
    ToviTotalTimePlay() : AdPauseTracker("ToviTotalTimePlay", ToviDurationMode::SingleKey, true) {}
    static ToviTotalTimePlay& GetInstance() { return engine::Runtime::Current().Get<ToviTotalTimePlay>(); }

    void OnLoadGame() override;
    int GetDuration(const std::string& key) override;
    int GetCurrentTotalTimePlay() { return GetDuration(key); }
    static int GetTotalTimePlay() { return GetInstance().GetCurrentTotalTimePlay(); }

    std::string key = KEY;
};

class ToviSessionTime final : public AdPauseTracker {
public:
    static constexpr const char* KEY = "session_time";
    static constexpr const char* FIRST_SESSION_PREF = "is_first_session_time";
    ToviSessionTime() : AdPauseTracker("ToviSessionTime", ToviDurationMode::SingleKey, false) {}
    static ToviSessionTime& GetInstance() { return engine::Runtime::Current().Get<ToviSessionTime>(); }

    void OnLoadGame() override;
    using ToviDuration::GetDuration;
    static void Start();
    static void Restart();
    // Reads and ends the session.
    static int GetDuration();
    static bool IsFirstSessionTime();
};

}  // namespace isle::sdk
