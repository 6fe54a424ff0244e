// SQLite storage of the back-end substitute; every value goes in through bound parameters.
// The change recorder undoes the groups whose flush failed.
#define SQLITE_ENABLE_SESSION 1
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "backend/backend_store.h"

#include <sqlite3.h>

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>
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

bool Run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

constexpr const char* REFUSED = "BackendStore: writes are refused until the write-ahead log flushes again";

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS users (app_id TEXT NOT NULL, device_id TEXT NOT NULL, user_id TEXT NOT NULL,"
    " created_at INTEGER NOT NULL, PRIMARY KEY (app_id, device_id));"
    // Keyed by user: a login rewrites one row, where a table found by token hash needs its old and its new
    // entry, in pages far apart once there are many players.
    "CREATE TABLE IF NOT EXISTS user_tokens (user_id TEXT PRIMARY KEY, token_hash TEXT NOT NULL,"
    " issued_at INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS event_pages (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL,"
    " received_at INTEGER NOT NULL, content_type TEXT NOT NULL, body BLOB NOT NULL,"
    " event_count INTEGER NOT NULL);";

// The tables whose changes a failed flush undoes.
constexpr const char* WRITTEN_TABLES[] = {"users", "user_tokens", "tokens", "event_pages", "board_players"};
// Of those, the one other stores write too: a row one of them changed since keeps their change.
constexpr const char* SHARED_TABLE = "board_players";

}  // namespace

struct BackendStore::KeptStatements {
    std::unique_ptr<Statement> begin, commit, savepoint, release;  // db_'s
    std::unique_ptr<Statement> findUser, insertUser, dropOldTokens, insertToken, insertPage, setCountry;  // db_'s
};

// A connection that reads while a group flushes, and the statements kept on it.
struct BackendStore::Reader {
    sqlite3* db = nullptr;
    std::mutex* lock = nullptr;  // its own, or mutex_ when db is db_
    std::mutex own;
    std::unique_ptr<Statement> readUser, readToken, readOldToken;
};

