// What the cloud service checks of cloud copies before they are used, and the repairs it makes: shared
// cells of a cloud island (first object wins), a fallback for a missing island, the island list put in
// order before each upload and after each download. Its limits are its own, not the local save's.
#include <algorithm>
#include <unordered_set>

#include "cloud/firebase_service_controller.h"
#include "data/save/data_controller.h"
#include "data/save/game_data.h"
#include "data/save/map_state.h"
#include "data/save/save_record.h"
#include "engine/log.h"
#include "frame/cloud_seams.h"

namespace isle::cloud {
namespace {
// Decides whether a downloaded record or island may be used, and puts islands into a shape the
// upload can rely on. A record's text is parsed and then held against fixed ranges; an island is
// either cleaned in place and checked again (cloud) or just checked (device).
// VerifyAndFixMapDataIntegrity works on the record it is given, so PostData must call it before it
// detaches the islands. Problems are reported through the log and the return value, and standard
// exceptions in the repairs are caught here.
constexpr const char* CLS = "FirebaseServiceController";
using data::MapState;
std::string Id(int mapId) { return std::to_string(mapId); }

// The lists placed by cell, in the order they are checked and cleaned.
template <class F>
void ForEachPlacedList(MapState& map, F&& f) {
    // The const overload below must name the same lists. A list that was checked but not cleaned
    // would make a cloud island with a shared cell there fail for good.
    f(map.resourceStates, "resource");
    f(map.cloudStates, "cloud");
    f(map.loots, "loot");
}
// The read-only twin, which lets ValidateMapDataPositions walk a const island.
template <class F>
void ForEachPlacedList(const MapState& map, F&& f) {
    f(map.resourceStates, "resource");
    f(map.cloudStates, "cloud");
    f(map.loots, "loot");
}
}  // namespace

// All bounds are inclusive: level 999 and 100 islands pass, level 1000 and 101 islands do not. The
// followed and follower ids have no limit here.
bool FirebaseServiceController::ValidateRemoteGameData(const data::GameData* d) const {
    if (!d || d->level < 1 || d->level > 999) return false;
    if (d->exp < 0) return false;
    // Written as a negated range so that NaN is refused too: both comparisons with NaN are false,
    // whereas `randIndex < 0 || randIndex > 1` would let it through.
    if (!(d->randIndex >= 0 && d->randIndex <= 1)) return false;
    // The lists of an in-memory record always exist; ReadRemoteGameData refuses a text without them.
    if (d->maps.size() > 100 || d->inventory.size() > 10000 || d->questsCompleted.size() > 5000 ||
        d->tutorials.size() > 1000)
        return false;
    if (d->mapDataCount < 0 || d->mapDataCount > 100) return false;
    return d->totalPlayTime >= 0 && d->totalPlayTime <= 999'999'999;
}

std::optional<data::GameData> FirebaseServiceController::ReadRemoteGameData(const std::string& json) const {
    data::GameData record;
    std::string error;
    // The callback looks at the JSON itself, because a list that is absent from the text could not
    // be told from an empty one in the finished record. A non-empty return value is the error
    // text; an empty one accepts.
    const bool read = data::SaveRecord::Parse(json, record, &error, [](const nlohmann::ordered_json& j) -> std::string {
        for (const char* key : {"maps", "inventory", "activeEvents", "questsCompleted", "tutorials", "followingIds",
                                "followerIds"}) {
            auto it = j.find(key);
            // An absent key, a null and a value of another type are all refused alike.
            if (it == j.end() || !it->is_array()) return std::string("the cloud record has no list ") + key;
        }
        return {};
    });
    if (!read) {
        engine::Log::Warn(CLS, "ReadRemoteGameData: " + error);
        return std::nullopt;
    }
    // A record outside its ranges is turned down without a log line, unlike a text that fails to
    // parse.
    if (!ValidateRemoteGameData(&record)) return std::nullopt;
    return record;
}

// The size limits come first and apply to both origins. An island over a limit is refused as it
// stands, with no cleaning and no log line. After that `isFromCloud` decides whether the island
// may be changed.
bool FirebaseServiceController::ValidateMapDataConsistent(MapState* map, bool isFromCloud) const {
    if (!map || map->id < 0 || map->bridgeStates.size() > 100 || map->farmStates.size() > 1000 ||
        map->treeStates.size() > 1000 || map->decoration.size() > 5000)
        return false;
    if (isFromCloud) {
        const bool ok = ValidateAndCleanMapDataFromCloud(map);
        if (!ok) engine::Log::Warn(CLS, "ValidateMapDataConsistent: Map " + Id(map->id) + " from cloud has unfixable issues");
        return ok;
    }
    // A device island is left as it is: a shared cell is reported and refused, and its objects
    // stay in their lists.
    const bool ok = ValidateMapDataPositions(map);
    if (!ok) engine::Log::Error(CLS, "ValidateMapDataConsistent: Map " + Id(map->id) + " has duplicate positions");
    return ok;
}

// Each list has its own set of seen cells, so a resource and a loot may share a cell but two loots
// may not. Entries without a position are passed over and do not make the island fail.
bool FirebaseServiceController::ValidateMapDataPositions(const MapState* map) const {
    if (!map) return false;
    bool ok = true;
    ForEachPlacedList(*map, [&](const auto& list, const char* what) {
        // A return inside the lambda leaves just the current list. This test is what skips the
        // remaining lists, so one duplicate is logged per call.
        if (!ok) return;
        std::unordered_set<data::Vector2IntSerializable> seen;
        for (const auto& entry : list) {
            if (!entry || !entry->position) continue;
            if (seen.insert(*entry->position).second) continue;
            engine::Log::Warn(CLS, std::string("ValidateMapDataPositions: Duplicate ") + what + " position at " +
                                       entry->position->ToString() + " in map " + Id(map->id));
            ok = false;
            return;
        }
    });
    return ok;
}

// Rebuilds each list in its old order with the first object of every cell. Objects A (4, 7), B (4,
// 7) and C (1, 1) become A and C. The result depends on list order, so sorting a list beforehand
// would change which object survives.
void FirebaseServiceController::CleanDuplicatePositionsInMap(MapState* map) const {
    if (!map) return;
    try {
        ForEachPlacedList(*map, [&](auto& list, const char* what) {
            std::unordered_set<data::Vector2IntSerializable> seen;
            std::decay_t<decltype(list)> kept;
            kept.reserve(list.size());
            for (const auto& entry : list) {
                // Stricter than the check: an absent entry or one without a position is dropped
                // here without a log line.
                if (!entry || !entry->position) continue;
                if (!seen.insert(*entry->position).second) {
                    engine::Log::Warn(CLS, std::string("CleanDuplicatePositionsInMap: Removed duplicate ") + what +
                                               " at position " + entry->position->ToString() + " in map " + Id(map->id));
                    continue;
                }
                kept.push_back(entry);
            }
            // Replaced once the new list is complete. If an exception comes earlier, this list
            // keeps its old content, while lists already handled stay cleaned.
            list = std::move(kept);
        });
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, "CleanDuplicatePositionsInMap: Failed to clean map " + Id(map->id) + ": " + e.what());
    }
}

