// SQLite storage of the back-end substitute; every value goes in through bound parameters.
#include "backend/backend_store.h"

#include <sqlite3.h>

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <stdexcept>

#include "backend/sqlite_statement.h"
#include "engine/log.h"

namespace isle::backend {

std::string RandomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1) {
        throw std::runtime_error("BackendStore: no random bytes");
    }
    static const char* HEX = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        out.push_back(HEX[c >> 4]);
        out.push_back(HEX[c & 15]);
    }
    return out;
}

std::string Sha256Hex(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    static const char* HEX = "0123456789abcdef";
    std::string out;
    for (unsigned char c : digest) {
        out.push_back(HEX[c >> 4]);
        out.push_back(HEX[c & 15]);
    }
    return out;
}

namespace {

constexpr const char* CLS = "BackendStore";
constexpr int OPEN_FLAGS = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

// The longest a commit waits for more writes to join it.
constexpr std::chrono::microseconds MAX_GATHER{2000};

bool Run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

BackendStore::BackendStore(const std::string& path, const std::string& vfs) {
    const char* vfsName = vfs.empty() ? nullptr : vfs.c_str();
    if (sqlite3_open_v2(path.c_str(), &db_, OPEN_FLAGS, vfsName) != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("BackendStore: cannot open " + path + ": " + msg);
    }
    sqlite3_busy_timeout(db_, 2000);
    // One transaction: a new database pays one commit (its flushes) for the whole schema, not one per table.
    try {
        Exec(CONNECTION_SETUP);
        Exec("BEGIN");
        Exec("CREATE TABLE IF NOT EXISTS users (app_id TEXT NOT NULL, device_id TEXT NOT NULL, user_id TEXT NOT NULL,"
             " created_at INTEGER NOT NULL, PRIMARY KEY (app_id, device_id))");
        Exec("CREATE TABLE IF NOT EXISTS tokens (token_hash TEXT PRIMARY KEY, user_id TEXT NOT NULL,"
             " issued_at INTEGER NOT NULL)");
        Exec("CREATE INDEX IF NOT EXISTS tokens_by_user ON tokens (user_id)");  // a login drops the user's old ones
        Exec("CREATE TABLE IF NOT EXISTS event_pages (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL,"
             " received_at INTEGER NOT NULL, content_type TEXT NOT NULL, body BLOB NOT NULL,"
             " event_count INTEGER NOT NULL)");
        Exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);  // the destructor does not run for a constructor that throws
        db_ = nullptr;
        throw;
    }
    reader_ = db_;
    // A second connection to the file reads while a group flushes; an in-memory database has no second.
    if (path.empty() || path == ":memory:") return;
    if (sqlite3_open_v2(path.c_str(), &reader_, OPEN_FLAGS, vfsName) != SQLITE_OK) {
        engine::Log::Warn(CLS, "no reading connection to " + path + ": " +
                                   (reader_ ? sqlite3_errmsg(reader_) : "out of memory") + "; reads wait for writes");
        sqlite3_close(reader_);
        reader_ = db_;
        return;
    }
    sqlite3_busy_timeout(reader_, 2000);
}

BackendStore::~BackendStore() {
    if (reader_ != db_) sqlite3_close(reader_);
    sqlite3_close(db_);
}

void BackendStore::Write(const std::function<void()>& write) {
    PendingWrite me{&write, nullptr};
    std::unique_lock lock(queueMutex_);
    queued_.push_back(&me);
    if (gathering_) arrived_.notify_one();
    while (!me.done) {
        if (committing_) {
            committed_.wait(lock);
            continue;
        }
        // No group in flight: this caller commits every write queued so far, its own among them.
        committing_ = true;
        if (queued_.size() < recentWriters_) {
            // The writers answered by the last commit are likely sending again: a moment for them to
            // join saves a flush each, while a lone writer never waits.
            gathering_ = true;
            arrived_.wait_for(lock, std::min(lastCommit_ / 2, MAX_GATHER),
                              [&] { return queued_.size() >= recentWriters_; });
            gathering_ = false;
        }
        std::vector<PendingWrite*> group;
        group.swap(queued_);
        lock.unlock();
        const auto start = std::chrono::steady_clock::now();
        CommitGroup(group);
        const auto took = std::chrono::steady_clock::now() - start;
        lock.lock();
        committing_ = false;
        lastCommit_ = std::chrono::duration_cast<std::chrono::microseconds>(took);
        recentWriters_ = group.size() + queued_.size();
        for (PendingWrite* p : group) p->done = true;
        committed_.notify_all();
    }
    if (me.error) std::rethrow_exception(me.error);
}

