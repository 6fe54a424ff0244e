// Player info operations. Levels come from the level table (ConfigWrapperLevel); analytics go
// through PlayerInfoAnalytics; visits are read from the follow manager's hook.
#include "data/wrappers/data_wrapper_info.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "data/config/config_wrapper_level.h"
#include "data/wrappers/data_wrapper_map.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "data/wrappers/follow_controller_hook.h"
#include "data/wrappers/player_info_analytics.h"
#include "data/save/time_manager_hook.h"
#include "engine/log.h"
#include "frame/addressable_controller.h"
#include "frame/constants.h"
#include "frame/player_pref_controller.h"
#include "frame/time_manager.h"
#include "frame/utils.h"

namespace isle::data {
namespace {

constexpr const char* CLS = "DataWrapperInfo";
constexpr int SECONDS_PER_DAY = 86400;
// Reaching one of these levels sends LogReachUserLevel in addition to the events sent for every
// level-up.
constexpr int REACH_LEVELS[] = {5, 7, 10, 15, 20, 25, 30};

using Prefs = frame::PlayerPrefController;

// Values that belong to the runtime and not to a wrapper object: a new runtime starts from these
// defaults, while a second Initialize leaves all but MaxEnergy untouched.
struct InfoStatics {
    int MaxEnergy = 1000;
    int MaxFood = 2;
    std::shared_ptr<MapState> CurrentMap;
    int EnergyCoolDown = 0;
};
InfoStatics& Statics() { return engine::Runtime::Current().Get<InfoStatics>(); }

// Returns null after logging the operation's name, so each caller must test the result. Code that
// may run before a record exists, such as the frame hooks, calls Data() directly and stays silent.
GameData* Require(const char* op) {
    GameData* d = DataWrapperInfo::Data();
    if (!d) engine::Log::Error(CLS, std::string(op) + ": the wrapper is not initialised");
    return d;
}

// Whole days since the Unix epoch, so the number changes at midnight UTC.
int Today() { return TimeManagerHook::UnixTimeNow() / SECONDS_PER_DAY; }

}  // namespace

// One instance per runtime. Its callbacks may be empty, which is why AddExp tests each one before
// calling it.
PlayerInfoAnalytics& PlayerInfoAnalytics::Get() { return engine::Runtime::Current().Get<PlayerInfoAnalytics>(); }

// The base class stores the record and SetInstance() publishes this wrapper; both come first
// because the static helpers called further down find the record through Data(). The parameter has
// been moved from by then, so the member gameData is used.
void DataWrapperInfo::Initialize(std::shared_ptr<GameData> data) {
    BaseDataWrapper::Initialize(std::move(data));
    SetInstance();
    if (!gameData) {
        engine::Log::Error(CLS, "Initialize: no player record");
        return;
    }
    // Without a row MaxEnergy keeps its earlier value and the rest of the set-up still runs.
    if (const LevelData* row = ConfigWrapperLevel::GetLevelData(gameData->level)) {
        MaxEnergy() = row->maxEnergy;
    } else {
        engine::Log::Error(CLS, "Initialize: no level row for level " + std::to_string(gameData->level));
    }
    SyncUserDataFromPlayerPrefs();
    // The level's clock restarts here, so time between the last session and this one is not
    // counted as play. currentLevelPlayTime is kept and still holds what was booked before.
    gameData->currentLevelStartTime = TimeManagerHook::UnixTimeNow();
    MigrateStoryProgressIfNeeded();
}

// ----- statics ---------------------------------------------------------------------------------------

int& DataWrapperInfo::MaxEnergy() { return Statics().MaxEnergy; }
int& DataWrapperInfo::MaxFood() { return Statics().MaxFood; }
std::shared_ptr<MapState>& DataWrapperInfo::CurrentMap() { return Statics().CurrentMap; }
int& DataWrapperInfo::EnergyCoolDown() { return Statics().EnergyCoolDown; }

// ----- properties over GameData ------------------------------------------------------------------------

#define ISLE_INFO_PROPERTY(Prop, Type, field, fallback)       \
    Type DataWrapperInfo::Prop() {                            \
        GameData* d = Require(#Prop);                         \
        return d ? d->field : fallback;                       \
    }                                                         \
    void DataWrapperInfo::Set##Prop(Type v) {                 \
        if (GameData* d = Require("Set" #Prop)) d->field = v; \
    }

// Each line makes a getter and a setter. Without a record the getter logs and returns the last
// argument (1 for Level, otherwise 0 or false) and the setter logs and does nothing. The setters
// write the bare field: SetLevel, for example, neither updates MaxEnergy nor sends a message.
ISLE_INFO_PROPERTY(Level, int, level, 1)
ISLE_INFO_PROPERTY(Exp, int, exp, 0)
ISLE_INFO_PROPERTY(FirstDayTimeStamp, int, firstDayTimeStamp, 0)
ISLE_INFO_PROPERTY(TotalPlayTime, int, totalPlayTime, 0)
ISLE_INFO_PROPERTY(CurrentLevelStartTime, int, currentLevelStartTime, 0)
ISLE_INFO_PROPERTY(CurrentLevelPlayTime, int, currentLevelPlayTime, 0)
ISLE_INFO_PROPERTY(DecorScore, int, decorScore, 0)
ISLE_INFO_PROPERTY(StoryProgress, int, storyProgress, 0)
ISLE_INFO_PROPERTY(WhaleVisitCount, int, whaleVisitCount, 0)
ISLE_INFO_PROPERTY(WhaleLastResetDay, int, whaleLastResetDay, 0)
ISLE_INFO_PROPERTY(HasUnlockedSocial, bool, hasUnlockedSocial, false)
#undef ISLE_INFO_PROPERTY

std::string DataWrapperInfo::AccountId() {
    GameData* d = Require("AccountId");
    return d ? d->accountId : std::string();
}
void DataWrapperInfo::SetAccountId(const std::string& v) {
    if (GameData* d = Require("SetAccountId")) d->accountId = v;
}
std::string DataWrapperInfo::AvatarId() {
    GameData* d = Require("AvatarId");
    return d ? d->avatarId : std::string();
}
void DataWrapperInfo::SetAvatarId(const std::string& v) {
    GameData* d = Require("SetAvatarId");
    if (!d) return;
    d->avatarId = v;
    // The record keeps the text as given while the preference needs a number, so "abc" is stored
    // as "abc" in the record and as 1 in the preference.
    Prefs::SetAvatarIndex(frame::Utils::TryParseInt(v).value_or(1));
}
std::string DataWrapperInfo::Username() {
    GameData* d = Require("Username");
    return d ? d->username : std::string();
}
void DataWrapperInfo::SetUsername(const std::string& v) {
    GameData* d = Require("SetUsername");
    if (!d) return;
    d->username = v;
    Prefs::SetPlayerName(v);
}
std::vector<int>* DataWrapperInfo::GetAllDayPlayed() {
    GameData* d = Require("GetAllDayPlayed");
    // Points into the record itself: changes through it alter the record, and it must not be kept
    // longer than the record lives.
    return d ? &d->dayPlayed : nullptr;
}

// The preferences win: name and avatar in the record are overwritten, whatever they held.
void DataWrapperInfo::SyncUserDataFromPlayerPrefs() {
    GameData* d = Data();
    if (!d) return;
    d->username = Prefs::PreferredUsername();
    d->avatarId = std::to_string(Prefs::AvatarIndex());
}

// The hooks capture nothing and look up the record on every call, so they follow a later
// Initialize without being installed again. Before there is a record they give level 1 or time 0,
// or do nothing.
void DataWrapperInfo::InstallFrameHooks() {
    frame::AddressableController::PlayerLevel() = [] {
        GameData* d = Data();
        return d ? d->level : 1;
    };
    auto& hooks = frame::TimeManager::Hooks();
    hooks.addTotalPlayTimeMinute = [] {
        // Stops at INT_MAX, because one more increment would overflow a signed int.
        if (GameData* d = Data(); d && d->totalPlayTime < INT_MAX) ++d->totalPlayTime;
    };
    hooks.getLevelStartTime = []() -> int64_t {
        GameData* d = Data();
        return d ? d->currentLevelStartTime : 0;
    };
    hooks.setLevelStartTime = [](int64_t t) {
        // The clock works in 64 bits and the record in int, so the value is limited before the
        // cast.
        if (GameData* d = Data()) d->currentLevelStartTime = static_cast<int>(std::clamp<int64_t>(t, INT_MIN, INT_MAX));
    };
    hooks.addLevelPlayTime = [](int64_t seconds) {
        if (GameData* d = Data()) {
            // The int64_t operand widens the sum, so a total beyond the int range ends at the
            // limit and does not wrap.
            d->currentLevelPlayTime =
                static_cast<int>(std::clamp<int64_t>(d->currentLevelPlayTime + seconds, INT_MIN, INT_MAX));
        }
    };
    // The island hooks act on the island being played; none chosen yet: nothing to book.
    hooks.updateIslandPlayTime = [] {
        // The local copy of the shared pointer keeps the island alive during the call, even if
        // CurrentMap() is reassigned meanwhile.
        if (auto map = CurrentMap()) DataWrapperMap::UpdateIslandPlayTime(map->id);
    };
    hooks.startIslandSession = [] {
        if (auto map = CurrentMap()) DataWrapperMap::StartIslandSession(map->id);
    };
    hooks.getIslandTotalPlayTime = [] {
        auto map = CurrentMap();
        return map ? DataWrapperMap::GetIslandTotalPlayTime(map->id) : 0;
    };
    hooks.getCurrentMap = [] {
        auto map = CurrentMap();
        return map ? map->id : 0;
    };
}

// ----- experience --------------------------------------------------------------------------------------

int DataWrapperInfo::MaxReachableLevel() { return std::min(MAX_PLAYER_LEVEL, ConfigWrapperLevel::GetMaxLevel()); }

// Adds the gain first, then raises the level if the current row's need is met. At level 3 (need
// 150) with 140 experience, a gain of 30 makes 170, which leaves level 4 with 20. A surplus that
// covers the next level too waits for the next call, which may even pass 0.
void DataWrapperInfo::AddExp(int amount) {
    GameData* d = Require("AddExp");
    if (!d) return;
    // Widened before adding, so the sum cannot overflow and the result saturates at the int
    // limits.
    d->exp = static_cast<int>(std::clamp<int64_t>(int64_t{d->exp} + amount, INT_MIN, INT_MAX));

    const LevelData* row = ConfigWrapperLevel::GetLevelData(d->level);
    if (!row) engine::Log::Error(CLS, "AddExp: no level row for level " + std::to_string(d->level));
    // At the highest level the experience just keeps growing. With no row there is no level-up
    // either, but the gain is kept and the two closing messages still go out.
    if (row && d->exp >= row->expNeed && d->level < MaxReachableLevel()) {
        const int now = TimeManagerHook::UnixTimeNow();
        const int start = d->currentLevelStartTime;
        // A start that is unset or not in the past counts as no elapsed time. With now at
        // 1,000,000 and a start of 999,960 it is 40 seconds; 300 booked seconds bring the reported
        // total to 340.
        const int64_t elapsed = (start > 0 && start < now) ? int64_t{now} - start : 0;
        // The cost comes from the row of the level being left, fetched before the level changes.
        d->exp -= row->expNeed;
        d->level += 1;
        d->currentLevelStartTime = now;
        // Reads the booked time and resets it in one step, so the new level starts from zero.
        const int64_t played = std::exchange(d->currentLevelPlayTime, 0);
        const int newLevel = d->level;

        // The test is "at least 5", not "exactly 5", so a record already past level 5 without
        // these hints gets them at its next level-up. They are completed before OnLevelUp is sent.
        if (newLevel >= 5) {
            DataWrapperTutorialDialog::CompletePassiveTutorial(4);
            DataWrapperTutorialDialog::CompletePassiveTutorial(5);
        }
        auto& analytics = PlayerInfoAnalytics::Get();
        if (analytics.SetUserProperty) analytics.SetUserProperty("Level", std::to_string(newLevel));
        // Set before OnLevelUp, so a subscriber that reads MaxEnergy while handling it gets the
        // new level's value.
        if (const LevelData* next = ConfigWrapperLevel::GetLevelData(newLevel)) MaxEnergy() = next->maxEnergy;
        SendMessage(frame::Message(frame::QenMessageType::OnLevelUp));
        const int seconds = static_cast<int>(std::clamp<int64_t>(played + elapsed, INT_MIN, INT_MAX));
        if (analytics.LogLevelUp) analytics.LogLevelUp(newLevel, seconds);
        if (analytics.TrackLevel) analytics.TrackLevel(newLevel);
        if (std::find(std::begin(REACH_LEVELS), std::end(REACH_LEVELS), newLevel) != std::end(REACH_LEVELS) &&
            analytics.LogReachUserLevel) {
            analytics.LogReachUserLevel(newLevel);
        }
    }
    // Both messages follow every gain, with or without a level-up, and come after OnLevelUp. The
    // amount is the one passed in, even where the stored experience was limited.
    SendMessage(frame::Message(frame::QenMessageType::OnReceiveItem, std::string("ss_999"), amount));
    SendMessage(frame::Message(frame::QenMessageType::OnDataChange));
}

// ----- story progress ----------------------------------------------------------------------------------

bool DataWrapperInfo::IsExpeditionDiary(const std::string& resourceId) {
    if (resourceId.size() < 2 || resourceId.compare(0, 2, "s_") != 0) return false;
    // Everything after "s_" must parse as a number, so "s_5x" is refused; 48 and 57 themselves
    // count as pages.
    const std::optional<int> n = frame::Utils::TryParseInt(std::string_view(resourceId).substr(2));
    return n && *n >= 48 && *n <= 57;
}

void DataWrapperInfo::CheckAndUpdateStoryProgress(const std::string& resourceId) {
    GameData* d = Require("CheckAndUpdateStoryProgress");
    // Pages are not told apart: gaining the same one twice counts twice, up to the cap. Once the
    // cap is reached no message is sent.
    if (!d || !IsExpeditionDiary(resourceId) || d->storyProgress >= MAX_STORY_PROGRESS) return;
    d->storyProgress += 1;
    SendMessage(frame::Message(frame::QenMessageType::OnDataChange));
}

bool DataWrapperInfo::HasStoryProgressBeenInitialized() {
    // The key's presence is what counts, not its value.
    return engine::Runtime::Current().prefs().HasKey(Prefs::STORY_PROGRESS_MIGRATED_KEY);
}

int DataWrapperInfo::CalculateStoryProgressFromInventory() {
    GameData* d = Data();
    if (!d) return 0;
    // Summed in 64 bits and limited at the end: stacks of 6, 5 and 3 pages make 14, which is
    // returned as 10.
    int64_t pages = 0;
    for (const CountObject& c : d->inventory) {
        if (IsExpeditionDiary(c.id)) pages += c.countValue;
    }
    return static_cast<int>(std::clamp<int64_t>(pages, 0, MAX_STORY_PROGRESS));
}

void DataWrapperInfo::MigrateStoryProgressIfNeeded() {
    GameData* d = Data();
    if (!d || HasStoryProgressBeenInitialized()) return;
    d->storyProgress = CalculateStoryProgressFromInventory();
    auto& prefs = engine::Runtime::Current().prefs();
    // Marked only after the record has its value; from then on the inventory no longer overrides
    // storyProgress.
    prefs.SetInt(Prefs::STORY_PROGRESS_MIGRATED_KEY, 1);
    prefs.Save();
}

// ----- home-player values ------------------------------------------------------------------------------

int DataWrapperInfo::GetOriginalUserWhaleVisitCount() {
    const int stored = Prefs::OriginalUserWhaleVisitCount();
    // A negative value stands for "nothing stored"; 0 is a real count and is returned as it is.
    if (stored >= 0) return stored;
    const int count = frame::Constants::Value::WHALE_VISIT_COUNT;
    Prefs::SetOriginalUserWhaleVisitCount(count);
    // A reset day that is already stored is kept; only 0, meaning none, is replaced by today.
    if (Prefs::OriginalUserWhaleLastResetDay() == 0) Prefs::SetOriginalUserWhaleLastResetDay(Today());
    engine::Runtime::Current().prefs().Save();
    return count;
}

int DataWrapperInfo::GetOriginalUserWhaleLastResetDay() {
    const int stored = Prefs::OriginalUserWhaleLastResetDay();
    // During a visit the preference is returned even when it is 0. At home a 0 falls back to the
    // record's day.
    if (FollowControllerHook::IsVisitorMode()) return stored;
    if (stored > 0) return stored;
    GameData* d = Data();
    return d ? d->whaleLastResetDay : 0;
}

std::string DataWrapperInfo::GetOriginalUserAccountId() {
    std::string stored = Prefs::OriginalUserAccountId();
    if (!stored.empty()) return stored;
    GameData* d = Data();
    return d ? d->accountId : std::string();
}

// Fills only the values that are still missing. It needs a registered follow manager and no visit
// under way, otherwise it writes nothing.
void DataWrapperInfo::SyncOriginalUserDataToPlayerPrefs() {
    GameData* d = Data();
    if (!d || !FollowControllerHook::IsRegistered() || FollowControllerHook::IsVisitorMode()) return;
    if (Prefs::OriginalUserWhaleVisitCount() < 0) {
        Prefs::SetOriginalUserWhaleVisitCount(d->whaleVisitCount < 0 ? frame::Constants::Value::WHALE_VISIT_COUNT
                                                                      : d->whaleVisitCount);
        // Setting today here means the check below no longer finds 0, so the record's reset day is
        // used only if the count was already stored but the day was not.
        if (Prefs::OriginalUserWhaleLastResetDay() == 0) Prefs::SetOriginalUserWhaleLastResetDay(Today());
    }
    if (Prefs::OriginalUserWhaleLastResetDay() == 0) Prefs::SetOriginalUserWhaleLastResetDay(d->whaleLastResetDay);
    if (Prefs::OriginalUserAccountId().empty()) Prefs::SetOriginalUserAccountId(d->accountId);
}

void DataWrapperInfo::ForceSyncOriginalUserDataToPlayerPrefs() {
    GameData* d = Data();
    if (!d || !FollowControllerHook::IsRegistered() || FollowControllerHook::IsVisitorMode()) return;
    const int stored = Prefs::OriginalUserWhaleVisitCount();
    // The stored count can be set or lowered but not raised: with 3 stored, a record of 4 leaves 3
    // and a record of 1 makes it 1. The day and the account id are replaced in any case.
    if (stored < 0 || stored > d->whaleVisitCount) Prefs::SetOriginalUserWhaleVisitCount(d->whaleVisitCount);
    Prefs::SetOriginalUserWhaleLastResetDay(d->whaleLastResetDay);
    Prefs::SetOriginalUserAccountId(d->accountId);
}

}  // namespace isle::data
