// Play time and session time trackers.
#include "sdk/analytics/tovi_play_time.h"

namespace isle::sdk {
namespace {
// Adds the length of announced ad pauses, taken from the device clock, to the seconds the base
// class counts. The announcement and the application's pause may come in either order: the later
// one stamps timeStartPause. Once the application runs again the stretch becomes whole seconds in
// totalPauseTime, which the next duration read adds and clears.
constexpr int64_t MS_1971 = 31'536'000'000;  // the first moment after 1970
}

void AdPauseTracker::OnPauseChanged(bool pause) {
    isApplicationPaused = pause;
    ToviDuration::OnPauseChanged(pause);
    if (pause && isMarkApplicationPause) {
        timeStartPause = GetCurrentTime();
        isMarkApplicationPause = false;
    }
    if (!pause && !isMarkApplicationPause) CaculaTimePause();
}

int64_t AdPauseTracker::GetCurrentTime() const {
    auto* rt = engine::Runtime::TryCurrent();
    return rt ? rt->clock().NowMs() : 0;
}

void AdPauseTracker::StartPause() {
    timeStartPause = GetCurrentTime();
    isMarkApplicationPause = false;
}

void AdPauseTracker::CaculaTimePause() {
    // Zero means no pause is running; without this check the whole time since 1970 would be added.
    if (timeStartPause < MS_1971) return;
    // Parts of a second are dropped: 20,999 ms add 20.
    totalPauseTime += static_cast<int32_t>((GetCurrentTime() - timeStartPause) / 1000);
    timeStartPause = Zero;
}

void AdPauseTracker::MarkPause() {
    isMarkApplicationPause = true;
    if (isApplicationPaused) {
        timeStartPause = GetCurrentTime();
        isMarkApplicationPause = false;
    }
}

void AdPauseTracker::MarkResume() {
    isMarkApplicationPause = false;
    if (!isApplicationPaused) CaculaTimePause();
}

void ToviTotalTimePlay::OnLoadGame() {
    ToviDuration::OnLoadGame();
    // Start would reset a restored total, so only a missing key is started.
    if (!Exist(key)) Start(key);
}

int ToviTotalTimePlay::GetDuration(const std::string& k) {
    const int base = ToviDuration::GetDuration(k);
    if (k != key) return base;
    const int sum = base + totalPauseTime;
    // Set stores the sum with this time in it, so keeping it would count the ad again on the next
    // read.
    totalPauseTime = 0;
    Set(k, sum);
    return sum;
}

void ToviSessionTime::OnLoadGame() {
    ToviDuration::OnLoadGame();
    Restart();
}

void ToviSessionTime::Start() { GetInstance().ToviDuration::Start(KEY); }

void ToviSessionTime::Restart() {
    GetInstance().RemoveKey(KEY);
    Start();
}

int ToviSessionTime::GetDuration() {
    auto& self = GetInstance();
    const int d = self.ToviDuration::GetDuration(std::string(KEY)) + self.totalPauseTime;
    self.totalPauseTime = 0;
    self.RemoveKey(KEY);
    return d;
}

bool ToviSessionTime::IsFirstSessionTime() {
    auto& prefs = engine::Runtime::Current().prefs();
    if (prefs.HasKey(FIRST_SESSION_PREF)) return false;
    // Only the key's presence is checked, so the stored 0 has no meaning.
    prefs.SetInt(FIRST_SESSION_PREF, 0);
    return true;
}

}  // namespace isle::sdk