// A handle of its own on the write-ahead log, through the connection's file layer, so flushes on other
// threads touch none of the connection's file state. The log holds no locks: closing this handle
// releases none of the connection's.
class BackendStore::LogFile {
public:
    static std::unique_ptr<LogFile> Open(sqlite3_vfs* vfs, const char* name) {
        auto* file = static_cast<sqlite3_file*>(sqlite3_malloc(vfs->szOsFile));
        if (!file) return nullptr;
        std::memset(file, 0, static_cast<size_t>(vfs->szOsFile));
        std::unique_ptr<LogFile> log(new LogFile(file));
        int flags = 0;
        if (vfs->xOpen(vfs, name, file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_WAL, &flags) != SQLITE_OK ||
            !file->pMethods) {
            return nullptr;
        }
        return log;
    }
    ~LogFile() {
        if (file_->pMethods) file_->pMethods->xClose(file_);
        sqlite3_free(file_);
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    bool Flush() { return file_->pMethods->xSync(file_, SQLITE_SYNC_NORMAL) == SQLITE_OK; }

private:
    explicit LogFile(sqlite3_file* file) : file_(file) {}
    sqlite3_file* file_;
};

BackendStore::BackendStore(const std::string& path, const std::string& vfs) : BackendStore(path, vfs, OwnTables{}) {}

BackendStore::BackendStore(const std::string& path, const std::string& vfs, OwnTables tables)
    : kept_(std::make_unique<KeptStatements>()), ownTables_(std::move(tables.names)) {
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
        // A returning player's file holds all of it: the statements would only be parsed to do nothing.
        const auto present = SchemaObjects(db_);
        if (!tables.schema.empty()) {
            if (!SchemaInPlace(tables.schema, present)) {
                Exec("BEGIN");
                Exec(tables.schema.c_str());
                Exec("COMMIT");
            }
        } else if (!SchemaInPlace(SCHEMA, present) || !SchemaInPlace(BOARD_PLAYERS_SCHEMA, present)) {
            Exec("BEGIN");
            Exec(SCHEMA);
            Exec(BOARD_PLAYERS_SCHEMA);
            Exec("COMMIT");
        }
        // A file from before tokens named their user keeps its tokens, found by hash, until each user logs
        // in again; the table goes once it is empty.
        if (present.count("tokens")) {
            oldTokens_ = Statement(db_, "SELECT 1 FROM tokens LIMIT 1").Step();
            if (!oldTokens_) Exec("DROP TABLE tokens");
        }
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);  // the destructor does not run for a constructor that throws
        db_ = nullptr;
        throw;
    }
    const char* file = sqlite3_db_filename(db_, "main");
    if (file && *file) {
        onFile_ = true;
        // Commits only write the log; the flush after each runs outside, on a handle of its own. Without
        // one (a log that could not be opened) every commit keeps flushing itself.
        vfs_ = sqlite3_vfs_find(vfsName);
        logName_ = sqlite3_filename_wal(file);
        // Each flush in flight has a handle of its own: a failed write-back is then reported to every
        // flush that waited for it, where flushes sharing one handle would see it only once.
        for (int i = 0; vfs_ && i < FLUSHES_IN_FLIGHT; ++i) {
            auto log = LogFile::Open(vfs_, logName_);
            if (!log) break;
            logFiles_.push_back(std::move(log));
        }
        if (logFiles_.size() == static_cast<size_t>(FLUSHES_IN_FLIGHT) && Run(db_, "PRAGMA synchronous = NORMAL")) {
            for (auto& log : logFiles_) freeLogs_.push_back(log.get());
        } else {
            logFiles_.clear();
            engine::Log::Warn(CLS, "no handle on the write-ahead log of " + path + "; each commit flushes itself");
        }
        // Copying the log into the database syncs both files: on a connection and a thread of their own,
        // no commit waits for it. Without them a commit copies the log when it has grown, as SQLite does.
        if (sqlite3_open_v2(path.c_str(), &checkpointer_, SQLITE_OPEN_READWRITE, vfsName) == SQLITE_OK &&
            Run(checkpointer_, CONNECTION_SETUP)) {
            sqlite3_wal_hook(db_, &BackendStore::OnLogCommitted, this);  // in place of SQLite's own checkpoints
            checkpointThread_ = std::thread([this] { Checkpoints(); });
        } else {
            engine::Log::Warn(CLS, "no checkpoint connection to " + path + ": " +
                                       (checkpointer_ ? sqlite3_errmsg(checkpointer_) : "out of memory") +
                                       "; commits copy the log into the database");
            sqlite3_close(checkpointer_);
            checkpointer_ = nullptr;
        }
    }
    // Other connections to the file read while a group flushes, several at once; an in-memory database
    // has no other.
    for (int i = 0; onFile_ && i < READERS; ++i) {
        auto reader = std::make_unique<Reader>();
        if (sqlite3_open_v2(path.c_str(), &reader->db, OPEN_FLAGS, vfsName) != SQLITE_OK) {
            engine::Log::Warn(CLS, "no reading connection to " + path + ": " +
                                       (reader->db ? sqlite3_errmsg(reader->db) : "out of memory"));
            sqlite3_close(reader->db);
            break;
        }
        sqlite3_busy_timeout(reader->db, 2000);
        reader->lock = &reader->own;
        readers_.push_back(std::move(reader));
    }
    if (readers_.empty()) {
        if (onFile_) engine::Log::Warn(CLS, "reads of " + path + " wait for writes");
        auto reader = std::make_unique<Reader>();
        reader->db = db_;
        reader->lock = &mutex_;
        readers_.push_back(std::move(reader));
    }
}

std::vector<sqlite3*> BackendStore::ReadingConnections() const {
    std::vector<sqlite3*> out;
    for (const auto& reader : readers_) {
        if (reader->db != db_) out.push_back(reader->db);
    }
    return out;
}

