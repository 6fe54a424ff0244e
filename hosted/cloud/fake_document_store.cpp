// The fake store's batches, applied as the server applies them, and its scripted delivery.
#include "hosted/cloud/fake_document_store.h"

#include <algorithm>

namespace isle::hosted {
namespace {

// Applies write batches to documents held in memory and hands out answers and listener snapshots
// frame by frame. A request is logged and takes its script step at once; unless it hangs, a
// closure then waits in pending_ until an Update finds it due. A commit's closure runs ApplyBatch
// on docs_, raises version_ and marks the listeners of the touched documents. The same Update then
// gives those listeners their snapshots, after the answers have run.
bool Contains(const CloudJson& array, const CloudJson& value) {
    return std::any_of(array.begin(), array.end(), [&](const CloudJson& e) { return DeepEqual(e, value); });
}

// Two integers give an integer, so 3 plus 2 stays 5; if either is a float the sum is a float, as 3
// plus 0.5 gives 3.5.
CloudJson Added(const CloudJson& a, const CloudJson& amount) {
    if (a.is_number_integer() && amount.is_number_integer()) return a.get<int64_t>() + amount.get<int64_t>();
    return a.get<double>() + amount.get<double>();
}

void ApplyTransform(CloudJson& fields, const FieldTransform& t) {
    auto it = fields.find(t.field);
    const bool present = it != fields.end();
    // A missing field, or one that is not an array, counts as an empty list. The list transforms
    // therefore leave an array behind, even when there was nothing to remove.
    CloudJson array = present && it->is_array() ? *it : CloudJson::array();
    switch (t.kind) {
        case FieldTransform::Kind::ArrayUnion:
            // The array grows during the loop, so a value given twice is added once: ["a"] with
            // "b", "b" becomes ["a", "b"].
            for (const auto& v : t.values)
                if (!Contains(array, v)) array.push_back(v);
            fields[t.field] = std::move(array);
            return;
        case FieldTransform::Kind::ArrayRemove: {
            CloudJson kept = CloudJson::array();
            for (const auto& e : array)
                if (!Contains(t.values, e)) kept.push_back(e);
            fields[t.field] = std::move(kept);
            return;
        }
        case FieldTransform::Kind::RemoveMapsByKey: {
            CloudJson kept = CloudJson::array();
            for (const auto& e : array) {
                // An entry goes if its key matches or if it equals the match itself, which covers
                // lists of plain texts. With key "userId" and match "me", [{"userId": "me"}, "me",
                // "you"] becomes ["you"].
                const bool byKey = e.is_object() && e.contains(t.key) && DeepEqual(e[t.key], t.match);
                if (!byKey && !DeepEqual(e, t.match)) kept.push_back(e);
            }
            fields[t.field] = std::move(kept);
            return;
        }
        case FieldTransform::Kind::PrependBounded: {
            CloudJson out = CloudJson::array();
            if (!t.values.empty()) out.push_back(t.values[0]);
            // A list that is not all maps is no list of entries: the new one starts it over.
            const bool maps = std::all_of(array.begin(), array.end(), [](const CloudJson& e) { return e.is_object(); });
            // The cut below takes entries from the end: prepending C to [A, B] with keep 2 gives
            // [C, A]. An entry equal to the new one is not removed here.
            if (maps)
                for (const auto& e : array) out.push_back(e);
            while (out.size() > t.keep) out.erase(out.size() - 1);
            fields[t.field] = std::move(out);
            return;
        }
        case FieldTransform::Kind::Increment:
            fields[t.field] = present && it->is_number() ? Added(*it, t.amount) : t.amount;
            return;
    }
}

}  // namespace

std::optional<std::string> ApplyBatch(std::map<std::string, StoredDocument>& docs, const WriteBatch& batch,
                                      int64_t version, std::vector<std::string>* touched) {
    // The writes work on a copy, so a return with an error leaves both docs and touched as they
    // were.
    std::map<std::string, StoredDocument> next = docs;
    std::vector<std::string> changed;
    for (const auto& w : batch.writes) {
        const std::string key = w.collection + "/" + w.id;
        // An unknown key gets a blank record with exists false and version 0, so ifVersion 0
        // matches a document that was never written.
        StoredDocument& doc = next[key];
        // Earlier writes of the batch count. If a document at version 4 is written twice at batch
        // version 9, both with ifVersion 4, the second finds 9 and the whole batch is refused.
        if (w.ifVersion && *w.ifVersion != doc.version) {
            return "the version of " + key + " is " + std::to_string(doc.version) + ", not " +
                   std::to_string(*w.ifVersion);
        }
        switch (w.kind) {
            case DocumentWrite::Kind::Delete:
                // The continue skips the version and the changed list, so deleting an absent
                // document wakes no listener.
                if (!doc.exists) continue;
                // The record stays and takes the batch's version below; Update passes on only
                // newer versions, so listeners learn of the deletion.
                doc.exists = false;
                doc.fields = CloudJson::object();
                break;
            case DocumentWrite::Kind::Update:
                if (!doc.exists) return "no document to update: " + key;
                [[fallthrough]];
            case DocumentWrite::Kind::Merge: {
                // all_of is true for an empty list, so a merge with no fields and no transforms
                // does not create a document either.
                const bool onlyRemovals =
                    w.fields.empty() && std::all_of(w.transforms.begin(), w.transforms.end(),
                                                    [](const FieldTransform& t) { return t.IsRemoval(); });
                if (!doc.exists && onlyRemovals) continue;  // nothing to remove from
                if (!doc.exists) doc.fields = CloudJson::object();
                // The merge is shallow: {"a": {"x": 1}} merged with {"a": {"y": 2}} gives {"a":
                // {"y": 2}}. Transforms run afterwards and see the merged values.
                for (auto it = w.fields.begin(); it != w.fields.end(); ++it) doc.fields[it.key()] = it.value();
                for (const auto& t : w.transforms) ApplyTransform(doc.fields, t);
                doc.exists = true;
                break;
            }
            case DocumentWrite::Kind::Set:
                // The old fields are dropped first, so an Increment here starts from the write's
                // own fields, not from the stored number.
                doc.fields = w.fields;
                for (const auto& t : w.transforms) ApplyTransform(doc.fields, t);
                doc.exists = true;
                break;
        }
        doc.version = version;
        changed.push_back(key);
    }
    docs = std::move(next);
    if (touched) *touched = std::move(changed);
    return std::nullopt;
}

FakeDocumentStore::Step FakeDocumentStore::Next() {
    if (script.empty()) return Step{};
    Step s = script.front();
    script.pop_front();
    return s;
}

// The step is taken at the call, so the script follows the order of requests, not of delivery.
// Fault and Cancel queue their own closure and drop `answer`, so a commit that ends this way never
// reaches docs_.
template <class T>
void FakeDocumentStore::Schedule(const CloudResult<T>& result, std::function<void()> answer) {
    const Step step = Next();
    switch (step.kind) {
        case Step::Kind::Hang: return;
        case Step::Kind::Cancel: pending_.push_back({step.delayFrames, [result] { result.Cancel(); }}); return;
        case Step::Kind::Fault:
            pending_.push_back({step.delayFrames, [result, error = step.error] { result.Fault(error); }});
            return;
        case Step::Kind::Answer: pending_.push_back({step.delayFrames, std::move(answer)}); return;
    }
}

DocumentSnapshot FakeDocumentStore::Snapshot(const std::string& collection, const std::string& id) const {
    DocumentSnapshot s;
    s.collection = collection;
    s.id = id;
    auto it = docs_.find(collection + "/" + id);
    if (it == docs_.end()) return s;
    s.exists = it->second.exists;
    s.version = it->second.version;
    s.fields = it->second.fields;
    return s;
}

DocumentSnapshot FakeDocumentStore::Peek(const std::string& collection, const std::string& id) const {
    return Snapshot(collection, id);
}

CloudResult<DocumentSnapshot> FakeDocumentStore::Get(const std::string& collection, const std::string& id) {
    requests.push_back("get " + collection + "/" + id);
    CloudResult<DocumentSnapshot> result;
    // The document is read at delivery: a Get delayed by 2 frames sees a commit applied in the
    // frames between.
    Schedule(result, [this, result, collection, id] { result.Complete(Snapshot(collection, id)); });
    return result;
}

CloudResult<std::vector<DocumentSnapshot>> FakeDocumentStore::QueryEqual(const std::string& collection,
                                                                         const std::string& field,
                                                                         const CloudJson& value, size_t limit) {
    requests.push_back("query " + collection + " " + field);
    CloudResult<std::vector<DocumentSnapshot>> result;
    Schedule(result, [this, result, collection, field, value, limit] {
        std::vector<DocumentSnapshot> found;
        // The slash keeps a collection such as "Main2" out of a query on "Main".
        const std::string prefix = collection + "/";
        for (const auto& [key, doc] : docs_) {
            // The map is sorted by key, so the limit keeps the lowest ids; a limit of 0 finds
            // nothing.
            if (found.size() >= limit) break;
            if (!doc.exists || key.compare(0, prefix.size(), prefix) != 0) continue;
            auto f = doc.fields.find(field);
            if (f != doc.fields.end() && DeepEqual(*f, value)) found.push_back(Snapshot(collection, key.substr(prefix.size())));
        }
        result.Complete(std::move(found));
    });
    return result;
}

CloudResult<Done> FakeDocumentStore::Commit(WriteBatch batch) {
    requests.push_back("commit " + std::to_string(batch.writes.size()));
    CloudResult<Done> result;
    Schedule(result, [this, result, batch = std::move(batch)] {
        std::vector<std::string> touched;
        // The next version is only offered here; version_ takes it below if some document was
        // touched, so a batch without effect uses up no version.
        if (auto error = ApplyBatch(docs_, batch, version_ + 1, &touched)) {
            result.Fault({"the batch was refused", *error});
            return;
        }
        if (!touched.empty()) ++version_;
        for (auto& l : listeners_) {
            if (std::find(touched.begin(), touched.end(), l->collection + "/" + l->id) != touched.end()) l->due = true;
        }
        result.Complete(Done{});
    });
    return result;
}

ListenerRegistration FakeDocumentStore::Listen(const std::string& collection, const std::string& id,
                                               OnSnapshot onSnapshot, OnListenError onError) {
    requests.push_back("listen " + collection + "/" + id);
    auto l = std::make_shared<Listener>();
    l->collection = collection;
    l->id = id;
    l->onSnapshot = std::move(onSnapshot);
    l->onError = std::move(onError);
    const Step step = Next();
    if (step.kind == Step::Kind::Fault) {
        l->due = false;
        pending_.push_back({step.delayFrames, [l, error = step.error] {
                                // The registration may have been ended while the fault was
                                // waiting; then the error is not reported.
                                if (l->active && l->onError) l->onError(error);
                                l->active = false;
                            }});
    } else if (step.kind != Step::Kind::Answer) {
        l->due = false;  // hangs: no snapshot ever
        l->active = false;
    }
    listeners_.push_back(l);
    // The store owns the listener and the registration only refers to it, so ending it after the
    // listener is gone does nothing. Ending clears a flag and leaves listeners_ alone, which lets
    // a callback do it during Update.
    std::weak_ptr<Listener> weak = l;
    return ListenerRegistration([weak] {
        if (auto kept = weak.lock()) kept->active = false;
    });
}

void FakeDocumentStore::Update() {
    std::vector<std::function<void()>> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The count is tested before it drops: a delay of 2 is seen as 2, 1, 0 and answers at the
        // third Update.
        if (it->framesLeft-- <= 0) {
            // Due answers are moved out before any runs, because an answer may make a new request
            // and so grow pending_. That request waits for the next Update.
            due.push_back(std::move(it->answer));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& answer : due) answer();
    std::erase_if(listeners_, [](const std::shared_ptr<Listener>& l) { return !l->active; });
    // A callback may call Listen and grow listeners_, so the loop walks a copy; the new listener
    // gets its first snapshot at the next Update.
    auto listeners = listeners_;
    for (auto& l : listeners) {
        if (!l->active || !l->due) continue;
        l->due = false;
        DocumentSnapshot s = Snapshot(l->collection, l->id);
        // The first snapshot passes whatever its version, since delivered starts at -1; this also
        // reports a document that does not exist. Several commits in one Update give one snapshot,
        // of the last state.
        if (s.version <= l->delivered && l->delivered >= 0) continue;
        l->delivered = s.version;
        if (l->onSnapshot) l->onSnapshot(s);
    }
}

size_t FakeDocumentStore::Listeners() const {
    // Ended listeners stay in the list until the next Update, so the flag is counted and not the
    // size.
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                             [](const std::shared_ptr<Listener>& l) { return l->active; }));
}

}  // namespace isle::hosted
