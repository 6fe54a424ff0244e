// Rebuilding an island's lookup dictionaries after a load.
#include "data/save/map_state.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "data/save/time_manager_hook.h"
#include "engine/log.h"
#include "frame/utils.h"

namespace isle::data {

std::string Vector2IntSerializable::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

ToolState::ToolState(std::string id_, std::string craftFrom_)
    : id(std::move(id_)), timeStampCreate(TimeManagerHook::UnixTimeNow()), craftFrom(std::move(craftFrom_)) {}

// With no dialog to play, the flag starts out true, as if the dialog had already been played.
QuestState::QuestState(const QuestData& quest)
    : mapId(quest.mapId),
      id(quest.id),
      hasPlayDialog(quest.dialogId.empty()),
      spawnTimestamp(TimeManagerHook::UnixTimeNow()) {}

// Counts up before formatting, so CurrentID equals the number just handed out. The padding is a
// minimum width: after 7 comes _008, after 999 comes _1000.
std::string DecorType::AssignID() {
    ++CurrentID;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", CurrentID);
    return TypeID + "_" + buf;
}

namespace {

// Empty entries and those without a position are skipped silently. The dictionary shares the
// list's records but copies the cell as its key, so a record that moves stays under its old cell
// until the next rebuild.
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

}  // namespace

// Two underscores are required because a kind such as d_25 holds one itself and would otherwise
// read as instance 25; d_25_032 gives 32.
std::optional<int> DecorType::InstanceNumber(const std::string& currentID) {
    if (std::count(currentID.begin(), currentID.end(), '_') < 2) return std::nullopt;
    return frame::Utils::TryParseInt(std::string_view(currentID).substr(currentID.rfind('_') + 1));
}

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
        // Stored decorations neither create a kind nor raise its number.
        if (!d || d->isInStorage) continue;
        decorTypes.try_emplace(d->id, DecorType(d->id));
        if (d->currentID.empty()) continue;
        const std::optional<int> n = DecorType::InstanceNumber(d->currentID);
        if (!n) continue;
        auto [it, added] = highest.try_emplace(d->id, *n);
        if (!added && *n > it->second) it->second = *n;
    }
    // Each kind here got its entry in the loop above, so operator[] never creates one with an
    // empty TypeID. A highest number of -3 is ignored by SetCurrentID and the counter stays 0.
    for (const auto& [kind, n] : highest) decorTypes[kind].SetCurrentID(n);
}

}  // namespace isle::data
