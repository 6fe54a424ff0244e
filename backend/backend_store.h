// What the back-end substitute keeps in SQLite: devices and their users, bearer tokens (as hashes),
// and the analytics pages it accepted.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_vfs;
struct sqlite3_session;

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
class Statement;

// Writes commit in groups: a write joins the transaction being gathered while earlier groups flush, and
// returns only once a flush after its commit is on disk (it throws when that failed), so concurrent requests
// share a flush and none is answered before its write is durable. The flush of the write-ahead log runs
// outside the SQLite commit, so the next group commits while the last one flushes, and flushes beside it
// (a flush covers only what committed before it began); groups are answered in commit order. A failed flush fails its group and every later one, undoes their changes at once, and
// refuses writes until the log's contents are checkpointed into the database and the log cut to nothing.
// Reads may see a group before its flush ends.
// The log is copied into the database by a thread of the store with a connection of its own, woken once
// the log has grown by CHECKPOINT_PAGES since its last copy: commits wait only for the copy of its last
// few pages, which lets the log start again from its beginning.
class BackendStore {
public:
    // Flushes of the write-ahead log at once, each on a handle of its own.
    static constexpr int FLUSHES_IN_FLIGHT = 4;
    // Connections that read at once beside the writing one.
    static constexpr int READERS = 4;
    // Pages of the log not yet in the database that wake the checkpoint thread (SQLite's own default).
    static constexpr int CHECKPOINT_PAGES = 1000;

    // The tables of a store built on this one's commits in place of the logins and event pages: their
    // schema, made with the store, and their names, whose changes a failed flush undoes.
    struct OwnTables {
        std::string schema;
        std::vector<std::string> names;
    };

    // ":memory:" keeps nothing after the process; throws std::runtime_error when the file cannot be opened.
    // `vfs` names the SQLite file layer (the platform's when empty).
    explicit BackendStore(const std::string& path, const std::string& vfs = {});
    BackendStore(const std::string& path, const std::string& vfs, OwnTables tables);
    ~BackendStore();
    BackendStore(const BackendStore&) = delete;
    BackendStore& operator=(const BackendStore&) = delete;

    // Finds the user of (appId, deviceId), making one the first time.
    StoredUser LoginDevice(const std::string& appId, const std::string& deviceId, int64_t nowTicks);
    // LoginDevice and SaveToken in one write; with `countryCode`, the player's country for the boards too.
    StoredUser Login(const std::string& appId, const std::string& deviceId, const std::string& tokenHash,
                     int64_t nowTicks, const std::string* countryCode = nullptr);
    // True when the store's tables are in a file, which other connections (the other stores') open too.
    bool OnFile() const { return onFile_; }

    // The user's earlier token goes: a user is one device's (LoginDevice), so a device holds one live token.
    void SaveToken(const std::string& tokenHash, const std::string& userId, int64_t issuedAt);
    // `userId` when `tokenHash` is its live token, issued after `issuedAfter` (ticks); none otherwise.
    std::optional<std::string> UserForToken(const std::string& userId, const std::string& tokenHash,
                                            int64_t issuedAfter);
    // The user of a token made before tokens named their user, found by its hash while the file holds any.
    std::optional<std::string> UserForOldToken(const std::string& tokenHash, int64_t issuedAfter);
    void RevokeAllTokens();

    void StorePage(const StoredPage& page);
    std::vector<StoredPage> Pages();

    // Writes waiting for the group in flight to end (they commit together next).
    size_t QueuedWrites();

    // For a store over OwnTables: `write` runs on the writing connection as one write of a group, and
    // this returns once it is durable. What it throws undoes its own statements and is rethrown here.
    void WriteOn(const std::function<void(sqlite3*)>& write);
    // `read` on a reading connection, which may see a group before its flush ends.
    void ReadOn(const std::function<void(sqlite3*)>& read);

private:
    struct PendingWrite {
        const std::function<void()>* write;
        std::exception_ptr error;
        bool grouped = false;  // taken into a group: its committer answers it
        bool done = false;
    };
    // Committed to SQLite, not yet flushed.
    struct CommittedGroup {
        uint64_t seq = 0;
        std::vector<PendingWrite*> writes;
        // Records this group's changes and every later one's, to undo them when a flush fails.
        sqlite3_session* recorder = nullptr;
    };
    class LogFile;

