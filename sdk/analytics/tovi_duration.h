// Keyed durations on the core's second counter: seconds gathered per key plus the running stretch.
// A pause folds the stretches (and saves them when the store persists); a resume or a relaunch starts
// new ones, so paused or closed time is never counted. One instance of each store per runtime.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime.h"

namespace isle::sdk {

// Gathers running seconds under string keys and returns them as whole numbers. ToviDuration holds
// the shared state, two maps and a key list per store, and its constructor fixes the mode, the
// storage name and whether the store persists. The stores below add no state of their own: their
// static calls fetch the runtime's instance through GetInstance() and forward to Start, End,
// GetDuration or RemoveKey. A key has to be started before it yields anything but 0.
enum class ToviDurationMode : int32_t { MultipleKey = 1, SingleKey = 2 };

class ToviDuration {
public:
    ToviDuration(std::string keyData, ToviDurationMode mode, bool hasSave);
    virtual ~ToviDuration() = default;

    // Brings back the saved seconds and lets them run on: 10 saved and 5 more played read as 15. A
    // saved value that is not a number is logged and leaves no key behind. Trackers that override
    // this call it first and only then look at their own key.
    virtual void OnLoadGame();
    virtual void LoadDataFromCache();
    virtual void InitStartTime();
    virtual bool Exist(const std::string& key) const;
    virtual void ClearAll();
    // A running key begins again from zero: 4 seconds, a second Start and 1 more second end as 1.
    // In SingleKey mode this also forgets the key that ran before.
    virtual void Start(const std::string& key);
    // Gives 0 for a key that was never started, so callers need no Exist check first.
    virtual int End(const std::string& key);
    // Whole seconds so far, halves to the even neighbour; the key keeps running.
    virtual int GetDuration(const std::string& key);
    // Reads the most recent key and uses it up: after a 2 second stretch the first call gives 2
    // and the next gives 0.
    virtual int GetLastDuration();
    virtual void RemoveKey(const std::string& key);
    virtual void SaveData();
    // ToviTotalTimePlay writes its reported total back through this, so that added ad time becomes
    // part of the key's own seconds.
    virtual void Set(const std::string& key, int value);
    virtual void SaveAllData();
    virtual void OnPauseChanged(bool pause);
    virtual void OnQuit();

    void InitStartTime(const std::string& key);
    const std::optional<std::string>& GetLastKey() const { return lastKey; }
    const std::vector<std::string>& Keys() const { return keys; }

protected:
    // The core's TimeCount; 0 without a core.
    virtual float CurrentTimeCount() const;

    std::map<std::string, float> duration;
    std::vector<std::string> keys;
    std::map<std::string, float> dictStartTime;
    ToviDurationMode mode = ToviDurationMode::MultipleKey;
    std::string keyData;
    std::optional<std::string> lastKey;
    bool hasSave = false;
};

// The stores with their fixed settings. GetInstance() is the runtime's one instance.
template <class Self>
class ToviDurationStore : public ToviDuration {
public:
    using ToviDuration::ToviDuration;
    // Self makes the lookup name the concrete store, so the same key in two stores never shares
    // seconds. It needs a current runtime.
    static Self& GetInstance() { return engine::Runtime::Current().Get<Self>(); }
};

class ToviLevelDuration final : public ToviDurationStore<ToviLevelDuration> {
public:
    // The first argument is the preference name the seconds are saved under; changing it would
    // leave earlier saves unread.
    ToviLevelDuration() : ToviDurationStore("tovi_level_duration", ToviDurationMode::SingleKey, true) {}
    static void StartLevel(const std::string& level) { GetInstance().Start(level); }
    static int EndLevel(const std::string& level) { return GetInstance().End(level); }
    static int GetLevelDuration(const std::string& level) { return GetInstance().GetDuration(level); }
    static void RemoveLevel(const std::string& level) { GetInstance().RemoveKey(level); }
};

class ToviLevelMiniGameDuration final : public ToviDurationStore<ToviLevelMiniGameDuration> {
public:
    ToviLevelMiniGameDuration()
        : ToviDurationStore("tovi_level_mini_game_duration", ToviDurationMode::SingleKey, true) {}
    // Start and end must pass the same pair, since only the joined text is looked up: "match" and
    // "12" become "match_12".
    static std::string GetKey(const std::string& gameName, const std::string& level) { return gameName + "_" + level; }
    static void StartLevel(const std::string& gameName, const std::string& level) {
        GetInstance().Start(GetKey(gameName, level));
    }
    static int EndLevel(const std::string& gameName, const std::string& level) {
        return GetInstance().End(GetKey(gameName, level));
    }
};

class ToviTaskQuestDuration final : public ToviDurationStore<ToviTaskQuestDuration> {
public:
    // MultipleKey lets tasks overlap; starting one leaves the others running.
    ToviTaskQuestDuration() : ToviDurationStore("tovi_task_duration", ToviDurationMode::MultipleKey, true) {}
    static void StartTask(const std::string& task) { GetInstance().Start(task); }
    static int EndTask(const std::string& task) { return GetInstance().End(task); }
    static int GetTaskDuration(const std::string& task) { return GetInstance().GetDuration(task); }
    static void RemoveTask(const std::string& task) { GetInstance().RemoveKey(task); }
};

class DurationWatcher final : public ToviDurationStore<DurationWatcher> {
public:
    DurationWatcher() : ToviDurationStore("DurationWatcher", ToviDurationMode::MultipleKey, true) {}
    static void StartWatch(const std::string& key) { GetInstance().Start(key); }
    static int StopWatch(const std::string& key) { return GetInstance().End(key); }
};

class SingleDurationWatcher final : public ToviDurationStore<SingleDurationWatcher> {
public:
    // This store does not persist, so a relaunch begins without keys.
    SingleDurationWatcher() : ToviDurationStore("SingleDurationWatcher", ToviDurationMode::SingleKey, false) {}
    static bool ExistKey(const std::string& key) { return GetInstance().Exist(key); }
    static void StartWatch(const std::string& key) { GetInstance().Start(key); }
    static int StopWatch(const std::string& key) { return GetInstance().End(key); }
    static int GetCurrentDuration(const std::string& key) { return GetInstance().GetDuration(key); }
    static int GetLast() { return GetInstance().GetLastDuration(); }
};

class SceneDurationWatcher final : public ToviDurationStore<SceneDurationWatcher> {
public:
    SceneDurationWatcher() : ToviDurationStore("SceneDurationWatcher", ToviDurationMode::SingleKey, false) {}
};

}  // namespace isle::sdk
