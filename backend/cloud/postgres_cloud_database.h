// isle-cloud's documents and sign-ins in PostgreSQL, for many players on one database and several
// isle-cloud instances over it: documents as JSONB, one transaction per batch with its rows locked (in
// key order, so two batches never wait on each other), and every commit announced with NOTIFY, which
// each instance hears (LISTEN) to answer its own listeners.
#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/cloud/cloud_database.h"

struct pg_conn;

namespace isle::backend::cloud {

class PostgresCloudDatabase : public CloudDatabase {
public:
    static constexpr int CONNECTIONS = 8;
    // `conninfo` as libpq takes it ("host=... port=... dbname=... user=..."); throws std::runtime_error
    // when the database cannot be reached or its schema made.
    explicit PostgresCloudDatabase(const std::string& conninfo);
    ~PostgresCloudDatabase() override;

    const char* Engine() const override { return "postgresql"; }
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
    class Lease;
    pg_conn* Take();
    void Give(pg_conn* c);
    void Hear();  // the LISTEN thread

    std::string conninfo_;
    std::mutex poolMutex_;
    std::condition_variable poolFree_;
    std::vector<pg_conn*> free_;
    std::vector<pg_conn*> all_;
    pg_conn* listen_ = nullptr;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread hearing_;
    std::mutex hookMutex_;
    OnCommitted onCommitted_;
};

}  // namespace isle::backend::cloud
