// Checks of loaded and about-to-be-saved data, and the clean-ups that make a damaged island usable.
// Island ids run from 0 to MaxMap - 1, and mapDataCount is at most MaxMap.
#include <algorithm>
#include <unordered_set>

#include "data/config/config_wrapper_map.h"
#include "data/save/data_controller.h"
#include "engine/log.h"
#include "frame/constants.h"

namespace isle::data {
namespace {
constexpr const char* CLS = "DataController";
std::string Id(int mapId) { return std::to_string(mapId); }

// Returning false from here lets each check in ValidateGameData log its reason and refuse in a
// single statement.
bool Refuse(const std::string& why) {
    engine::Log::Warn(CLS, "ValidateGameData: " + why);
    return false;
}

// Walks the list once with a set of the cells met so far. insert reports false for a cell already
// in the set, so with cells A, B, A the search stops at the third entry. Empty entries and entries
// without a position are passed over. The result points into the list's own entry, so use it
// before the list changes; null means that no cell repeats.
template <class T>
const Vector2IntSerializable* FirstRepeat(const StateList<T>& list) {
    std::unordered_set<Vector2IntSerializable> seen;
    for (const auto& entry : list) {
        if (!entry || !entry->position) continue;
        if (!seen.insert(*entry->position).second) return &*entry->position;
    }
    return nullptr;
}

// Builds a second list in the old order, where the first entry on a cell wins and later ones are
// logged and dropped. The original is not touched until the end, so an exception on the way leaves
// it whole.
template <class T>
void KeepFirstPerCell(StateList<T>& list, const char* what, int mapId) {
    std::unordered_set<Vector2IntSerializable> seen;
    StateList<T> kept;
    kept.reserve(list.size());
    for (const auto& entry : list) {
        if (!entry || !entry->position) continue;
        if (!seen.insert(*entry->position).second) {
            engine::Log::Warn(CLS, std::string("CleanDuplicatePositionData: Removed duplicate ") + what +
                                       " at position " + entry->position->ToString() + " in map " + Id(mapId));
            continue;
        }
        kept.push_back(entry);
    }
    // A list that lost nothing is left alone. Entries that are empty or have no position also make
    // the result shorter, and they go without a log line.
    if (kept.size() < list.size()) list = std::move(kept);
}

// Cuts the list to MAX_FOLLOW_IDS in place but never loses FRIEND_ID if it was there. A list
// within the limit is not touched or reordered.
void TrimIds(std::vector<std::string>& ids, const char* what) {
    if (ids.size() <= static_cast<size_t>(DataController::MAX_FOLLOW_IDS)) return;
    const std::string friendId = frame::Constants::SpecialID::FRIEND_ID;
    // Looked up before the resize, which may cut this id off.
    const bool hadFriend = std::find(ids.begin(), ids.end(), friendId) != ids.end();
    engine::Log::Warn(CLS, std::string("TrimFollowLists: ") + what + " holds " + std::to_string(ids.size()) +
                               " ids, keeping the first " + std::to_string(DataController::MAX_FOLLOW_IDS));
    ids.resize(DataController::MAX_FOLLOW_IDS);
    // With a limit of 3, the ids a, b, c, F become a, b, c; c then makes room and F goes in front:
    // F, a, b. If F survived the cut, as in a, F, b, the rotate moves it to the front and keeps
    // the others in order. The size stays at the limit either way.
    if (hadFriend) {
        auto it = std::find(ids.begin(), ids.end(), friendId);
        if (it == ids.end()) {
            ids.pop_back();
            ids.insert(ids.begin(), friendId);
        } else {
            std::rotate(ids.begin(), it, it + 1);
        }
    }
}
}  // namespace

// Stops at the first broken rule and changes nothing. The limits themselves pass: 100 islands are
// accepted, 101 are refused.
bool DataController::ValidateGameData(const GameData* data) {
    if (!data) return Refuse("no record");
    if (data->level < 1 || data->level > 999) return Refuse("level " + std::to_string(data->level) + " out of range");
    if (data->exp < 0) return Refuse("negative exp");
    if (data->maps.size() > 100) return Refuse("more than 100 islands");
    if (data->inventory.size() > 10000) return Refuse("more than 10000 inventory entries");
    if (data->questsCompleted.size() > 5000) return Refuse("more than 5000 completed quests");
    if (data->tutorials.size() > 100) return Refuse("more than 100 completed tutorials");
    if (data->followingIds.size() > static_cast<size_t>(MAX_FOLLOW_IDS)) return Refuse("too many following ids");
    if (data->followerIds.size() > static_cast<size_t>(MAX_FOLLOW_IDS)) return Refuse("too many follower ids");
    const int maxMap = ConfigWrapperMap::MaxMap();
    // The count may equal MaxMap but an id may not: with a MaxMap of 8, counts 0 to 8 and ids 0 to
    // 7 pass.
    if (data->mapDataCount < 0 || data->mapDataCount > maxMap)
        return Refuse("mapDataCount " + std::to_string(data->mapDataCount) + " out of range");
    if (data->totalPlayTime < 0 || data->totalPlayTime > 999999999) return Refuse("totalPlayTime out of range");
    for (const auto& map : data->maps) {
        if (!map) return Refuse("an island entry is empty");
        if (map->id < 0 || map->id >= maxMap) return Refuse("island id " + Id(map->id) + " out of range");
    }
    return true;
}

// Checks only the id and the sizes of four lists, and logs nothing, so a caller that wants a
// message must write it.
bool DataController::ValidateMapDataForSave(const MapState* map) {
    if (!map || map->id < 0) return false;
    return map->bridgeStates.size() <= static_cast<size_t>(MAX_BRIDGES_PER_MAP) &&
           map->farmStates.size() <= static_cast<size_t>(MAX_FARMS_PER_MAP) &&
           map->treeStates.size() <= static_cast<size_t>(MAX_TREES_PER_MAP) &&
           map->decoration.size() <= static_cast<size_t>(MAX_DECORATIONS_PER_MAP);
}

// Runs the save limits first, which also rules out a null map before the lists are read. Repeated
// cells count only here, in the three lists that CleanDuplicatePositionData can repair.
bool DataController::ValidateMapDataForLoad(const MapState* map) {
    if (!ValidateMapDataForSave(map)) return false;
    if (auto* cell = FirstRepeat(map->resourceStates)) {
        engine::Log::Warn(CLS, "ValidateMapDataForLoad: Duplicate resource position detected at " + cell->ToString() +
                                   " in map " + Id(map->id));
        return false;
    }
    if (auto* cell = FirstRepeat(map->cloudStates)) {
        engine::Log::Warn(CLS, "ValidateMapDataForLoad: Duplicate cloud position detected at " + cell->ToString() +
                                   " in map " + Id(map->id));
        return false;
    }
    if (auto* cell = FirstRepeat(map->loots)) {
        engine::Log::Warn(CLS, "ValidateMapDataForLoad: Duplicate loot position detected at " + cell->ToString() +
                                   " in map " + Id(map->id));
        return false;
    }
    return true;
}

void DataController::CleanDuplicatePositionData(MapState* map) {
    if (!map) return;
    // The lists are cleaned one after another, so if one throws, those before it stay cleaned and
    // the rest stay as they were.
    try {
        KeepFirstPerCell(map->resourceStates, "resource", map->id);
        KeepFirstPerCell(map->cloudStates, "cloud", map->id);
        KeepFirstPerCell(map->loots, "loot", map->id);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, "CleanDuplicatePositionData: Failed to clean map " + Id(map->id) + ": " + e.what());
    }
}

// Derives the count from the highest island id, not from the number of islands: ids 0 and 3 give
// 4. Without a usable island the count is 1, and it never goes above MaxMap, so the range check in
// ValidateGameData accepts it.
void DataController::FixMapDataCount(GameData* data) {
    if (!data) return;
    int count = 0;
    for (const auto& m : data->maps)
        if (m && m->id >= 0) count = std::max(count, m->id + 1);
    count = std::max(count, 1);
    data->mapDataCount = std::min(count, ConfigWrapperMap::MaxMap());
}

void DataController::TrimFollowLists(GameData* data) {
    if (!data) return;
    TrimIds(data->followingIds, "followingIds");
    TrimIds(data->followerIds, "followerIds");
}

}  // namespace isle::data