void BackendStore::CommitGroup(const std::vector<PendingWrite*>& group) {
    std::lock_guard lock(mutex_);
    auto failAll = [&](const std::string& why) {
        engine::Log::Error(CLS, "a commit of " + std::to_string(group.size()) + " writes failed: " + why);
        auto error = std::make_exception_ptr(std::runtime_error("BackendStore: " + why));
        for (PendingWrite* p : group) {
            if (!p->error) p->error = error;
        }
    };
    if (!Run(db_, "BEGIN IMMEDIATE")) return failAll(std::string("cannot begin: ") + sqlite3_errmsg(db_));
    for (PendingWrite* p : group) {
        // Each write in a savepoint of its own: a failing one undoes only its own statements.
        if (!Run(db_, "SAVEPOINT one_write")) {
            p->error = std::make_exception_ptr(std::runtime_error(std::string("BackendStore: ") + sqlite3_errmsg(db_)));
            continue;
        }
        try {
            (*p->write)();
            Run(db_, "RELEASE one_write");
        } catch (...) {
            p->error = std::current_exception();
            if (sqlite3_get_autocommit(db_)) {
                // The failure ended the whole transaction: nothing of the group is stored.
                return failAll(std::string("the transaction ended at a failing write: ") + sqlite3_errmsg(db_));
            }
            Run(db_, "ROLLBACK TO one_write");
            Run(db_, "RELEASE one_write");
        }
    }
    if (!Run(db_, "COMMIT")) {
        const std::string why = std::string("cannot commit: ") + sqlite3_errmsg(db_);
        Run(db_, "ROLLBACK");
        failAll(why);
    }
}

size_t BackendStore::QueuedWrites() {
    std::lock_guard lock(queueMutex_);
    return queued_.size();
}

void BackendStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error("BackendStore: " + msg);
    }
}

StoredUser BackendStore::LoginDevice(const std::string& appId, const std::string& deviceId, int64_t nowTicks) {
    constexpr const char* FIND = "SELECT user_id, created_at FROM users WHERE app_id = ?1 AND device_id = ?2";
    {
        // A returning device needs no write, so no wait for a flush.
        std::lock_guard lock(reader_ == db_ ? mutex_ : readMutex_);
        Statement find(reader_, FIND);
        find.Bind(1, appId).Bind(2, deviceId);
        if (find.Step()) return StoredUser{find.Text(0), find.Int(1), false};
    }
    StoredUser user;
    Write([&] {
        Statement find(db_, FIND);  // again: another request may have made it meanwhile
        find.Bind(1, appId).Bind(2, deviceId);
        if (find.Step()) {
            user = StoredUser{find.Text(0), find.Int(1), false};
            return;
        }
        user = StoredUser{RandomHex(12), nowTicks, true};
        Statement insert(db_, "INSERT INTO users (app_id, device_id, user_id, created_at) VALUES (?1, ?2, ?3, ?4)");
        insert.Bind(1, appId).Bind(2, deviceId).Bind(3, user.userId).Bind(4, user.createdAt);
        insert.Step();
    });
    return user;
}

void BackendStore::SaveToken(const std::string& tokenHash, const std::string& userId, int64_t issuedAt) {
    Write([&] {
        Statement drop(db_, "DELETE FROM tokens WHERE user_id = ?1");
        drop.Bind(1, userId);
        drop.Step();
        Statement s(db_, "INSERT OR REPLACE INTO tokens (token_hash, user_id, issued_at) VALUES (?1, ?2, ?3)");
        s.Bind(1, tokenHash).Bind(2, userId).Bind(3, issuedAt);
        s.Step();
    });
}

std::optional<std::string> BackendStore::UserForToken(const std::string& tokenHash, int64_t issuedAfter) {
    std::lock_guard lock(reader_ == db_ ? mutex_ : readMutex_);
    Statement s(reader_, "SELECT user_id FROM tokens WHERE token_hash = ?1 AND issued_at > ?2");
    s.Bind(1, tokenHash).Bind(2, issuedAfter);
    if (s.Step()) return s.Text(0);
    return std::nullopt;
}

void BackendStore::RevokeAllTokens() {
    Write([&] { Exec("DELETE FROM tokens"); });
}

void BackendStore::StorePage(const StoredPage& page) {
    Write([&] {
        Statement s(db_,
                    "INSERT INTO event_pages (user_id, received_at, content_type, body, event_count)"
                    " VALUES (?1, ?2, ?3, ?4, ?5)");
        s.Bind(1, page.userId).Bind(2, page.receivedAt).Bind(3, page.contentType).BindBlob(4, page.body);
        s.Bind(5, page.eventCount);
        s.Step();
    });
}

std::vector<StoredPage> BackendStore::Pages() {
    std::lock_guard lock(reader_ == db_ ? mutex_ : readMutex_);
    Statement s(reader_, "SELECT user_id, received_at, content_type, body, event_count FROM event_pages ORDER BY id");
    std::vector<StoredPage> out;
    while (s.Step()) out.push_back(StoredPage{s.Text(0), s.Int(1), s.Text(2), s.Blob(3), s.Int(4)});
    return out;
}

}  // namespace isle::backend
