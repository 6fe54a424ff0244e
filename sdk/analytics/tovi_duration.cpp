// The keyed duration store.
#include "engine/bounded_json.h"
#include "sdk/analytics/tovi_duration.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "sdk/core/tovi_behaviour.h"

namespace isle::sdk {

ToviDuration::ToviDuration(std::string keyData_, ToviDurationMode mode_, bool hasSave_)
    : mode(mode_), keyData(std::move(keyData_)), hasSave(hasSave_) {}

// Without a core the clock reads 0, so a start time taken then is 0 as well.
float ToviDuration::CurrentTimeCount() const {
    auto* core = ToviBehaviour::GetInstance();
    return core ? static_cast<float>(core->TimeCount()) : 0.0f;
}

void ToviDuration::OnLoadGame() { LoadDataFromCache(); }

// Reads the map of key to seconds that SaveData wrote. Missing or empty text leaves the store as
// it is, whereas text that can't be used clears it.
void ToviDuration::LoadDataFromCache() {
    if (!hasSave) return;
    auto* rt = engine::Runtime::TryCurrent();
    if (!rt) return;
    const std::string text = rt->prefs().GetString(keyData, "");
    if (text.empty()) return;
    try {
        auto j = engine::ParseJsonText<nlohmann::ordered_json>(text);
        if (!j.is_object()) throw std::runtime_error("the saved durations are not an object");
        // The values are collected in locals and moved in after the whole text has passed, so an
        // error halfway never leaves a partial set. The ordered JSON type keeps the keys in their
        // saved order.
        std::map<std::string, float> restored;
        std::vector<std::string> order;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!it.value().is_number()) throw std::runtime_error("the value of " + it.key() + " is not a number");
            const double v = it.value().get<double>();
            if (!std::isfinite(v)) throw std::runtime_error("the value of " + it.key() + " is not finite");
            restored[it.key()] = static_cast<float>(v);
            order.push_back(it.key());
        }
        duration = std::move(restored);
        keys = std::move(order);
        // Start times are not saved. Counting begins again from now, on top of the restored
        // seconds.
        InitStartTime();
    } catch (const std::exception& e) {
        engine::Log::Error("ToviDuration", std::string("ToviDuration From Cache: ") + e.what());
        ClearAll();
    }
}

void ToviDuration::InitStartTime() {
    for (const auto& key : keys) InitStartTime(key);
}

void ToviDuration::InitStartTime(const std::string& key) { dictStartTime[key] = CurrentTimeCount(); }

bool ToviDuration::Exist(const std::string& key) const {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Leaves lastKey alone, which lets Start set it before clearing.
void ToviDuration::ClearAll() {
    duration.clear();
    keys.clear();
    dictStartTime.clear();
}

void ToviDuration::Start(const std::string& key) {
    if (mode == ToviDurationMode::SingleKey) {
        lastKey = key;
        ClearAll();
    }
    // Starting a key that already runs puts it back to zero but keeps its place in keys.
    duration[key] = 0;
    if (!Exist(key)) keys.push_back(key);
    dictStartTime[key] = CurrentTimeCount();
}

int ToviDuration::End(const std::string& key) {
    // Has to be read before RemoveKey, after which the key would give 0.
    const int d = GetDuration(key);
    RemoveKey(key);
    return d;
}

// Adds the stored seconds to those since the start time: 12 stored, started at 100 and read at
// 103.6 gives 15.6, returned as 16. An unknown key gives 0.
int ToviDuration::GetDuration(const std::string& key) {
    auto it = duration.find(key);
    if (it == duration.end()) return 0;
    auto start = dictStartTime.find(key);
    // A key without a start time is on hold, as after SaveAllData, and shows its stored seconds
    // alone.
    const float running = start != dictStartTime.end() ? CurrentTimeCount() - start->second : 0.0f;
    // nearbyint rounds halves to even in the default rounding mode.
    const double total = std::nearbyint(static_cast<double>(running) + static_cast<double>(it->second));
    // The limit lies below the largest 32-bit int, so the cast at the end cannot overflow.
    if (!std::isfinite(total) || std::fabs(total) > 2e9) {
        engine::Log::Error("ToviDuration", "duration of " + key + " is out of range");
        return 0;
    }
    return static_cast<int>(total);
}

// Only SingleKey mode sets lastKey. Since End removes the key, a second call gives 0 until the
// next Start.
int ToviDuration::GetLastDuration() {
    if (!lastKey) return 0;
    return End(*lastKey);
}

void ToviDuration::RemoveKey(const std::string& key) {
    keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
    duration.erase(key);
    dictStartTime.erase(key);
}

void ToviDuration::SaveData() {
    if (!hasSave) return;
    auto* rt = engine::Runtime::TryCurrent();
    if (!rt) return;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& key : keys) {
        auto it = duration.find(key);
        if (it != duration.end()) j[key] = static_cast<int64_t>(std::llround(it->second));
    }
    // Invalid UTF-8 in a key is replaced; the default handler would throw in the middle of a save.
    rt->prefs().SetString(keyData, j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void ToviDuration::Set(const std::string& key, int value) {
    duration[key] = static_cast<float>(value);
    InitStartTime(key);
}

// Folds the running time into the stored value: 5 stored and 7 running become 12. Clearing the
// start times then stops the count, so time spent paused is not added and saving again changes
// nothing.
void ToviDuration::SaveAllData() {
    const std::vector<std::string> snapshot = keys;
    for (const auto& key : snapshot) Set(key, GetDuration(key));
    dictStartTime.clear();
    SaveData();
}

// Resuming sets the start times to now, so a pause has to come first to bank the seconds run until
// then.
void ToviDuration::OnPauseChanged(bool pause) {
    if (pause) {
        SaveAllData();
    } else {
        InitStartTime();
    }
}

void ToviDuration::OnQuit() { SaveAllData(); }

}  // namespace isle::sdk