std::pair<BackendStore::Reader*, std::unique_lock<std::mutex>> BackendStore::FreeReader() {
    const size_t first = nextReader_.fetch_add(1, std::memory_order_relaxed);
    for (size_t i = 0; i < readers_.size(); ++i) {
        Reader* reader = readers_[(first + i) % readers_.size()].get();
        std::unique_lock lock(*reader->lock, std::try_to_lock);
        if (lock.owns_lock()) return {reader, std::move(lock)};
    }
    Reader* reader = readers_[first % readers_.size()].get();
    return {reader, std::unique_lock(*reader->lock)};
}

BackendStore::~BackendStore() {
    {
        std::lock_guard lock(wakeMutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (checkpointThread_.joinable()) checkpointThread_.join();
    sqlite3_close(checkpointer_);  // db_, closed last, copies the whole log into the database and removes it
    kept_.reset();
    freeLogs_.clear();
    logFiles_.clear();
    for (sqlite3_session* r : retired_) sqlite3session_delete(r);
    for (auto& reader : readers_) {
        reader->readUser.reset();
        reader->readToken.reset();
        reader->readOldToken.reset();
        if (reader->db != db_) sqlite3_close(reader->db);
    }
    sqlite3_close(db_);
}

void BackendStore::Write(const std::function<void()>& write) {
    PendingWrite me{&write, nullptr};
    std::unique_lock lock(queueMutex_);
    if (failed_ && !Recover(lock)) throw std::runtime_error(REFUSED);
    queued_.push_back(&me);
    while (!me.done) {
        if (me.grouped || committing_ || repairing_) {
            committed_.wait(lock);
            continue;
        }
        if (failed_) {
            // A flush failed after this write queued: nothing commits before the store recovers.
            queued_.erase(std::find(queued_.begin(), queued_.end(), &me));
            throw std::runtime_error(REFUSED);
        }
        // No group committing: this caller commits every write queued so far, its own among them. It
        // waits for no more to join: with flushes running beside each other, a wait only adds to the
        // answer's time, and what arrives meanwhile joins the next group.
        committing_ = true;
        std::vector<PendingWrite*> group;
        group.swap(queued_);
        for (PendingWrite* p : group) p->grouped = true;
        std::vector<sqlite3_session*> retired;
        retired.swap(retired_);
        lock.unlock();
        sqlite3_session* recorder = nullptr;
        const bool committed = CommitGroup(group, retired, recorder);
        lock.lock();
        committing_ = false;
        if (!committed) {
            for (PendingWrite* p : group) p->done = true;
            committed_.notify_all();
            continue;
        }
        const uint64_t seq = ++lastSeq_;
        unanswered_.push_back(CommittedGroup{seq, group, recorder});
        committed_.notify_all();  // the next group commits while this one waits for its flush
        // A flush covers every group committed before it began. The disk completes several flushes at
        // once sooner than one after another, so a group need not wait for the flush in flight to end: it
        // starts its own, unless one that covers it runs already.
        while (!me.done) {
            if (flushCovering_ >= seq || (!logFiles_.empty() && freeLogs_.empty())) {
                committed_.wait(lock);
                continue;
            }
            LogFile* log = nullptr;
            if (!freeLogs_.empty()) {
                log = freeLogs_.back();
                freeLogs_.pop_back();
            }
            const uint64_t covered = lastSeq_;
            flushCovering_ = std::max(flushCovering_, covered);
            lock.unlock();
            const bool flushed = !log || log->Flush();
            lock.lock();
            if (log) freeLogs_.push_back(log);
            Settle(covered, flushed, lock);
            committed_.notify_all();
        }
    }
    if (me.error) std::rethrow_exception(me.error);
}

void BackendStore::Settle(uint64_t covered, bool flushed, std::unique_lock<std::mutex>& lock) {
    if (!flushed) {
        engine::Log::Error(CLS, "a flush of the write-ahead log failed: the writes committed since the last good "
                                "flush are undone and writes are refused until it flushes again");
        failed_ = true;
        return FailCommitted(lock);
    }
    // In commit order, every group committed before the flush began.
    while (!unanswered_.empty() && unanswered_.front().seq <= covered) {
        if (unanswered_.front().recorder) retired_.push_back(unanswered_.front().recorder);
        for (PendingWrite* p : unanswered_.front().writes) p->done = true;
        unanswered_.erase(unanswered_.begin());
    }
}

void BackendStore::FailCommitted(std::unique_lock<std::mutex>& lock) {
    // A group still committing joins the failed ones; no later group starts while failed_.
    committed_.wait(lock, [&] { return !committing_ && !repairing_; });
    if (unanswered_.empty()) return;
    std::vector<CommittedGroup> failed;
    failed.swap(unanswered_);
    std::vector<sqlite3_session*> recorders;
    for (const CommittedGroup& g : failed) {
        if (g.recorder) recorders.push_back(g.recorder);
    }
    recorders.insert(recorders.end(), retired_.begin(), retired_.end());  // after the first: only deleted
    retired_.clear();
    repairing_ = true;
    lock.unlock();
    // Undone before any answer, so a client told of the failure never finds its write stored.
    std::optional<std::string> changes = TakeChanges(recorders);
    const bool undone = changes && Undo({*changes});
    lock.lock();
    if (!changes) undoLost_ = true;
    if (changes && !undone) undoLeft_.push_back(std::move(*changes));
    repairing_ = false;
    auto error = std::make_exception_ptr(std::runtime_error("BackendStore: the flush of its commit failed"));
    for (CommittedGroup& g : failed) {
        for (PendingWrite* p : g.writes) {
            p->error = error;
            p->done = true;
        }
    }
    committed_.notify_all();
}

bool BackendStore::StepKept(std::unique_ptr<Statement>& statement, const char* sql) {
    try {
        if (!statement) statement = std::make_unique<Statement>(db_, sql);
        statement->Reset();
        statement->Step();
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

std::optional<std::string> BackendStore::TakeChanges(const std::vector<sqlite3_session*>& recorders) {
    std::lock_guard lock(mutex_);
    std::optional<std::string> changes;
    if (!recorders.empty()) {
        int size = 0;
        void* data = nullptr;
        if (sqlite3session_changeset(recorders.front(), &size, &data) == SQLITE_OK) {
            changes.emplace(static_cast<const char*>(data), static_cast<size_t>(size));
        } else {
            engine::Log::Error(CLS, "the changes of the failed writes cannot be had; writes stay refused");
        }
        sqlite3_free(data);
    } else {
        changes.emplace();
    }
    for (sqlite3_session* r : recorders) sqlite3session_delete(r);
    return changes;
}

bool BackendStore::Undo(const std::vector<std::string>& changes) {
    std::lock_guard lock(mutex_);
    auto fail = [&](const std::string& why) {
        engine::Log::Error(CLS, "cannot undo the writes of a failed flush (" + why + "); writes stay refused");
        Run(db_, "ROLLBACK");
        return false;
    };
    if (!Run(db_, "BEGIN IMMEDIATE")) return fail(sqlite3_errmsg(db_));
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        if (it->empty()) continue;
        int size = 0;
        void* inverse = nullptr;
        int rc = sqlite3changeset_invert(static_cast<int>(it->size()), it->data(), &size, &inverse);
        if (rc == SQLITE_OK) {
            // Only this connection writes these tables, but for the shared one: elsewhere a conflict
            // means the undo would be wrong.
            rc = sqlite3changeset_apply(
                db_, size, inverse, nullptr,
                [](void*, int, sqlite3_changeset_iter* change) {
                    const char* table = nullptr;
                    int columns = 0, op = 0, indirect = 0;
                    sqlite3changeset_op(change, &table, &columns, &op, &indirect);
                    return table && std::strcmp(table, SHARED_TABLE) == 0 ? SQLITE_CHANGESET_OMIT
                                                                          : SQLITE_CHANGESET_ABORT;
                },
                nullptr);
        }
        sqlite3_free(inverse);
        if (rc != SQLITE_OK) return fail(sqlite3_errstr(rc));
    }
    if (!Run(db_, "COMMIT")) return fail(sqlite3_errmsg(db_));
    return true;
}

bool BackendStore::Recover(std::unique_lock<std::mutex>& lock) {
    committed_.wait(lock, [&] { return !committing_ && !repairing_; });
    if (!failed_) return true;
    if (undoLost_) return false;
    repairing_ = true;
    std::vector<std::string> undo;
    undo.swap(undoLeft_);
    lock.unlock();
    const bool undone = undo.empty() || Undo(undo);
    const bool cut = undone && CutLog();
    lock.lock();
    if (!undone) undoLeft_ = std::move(undo);
    if (cut) {
        failed_ = false;
        engine::Log::Info(CLS, "the write-ahead log flushes again; writes are accepted");
    }
    repairing_ = false;
    committed_.notify_all();
    return cut;
}

int BackendStore::OnLogCommitted(void* store, sqlite3*, const char*, int pages) {
    // Runs inside every commit of db_: only a look at two numbers and, now and then, a wake-up.
    auto* self = static_cast<BackendStore*>(store);
    const int checkpointed = self->checkpointedPages_.load(std::memory_order_relaxed);
    // A log shorter than at the last checkpoint has started again from its beginning.
    const int uncopied = pages >= checkpointed ? pages - checkpointed : pages;
    if (uncopied < CHECKPOINT_PAGES) return SQLITE_OK;
    {
        std::lock_guard lock(self->wakeMutex_);
        if (self->checkpointWanted_) return SQLITE_OK;
        self->checkpointWanted_ = true;
    }
    self->wake_.notify_one();
    return SQLITE_OK;
}

void BackendStore::Checkpoints() {
    bool failing = false;  // logged once, not at every wake-up
    std::unique_lock lock(wakeMutex_);
    while (true) {
        wake_.wait(lock, [&] { return checkpointWanted_ || stopping_; });
        if (stopping_) return;
        checkpointWanted_ = false;
        lock.unlock();
        const int rc = Checkpoint();
        if (rc == SQLITE_OK && failing) engine::Log::Info(CLS, "the write-ahead log is copied into the database again");
        if (rc != SQLITE_OK && rc != SQLITE_BUSY && !failing) {
            engine::Log::Warn(CLS, std::string("a checkpoint of the write-ahead log failed: ") + sqlite3_errstr(rc) +
                                       "; it is tried again as the log grows");
        }
        failing = rc != SQLITE_OK && rc != SQLITE_BUSY;
        lock.lock();
    }
}

int BackendStore::Checkpoint() {
    std::lock_guard checkpoint(checkpointMutex_);
    // Passive: copies what no reader still needs, waiting for no writer and no reader. It syncs the log
    // before the copy; the database after it only when no commit came meanwhile, which under load is
    // seldom, and the log starts again from its beginning only then.
    int rc = sqlite3_wal_checkpoint_v2(checkpointer_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    // So the bulk of the copy reaches the disk here, with writes going on...
    sqlite3_file* database = nullptr;
    if (sqlite3_file_control(checkpointer_, "main", SQLITE_FCNTL_FILE_POINTER, &database) != SQLITE_OK ||
        !database || !database->pMethods) {
        return SQLITE_ERROR;
    }
    rc = database->pMethods->xSync(database, SQLITE_SYNC_NORMAL);
    if (rc != SQLITE_OK) return rc;
    // ...and the store's commits wait only for the copy of what came meanwhile, and its sync.
    int logPages = 0, copied = 0;
    {
        std::lock_guard lock(mutex_);
        rc = sqlite3_wal_checkpoint_v2(checkpointer_, "main", SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied);
    }
    if (rc == SQLITE_OK) checkpointedPages_.store(copied, std::memory_order_relaxed);
    return rc;
}

bool BackendStore::CutLog() {
    // After a failed flush the log's tail on disk is unknown: everything visible goes into the database
    // (flushed) and the log is cut to nothing, so no later commit is appended behind a hole.
    std::lock_guard checkpoint(checkpointMutex_);  // a checkpoint beside it would make this one fail
    std::lock_guard lock(mutex_);
    if (sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
        engine::Log::Warn(CLS, std::string("the write-ahead log cannot be cut yet: ") + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

bool BackendStore::CommitGroup(const std::vector<PendingWrite*>& group, const std::vector<sqlite3_session*>& retired,
                               sqlite3_session*& recorder) {
    std::lock_guard lock(mutex_);
    for (sqlite3_session* r : retired) sqlite3session_delete(r);
    std::unique_ptr<sqlite3_session, decltype(&sqlite3session_delete)> session(nullptr, &sqlite3session_delete);
    auto failAll = [&](const std::string& why) {
        engine::Log::Error(CLS, "a commit of " + std::to_string(group.size()) + " writes failed: " + why);
        auto error = std::make_exception_ptr(std::runtime_error("BackendStore: " + why));
        for (PendingWrite* p : group) {
            if (!p->error) p->error = error;
        }
        return false;
    };
    // Records from here on, while the flush may still fail; its changeset is made only then.
    if (!logFiles_.empty()) {
        sqlite3_session* s = nullptr;
        if (sqlite3session_create(db_, "main", &s) != SQLITE_OK) return failAll("cannot record the changes");
        session.reset(s);
        for (const char* table : WRITTEN_TABLES) {
            if (sqlite3session_attach(s, table) != SQLITE_OK) return failAll("cannot record the changes");
        }
        for (const std::string& table : ownTables_) {
            if (sqlite3session_attach(s, table.c_str()) != SQLITE_OK) return failAll("cannot record the changes");
        }
    }
    if (!StepKept(kept_->begin, "BEGIN IMMEDIATE")) return failAll(std::string("cannot begin: ") + sqlite3_errmsg(db_));
    for (PendingWrite* p : group) {
        // Each write in a savepoint of its own: a failing one undoes only its own statements.
        if (!StepKept(kept_->savepoint, "SAVEPOINT one_write")) {
            p->error = std::make_exception_ptr(std::runtime_error(std::string("BackendStore: ") + sqlite3_errmsg(db_)));
            continue;
        }
        try {
            (*p->write)();
            StepKept(kept_->release, "RELEASE one_write");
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
    if (!StepKept(kept_->commit, "COMMIT")) {
        const std::string why = std::string("cannot commit: ") + sqlite3_errmsg(db_);
        Run(db_, "ROLLBACK");
        return failAll(why);
    }
    recorder = session.release();
    return true;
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

namespace {
constexpr const char* FIND_USER = "SELECT user_id, created_at FROM users WHERE app_id = ?1 AND device_id = ?2";
}  // namespace

std::optional<StoredUser> BackendStore::FindUser(const std::string& appId, const std::string& deviceId) {
    // A returning device needs no write, so no wait for a flush.
    auto [reader, lock] = FreeReader();
    KeptUse find(reader->readUser, reader->db, FIND_USER);
    find->Bind(1, appId).Bind(2, deviceId);
    if (find->Step()) return StoredUser{find->Text(0), find->Int(1), false};
    return std::nullopt;
}

StoredUser BackendStore::FindOrMakeUser(const std::string& appId, const std::string& deviceId, int64_t nowTicks) {
    {
        KeptUse find(kept_->findUser, db_, FIND_USER);  // again: another request may have made it meanwhile
        find->Bind(1, appId).Bind(2, deviceId);
        if (find->Step()) return StoredUser{find->Text(0), find->Int(1), false};
    }
    StoredUser user{RandomHex(12), nowTicks, true};
    KeptUse insert(kept_->insertUser, db_,
                   "INSERT INTO users (app_id, device_id, user_id, created_at) VALUES (?1, ?2, ?3, ?4)");
    insert->Bind(1, appId).Bind(2, deviceId).Bind(3, user.userId).Bind(4, user.createdAt);
    insert->Step();
    return user;
}

void BackendStore::ReplaceTokens(const std::string& tokenHash, const std::string& userId, int64_t issuedAt) {
    if (oldTokens_) {
        KeptUse drop(kept_->dropOldTokens, db_, "DELETE FROM tokens WHERE user_id = ?1");
        drop->Bind(1, userId);
        drop->Step();
    }
    KeptUse insert(kept_->insertToken, db_,
                   "INSERT OR REPLACE INTO user_tokens (user_id, token_hash, issued_at) VALUES (?1, ?2, ?3)");
    insert->Bind(1, userId).Bind(2, tokenHash).Bind(3, issuedAt);
    insert->Step();
}

StoredUser BackendStore::LoginDevice(const std::string& appId, const std::string& deviceId, int64_t nowTicks) {
    if (auto user = FindUser(appId, deviceId)) return *user;
    StoredUser user;
    Write([&] { user = FindOrMakeUser(appId, deviceId, nowTicks); });
    return user;
}

StoredUser BackendStore::Login(const std::string& appId, const std::string& deviceId, const std::string& tokenHash,
                               int64_t nowTicks, const std::string* countryCode) {
    std::optional<StoredUser> known = FindUser(appId, deviceId);
    StoredUser user;
    // A new device's user, its token and its country share one commit, so its login waits for one flush.
    Write([&] {
        user = known ? *known : FindOrMakeUser(appId, deviceId, nowTicks);
        ReplaceTokens(tokenHash, user.userId, nowTicks);
        if (!countryCode) return;
        KeptUse set(kept_->setCountry, db_, SET_PLAYER_COUNTRY);
        set->Bind(1, user.userId).Bind(2, *countryCode);
        set->Step();
    });
    return user;
}

void BackendStore::SaveToken(const std::string& tokenHash, const std::string& userId, int64_t issuedAt) {
    Write([&] { ReplaceTokens(tokenHash, userId, issuedAt); });
}

std::optional<std::string> BackendStore::UserForToken(const std::string& userId, const std::string& tokenHash,
                                                      int64_t issuedAfter) {
    auto [reader, lock] = FreeReader();
    KeptUse s(reader->readToken, reader->db,
              "SELECT 1 FROM user_tokens WHERE user_id = ?1 AND token_hash = ?2 AND issued_at > ?3");
    s->Bind(1, userId).Bind(2, tokenHash).Bind(3, issuedAfter);
    if (s->Step()) return userId;
    return std::nullopt;
}

std::optional<std::string> BackendStore::UserForOldToken(const std::string& tokenHash, int64_t issuedAfter) {
    if (!oldTokens_) return std::nullopt;
    auto [reader, lock] = FreeReader();
    KeptUse s(reader->readOldToken, reader->db, "SELECT user_id FROM tokens WHERE token_hash = ?1 AND issued_at > ?2");
    s->Bind(1, tokenHash).Bind(2, issuedAfter);
    if (s->Step()) return s->Text(0);
    return std::nullopt;
}

void BackendStore::RevokeAllTokens() {
    Write([&] {
        Exec("DELETE FROM user_tokens");
        if (oldTokens_) Exec("DELETE FROM tokens");
    });
}

void BackendStore::StorePage(const StoredPage& page) {
    Write([&] {
        KeptUse s(kept_->insertPage, db_,
                  "INSERT INTO event_pages (user_id, received_at, content_type, body, event_count)"
                  " VALUES (?1, ?2, ?3, ?4, ?5)");
        s->Bind(1, page.userId).Bind(2, page.receivedAt).Bind(3, page.contentType).BindBlob(4, page.body);
        s->Bind(5, page.eventCount);
        s->Step();
    });
}

void BackendStore::WriteOn(const std::function<void(sqlite3*)>& write) {
    Write([&] { write(db_); });
}

void BackendStore::ReadOn(const std::function<void(sqlite3*)>& read) {
    auto [reader, lock] = FreeReader();
    read(reader->db);
}

std::vector<StoredPage> BackendStore::Pages() {
    auto [reader, lock] = FreeReader();
    Statement s(reader->db, "SELECT user_id, received_at, content_type, body, event_count FROM event_pages ORDER BY id");
    std::vector<StoredPage> out;
    while (s.Step()) out.push_back(StoredPage{s.Text(0), s.Int(1), s.Text(2), s.Blob(3), s.Int(4)});
    return out;
}

}  // namespace isle::backend
