// isle-cloud's rules and its batches: the names it takes, the caps on what it stores, who may write
// which document and how, and the transforms applied at commit time. Every check runs in the server;
// a refusal names its status and changes nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/cloud/cloud_database.h"
#include "engine/json_deep_equal.h"

namespace isle::backend::cloud {

constexpr size_t MAX_ID_CHARS = 128;
constexpr size_t MAX_WRITES_PER_BATCH = 500;
constexpr size_t MAX_DOCUMENT_BYTES = 2 * 1024 * 1024;
constexpr size_t MAX_FIELD_DEPTH = 24;  // a document's nesting; the request's JSON is bounded before it
constexpr int MAX_ISLAND = 999;
constexpr size_t MAX_QUERY_LIMIT = 100;

// 1 to 128 characters of A-Z, a-z, 0-9, "_" and "-".
bool ValidId(const std::string& id);
// "Main", "Follows" or "Map_0" to "Map_999".
bool ValidCollection(const std::string& collection);
// A plain top-level field name: 1 to 64 of A-Z, a-z, 0-9 and "_".
bool ValidFieldName(const std::string& field);

struct Transform {
    enum class Kind { ArrayUnion, ArrayRemove, Increment, RemoveMapsByKey, PrependBounded };
    std::string field;
    Kind kind = Kind::ArrayUnion;
    Json values = Json::array();  // union, remove; prepend's one element
    Json amount = 0;
    std::string key;
    Json match;
    size_t keep = 0;
    bool IsRemoval() const { return kind == Kind::ArrayRemove || kind == Kind::RemoveMapsByKey; }
};

struct Write {
    enum class Op { Set, Merge, Update, Delete };
    Op op = Op::Set;
    DocKey key;
    Json fields = Json::object();
    std::vector<Transform> transforms;
    std::optional<int64_t> ifVersion;
};

// A request's batch, or CommitRefused (400) for a malformed one: unknown operations, bad names, too
// many writes, values nested too deep.
std::vector<Write> ParseBatch(const Json& body);

// The checks that need no stored document: `caller` (empty: no sign-in) writes only its own Main,
// Map_<n> and Follows, and another player's Follows only through the narrow follow, unfollow and like
// operations. Throws CommitRefused (401, 403).
void CheckWrites(const std::string& caller, const std::vector<Write>& writes);

// The documents a batch reads at commit time, in the order `Decide` gets them: each written one, and
// the caller's Follows when the batch likes someone.
std::vector<DocKey> BatchKeys(const std::string& caller, const std::vector<Write>& writes);

// Applies the batch to the documents of BatchKeys at `version`, all or nothing. Throws CommitRefused:
// 409 for a failed precondition, 404 for an update of a missing document, 403 for a second like, 413
// for a document past its cap.
std::vector<std::optional<StoredDoc>> ApplyWrites(const std::string& caller, const std::vector<Write>& writes,
                                                  const std::vector<DocKey>& keys,
                                                  const std::vector<StoredDoc>& current, int64_t version);

// Transforms' equality: maps by key sets and values whatever their order, numbers by value.
using engine::DeepEqual;

// What `viewer` (empty: signed out) may read of a document: another player's "deviceId" is never served.
Json ServedFields(const std::string& viewer, const DocKey& key, const Json& fields);

}  // namespace isle::backend::cloud