    struct KeptStatements;

    void Exec(const char* sql);
    struct Reader;
    // A reading connection not in use, or the next one to wait for; locked.
    std::pair<Reader*, std::unique_lock<std::mutex>> FreeReader();
    std::vector<sqlite3*> ReadingConnections() const;  // but db_
    std::optional<StoredUser> FindUser(const std::string& appId, const std::string& deviceId);  // on a reader
    // In a write, on db_.
    StoredUser FindOrMakeUser(const std::string& appId, const std::string& deviceId, int64_t nowTicks);
    void ReplaceTokens(const std::string& tokenHash, const std::string& userId, int64_t issuedAt);
    void Write(const std::function<void()>& write);
    // False when the group did not commit (every write then holds its error). Deletes `retired` first.
    bool CommitGroup(const std::vector<PendingWrite*>& group, const std::vector<sqlite3_session*>& retired,
                     sqlite3_session*& recorder);
    // What the first recorder saw, deleting them all; none when it cannot be had.
    std::optional<std::string> TakeChanges(const std::vector<sqlite3_session*>& recorders);
    bool CutLog();
    static int OnLogCommitted(void* store, sqlite3* db, const char* name, int pages);
    void Checkpoints();  // the checkpoint thread
    int Checkpoint();    // an SQLite result code
    // Steps a statement of db_ prepared on its first use; false when it fails.
    bool StepKept(std::unique_ptr<Statement>& statement, const char* sql);
    // Answers the groups up to `covered` after their flush, or fails every group committed so far.
    void Settle(uint64_t covered, bool flushed, std::unique_lock<std::mutex>& lock);
    void FailCommitted(std::unique_lock<std::mutex>& lock);
    bool Undo(const std::vector<std::string>& changes);
    bool Recover(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;  // db_
    std::mutex queueMutex_;  // everything below up to freeLogs_
    std::condition_variable committed_;
    std::vector<PendingWrite*> queued_;
    std::vector<CommittedGroup> unanswered_;  // in commit order
    uint64_t lastSeq_ = 0;
    bool committing_ = false;
    bool failed_ = false;      // a flush failed: writes are refused until Recover succeeds
    bool repairing_ = false;   // an undo or a recovery runs
    std::vector<std::string> undoLeft_;  // changesets of failed groups whose undo did not commit yet
    bool undoLost_ = false;  // failed groups' changes could not be had: writes stay refused
    std::vector<sqlite3_session*> retired_;  // recorders of answered groups, deleted by the next commit
    uint64_t flushCovering_ = 0;  // the last group a flush in flight or ended covers
    // Handles that flush the log outside the commit; none: each commit flushes itself.
    std::vector<std::unique_ptr<LogFile>> logFiles_;
    std::vector<LogFile*> freeLogs_;  // of logFiles_, none flushing
    sqlite3_vfs* vfs_ = nullptr;
    const char* logName_ = nullptr;  // the write-ahead log's, owned by db_
    std::unique_ptr<KeptStatements> kept_;  // what every login and event post runs, prepared once
    // The checkpoint thread's: its connection, woken by commits of db_ that grew the log.
    std::mutex checkpointMutex_;  // held for a checkpoint of the log, by the thread or CutLog
    std::mutex wakeMutex_;        // the two flags below
    std::condition_variable wake_;
    bool checkpointWanted_ = false;
    bool stopping_ = false;
    std::atomic<int> checkpointedPages_{0};  // of the log, as the last checkpoint left it
    sqlite3* checkpointer_ = nullptr;
    std::thread checkpointThread_;
    friend class BackendServer;  // lets tests observe the statements run
    sqlite3* db_ = nullptr;
    // Reads go past a flush in progress (on db_ itself for an in-memory store).
    std::vector<std::unique_ptr<Reader>> readers_;
    std::atomic<size_t> nextReader_{0};
    bool onFile_ = false;
    bool oldTokens_ = false;  // the file still holds tokens found by hash; set only by the constructor
    std::vector<std::string> ownTables_;
};

}  // namespace isle::backend
