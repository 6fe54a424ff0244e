// One entry of the player's storage: an item id, the instance ids of the stored objects of that kind,
// and a count stored as a JSON string like CountObject's.
#pragma once
#include <string>
#include <vector>

#include "data/save/saved_keys.h"
#include "engine/json_record.h"

namespace isle::data {

struct StoreObject {
    std::string id;
    std::vector<std::string> currentIDs;
    mutable std::string count = "0";  // stored text of countValue; refreshed before every write
    int countValue = 0;               // never stored

    StoreObject() = default;
    StoreObject(std::string id, int count);

    static StoreObject Zero();

    // No duplicate check: the caller owns the instance ids.
    void AddID(std::string currentID) { currentIDs.push_back(std::move(currentID)); }

    void OnBeforeSerialize() const;
    void OnAfterDeserialize();

    // The id list takes no part in equality or hash.
    static bool Equals(const StoreObject& x, const StoreObject& y);
    static int GetHashCode(const StoreObject& obj);
    friend bool operator==(const StoreObject& x, const StoreObject& y) { return Equals(x, y); }
};
ISLE_JSON_RECORD(StoreObject, id, currentIDs, count)
ISLE_SAVED_KEYS(StoreObject, "id")

}  // namespace isle::data
