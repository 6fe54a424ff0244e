// What isle-cloud keeps, behind one interface per storage engine (SQLite, PostgreSQL): documents with
// their versions, committed a batch at a time with the batch's documents locked, and the sign-in
// accounts and sessions. The rules and the documents' transforms stand above it, in CloudServer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace isle::backend::cloud {

using Json = nlohmann::ordered_json;

struct DocKey {
    std::string collection;
    std::string id;
    bool operator==(const DocKey&) const = default;
    bool operator<(const DocKey& o) const { return std::tie(collection, id) < std::tie(o.collection, o.id); }
    std::string Text() const { return collection + "/" + id; }
};

struct StoredDoc {
    bool exists = false;
    int64_t version = 0;  // of the commit that last changed it, its deletion included; 0: never written
    Json fields = Json::object();
};

struct Session {
    std::string idHash;
    int64_t idExpiresMs = 0;
    std::string refreshHash;
};

// Thrown by a commit's decision: the commit changes nothing and the client gets this status.
struct CommitRefused {
    int status;
    std::string message;
};

class CloudDatabase {
public:
    // Given the documents as they stand, locked until the commit ends, and the commit's version: the
    // new state of each (none: unchanged). May throw CommitRefused.
    using Decide = std::function<std::vector<std::optional<StoredDoc>>(const std::vector<StoredDoc>& current,
                                                                       int64_t version)>;
    // Told of every commit, of this instance's or (PostgreSQL) another's, once it is durable.
    using OnCommitted = std::function<void(const std::vector<DocKey>& keys)>;

    virtual ~CloudDatabase() = default;
    virtual const char* Engine() const = 0;

    virtual StoredDoc Read(const DocKey& key) = 0;
    // Present documents of `collection` whose top-level `field` (a plain name) equals the text or number.
    virtual std::vector<std::pair<std::string, StoredDoc>> QueryEqual(const std::string& collection,
                                                                      const std::string& field, const Json& value,
                                                                      size_t limit) = 0;
    // A present document of `collection` drawn at random, none of the `excluded` ids.
    virtual std::optional<std::pair<std::string, StoredDoc>> RandomDocument(const std::string& collection,
                                                                            const std::vector<std::string>& excluded) = 0;
    // One transaction, answered once durable; gives the version. Rethrows what `decide` throws.
    virtual int64_t Commit(const std::vector<DocKey>& keys, const Decide& decide) = 0;
    virtual void SetOnCommitted(OnCommitted onCommitted) = 0;

    // The user of a provider's account, made the first time with `newUserId`.
    virtual std::string AccountUser(const std::string& provider, const std::string& account,
                                    const std::string& newUserId) = 0;
    virtual void SaveSession(const std::string& userId, const std::string& sessionId, const Session& session) = 0;
    virtual std::optional<Session> ReadSession(const std::string& userId, const std::string& sessionId) = 0;
    virtual void DeleteSession(const std::string& userId, const std::string& sessionId) = 0;
    // The server's signing secret, made once and kept.
    virtual std::string Secret(const std::string& fresh) = 0;
};

}  // namespace isle::backend::cloud
