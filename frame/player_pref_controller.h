// Typed preference keys of the player's device: small per-device values kept outside the save.
// A bool is an int key (true only when it holds exactly 1); a key never written reads its default.
#pragma once
#include <string>

#include "engine/runtime.h"
#include "frame/dev/tester_gate.h"

namespace isle::frame {

class PlayerPrefController {
public:
// One row makes a key constant, a getter and a setter: CurrentMap gives CurrentMap_KEY,
// CurrentMap() and SetCurrentMap(v). Nothing is cached here; each access goes to the preferences
// of the current Runtime.
#define ISLE_PREF_INT(Prop, Key, Def)                                                              \
    static constexpr const char* Prop##_KEY = Key;                                                 \
    static int Prop() { return engine::Runtime::Current().prefs().GetInt(Key, Def); }              \
    static void Set##Prop(int v) { engine::Runtime::Current().prefs().SetInt(Key, v); }
// The default passes through the same comparison as a stored value: true becomes 1 and reads as
// true, while a stored 2 reads as false. The parentheses keep a compound default whole in front of
// the question mark.
#define ISLE_PREF_BOOL(Prop, Key, Def)                                                             \
    static constexpr const char* Prop##_KEY = Key;                                                 \
    static bool Prop() { return engine::Runtime::Current().prefs().GetInt(Key, (Def) ? 1 : 0) == 1; } \
    static void Set##Prop(bool v) { engine::Runtime::Current().prefs().SetInt(Key, v ? 1 : 0); }
#define ISLE_PREF_FLOAT(Prop, Key, Def)                                                            \
    static constexpr const char* Prop##_KEY = Key;                                                 \
    static float Prop() { return engine::Runtime::Current().prefs().GetFloat(Key, Def); }          \
    static void Set##Prop(float v) { engine::Runtime::Current().prefs().SetFloat(Key, v); }
// The getter returns its own string, so a result already taken is not affected by a later set.
#define ISLE_PREF_STRING(Prop, Key, Def)                                                           \
    static constexpr const char* Prop##_KEY = Key;                                                 \
    static std::string Prop() { return engine::Runtime::Current().prefs().GetString(Key, Def); }   \
    static void Set##Prop(const std::string& v) { engine::Runtime::Current().prefs().SetString(Key, v); }

