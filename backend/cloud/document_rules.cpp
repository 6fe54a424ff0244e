// The rules table of isle-cloud and its batch semantics.
#include "backend/cloud/document_rules.h"

#include <algorithm>
#include <map>
#include <set>

namespace isle::backend::cloud {
namespace {

// A prepend to another player's recentLikes must name exactly this number, so a caller can't
// shorten the list with a keep of 1 or let it grow with 100.
constexpr size_t RECENT_LIKES_KEPT = 5;
// The upper limit for any prepend, also in the caller's own documents. It is checked while
// parsing, so Apply can rely on keep being 1 to 100.
constexpr int64_t MAX_PREPEND_KEEP = 100;

// Leaves by exception, so one refusal anywhere ends the whole batch. As it never returns, the
// switch cases in CheckOthersTransform can end with it and need no break.
[[noreturn]] void Refuse(int status, const std::string& message) { throw CommitRefused{status, message}; }

// Plain ranges instead of isalnum, so the result depends on no locale. The dash is allowed in
// document ids but not in field names.
bool NameChar(char c, bool dash) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || (dash && c == '-');
}

// Counts nested containers: 5 gives 0, {} gives 1 and {"a": [1]} gives 2.
size_t Depth(const Json& j) {
    if (!j.is_structured()) return 0;
    size_t deepest = 0;
    for (const auto& e : j) deepest = std::max(deepest, Depth(e));
    return deepest + 1;
}

// A missing member comes back as null, so callers handle "absent" and "wrong type" with one type
// check.
Json Member(const Json& o, const char* name) {
    auto it = o.find(name);
    return it == o.end() ? Json() : *it;
}

bool Contains(const Json& array, const Json& value) {
    return std::any_of(array.begin(), array.end(), [&](const Json& e) { return DeepEqual(e, value); });
}

// Looks at userId alone; the map's other members are free. The type is checked before get, which
// would throw on anything but a text.
bool IsCallersMap(const Json& v, const std::string& caller) {
    return v.is_object() && v.contains("userId") && v["userId"].is_string() && v["userId"].get<std::string>() == caller;
}

// Reads every kind it finds and counts them, and refuses at the end unless there was exactly one.
// With both "increment" and "prepend", kinds is 2 and the half-overwritten transform is never
// used.
Transform ParseTransform(const Json& j) {
    if (!j.is_object()) Refuse(400, "a transform is not a map");
    Transform t;
    const Json field = Member(j, "field");
    if (!field.is_string() || !ValidFieldName(field.get<std::string>())) Refuse(400, "a transform's field is not a plain name");
    t.field = field.get<std::string>();
    int kinds = 0;
    if (j.contains("arrayUnion")) {
        ++kinds;
        t.kind = Transform::Kind::ArrayUnion;
        t.values = j["arrayUnion"];
    }
    if (j.contains("arrayRemove")) {
        ++kinds;
        t.kind = Transform::Kind::ArrayRemove;
        t.values = j["arrayRemove"];
    }
    if (j.contains("increment")) {
        ++kinds;
        t.kind = Transform::Kind::Increment;
        t.amount = j["increment"];
        if (!t.amount.is_number()) Refuse(400, "an increment is not a number");
    }
    if (j.contains("removeMapsByKey")) {
        ++kinds;
        t.kind = Transform::Kind::RemoveMapsByKey;
        const Json key = j["removeMapsByKey"];
        if (!key.is_string() || !ValidFieldName(key.get<std::string>())) Refuse(400, "removeMapsByKey names no plain key");
        t.key = key.get<std::string>();
        // A missing "value" is null here and is refused with the same line as maps and arrays.
        t.match = Member(j, "value");
        if (t.match.is_structured() || t.match.is_null()) Refuse(400, "removeMapsByKey matches a text or a number");
    }
    if (j.contains("prepend")) {
        ++kinds;
        t.kind = Transform::Kind::PrependBounded;
        // Wrapped in an array of one, so the new entry is values[0] in both the check and Apply.
        t.values = Json::array({j["prepend"]});
        const Json keep = Member(j, "keep");
        // The type test comes first; get would turn 2.5 into 2 and let it through.
        if (!keep.is_number_integer() || keep.get<int64_t>() < 1 || keep.get<int64_t>() > MAX_PREPEND_KEEP) {
            Refuse(400, "a prepend keeps 1 to " + std::to_string(MAX_PREPEND_KEEP) + " elements");
        }
        t.keep = static_cast<size_t>(keep.get<int64_t>());
    }
    if (kinds != 1) Refuse(400, "a transform names one kind");
    if ((t.kind == Transform::Kind::ArrayUnion || t.kind == Transform::Kind::ArrayRemove) && !t.values.is_array()) {
        Refuse(400, "an array transform takes an array");
    }
    return t;
}

// Two whole numbers stay whole, 3 + 1 = 4, so a counter is not turned into a floating-point value.
// If either has a fraction the sum does too: 3 + 0.5 = 3.5.
Json Added(const Json& a, const Json& amount) {
    if (a.is_number_integer() && amount.is_number_integer()) return a.get<int64_t>() + amount.get<int64_t>();
    return a.get<double>() + amount.get<double>();
}

// Works on a copy of the field's array and stores it at the end. A field that is missing or holds
// something other than an array counts as an empty one, so an array transform always leaves an
// array behind.
void Apply(Json& fields, const Transform& t) {
    auto it = fields.find(t.field);
    const bool present = it != fields.end();
    Json array = present && it->is_array() ? *it : Json::array();
    switch (t.kind) {
        case Transform::Kind::ArrayUnion:
            // Compares with the array as it grows, so repeats within the values are dropped too:
            // [1, 2] with [2, 3, 3] becomes [1, 2, 3].
            for (const auto& v : t.values)
                if (!Contains(array, v)) array.push_back(v);
            break;
        case Transform::Kind::ArrayRemove: {
            Json kept = Json::array();
            for (const auto& e : array)
                if (!Contains(t.values, e)) kept.push_back(e);
            array = std::move(kept);
            break;
        }
        case Transform::Kind::RemoveMapsByKey: {
            Json kept = Json::array();
            for (const auto& e : array) {
                // Drops maps whose key has the value and also bare elements equal to it. With key
                // "userId" and value "a", the list [{"userId": "a", "x": 1}, "a", {"userId": "b"}]
                // keeps just the last map.
                const bool byKey = e.is_object() && e.contains(t.key) && DeepEqual(e[t.key], t.match);
                if (!byKey && !DeepEqual(e, t.match)) kept.push_back(e);
            }
            array = std::move(kept);
            break;
        }
        case Transform::Kind::PrependBounded: {
            // The new entry is in before the bound is checked, so it is always kept. With keep 5
            // and five old entries, the first four follow it and the last one falls out.
            Json out = Json::array({t.values[0]});
            // A list that is not all maps is no list of entries: the new one starts it over.
            if (!std::all_of(array.begin(), array.end(), [](const Json& e) { return e.is_object(); })) array = Json::array();
            for (const auto& e : array) {
                if (out.size() >= t.keep) break;
                out.push_back(e);
            }
            array = std::move(out);
            break;
        }
        case Transform::Kind::Increment:
            // A missing or non-numeric field takes the amount as its value. The return is needed:
            // the line after the switch would overwrite the number with an array.
            fields[t.field] = present && it->is_number() ? Added(*it, t.amount) : t.amount;
            return;
    }
    fields[t.field] = std::move(array);
}

// Tells BatchKeys which writes to another player are likes and so need the caller's own Follows.
bool IsLikeTransform(const Transform& t) {
    return (t.field == "likes" && t.kind == Transform::Kind::Increment) ||
           (t.field == "recentLikes" && t.kind == Transform::Kind::PrependBounded);
}

// The transforms another player's Follows takes from `caller`.
void CheckOthersTransform(const std::string& caller, const Write& w, const Transform& t) {
    const bool followArray = t.field == "follower" || t.field == "following";
    switch (t.kind) {
        case Transform::Kind::ArrayUnion:
            if (t.field == "follower" && t.values.size() == 1 && IsCallersMap(t.values[0], caller)) return;
            Refuse(403, "another player's Follows takes only the caller's own follower map");
        case Transform::Kind::ArrayRemove:
            // The empty case is tested separately because all_of is true for an empty list.
            // Entries may be maps with the caller's userId or the bare id.
            if (followArray && !t.values.empty() &&
                std::all_of(t.values.begin(), t.values.end(), [&](const Json& v) {
                    return IsCallersMap(v, caller) || (v.is_string() && v.get<std::string>() == caller);
                })) {
                return;
            }
            Refuse(403, "only the caller's own entries leave another player's follow lists");
        case Transform::Kind::RemoveMapsByKey:
            if (followArray && t.key == "userId" && t.match.is_string() && t.match.get<std::string>() == caller) return;
            Refuse(403, "only the caller's own entries leave another player's follow lists");
        case Transform::Kind::Increment:
            // Exactly one whole step, so neither 5 nor -1 passes. Update is required because
            // ApplyWrites answers 404 for a missing document, where a merge would create it.
            if (t.field == "likes" && t.amount.is_number_integer() && t.amount.get<int64_t>() == 1 &&
                w.op == Write::Op::Update) {
                return;
            }
            Refuse(403, "another player's likes rise by one, in an update");
        case Transform::Kind::PrependBounded:
            if (t.field == "recentLikes" && t.keep == RECENT_LIKES_KEPT && IsCallersMap(t.values[0], caller) &&
                w.op == Write::Op::Update) {
                return;
            }
            Refuse(403, "another player's recent likes take the caller's own entry, keeping " +
                            std::to_string(RECENT_LIKES_KEPT));
    }
}

}  // namespace

