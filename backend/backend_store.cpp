// SQLite storage of the back-end substitute; every value goes in through bound parameters.
#include "backend/backend_store.h"

#include <sqlite3.h>

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

#include "backend/sqlite_statement.h"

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

BackendStore::BackendStore(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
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
}

BackendStore::~BackendStore() { sqlite3_close(db_); }

void BackendStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error("BackendStore: " + msg);
    }
}

StoredUser BackendStore::LoginDevice(const std::string& appId, const std::string& deviceId, int64_t nowTicks) {
    std::lock_guard lock(mutex_);
    {
        Statement find(db_, "SELECT user_id, created_at FROM users WHERE app_id = ?1 AND device_id = ?2");
        find.Bind(1, appId).Bind(2, deviceId);
        if (find.Step()) return StoredUser{find.Text(0), find.Int(1), false};
    }
    StoredUser user{RandomHex(12), nowTicks, true};
    Statement insert(db_, "INSERT INTO users (app_id, device_id, user_id, created_at) VALUES (?1, ?2, ?3, ?4)");
    insert.Bind(1, appId).Bind(2, deviceId).Bind(3, user.userId).Bind(4, user.createdAt);
    insert.Step();
    return user;
}

void BackendStore::SaveToken(const std::string& tokenHash, const std::string& userId, int64_t issuedAt) {
    std::lock_guard lock(mutex_);
    Exec("BEGIN IMMEDIATE");
    try {
        Statement drop(db_, "DELETE FROM tokens WHERE user_id = ?1");
        drop.Bind(1, userId);
        drop.Step();
        Statement s(db_, "INSERT OR REPLACE INTO tokens (token_hash, user_id, issued_at) VALUES (?1, ?2, ?3)");
        s.Bind(1, tokenHash).Bind(2, userId).Bind(3, issuedAt);
        s.Step();
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    Exec("COMMIT");
}

std::optional<std::string> BackendStore::UserForToken(const std::string& tokenHash, int64_t issuedAfter) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT user_id FROM tokens WHERE token_hash = ?1 AND issued_at > ?2");
    s.Bind(1, tokenHash).Bind(2, issuedAfter);
    if (s.Step()) return s.Text(0);
    return std::nullopt;
}

void BackendStore::RevokeAllTokens() {
    std::lock_guard lock(mutex_);
    Exec("DELETE FROM tokens");
}

void BackendStore::StorePage(const StoredPage& page) {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "INSERT INTO event_pages (user_id, received_at, content_type, body, event_count)"
                " VALUES (?1, ?2, ?3, ?4, ?5)");
    s.Bind(1, page.userId).Bind(2, page.receivedAt).Bind(3, page.contentType).BindBlob(4, page.body);
    s.Bind(5, page.eventCount);
    s.Step();
}

std::vector<StoredPage> BackendStore::Pages() {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT user_id, received_at, content_type, body, event_count FROM event_pages ORDER BY id");
    std::vector<StoredPage> out;
    while (s.Step()) out.push_back(StoredPage{s.Text(0), s.Int(1), s.Text(2), s.Blob(3), s.Int(4)});
    return out;
}

}  // namespace isle::backend
