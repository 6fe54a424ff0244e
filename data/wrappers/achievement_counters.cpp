// Achievement counters over the current island (DataWrapperInfo::CurrentMap).
#include "data/wrappers/achievement_counters.h"

#include <unordered_map>
#include <vector>

#include "data/wrappers/data_wrapper_info.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::data {
namespace {

constexpr const char* CLS = "DataWrapperQuest";

// Kept on the runtime, so a new runtime starts uninitialised with an empty queue.
struct QuestWrapperQueue {
    bool initialized = false;
    std::vector<std::function<void()>> onInitialize;
};
QuestWrapperQueue& Queue() { return engine::Runtime::Current().Get<QuestWrapperQueue>(); }

// Checks bounds only, 0 to 100 inclusive: unused numbers between the enum values, such as 13, pass
// as well.
bool ValidType(int type) { return type >= 0 && type <= AchievementCounters::MAX_TYPE; }

// Grows the per-type list on demand: type 2 on an empty list makes entries 0 to 2. Callers check
// ValidType first, since the type is used directly as a size.
AchievementIndex& IndexOf(MapState& map, int type) {
    if (map.achievementDict.size() <= static_cast<size_t>(type)) map.achievementDict.resize(type + 1);
    return map.achievementDict[type];
}

}  // namespace

std::shared_ptr<AchievementState> AchievementCounters::GetAchievement(AchievementType type, const std::string& id) {
    return GetAchievement(static_cast<int>(type), id);
}

std::shared_ptr<AchievementState> AchievementCounters::GetAchievement(int type, const std::string& id) {
    auto& map = DataWrapperInfo::CurrentMap();
    if (!map || !ValidType(type)) {
        engine::Log::Error(CLS, "GetAchievement(" + std::to_string(type) + ", " + id + "): " +
                                    (map ? "no such achievement type" : "no current island") +
                                    "; the count is not kept");
        // A real record rather than null, so callers can raise the count without a check; the
        // change is lost with the record.
        return std::make_shared<AchievementState>(AchievementState{type, id, 0});
    }
    AchievementIndex& index = IndexOf(*map, type);
    if (auto* found = index.Find(id)) return *found;
    const bool buildHouse = type == static_cast<int>(AchievementType::BuildHouse);
    auto state = std::make_shared<AchievementState>(AchievementState{type, id, buildHouse && id != "b_0_1" ? -1 : 0});
    // List and index share one record, so a count raised through the returned pointer shows in
    // both.
    map->achievement.push_back(state);
    index.Set(id, state);
    return state;
}

void AchievementCounters::AddAchievementIfNeeded(AchievementType type, const std::string& id) {
    (void)GetAchievement(type, id);
}

void AchievementCounters::LoadAchievementDictionary(const std::shared_ptr<MapState>& map) {
    if (!IsQuestWrapperInitialized()) {
        // The lambda holds the shared_ptr, so the island stays alive until the call runs.
        QueueOnInitialize([map] { LoadAchievementDictionary(map); });
        return;
    }
    if (!map) return;
    // Must come first: it drops null entries, which the loop below would dereference, and leaves
    // one record per key.
    DeduplicateAchievementList(map.get());
    for (const auto& state : map->achievement) {
        if (!ValidType(state->type)) {
            engine::Log::Warn(CLS, "LoadAchievementDictionary: island " + std::to_string(map->id) +
                                       " has a counter of unknown type " + std::to_string(state->type) + " (" +
                                       state->id + "); left out of the index");
            continue;
        }
        AchievementIndex& index = IndexOf(*map, state->type);
        auto* entry = index.Find(state->id);
        // A record already in the index stays and only takes the loaded count, so pointers handed
        // out earlier keep seeing the current value.
        if (!entry) entry = &index.Set(state->id, state);
        (*entry)->count = state->count;
    }
}

void AchievementCounters::DeduplicateAchievementList(MapState* map) {
    if (!map) return;
    std::unordered_map<std::string, size_t> slot;  // key -> position in `kept`
    std::vector<std::shared_ptr<AchievementState>> kept;
    for (const auto& state : map->achievement) {
        if (!state) continue;
        const std::string key = std::to_string(state->type) + "_" + state->id;
        // try_emplace stores kept.size() only for a new key, and that is the place push_back then
        // fills. With counts 5 and then 9 for one key, the 9 replaces the 5 in its first position;
        // on a tie the earlier record stays.
        auto [it, added] = slot.try_emplace(key, kept.size());
        if (added) {
            kept.push_back(state);
        } else if (kept[it->second]->count < state->count) {
            kept[it->second] = state;
        }
    }
    map->achievement = std::move(kept);
}

void AchievementCounters::SyncAchievementListFromDict(MapState* map) {
    // An index never built (as after reading) would otherwise wipe the saved list.
    if (!map || map->achievementDict.empty()) return;
    map->achievement.clear();
    for (const AchievementIndex& index : map->achievementDict) {
        for (const auto& [id, state] : index) map->achievement.push_back(state);
    }
}

void AchievementCounters::OnQuestWrapperInitialized() {
    auto& q = Queue();
    // Set before the calls run: a queued LoadAchievementDictionary tests this flag again and would
    // otherwise queue itself once more.
    q.initialized = true;
    // Taken out of the queue first, so a call that queues another does not alter the vector being
    // walked.
    auto calls = std::move(q.onInitialize);
    q.onInitialize.clear();
    for (auto& call : calls) call();
}

bool AchievementCounters::IsQuestWrapperInitialized() { return Queue().initialized; }

// Appends without looking at the flag; a call added after initialisation waits for the next
// OnQuestWrapperInitialized.
void AchievementCounters::QueueOnInitialize(std::function<void()> call) { Queue().onInitialize.push_back(std::move(call)); }

}  // namespace isle::data