// Empty ids need their own test, since all_of accepts an empty text.
bool ValidId(const std::string& id) {
    return !id.empty() && id.size() <= MAX_ID_CHARS &&
           std::all_of(id.begin(), id.end(), [](char c) { return NameChar(c, true); });
}

bool ValidCollection(const std::string& collection) {
    if (collection == "Main" || collection == "Follows") return true;
    if (collection.rfind("Map_", 0) != 0) return false;
    const std::string n = collection.substr(4);
    // Leading zeros are refused so that an island has a single name: Map_7 is valid, Map_007 is
    // not. The limit of three characters, with the digit test below, also keeps std::stoi from
    // throwing.
    if (n.empty() || n.size() > 3 || (n.size() > 1 && n[0] == '0')) return false;
    return std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }) && std::stoi(n) <= MAX_ISLAND;
}

bool ValidFieldName(const std::string& field) {
    return !field.empty() && field.size() <= 64 &&
           std::all_of(field.begin(), field.end(), [](char c) { return NameChar(c, false); });
}

// Checks form alone, without knowing the caller or any stored document, and refuses with 400. The
// first bad write refuses the batch, so CheckWrites and ApplyWrites get only well-formed ones.
std::vector<Write> ParseBatch(const Json& body) {
    const Json writes = body.is_object() ? Member(body, "writes") : Json();
    if (!writes.is_array() || writes.empty()) Refuse(400, "a batch is {\"writes\": [...]} with one write or more");
    if (writes.size() > MAX_WRITES_PER_BATCH) {
        Refuse(400, "a batch holds at most " + std::to_string(MAX_WRITES_PER_BATCH) + " writes");
    }
    std::vector<Write> out;
    for (const auto& j : writes) {
        if (!j.is_object()) Refuse(400, "a write is not a map");
        Write w;
        const Json op = Member(j, "op");
        // An op that is missing or not a text becomes an empty name and ends as unknown.
        const std::string name = op.is_string() ? op.get<std::string>() : "";
        if (name == "set") w.op = Write::Op::Set;
        else if (name == "merge") w.op = Write::Op::Merge;
        else if (name == "update") w.op = Write::Op::Update;
        else if (name == "delete") w.op = Write::Op::Delete;
        else Refuse(400, "unknown write operation");
        const Json collection = Member(j, "collection");
        const Json id = Member(j, "id");
        if (!collection.is_string() || !ValidCollection(collection.get<std::string>())) {
            Refuse(400, "the collection is none of Main, Follows and Map_0 to Map_999");
        }
        if (!id.is_string() || !ValidId(id.get<std::string>())) {
            Refuse(400, "a document id is 1 to 128 characters of A-Z, a-z, 0-9, _ and -");
        }
        w.key = {collection.get<std::string>(), id.get<std::string>()};
        if (j.contains("fields")) {
            if (!j["fields"].is_object()) Refuse(400, "a write's fields are not a map");
            w.fields = j["fields"];
            for (auto it = w.fields.begin(); it != w.fields.end(); ++it) {
                if (!ValidFieldName(it.key())) Refuse(400, "a field is not a plain name");
            }
            if (Depth(w.fields) > MAX_FIELD_DEPTH) Refuse(400, "a document nests too deep");
        }
        if (j.contains("transforms")) {
            if (!j["transforms"].is_array()) Refuse(400, "a write's transforms are not an array");
            for (const auto& t : j["transforms"]) w.transforms.push_back(ParseTransform(t));
            // The list and the transform's own map count as levels here: [{"field": "f",
            // "arrayUnion": [1]}] is already 3 deep. The values therefore have two levels less
            // than the limit.
            if (Depth(j["transforms"]) > MAX_FIELD_DEPTH) Refuse(400, "a transform nests too deep");
        }
        if (w.op == Write::Op::Delete && (!w.fields.empty() || !w.transforms.empty())) {
            Refuse(400, "a delete carries no fields");
        }
        // Without ifVersion the write is unconditional; an explicit 0 is still compared with the
        // stored version.
        if (j.contains("ifVersion")) {
            if (!j["ifVersion"].is_number_integer() || j["ifVersion"].get<int64_t>() < 0) {
                Refuse(400, "ifVersion is a whole number from 0");
            }
            w.ifVersion = j["ifVersion"].get<int64_t>();
        }
        out.push_back(std::move(w));
    }
    return out;
}