bool FirebaseServiceController::ValidateAndCleanMapDataFromCloud(MapState* map) const {
    try {
        CleanDuplicatePositionsInMap(map);
        // The cleaning logs its own exceptions and returns normally, so this second check is what
        // tells whether it worked. A null island passes through the cleaning and is refused here.
        return ValidateMapDataPositions(map);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, "ValidateAndCleanMapDataFromCloud: Failed to clean map " + Id(map ? map->id : -1) +
                                    ": " + e.what());
        return false;
    }
}

// Builds an island with a single unlocked bridge, for example "br_3_0" for id 3. The result is not
// null: if UpdateDictionary throws, the error is logged and the island is returned anyway.
std::shared_ptr<MapState> FirebaseServiceController::CreateFallbackMap(int mapId) const {
    auto map = std::make_shared<MapState>();
    map->id = mapId;
    auto bridge = std::make_shared<data::BridgeState>("br_" + Id(mapId) + "_0");
    bridge->isUnlocked = true;
    map->bridgeStates.push_back(bridge);
    try {
        map->UpdateDictionary();
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, "CreateFallbackMap: Failed to initialize fallback map " + Id(mapId) + ": " + e.what());
    }
    return map;
}

// Sorts by id, makes sure island 0 exists and raises mapDataCount. It does not remove duplicates:
// the stable sort leaves two islands of one id side by side in their old order, and PostData then
// stops on them.
void FirebaseServiceController::VerifyAndFixMapDataIntegrity(data::GameData* gameData) const {
    if (!gameData) return;
    try {
        auto& maps = gameData->maps;
        // An absent entry sorts first and is skipped by every reader.
        std::stable_sort(maps.begin(), maps.end(), [](const auto& a, const auto& b) {
            return (a ? a->id : -1) < (b ? b->id : -1);
        });
        if (std::none_of(maps.begin(), maps.end(), [](const auto& m) { return m && m->id == 0; })) {
            engine::Log::Warn(CLS, "VerifyAndFixMapDataIntegrity: Map 0 missing, creating fallback");
            // Inserted at the very front, ahead of absent entries as well.
            maps.insert(maps.begin(), CreateFallbackMap(0));
        }
        // Starts at 1 because island 0 is now in the list. Ids 0, 2 and 5 give 6: the count is the
        // highest id plus one, so gaps are included.
        int count = 1;
        for (const auto& m : maps)
            if (m) count = std::max(count, m->id + 1);
        // The count is raised but not lowered. A record with island 0 alone and a count of 9 keeps
        // 9, since islands can be known without being in memory.
        gameData->mapDataCount = std::max(gameData->mapDataCount, count);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("VerifyAndFixMapDataIntegrity: Failed to verify map data integrity: ") + e.what());
    }
}

