// The hosted document database as the game sees it: documents in collections, read whole with their
// version, queried by one field's equality, written in atomic batches with transforms and version
// preconditions, and followed by live listeners. Every answer ends on the main thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json_deep_equal.h"
#include "hosted/cloud/cloud_result.h"

namespace isle::hosted {

using CloudJson = nlohmann::ordered_json;

struct DocumentSnapshot {
    std::string collection;
    std::string id;
    bool exists = false;
    // Rises with every commit that changes the document, its deletion included; 0 for one never written.
    int64_t version = 0;
    CloudJson fields = CloudJson::object();

    bool Has(const std::string& field) const;
    // Typed reads: none when the field is absent or holds another type.
    std::optional<std::string> GetString(const std::string& field) const;
    std::optional<int64_t> GetInt64(const std::string& field) const;  // whole numbers only
    std::optional<double> GetDouble(const std::string& field) const;
    std::optional<bool> GetBool(const std::string& field) const;
    // An array read as a list of maps fails (none) when any element is not a map, as an array of texts.
    std::optional<std::vector<CloudJson>> GetListOfMaps(const std::string& field) const;
    std::optional<std::vector<std::string>> GetListOfTexts(const std::string& field) const;
};

// Equality of two values as the transforms compare them (the cloud service's own).
using engine::DeepEqual;

// A change of one field computed by the database from what it holds at commit time.
struct FieldTransform {
    enum class Kind {
        ArrayUnion,       // appends each value no element equals
        ArrayRemove,      // removes every element equal to one of the values
        Increment,        // adds `amount`, exact when concurrent; a missing or non-number field becomes it
        RemoveMapsByKey,  // removes the maps whose `key` equals `match`, and the texts equal to it
        PrependBounded,   // puts `values[0]` first and keeps at most `keep` elements
    };
    std::string field;
    Kind kind = Kind::ArrayUnion;
    CloudJson values = CloudJson::array();
    CloudJson amount = 0;
    std::string key;
    CloudJson match;
    size_t keep = 0;

    static FieldTransform Union(std::string field, CloudJson values);
    static FieldTransform Remove(std::string field, CloudJson values);
    static FieldTransform Increment(std::string field, CloudJson amount);
    static FieldTransform RemoveMapsByKey(std::string field, std::string key, CloudJson match);
    static FieldTransform Prepend(std::string field, CloudJson value, size_t keep);
    bool IsRemoval() const { return kind == Kind::ArrayRemove || kind == Kind::RemoveMapsByKey; }
};

struct DocumentWrite {
    enum class Kind {
        Set,     // the document becomes these fields
        Merge,   // these fields replaced, the others kept; creates the document
        Update,  // as Merge, but fails when the document is missing, and the whole batch with it
        Delete,  // a missing document counts as deleted
    };
    Kind kind = Kind::Set;
    std::string collection;
    std::string id;
    CloudJson fields = CloudJson::object();
    std::vector<FieldTransform> transforms;  // after the fields, in order
    std::optional<int64_t> ifVersion;        // the batch fails unless the document's version is this
};

// All of it lands or none of it.
struct WriteBatch {
    std::vector<DocumentWrite> writes;

    DocumentWrite& Set(std::string collection, std::string id, CloudJson fields);
    DocumentWrite& Merge(std::string collection, std::string id, CloudJson fields,
                         std::vector<FieldTransform> transforms = {});
    DocumentWrite& Update(std::string collection, std::string id, CloudJson fields,
                          std::vector<FieldTransform> transforms = {});
    DocumentWrite& Delete(std::string collection, std::string id);
};

// A live listener's registration; the listener runs until Stop (or the store goes).
class ListenerRegistration {
public:
    ListenerRegistration() = default;
    explicit ListenerRegistration(std::function<void()> stop) : stop_(std::move(stop)) {}
    void Stop() {
        if (auto stop = std::exchange(stop_, nullptr)) stop();
    }
    bool Active() const { return static_cast<bool>(stop_); }

private:
    std::function<void()> stop_;
};

class IDocumentStore {
public:
    using OnSnapshot = std::function<void(const DocumentSnapshot&)>;
    using OnListenError = std::function<void(const CloudError&)>;

    virtual ~IDocumentStore() = default;
    virtual CloudResult<DocumentSnapshot> Get(const std::string& collection, const std::string& id) = 0;
    // The documents whose `field` equals `value`, at most `limit` of them.
    virtual CloudResult<std::vector<DocumentSnapshot>> QueryEqual(const std::string& collection,
                                                                  const std::string& field, const CloudJson& value,
                                                                  size_t limit) = 0;
    virtual CloudResult<Done> Commit(WriteBatch batch) = 0;
    // A snapshot at once (exists false for a missing document), then after the commits that touch the
    // document: the latest, never an older one after a newer; close commits may come as one.
    virtual ListenerRegistration Listen(const std::string& collection, const std::string& id, OnSnapshot onSnapshot,
                                        OnListenError onError = {}) = 0;
    // Delivers what is due; the game calls it once a frame.
    virtual void Update() {}
};

// The wire form of a batch and of snapshots, shared by the HTTP client and the tests.
CloudJson BatchToJson(const WriteBatch& batch);
CloudJson TransformToJson(const FieldTransform& t);
// Throws std::invalid_argument for an answer that is no snapshot.
DocumentSnapshot SnapshotFromJson(const CloudJson& j, const std::string& collection, const std::string& id);

}  // namespace isle::hosted
