// An item id with an amount: costs, rewards, requirements and inventory entries. Stored with the amount
// as a JSON string ("count"); code reads and writes the integer countValue.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "data/save/saved_keys.h"
#include "engine/json_record.h"

namespace isle::data {

struct CountObject {
    std::string id;
    mutable std::string count = "0";  // stored text of countValue; refreshed before every write
    int countValue = 0;               // never stored

    CountObject() = default;
    CountObject(std::string id, int count);

    // A new empty reward ("ss_004" x 0) on every call.
    static CountObject Zero();

    void OnBeforeSerialize() const;
    void OnAfterDeserialize();

    // Equal when the ids match (ordinal) and the amounts match.
    static bool Equals(const CountObject& x, const CountObject& y);
    static int GetHashCode(const CountObject& obj);
    friend bool operator==(const CountObject& x, const CountObject& y) { return Equals(x, y); }
};
ISLE_JSON_RECORD(CountObject, id, count)
ISLE_SAVED_KEYS(CountObject, "id")

// The amount read back from a stored count text: plain decimal, else the scrambled form of older saves
// (cut at the first "c"), else 1 with an error logged under `cls`.
int ReadStoredCount(std::string_view count, std::string_view cls);
// The same reading without the fallback: none when the text holds no amount.
std::optional<int> TryReadStoredCount(std::string_view count);
// The hash of the text id + "_" + amount, shared by both count records.
int CountHash(const std::string& id, int amount);

}  // namespace isle::data
