// What the back-end substitute keeps in SQLite: devices and their users, bearer tokens (as hashes),
// and the analytics pages it accepted.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace isle::backend {

struct StoredUser {
    std::string userId;
    int64_t createdAt = 0;  // ticks
    bool isNew = false;     // made by this login
};

struct StoredPage {
    std::string userId;
    int64_t receivedAt = 0;  // ticks
    std::string contentType;
    std::string body;
    int64_t eventCount = 0;
};

// Hex of `bytes` cryptographically random bytes, and the SHA-256 of a text as hex.
std::string RandomHex(size_t bytes);
std::string Sha256Hex(const std::string& text);

class BackendServer;

// Writes commit in groups: a write joins the transaction being gathered while another group flushes,
// and returns only once the commit that holds it is on disk (it throws when that commit failed), so
// concurrent requests share one flush and none is answered before its write is durable.
class BackendStore {
public:
    // ":memory:" keeps nothing after the process; throws std::runtime_error when the file cannot be opened.
    // `vfs` names the SQLite file layer (the platform's when empty).
    explicit BackendStore(const std::string& path, const std::string& vfs = {});
    ~BackendStore();
    BackendStore(const BackendStore&) = delete;
    BackendStore& operator=(const BackendStore&) = delete;

    // Finds the user of (appId, deviceId), making one the first time.
    StoredUser LoginDevice(const std::string& appId, const std::string& deviceId, int64_t nowTicks);

    // The user's earlier tokens go: a user is one device's (LoginDevice), so a device holds one live token.
    void SaveToken(const std::string& tokenHash, const std::string& userId, int64_t issuedAt);
    // The user of a token issued after `issuedAfter` (ticks); none for an unknown or older one.
    std::optional<std::string> UserForToken(const std::string& tokenHash, int64_t issuedAfter);
    void RevokeAllTokens();

    void StorePage(const StoredPage& page);
    std::vector<StoredPage> Pages();

    // Writes waiting for the group in flight to end (they commit together next).
    size_t QueuedWrites();

private:
    struct PendingWrite {
        const std::function<void()>* write;
        std::exception_ptr error;
        bool done = false;
    };
    void Exec(const char* sql);
    void Write(const std::function<void()>& write);
    void CommitGroup(const std::vector<PendingWrite*>& group);

    std::mutex mutex_;  // db_
    std::mutex readMutex_;  // reader_, when it is a connection of its own
    std::mutex queueMutex_;
    std::condition_variable committed_;
    std::condition_variable arrived_;  // a write queued while the next group gathers
    std::vector<PendingWrite*> queued_;
    bool committing_ = false;
    bool gathering_ = false;
    size_t recentWriters_ = 1;  // writes in the last group and queued behind it: the writers about
    std::chrono::microseconds lastCommit_{0};  // how long the last group's commit took
    friend class BackendServer;  // lets tests observe the statements run
    sqlite3* db_ = nullptr;
    sqlite3* reader_ = nullptr;  // reads go past a flush in progress (db_ itself for an in-memory store)
};

}  // namespace isle::backend
