// isle-cloud's documents and sign-ins in SQLite, committed through the back-end store's group commit:
// concurrent batches share a flush of the write-ahead log and each is answered once durable.
#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "backend/backend_store.h"
#include "backend/cloud/cloud_database.h"

namespace isle::backend::cloud {

class SqliteCloudDatabase : public CloudDatabase {
public:
    // ":memory:" keeps nothing; throws std::runtime_error when the file cannot be opened.
    explicit SqliteCloudDatabase(const std::string& path);

    const char* Engine() const override { return "sqlite"; }
    StoredDoc Read(const DocKey& key) override;
    std::vector<std::pair<std::string, StoredDoc>> QueryEqual(const std::string& collection, const std::string& field,
                                                              const Json& value, size_t limit) override;
    std::optional<std::pair<std::string, StoredDoc>> RandomDocument(const std::string& collection,
                                                                    const std::vector<std::string>& excluded) override;
    int64_t Commit(const std::vector<DocKey>& keys, const Decide& decide) override;
    void SetOnCommitted(OnCommitted onCommitted) override;

    std::string AccountUser(const std::string& provider, const std::string& account,
                            const std::string& newUserId) override;
    void SaveSession(const std::string& userId, const std::string& sessionId, const Session& session) override;
    std::optional<Session> ReadSession(const std::string& userId, const std::string& sessionId) override;
    void DeleteSession(const std::string& userId, const std::string& sessionId) override;
    std::string Secret(const std::string& fresh) override;

private:
    BackendStore store_;
    std::mutex hookMutex_;
    OnCommitted onCommitted_;
};

}  // namespace isle::backend::cloud
