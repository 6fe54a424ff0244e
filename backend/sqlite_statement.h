// A prepared SQLite statement with bound parameters, and opening a database with its schema: what the
// back-end's stores share.
#pragma once
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <set>
#include <string>
#include <string_view>

namespace isle::backend {

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("sqlite: cannot prepare: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement& Bind(int i, const std::string& s) {
        sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& BindBlob(int i, const std::string& s) {
        sqlite3_bind_blob(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& BindReal(int i, double v) {
        sqlite3_bind_double(stmt_, i, v);
        return *this;
    }
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    }
    std::string Text(int col) {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }
    std::string Blob(int col) {
        auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }
    // Ready to step again with new bindings.
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    int64_t Int(int col) { return sqlite3_column_int64(stmt_, col); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// A statement prepared on its first use and kept for the next: ready to bind, and reset again when the
// returned guard goes, so a kept read holds no snapshot between uses.
class KeptUse {
public:
    KeptUse(std::unique_ptr<Statement>& kept, sqlite3* db, const char* sql) {
        if (!kept) kept = std::make_unique<Statement>(db, sql);
        statement_ = kept.get();
        statement_->Reset();  // a failed step leaves it unreset
    }
    ~KeptUse() { statement_->Reset(); }
    KeptUse(const KeptUse&) = delete;
    KeptUse& operator=(const KeptUse&) = delete;
    Statement* operator->() { return statement_; }

private:
    Statement* statement_;
};

// Rolls back unless committed; BEGIN IMMEDIATE, so writers queue at the start. Open it before the
// first read it guards: a connection that holds a read lock and then asks for the write lock can be
// refused at once, without waiting, when another connection is committing.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) {
        // Going on without the transaction would make the guarded reads and writes unatomic.
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            committed_ = true;  // nothing to roll back
            throw std::runtime_error(std::string("sqlite: cannot begin: ") + sqlite3_errmsg(db_));
        }
    }
    ~Transaction() {
        if (!committed_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
        }
        committed_ = true;
    }

private:
    sqlite3* db_;
    bool committed_ = false;
};

// Called with the text of every statement a connection runs (its parameters unbound).
using StatementObserver = std::function<void(const std::string& sql)>;

inline void ObserveStatements(sqlite3* db, const StatementObserver* observer) {
    sqlite3_trace_v2(
        db, observer ? SQLITE_TRACE_STMT : 0,
        [](unsigned, void* context, void* statement, void*) -> int {
            if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement))) {
                (*static_cast<const StatementObserver*>(context))(sql);
            }
            return 0;
        },
        const_cast<StatementObserver*>(observer));
}

// Each connection's first statement. An answered write must survive a power loss too, so each commit is
// still flushed; the write-ahead log makes that one flush of the log instead of the journal's several.
constexpr const char* CONNECTION_SETUP = "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;";

// The players' fields the boards show. The leaderboards keep the name and picture; a login writes its
// country in its own commit when the table is in the file the leaderboards read.
constexpr const char* BOARD_PLAYERS_SCHEMA =
    "CREATE TABLE IF NOT EXISTS board_players (user_id TEXT PRIMARY KEY, name TEXT NOT NULL, avatar TEXT NOT NULL,"
    " country_code TEXT NOT NULL);";
// ?1 the player, ?2 the country; an unchanged country writes nothing.
constexpr const char* SET_PLAYER_COUNTRY =
    "INSERT INTO board_players (user_id, name, avatar, country_code) VALUES (?1, '', '', ?2)"
    " ON CONFLICT (user_id) DO UPDATE SET country_code = ?2 WHERE country_code <> ?2";

// The tables and indexes the file of `db` holds; empty when they cannot be read.
inline std::set<std::string, std::less<>> SchemaObjects(sqlite3* db) {
    std::set<std::string, std::less<>> names;
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type IN ('table', 'index')", -1, &query,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(query) == SQLITE_ROW)
            if (auto* name = reinterpret_cast<const char*>(sqlite3_column_text(query, 0))) names.emplace(name);
    }
    sqlite3_finalize(query);
    return names;
}

// Whether running `schema` would change nothing in a file holding `present`: each of its statements
// makes a table or an index "IF NOT EXISTS" whose name is there. A statement of any other form says no,
// so that it runs.
inline bool SchemaInPlace(std::string_view schema, const std::set<std::string, std::less<>>& present) {
    constexpr std::string_view SPACE = " \t\r\n";
    constexpr std::string_view FORMS[] = {"CREATE TABLE IF NOT EXISTS ", "CREATE INDEX IF NOT EXISTS ",
                                          "CREATE UNIQUE INDEX IF NOT EXISTS "};
    while (!schema.empty()) {
        const size_t end = schema.find(';');
        std::string_view statement = schema.substr(0, end);
        schema = end == std::string_view::npos ? std::string_view() : schema.substr(end + 1);
        statement.remove_prefix(std::min(statement.size(), statement.find_first_not_of(SPACE)));
        if (statement.empty()) continue;
        bool known = false;
        for (std::string_view form : FORMS) {
            if (statement.substr(0, form.size()) != form) continue;
            std::string_view name = statement.substr(form.size());
            name = name.substr(0, name.find_first_of(" \t\r\n("));
            known = !name.empty() && present.find(name) != present.end();
            break;
        }
        if (!known) return false;
    }
    return true;
}

// Opens `path` and runs `schema`; throws std::runtime_error, closing what it opened, when either fails.
inline sqlite3* OpenDatabase(const std::string& path, const char* schema) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        std::string error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path + ": " + error);
    }
    sqlite3_busy_timeout(db, 2000);
    char* err = nullptr;
    if (sqlite3_exec(db, CONNECTION_SETUP, nullptr, nullptr, &err) != SQLITE_OK ||
        sqlite3_exec(db, schema, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string error = err ? err : "unknown";
        sqlite3_free(err);
        sqlite3_close(db);
        throw std::runtime_error("cannot create the schema of " + path + ": " + error);
    }
    return db;
}

// A connection and the lock its statements and transactions run under. The stores of one server share
// one: the file is opened, set up and its schema read once instead of once a store.
class Connection {
public:
    // Throws std::runtime_error, closing what it opened, when the file cannot be opened or set up.
    explicit Connection(const std::string& path) : db_(OpenDatabase(path, "")), present_(SchemaObjects(db_)) {}
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs a store's schema on the connection and gives the connection; throws as OpenDatabase does. A
    // file that holds all of it already (a returning player's) is not asked again: the statements would
    // cost a start-up their parse and change nothing.
    sqlite3* Attach(const char* schema) {
        std::lock_guard lock(mutex_);
        if (SchemaInPlace(schema, present_)) return db_;
        char* err = nullptr;
        if (sqlite3_exec(db_, schema, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string error = err ? err : "unknown";
            sqlite3_free(err);
            throw std::runtime_error("cannot create a schema: " + error);
        }
        present_ = SchemaObjects(db_);
        return db_;
    }
    std::recursive_mutex& mutex() { return mutex_; }

private:
    sqlite3* db_;
    std::set<std::string, std::less<>> present_;  // the tables and indexes of the file, as last read
    std::recursive_mutex mutex_;
};

inline std::shared_ptr<Connection> OpenConnection(const std::string& path) {
    return std::make_shared<Connection>(path);
}

}  // namespace isle::backend