    // The key string, not the property name, finds the stored value, and the two can differ:
    // CurrentLanguage is kept under "Language" and FirstIAPTimestamp under "first_iap". Changing a
    // key string leaves values already written under the old one unread, and the property falls
    // back to its default; renaming only the property does not.
    ISLE_PREF_FLOAT(InAppProcessedPercent, "inapp_processed_percent", 0.7f)
    ISLE_PREF_INT(CurrentMap, "CurrentMap", 0)
    ISLE_PREF_INT(OldPointTradeBoat, "OldPointTradeBoat", 0)
    ISLE_PREF_STRING(PlayerName, "PlayerName", "Survivor")
    ISLE_PREF_BOOL(HasUserEditedName, "HasUserEditedName", false)
    // A developer switch: it reads as unset wherever the developer tools would not open, so a
    // preference file carried to a player's device cannot skip the tutorials.
    static constexpr const char* SkipTutorial_KEY = "SkipTutorial";
    // Written by hand because the bool macro has no room for a second condition. The gate is asked
    // only when the stored value is 1.
    static bool SkipTutorial() {
        return engine::Runtime::Current().prefs().GetInt(SkipTutorial_KEY, 0) == 1 && TesterGate::Get().Unlocked();
    }
    // Stores the value without asking the gate. After SetSkipTutorial(true) the getter stays false
    // while the gate is locked and turns true once it is unlocked.
    static void SetSkipTutorial(bool v) { engine::Runtime::Current().prefs().SetInt(SkipTutorial_KEY, v ? 1 : 0); }
    // The macro chosen fixes the type a caller gets, whatever the name suggests:
    // IsFirstOrderSources is a string that defaults to "true", and isAcceptPrivacy is an int. Its
    // default of -1 keeps a key never written apart from a stored 0 or 1.
    ISLE_PREF_BOOL(IsWatchedIntro, "IsWatchedIntro", false)
    ISLE_PREF_BOOL(FirstShowLeaderboard, "first_show_leaderboard", true)
    ISLE_PREF_INT(PushNotiTimestamp, "PushNotiTimestamp", 0)
    ISLE_PREF_STRING(CurrentLanguage, "Language", "")
    ISLE_PREF_BOOL(Notification, "Notification", true)
    ISLE_PREF_INT(SessionSinceLastSupply, "SessionSinceLastSupply", 999)
    ISLE_PREF_INT(SupplyPurchaseToday, "SupplyPurchaseToday", 0)
    ISLE_PREF_STRING(DemandIAP, "DemandIAP", "default")
    ISLE_PREF_INT(AvatarIndex, "avatar_index", 1)
    ISLE_PREF_INT(FirstIAPTimestamp, "first_iap", 0)
    ISLE_PREF_INT(LogLevelTimeStamp, "log_level_time_stamp", 0)
    ISLE_PREF_STRING(FBUserID, "facebook_userID", "")
    ISLE_PREF_STRING(FBUserName, "facebook_userName", "")
    ISLE_PREF_STRING(GoogleUserID, "google_userID", "")
    ISLE_PREF_STRING(GoogleUserName, "google_userName", "")
    ISLE_PREF_STRING(IsFirstOrderSources, "is_first_order_source", "true")
    ISLE_PREF_INT(CountAdsFull, "count_ads_full", 0)
    ISLE_PREF_INT(CountAdsReward, "count_ads_reward", 0)
    ISLE_PREF_INT(isAcceptPrivacy, "is_accept_privacy", -1)
    ISLE_PREF_INT(isLoginNotiActive, "is_login_noti_active", 1)
    ISLE_PREF_INT(isLogUserProperties, "is_log_user_properties", 0)
    ISLE_PREF_INT(isPreorderUser, "is_preorder_user", 0)
    ISLE_PREF_INT(TimesPlayedPerDay, "times_played_per_day", 0)
    ISLE_PREF_INT(AdsTimesPlayedPerDay, "ads_times_played_per_day", 0)
    ISLE_PREF_FLOAT(RevenueFor3Ads, "revenue_for_3_ads", 0.0f)
    ISLE_PREF_FLOAT(RevenueFor7Ads, "revenue_for_7_ads", 0.0f)
    ISLE_PREF_FLOAT(RevenueFor12Ads, "revenue_for_12_ads", 0.0f)
    ISLE_PREF_INT(OriginalUserWhaleVisitCount, "original_user_whale_visit_count", -1)
    ISLE_PREF_INT(OriginalUserWhaleLastResetDay, "original_user_whale_last_reset_day", 0)
    ISLE_PREF_STRING(OriginalUserAccountId, "original_user_account_id", "")

#undef ISLE_PREF_INT
#undef ISLE_PREF_BOOL
#undef ISLE_PREF_FLOAT
#undef ISLE_PREF_STRING

    // The Facebook name, else the Google name, else PlayerName.
    static std::string PreferredUsername() {
        // Only an empty name passes the choice on: with no Facebook name and the Google name "g1"
        // the result is "g1", even if the player has set a PlayerName.
        if (auto fb = FBUserName(); !fb.empty()) return fb;
        if (auto g = GoogleUserName(); !g.empty()) return g;
        // Not tested for emptiness: a key never written gives "Survivor", but an empty name that
        // was stored is returned as it is.
        return PlayerName();
    }

    // Used directly by the player-info wrapper; only its presence is tested.
    static constexpr const char* STORY_PROGRESS_MIGRATED_KEY = "story_progress_migrated";
};

}  // namespace isle::frame