namespace {
// Either flag is enough. They are read from the class of the same name in `frame`, not from this
// service.
bool DeveloperOnly(const char* operation) {
    const auto& seam = frame::FirebaseServiceController::Get();
    if (seam.isTestMode || seam.isTester) return true;
    engine::Log::Warn(CLS, std::string(operation) + ": Function only available in test mode");
    return false;
}
}  // namespace

void FirebaseServiceController::TestMapDataConsistency() const {
    if (!DeveloperOnly("TestMapDataConsistency")) return;
    try {
        auto* dc = data::DataController::Self();
        if (!dc || !dc->gameData || dc->gameData->maps.empty()) {
            engine::Log::Error(CLS, "TestMapDataConsistency: No game data available");
            return;
        }
        for (const auto& map : dc->gameData->maps) {
            if (!map) {
                engine::Log::Error(CLS, "TestMapDataConsistency: NULL map found in gameData.maps");
                continue;
            }
            // Passing false keeps this a pure check; true would remove objects from the player's
            // live islands.
            if (!ValidateMapDataConsistent(map.get(), false))
                engine::Log::Error(CLS, "Map " + Id(map->id) + " failed validation - this may cause sync issues!");
        }
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("TestMapDataConsistency: Exception during test: ") + e.what());
    }
}

void FirebaseServiceController::ForceRegenerateMapIntegrity() const {
    if (!DeveloperOnly("ForceRegenerateMapIntegrity")) return;
    try {
        // Works directly on the live record, so the new order, an added island 0 and the raised
        // count stay in it.
        if (auto* dc = data::DataController::Self(); dc && dc->gameData) VerifyAndFixMapDataIntegrity(dc->gameData.get());
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("ForceRegenerateMapIntegrity: Exception: ") + e.what());
    }
}

}  // namespace isle::cloud
