// Decoration state operations.
#include "data/wrappers/data_wrapper_decoration.h"

#include <algorithm>
#include <optional>

#include "data/config/config_wrapper_decoration.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::data {
namespace {
// These operations work on the current island's decoration list and find an instance by its id
// alone, so the kind and position passed to most calls play no part in the lookup. New instances
// are numbered from both the list and a per-kind counter. Putting one away leaves its state in the
// list with a flag, and a later CreateDecoration with the same id brings it back. Ids marked as
// new live in a separate set held by the current Runtime, and RemoveDecorationID clears an
// instance from both places.
std::shared_ptr<DecorationState> FindDecoration(const std::string& currentID) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return nullptr;
    for (auto& d : map->decoration)
        if (d && d->currentID == currentID) return d;
    return nullptr;
}

// Gives the set a type of its own, by which Runtime::Get finds it.
struct NewDecorationIDs {
    std::unordered_set<std::string> ids;
};
}  // namespace

// Scans the list for the kind's highest number, passes it to the counter, then takes the next.
// With 004 and 002 in the list and the counter at 2, the result ends in 005.
std::string DataWrapperDecoration::AssignDecorID(const std::string& decorType) {
    MapState* map = wrapper::CurrentMap();
    if (!map) {
        engine::Log::Error("DataWrapperDecoration", "no island is open to number " + decorType);
        // A temporary counter supplies the id, so nothing is remembered and a second call without
        // an island gives the same id.
        return DecorType(decorType).AssignID();
    }
    int highest = 0;
    for (auto& d : map->decoration) {
        // Put-away instances are not skipped: they still own their numbers and may be placed
        // again.
        if (!d || d->id != decorType || d->currentID.empty()) continue;
        if (auto n = DecorType::InstanceNumber(d->currentID)) highest = std::max(highest, *n);
    }
    auto it = map->decorTypes.find(decorType);
    if (it == map->decorTypes.end()) it = map->decorTypes.emplace(decorType, DecorType(decorType)).first;
    // The counter may already be above `highest` when the top instance was removed. It then keeps
    // its value, so the removed number is not given out again.
    it->second.SetCurrentID(highest);
    return it->second.AssignID();
}

// Places a new instance or puts an existing one back, depending on whether the id is already in
// the list. Without an open island `decorationCurrentID` is left unwritten.
bool DataWrapperDecoration::CreateDecoration(const std::string& typeID, std::string currentID,
                                             Vector2IntSerializable positon, bool isFlip,
                                             std::string* decorationCurrentID, int level) {
    if (currentID.empty()) currentID = AssignDecorID(typeID);
    MapState* map = wrapper::CurrentMap();
    if (!map) {
        engine::Log::Error("DataWrapperDecoration", "no island is open to place " + currentID);
        return true;
    }
    // A known id is updated in place. Only flip, position and the storage flag change; `typeID`
    // and `level` are ignored, so upgrades and collected rewards survive.
    if (auto existing = FindDecoration(currentID)) {
        existing->isFlip = isFlip;
        existing->position = positon;
        existing->isInStorage = false;
        if (decorationCurrentID) *decorationCurrentID = currentID;
        return true;
    }
    map->decoration.push_back(std::make_shared<DecorationState>(typeID, positon, currentID, isFlip, level));
    if (decorationCurrentID) *decorationCurrentID = currentID;
    auto n = DecorType::InstanceNumber(currentID);
    auto it = map->decorTypes.find(typeID);
    // An id given by the caller may be ahead of the counter, so the counter is told about it. If
    // the kind has no counter yet, the list scan in AssignDecorID will find the number later.
    if (n && it != map->decorTypes.end()) it->second.SetCurrentID(*n);
    return true;
}

