// Typed reads of a snapshot, the transforms' equality, and the wire form of batches and snapshots.
#include "hosted/cloud/document_store.h"

#include <stdexcept>

namespace isle::hosted {

// Reads typed values out of snapshots, builds field transforms and write batches, and converts
// between these and the JSON sent to and received from the database. A caller fills a WriteBatch
// through its methods, which share the Add helper, and BatchToJson then writes one object per
// write in the order they were added. SnapshotFromJson goes the other way and throws on a
// malformed answer, while the typed getters answer none instead. Transforms are only described
// here; their outcome is computed by the store.
bool DocumentSnapshot::Has(const std::string& field) const { return fields.is_object() && fields.contains(field); }

std::optional<std::string> DocumentSnapshot::GetString(const std::string& field) const {
    if (!Has(field) || !fields[field].is_string()) return std::nullopt;
    return fields[field].get<std::string>();
}

std::optional<int64_t> DocumentSnapshot::GetInt64(const std::string& field) const {
    // A number stored as a float is refused even when it is whole: 3.0 gives none here, while
    // GetDouble reads both 3 and 3.0.
    if (!Has(field) || !fields[field].is_number_integer()) return std::nullopt;
    return fields[field].get<int64_t>();
}

std::optional<double> DocumentSnapshot::GetDouble(const std::string& field) const {
    if (!Has(field) || !fields[field].is_number()) return std::nullopt;
    return fields[field].get<double>();
}

std::optional<bool> DocumentSnapshot::GetBool(const std::string& field) const {
    if (!Has(field) || !fields[field].is_boolean()) return std::nullopt;
    return fields[field].get<bool>();
}

std::optional<std::vector<CloudJson>> DocumentSnapshot::GetListOfMaps(const std::string& field) const {
    if (!Has(field) || !fields[field].is_array()) return std::nullopt;
    std::vector<CloudJson> out;
    for (const auto& e : fields[field]) {
        // One element of another type fails the whole read, so the caller never works on a
        // silently shortened list. An empty array gives an empty list, not none.
        if (!e.is_object()) return std::nullopt;
        out.push_back(e);
    }
    return out;
}

std::optional<std::vector<std::string>> DocumentSnapshot::GetListOfTexts(const std::string& field) const {
    if (!Has(field) || !fields[field].is_array()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& e : fields[field]) {
        if (!e.is_string()) return std::nullopt;
        out.push_back(e.get<std::string>());
    }
    return out;
}

FieldTransform FieldTransform::Union(std::string field, CloudJson values) {
    FieldTransform t;
    t.field = std::move(field);
    t.kind = Kind::ArrayUnion;
    t.values = std::move(values);
    return t;
}

FieldTransform FieldTransform::Remove(std::string field, CloudJson values) {
    // Both array kinds carry their operands in `values`, so only the kind differs from a union.
    FieldTransform t = Union(std::move(field), std::move(values));
    t.kind = Kind::ArrayRemove;
    return t;
}

FieldTransform FieldTransform::Increment(std::string field, CloudJson amount) {
    FieldTransform t;
    t.field = std::move(field);
    t.kind = Kind::Increment;
    t.amount = std::move(amount);
    return t;
}

FieldTransform FieldTransform::RemoveMapsByKey(std::string field, std::string key, CloudJson match) {
    FieldTransform t;
    t.field = std::move(field);
    t.kind = Kind::RemoveMapsByKey;
    t.key = std::move(key);
    t.match = std::move(match);
    return t;
}

FieldTransform FieldTransform::Prepend(std::string field, CloudJson value, size_t keep) {
    FieldTransform t;
    t.field = std::move(field);
    t.kind = Kind::PrependBounded;
    // The explicit array() matters: a bare braced list may be taken for an object, so a value like
    // ["a", 1] would turn into {"a": 1} instead of the list's one element.
    t.values = CloudJson::array({std::move(value)});
    t.keep = keep;
    return t;
}

namespace {
// The returned reference lets the caller go on to set ifVersion, as in batch.Set(...).ifVersion =
// 0. It points into b.writes, so it must be used before another write is added, which may move the
// elements.
DocumentWrite& Add(WriteBatch& b, DocumentWrite::Kind kind, std::string collection, std::string id, CloudJson fields,
                   std::vector<FieldTransform> transforms) {
    DocumentWrite w;
    w.kind = kind;
    w.collection = std::move(collection);
    w.id = std::move(id);
    // Null fields become an empty map, so "fields" goes out as an object whenever it is sent.
    w.fields = fields.is_null() ? CloudJson::object() : std::move(fields);
    w.transforms = std::move(transforms);
    b.writes.push_back(std::move(w));
    return b.writes.back();
}

// The operation names of the wire form. A new Kind needs its own case here, or it would be sent as
// "set".
const char* KindName(DocumentWrite::Kind kind) {
    switch (kind) {
        case DocumentWrite::Kind::Set: return "set";
        case DocumentWrite::Kind::Merge: return "merge";
        case DocumentWrite::Kind::Update: return "update";
        case DocumentWrite::Kind::Delete: return "delete";
    }
    return "set";
}
}  // namespace

DocumentWrite& WriteBatch::Set(std::string collection, std::string id, CloudJson fields) {
    return Add(*this, DocumentWrite::Kind::Set, std::move(collection), std::move(id), std::move(fields), {});
}
DocumentWrite& WriteBatch::Merge(std::string collection, std::string id, CloudJson fields,
                                 std::vector<FieldTransform> transforms) {
    return Add(*this, DocumentWrite::Kind::Merge, std::move(collection), std::move(id), std::move(fields),
               std::move(transforms));
}
DocumentWrite& WriteBatch::Update(std::string collection, std::string id, CloudJson fields,
                                  std::vector<FieldTransform> transforms) {
    return Add(*this, DocumentWrite::Kind::Update, std::move(collection), std::move(id), std::move(fields),
               std::move(transforms));
}
DocumentWrite& WriteBatch::Delete(std::string collection, std::string id) {
    return Add(*this, DocumentWrite::Kind::Delete, std::move(collection), std::move(id), CloudJson::object(), {});
}

CloudJson TransformToJson(const FieldTransform& t) {
    // Only the operands of the transform's own kind are sent; the other members hold defaults and
    // are left out. Prepend("recentLikes", v, 5) gives {"field": "recentLikes", "prepend": v,
    // "keep": 5}.
    CloudJson j = {{"field", t.field}};
    switch (t.kind) {
        case FieldTransform::Kind::ArrayUnion: j["arrayUnion"] = t.values; break;
        case FieldTransform::Kind::ArrayRemove: j["arrayRemove"] = t.values; break;
        case FieldTransform::Kind::Increment: j["increment"] = t.amount; break;
        case FieldTransform::Kind::RemoveMapsByKey:
            j["removeMapsByKey"] = t.key;
            j["value"] = t.match;
            break;
        case FieldTransform::Kind::PrependBounded:
            j["prepend"] = t.values.empty() ? CloudJson() : t.values[0];
            j["keep"] = t.keep;
            break;
    }
    return j;
}

CloudJson BatchToJson(const WriteBatch& batch) {
    CloudJson writes = CloudJson::array();
    for (const auto& w : batch.writes) {
        CloudJson j = {{"op", KindName(w.kind)}, {"collection", w.collection}, {"id", w.id}};
        if (w.kind != DocumentWrite::Kind::Delete) j["fields"] = w.fields;
        if (!w.transforms.empty()) {
            CloudJson ts = CloudJson::array();
            for (const auto& t : w.transforms) ts.push_back(TransformToJson(t));
            j["transforms"] = std::move(ts);
        }
        // Tests whether a version was given, not its value: 0 is a real precondition, met only
        // while the document has never been written, and must be sent.
        if (w.ifVersion) j["ifVersion"] = *w.ifVersion;
        writes.push_back(std::move(j));
    }
    return CloudJson{{"writes", std::move(writes)}};
}

DocumentSnapshot SnapshotFromJson(const CloudJson& j, const std::string& collection, const std::string& id) {
    // Both members are required even when the document is missing, and the version must be an
    // integer in the JSON, so 1.0 is refused.
    if (!j.is_object() || !j.contains("exists") || !j["exists"].is_boolean() || !j.contains("version") ||
        !j["version"].is_number_integer()) {
        throw std::invalid_argument("not a document snapshot");
    }
    DocumentSnapshot s;
    // Taken from the caller's request; a collection or id inside the answer is not read.
    s.collection = collection;
    s.id = id;
    s.exists = j["exists"].get<bool>();
    s.version = j["version"].get<int64_t>();
    // Absent fields leave the empty map, so every typed read gives none. Fields that are present
    // but null or a list throw.
    if (j.contains("fields")) {
        if (!j["fields"].is_object()) throw std::invalid_argument("the snapshot's fields are not a map");
        s.fields = j["fields"];
    }
    return s;
}

}  // namespace isle::hosted