// Decides who may write what from the batch alone. What depends on stored documents, such as a
// farm liked earlier, is left to ApplyWrites.
void CheckWrites(const std::string& caller, const std::vector<Write>& writes) {
    if (caller.empty()) Refuse(401, "a write needs a signed-in player's token");
    std::map<std::string, int> likes, recent;  // per target
    for (const auto& w : writes) {
        // Skips the remaining checks of this loop, so the caller may set, merge, update or delete
        // their own documents with any valid fields.
        if (w.key.id == caller) continue;  // the caller's own Main, Map_<n> and Follows
        if (w.key.collection != "Follows") {
            Refuse(403, "another player's " + w.key.collection + " document is not the caller's to write");
        }
        if (w.op != Write::Op::Merge && w.op != Write::Op::Update) {
            Refuse(403, "another player's Follows is only merged into or updated");
        }
        if (!w.fields.empty() || w.transforms.empty()) {
            Refuse(403, "another player's Follows changes only through follow, unfollow and like");
        }
        for (const auto& t : w.transforms) {
            CheckOthersTransform(caller, w, t);
            if (t.field == "likes") ++likes[w.key.id];
            if (t.field == "recentLikes") ++recent[w.key.id];
        }
    }
    // If a likes b, the batch needs the increment on b's Follows and also an arrayUnion of "b"
    // into likedUsers on a's own, in any order. Without that record ApplyWrites could not
    // recognise a second like.
    for (const auto& [target, n] : likes) {
        if (n > 1) Refuse(403, "one like of a farm at a time");
        const bool recorded = std::any_of(writes.begin(), writes.end(), [&](const Write& w) {
            return w.key == DocKey{"Follows", caller} && w.op != Write::Op::Delete &&
                   std::any_of(w.transforms.begin(), w.transforms.end(), [&](const Transform& t) {
                       return t.field == "likedUsers" && t.kind == Transform::Kind::ArrayUnion &&
                              Contains(t.values, Json(target));
                   });
        });
        if (!recorded) Refuse(403, "a like goes with the liked farm in the caller's own likedUsers");
    }
    for (const auto& [target, n] : recent) {
        // Runs after the likes are checked, so a target found there already has its valid like. An
        // entry in recentLikes can't be added without raising the count.
        if (n > 1 || !likes.count(target)) Refuse(403, "a recent like goes with its like");
    }
}