// Always appends, without looking for an existing state with this id, so a caller passing its own
// id must know it is unused. Returns null when no island is open.
std::shared_ptr<DecorationState> DataWrapperDecoration::CreateNewDecorationState(const std::string& typeID,
                                                                                 std::string currentID,
                                                                                 Vector2IntSerializable position,
                                                                                 bool isFlip, int level) {
    if (currentID.empty()) currentID = AssignDecorID(typeID);
    MapState* map = wrapper::CurrentMap();
    if (!map) return nullptr;
    auto state = std::make_shared<DecorationState>(typeID, position, currentID, isFlip, level);
    map->decoration.push_back(state);
    return state;
}

std::shared_ptr<DecorationState> DataWrapperDecoration::GetDecorationStateOnMap(const std::string&,
                                                                                const std::string& currentID,
                                                                                Vector2IntSerializable, bool) {
    return FindDecoration(currentID);
}

std::shared_ptr<DecorationState> DataWrapperDecoration::GetDecorationStateByCurrentID(const std::string& id) {
    return FindDecoration(id);
}

// Filters by kind only, so instances in storage are included; check `isInStorage` where that
// matters. The pointers are shared with the island, and edits through them change its state.
std::vector<std::shared_ptr<DecorationState>> DataWrapperDecoration::GetAllDecorationStateOnMap(const std::string& id) {
    std::vector<std::shared_ptr<DecorationState>> out;
    if (MapState* map = wrapper::CurrentMap())
        for (auto& d : map->decoration)
            if (d && d->id == id) out.push_back(d);
    return out;
}

void DataWrapperDecoration::MoveDecoration(const std::string&, const std::string& currentID, Vector2IntSerializable,
                                           Vector2IntSerializable newPos) {
    auto d = FindDecoration(currentID);
    if (!d) {
        engine::Log::Warn("DataWrapperDecoration",
                          "MoveDecoration: Decoration with currentID '" + currentID + "' not found, cannot move");
        return;
    }
    d->position = newPos;
}

int DataWrapperDecoration::GetDecorationLevel(const std::string&, const std::string& currentID, Vector2IntSerializable) {
    auto d = FindDecoration(currentID);
    if (!d) {
        engine::Log::Warn("DataWrapperDecoration",
                          "GetDecorationLevel: Decoration with currentID '" + currentID + "' not found, returning level 0");
        // Zero is also the level of a freshly built building elsewhere, so here only the warning
        // tells a missing decoration apart.
        return 0;
    }
    return d->level;
}

// The state stays in the list to keep its level and history, and storage records the instance id
// so that the same one can be placed again. Kind and id come from the found state, not from the
// arguments.
void DataWrapperDecoration::PutDecorationAway(const std::string&, const std::string& currentID, Vector2IntSerializable) {
    auto d = FindDecoration(currentID);
    if (!d) return;
    d->isInStorage = true;
    DataWrapperStorage::AddObjectToStorage(d->id, d->currentID, 1);
}

void DataWrapperDecoration::HarvestDecoration(const std::string&, const std::string& currentID, Vector2IntSerializable) {
    auto d = FindDecoration(currentID);
    if (!d) return;
    d->rewardCollected += 1;
    d->timeStampCollect = wrapper::Now();
}

std::unordered_set<std::string>& DataWrapperDecoration::NewIDs() {
    return engine::Runtime::Current().Get<NewDecorationIDs>().ids;
}

void DataWrapperDecoration::AddNewDecorationID(const std::string& currentID) { NewIDs().insert(currentID); }

bool DataWrapperDecoration::IsDecorationNew(const std::string& currentID) { return NewIDs().count(currentID) != 0; }

// Takes a placement back for good, unlike PutDecorationAway. The kind's counter is not lowered.
// The new mark is cleared even when no island is open.
void DataWrapperDecoration::RemoveDecorationID(const std::string&, const std::string& currentID) {
    NewIDs().erase(currentID);
    if (MapState* map = wrapper::CurrentMap())
        std::erase_if(map->decoration, [&](const std::shared_ptr<DecorationState>& d) { return d && d->currentID == currentID; });
}

}  // namespace isle::data
