// Rebuilding an island's lookup dictionaries after a load.
#include "data/save/map_state.h"

#include <charconv>
#include <cstdio>

#include "data/save/time_manager_hook.h"
#include "engine/log.h"

namespace isle::data {

std::string Vector2IntSerializable::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

ToolState::ToolState(std::string id_, std::string craftFrom_)
    : id(std::move(id_)), timeStampCreate(TimeManagerHook::UnixTimeNow()), craftFrom(std::move(craftFrom_)) {}

QuestState::QuestState(const QuestData& quest)
    : mapId(quest.mapId),
      id(quest.id),
      hasPlayDialog(quest.dialogId.empty()),
      spawnTimestamp(TimeManagerHook::UnixTimeNow()) {}

std::string DecorType::AssignID() {
    ++CurrentID;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", CurrentID);
    return TypeID + "_" + buf;
}

namespace {

template <class T>
void IndexByCell(const StateList<T>& list,
                 std::unordered_map<Vector2IntSerializable, std::shared_ptr<T>>& dict, const char* what) {
    dict.clear();
    for (const auto& entry : list) {
        if (!entry || !entry->position) continue;
        if (!dict.emplace(*entry->position, entry).second) {
            engine::Log::Warn("MapState", std::string("MapState.UpdateDictionary: Duplicate ") + what +
                                              " position detected at " + entry->position->ToString() +
                                              ", skipping duplicate");
        }
    }
}

// The instance number of "<kind>_<n>" ids: the last of at least three "_" parts, when it is a number.
bool InstanceNumber(const std::string& currentID, int& n) {
    size_t parts = 1;
    for (char c : currentID) parts += c == '_';
    if (parts < 3) return false;
    const char* first = currentID.data() + currentID.rfind('_') + 1;
    const char* last = currentID.data() + currentID.size();
    if (first == last) return false;
    if (*first == '+') ++first;
    auto [p, ec] = std::from_chars(first, last, n);
    return ec == std::errc{} && p == last;
}

}  // namespace

void MapState::UpdateDictionary() {
    IndexByCell(resourceStates, resourceDict, "resource");
    IndexByCell(cloudStates, cloudDict, "cloud");
    IndexByCell(loots, lootDict, "loot");
    UpdateDecorTypesOnly();
}

void MapState::UpdateDecorTypesOnly() {
    decorTypes.clear();
    std::unordered_map<std::string, int> highest;
    for (const auto& d : decoration) {
        if (!d || d->isInStorage) continue;
        decorTypes.try_emplace(d->id, DecorType(d->id));
        if (d->currentID.empty()) continue;
        int n = 0;
        if (!InstanceNumber(d->currentID, n)) continue;
        auto [it, added] = highest.try_emplace(d->id, n);
        if (!added && n > it->second) it->second = n;
    }
    for (const auto& [kind, n] : highest) decorTypes[kind].SetCurrentID(n);
}

}  // namespace isle::data
