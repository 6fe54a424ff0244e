// A document store in memory for tests, with the real store's batch rules (so one contract suite runs on
// it and on the server), and a script per request: answered, answered N frames later, faulted with a
// message and an inner error, cancelled, or never answered. Everything is delivered by Update.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hosted/cloud/document_store.h"

namespace isle::hosted {

// Applies `batch` to `docs` (key "collection/id") at version `version`, all or nothing; the error of the
// first write that fails, or none. Shared by the fake's commits and its tests.
struct StoredDocument {
    bool exists = false;
    int64_t version = 0;
    CloudJson fields = CloudJson::object();
};
std::optional<std::string> ApplyBatch(std::map<std::string, StoredDocument>& docs, const WriteBatch& batch,
                                      int64_t version, std::vector<std::string>* touched = nullptr);

class FakeDocumentStore : public IDocumentStore {
public:
    struct Step {
        enum class Kind { Answer, Fault, Cancel, Hang };
        Kind kind = Kind::Answer;
        int delayFrames = 0;  // Update calls before the answer, beyond the first
        CloudError error;     // for Fault
    };
    std::deque<Step> script;             // one entry per request; an empty script answers at the next Update
    std::vector<std::string> requests;   // "get Main/u", "query Main accountId", "commit 2", "listen Follows/u"

    CloudResult<DocumentSnapshot> Get(const std::string& collection, const std::string& id) override;
    CloudResult<std::vector<DocumentSnapshot>> QueryEqual(const std::string& collection, const std::string& field,
                                                          const CloudJson& value, size_t limit) override;
    CloudResult<Done> Commit(WriteBatch batch) override;
    ListenerRegistration Listen(const std::string& collection, const std::string& id, OnSnapshot onSnapshot,
                                OnListenError onError = {}) override;
    void Update() override;

    // What the store holds now, for a test's look.
    DocumentSnapshot Peek(const std::string& collection, const std::string& id) const;
    size_t Listeners() const;

private:
    struct Pending {
        int framesLeft = 0;
        std::function<void()> answer;
    };
    struct Listener {
        std::string collection, id;
        OnSnapshot onSnapshot;
        OnListenError onError;
        int64_t delivered = -1;  // the last version given
        bool due = true;
        bool active = true;
    };
    Step Next();
    // Runs `answer` (or fails `fail`) as the script's next step says.
    template <class T>
    void Schedule(const CloudResult<T>& result, std::function<void()> answer);
    DocumentSnapshot Snapshot(const std::string& collection, const std::string& id) const;

    std::map<std::string, StoredDocument> docs_;
    int64_t version_ = 0;
    std::vector<Pending> pending_;
    std::vector<std::shared_ptr<Listener>> listeners_;
};

}  // namespace isle::hosted
