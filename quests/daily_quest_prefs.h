// The daily board's preferences: yesterday's and today's watched ads, and whether the board has been
// opened since the day began.
#pragma once
#include <string>

#include "engine/preferences.h"
#include "engine/runtime.h"

namespace isle::quests {

struct DailyQuestPrefs {
    static constexpr const char* ADS_TODAY_KEY = "ads_watched_today";
    static constexpr const char* ADS_YESTERDAY_KEY = "ads_watched_yesterday";
    static constexpr const char* IS_OPEN_KEY = "is_open_dailyquest";

    static engine::Preferences& Prefs() { return engine::Runtime::Current().prefs(); }
    static int AdsWatchedToday() { return Prefs().GetInt(ADS_TODAY_KEY, 0); }
    static int AdsWatchedYesterday() { return Prefs().GetInt(ADS_YESTERDAY_KEY, 0); }
    static bool IsOpenToday() { return Prefs().GetString(IS_OPEN_KEY, "false") != "false"; }
    static void SetOpenToday(bool open) { Prefs().SetString(IS_OPEN_KEY, open ? "true" : "false"); }
};

}  // namespace isle::quests