// Lists each document once, in order of first use. ApplyWrites takes this list with the documents
// read for it, index by index.
std::vector<DocKey> BatchKeys(const std::string& caller, const std::vector<Write>& writes) {
    std::vector<DocKey> keys;
    bool likes = false;
    for (const auto& w : writes) {
        if (std::find(keys.begin(), keys.end(), w.key) == keys.end()) keys.push_back(w.key);
        if (w.key.id != caller &&
            std::any_of(w.transforms.begin(), w.transforms.end(), [](const Transform& t) { return IsLikeTransform(t); })) {
            likes = true;
        }
    }
    // ApplyWrites looks up earlier likes in this document, so it must be among those read even
    // when no write names it.
    const DocKey own{"Follows", caller};
    if (likes && std::find(keys.begin(), keys.end(), own) == keys.end()) keys.push_back(own);
    return keys;
}

// Works on copies and either throws or returns one entry per key, empty for a document that did
// not change. Writes run in order, and a later one sees the result of those before it. `keys` must
// contain the key of every write, and `current` must match it index by index.
std::vector<std::optional<StoredDoc>> ApplyWrites(const std::string& caller, const std::vector<Write>& writes,
                                                  const std::vector<DocKey>& keys,
                                                  const std::vector<StoredDoc>& current, int64_t version) {
    std::vector<StoredDoc> docs = current;
    std::vector<bool> changed(keys.size(), false);
    auto indexOf = [&](const DocKey& key) {
        // An unknown key gives keys.size(), which is past the end; the lookup of the caller's
        // Follows tests for that before using it.
        return static_cast<size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
    };
    // A like counts only for a farm the caller has not liked before this batch.
    const size_t own = indexOf({"Follows", caller});
    const Json liked = own < docs.size() && docs[own].exists ? Member(docs[own].fields, "likedUsers") : Json::array();
    // Must run before any write is applied. The batch itself adds the farm to likedUsers, so a
    // check made later could refuse a first like as a repeat.
    for (const auto& w : writes) {
        if (w.key.id == caller) continue;
        for (const auto& t : w.transforms) {
            if (t.field == "likes" && liked.is_array() && Contains(liked, Json(w.key.id))) {
                Refuse(403, "the farm of " + w.key.id + " is liked already");
            }
        }
    }
    for (const auto& w : writes) {
        const size_t i = indexOf(w.key);
        StoredDoc& doc = docs[i];
        // Compares with the working copy, whose version an earlier write of the batch may have
        // raised. Two writes to one document at version 3, both with ifVersion 3, therefore fail
        // at the second with 409.
        if (w.ifVersion && *w.ifVersion != doc.version) {
            Refuse(409, "the version of " + w.key.Text() + " is " + std::to_string(doc.version) + ", not " +
                            std::to_string(*w.ifVersion));
        }
        switch (w.op) {
            case Write::Op::Delete:
                // This continue belongs to the loop, not the switch: it skips the version change
                // below, so deleting a missing document changes nothing.
                if (!doc.exists) continue;
                doc.exists = false;
                doc.fields = Json::object();
                break;
            case Write::Op::Update:
                if (!doc.exists) Refuse(404, "no document to update: " + w.key.Text());
                [[fallthrough]];
            case Write::Op::Merge: {
                const bool onlyRemovals =
                    w.fields.empty() &&
                    std::all_of(w.transforms.begin(), w.transforms.end(), [](const Transform& t) { return t.IsRemoval(); });
                // An unfollow must not create an empty document for the other player. A merge with
                // neither fields nor transforms also ends here, as all_of is true for an empty
                // list.
                if (!doc.exists && onlyRemovals) continue;  // nothing to remove from
                if (!doc.exists) doc.fields = Json::object();
                // Replaces top-level fields whole; nested maps are not merged.
                for (auto it = w.fields.begin(); it != w.fields.end(); ++it) doc.fields[it.key()] = it.value();
                // Transforms come after the fields and see their values: a field n set to 1 with
                // an increment of 2 ends as 3.
                for (const auto& t : w.transforms) Apply(doc.fields, t);
                doc.exists = true;
                break;
            }
            case Write::Op::Set:
                // Earlier fields are dropped first, so the transforms act on the new ones alone:
                // an arrayUnion starts from an empty list unless the same write supplies one.
                doc.fields = w.fields;
                for (const auto& t : w.transforms) Apply(doc.fields, t);
                doc.exists = true;
                break;
        }
        doc.version = version;
        changed[i] = true;
    }
    std::vector<std::optional<StoredDoc>> out(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!changed[i]) continue;
        // Measures the final state, so a document may pass the limit between two writes of a
        // batch. The replace handler keeps dump from throwing on text that is not valid UTF-8.
        if (docs[i].fields.dump(-1, ' ', false, Json::error_handler_t::replace).size() > MAX_DOCUMENT_BYTES) {
            Refuse(413, keys[i].Text() + " would pass " + std::to_string(MAX_DOCUMENT_BYTES) + " bytes");
        }
        out[i] = std::move(docs[i]);
    }
    return out;
}

// Hides the top-level deviceId from everyone but the document's owner. It is erased from a copy,
// so the stored fields keep it.
Json ServedFields(const std::string& viewer, const DocKey& key, const Json& fields) {
    if (key.id == viewer || !fields.is_object() || !fields.contains("deviceId")) return fields;
    Json served = fields;
    served.erase("deviceId");
    return served;
}

}  // namespace isle::backend::cloud
