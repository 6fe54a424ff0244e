// PostgreSQL storage of isle-cloud through libpq; every value goes in as a bound parameter.
#include "backend/cloud/postgres_cloud_database.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "engine/bounded_json.h"
#include "engine/log.h"

namespace isle::backend::cloud {
namespace {

// Lends each operation one connection out of a fixed pool and runs its SQL on it. A commit locks
// its rows, lets the caller's decide function work out the new documents, writes them and
// announces their keys, all in one transaction. The hook is not called from there: the
// announcement comes back on a separate listening connection, whose thread passes the keys on, so
// commits of this instance and of others take the same path. The pool and the hook each have their
// own mutex.
constexpr const char* CLS = "PostgresCloudDatabase";
// LISTEN takes no bound parameter, so the name stands again inside LISTEN_SQL and the two must
// stay equal. It has to stay in lower case: PostgreSQL folds the unquoted name of LISTEN, but
// takes pg_notify's text as it is.
constexpr const char* CHANNEL = "isle_cloud_commits";
constexpr const char* LISTEN_SQL = "LISTEN isle_cloud_commits";

// A deleted document keeps its row with present = false. IF NOT EXISTS lets every start run this
// again, but a column added here does not reach a table that already exists.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS cloud_documents (collection TEXT NOT NULL, id TEXT NOT NULL,"
    " present BOOLEAN NOT NULL, version BIGINT NOT NULL, fields JSONB NOT NULL, PRIMARY KEY (collection, id));"
    "CREATE SEQUENCE IF NOT EXISTS cloud_versions;"
    "CREATE TABLE IF NOT EXISTS cloud_meta (name TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS cloud_accounts (provider TEXT NOT NULL, account TEXT NOT NULL,"
    " user_id TEXT NOT NULL, PRIMARY KEY (provider, account));"
    "CREATE TABLE IF NOT EXISTS cloud_sessions (user_id TEXT NOT NULL, session_id TEXT NOT NULL,"
    " id_hash TEXT NOT NULL, id_expires BIGINT NOT NULL, refresh_hash TEXT NOT NULL,"
    " PRIMARY KEY (user_id, session_id));";

// One statement's result, cleared when it goes; throws for a failed statement.
class Result {
public:
    // The pointers in values borrow from params, which outlives the call. Values go as text and
    // PostgreSQL infers their types from the statement; results come back as text too.
    Result(pg_conn* c, const char* sql, const std::vector<std::string>& params = {}) {
        std::vector<const char*> values;
        for (const auto& p : params) values.push_back(p.c_str());
        r_ = PQexecParams(c, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        const ExecStatusType s = PQresultStatus(r_);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
            const std::string error = PQerrorMessage(c);
            // A constructor that throws gets no destructor call, so the result is cleared by hand.
            PQclear(r_);
            throw std::runtime_error("postgresql: " + error);
        }
    }
    ~Result() { PQclear(r_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    int Rows() const { return PQntuples(r_); }
    std::string Text(int row, int col) const { return std::string(PQgetvalue(r_, row, col), PQgetlength(r_, row, col)); }
    int64_t Int(int row, int col) const { return std::stoll(Text(row, col)); }

private:
    PGresult* r_ = nullptr;
};

// Statements without parameters, several at once (the schema).
void ExecScript(pg_conn* c, const char* sql) {
    // PQexecParams takes a single statement, PQexec a whole script. Without a BEGIN of its own the
    // script runs as one transaction, so a failure leaves none of its tables behind.
    PGresult* r = PQexec(c, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    PQclear(r);
    if (!ok) throw std::runtime_error(std::string("postgresql: ") + PQerrorMessage(c));
}

Json ParseFields(const std::string& text) {
    Json j = engine::TryParseBoundedJson<Json>(text);
    if (!j.is_object()) throw std::runtime_error("isle-cloud: a stored document is not a JSON object");
    return j;
}

// Invalid UTF-8 becomes the replacement character instead of making dump throw.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

pg_conn* Open(const std::string& conninfo) {
    pg_conn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        // Even a failed connection has an object to finish, and the message goes with it, so it is
        // copied first.
        const std::string error = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("postgresql: cannot connect: " + error);
    }
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);  // "already exists" notices of the schema
    return c;
}

}  // namespace

// A pooled connection for one operation; a connection left broken is replaced.
class PostgresCloudDatabase::Lease {
public:
    explicit Lease(PostgresCloudDatabase& db) : db_(db), c_(db.Take()) {}
    ~Lease() { db_.Give(c_); }
    pg_conn* operator*() const { return c_; }

private:
    PostgresCloudDatabase& db_;
    pg_conn* c_;
};

PostgresCloudDatabase::PostgresCloudDatabase(const std::string& conninfo) : conninfo_(conninfo) {
    try {
        for (int i = 0; i < CONNECTIONS; ++i) {
            all_.push_back(Open(conninfo));
            free_.push_back(all_.back());
        }
        {
            // Instances starting at once make the schema one at a time.
            Result(all_[0], "SELECT pg_advisory_lock(4711)");
            // The advisory lock belongs to the session and would outlast a failed script, so both
            // ways out release it.
            try {
                ExecScript(all_[0], SCHEMA);
            } catch (...) {
                Result(all_[0], "SELECT pg_advisory_unlock(4711)");
                throw;
            }
            Result(all_[0], "SELECT pg_advisory_unlock(4711)");
        }
        // Kept out of the pool: LISTEN holds for one session, and the thread waits on it as long
        // as this object lives.
        listen_ = Open(conninfo);
        ExecScript(listen_, LISTEN_SQL);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so what was opened so far is
        // closed here.
        for (pg_conn* c : all_) PQfinish(c);
        if (listen_) PQfinish(listen_);
        throw;
    }
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    hearing_ = std::thread([this] { Hear(); });
}

PostgresCloudDatabase::~PostgresCloudDatabase() {
    // Set before the write, so that the thread woken by it sees the flag and returns. The join
    // comes before closing what the thread uses. No lease may be out by now: every pooled
    // connection is closed, lent or not.
    stopping_ = true;
    uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
    if (hearing_.joinable()) hearing_.join();
    ::close(wakeFd_);
    PQfinish(listen_);
    for (pg_conn* c : all_) PQfinish(c);
}

pg_conn* PostgresCloudDatabase::Take() {
    std::unique_lock lock(poolMutex_);
    // Waits without a time limit while all eight connections are lent. Commit's decide runs with
    // one lent, so it must not call back into the database: eight commits doing so at once would
    // wait for each other for ever.
    poolFree_.wait(lock, [&] { return !free_.empty(); });
    pg_conn* c = free_.back();
    free_.pop_back();
    // The status turns bad once a statement has met the break: that operation fails, and the
    // connection is renewed for the next one.
    if (PQstatus(c) != CONNECTION_OK) PQreset(c);
    return c;
}

void PostgresCloudDatabase::Give(pg_conn* c) {
    // An operation that threw between BEGIN and COMMIT leaves its transaction open; it is undone
    // here, before anyone else can get the connection.
    if (PQtransactionStatus(c) != PQTRANS_IDLE) PQclear(PQexec(c, "ROLLBACK"));
    {
        std::lock_guard lock(poolMutex_);
        free_.push_back(c);
    }
    poolFree_.notify_one();
}

void PostgresCloudDatabase::Hear() {
    while (!stopping_) {
        // The socket is asked for each time round, as PQreset can change it. After a failed reset
        // it is -1, which poll skips, so the one-second timeout paces the next attempt.
        pollfd fds[2] = {{PQsocket(listen_), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(fds, 2, 1000) < 0) continue;
        if (stopping_) return;
        if (!PQconsumeInput(listen_)) {
            std::string why = "the commits' channel broke: ";
            why += PQerrorMessage(listen_);
            why += "; listening again";
            engine::Log::Warn(CLS, why);
            PQreset(listen_);
            PQclear(PQexec(listen_, LISTEN_SQL));
            continue;
        }
        // One read can bring in several notifications, so the queue is drained before the next
        // poll. The payload is what Commit sent, such as [["Main","a1"],["Follows","a1"]];
        // elements of another shape are passed over.
        while (PGnotify* n = PQnotifies(listen_)) {
            Json keys = engine::TryParseBoundedJson<Json>(n->extra ? n->extra : "");
            PQfreemem(n);
            std::vector<DocKey> touched;
            if (keys.is_array()) {
                for (const auto& k : keys) {
                    if (k.is_array() && k.size() == 2 && k[0].is_string() && k[1].is_string()) {
                        touched.push_back({k[0].get<std::string>(), k[1].get<std::string>()});
                    }
                }
            }
            // Called under the lock, so that a server dropping its hook is not called after it went.
            std::lock_guard lock(hookMutex_);
            if (onCommitted_ && !touched.empty()) onCommitted_(touched);
        }
    }
}

void PostgresCloudDatabase::SetOnCommitted(OnCommitted onCommitted) {
    // Waits for a running hook to end, so the hook itself must not call this: the mutex is not
    // recursive.
    std::lock_guard lock(hookMutex_);
    onCommitted_ = std::move(onCommitted);
}

StoredDoc PostgresCloudDatabase::Read(const DocKey& key) {
    Lease c(*this);
    Result r(*c, "SELECT present, version, fields::text FROM cloud_documents WHERE collection = $1 AND id = $2",
             {key.collection, key.id});
    StoredDoc doc;
    if (r.Rows() == 0) return doc;
    // A deleted document, or a placeholder row made by Commit, gives exists = false with its
    // stored version.
    doc.exists = r.Text(0, 0) == "t";
    doc.version = r.Int(0, 1);
    doc.fields = ParseFields(r.Text(0, 2));
    return doc;
}

std::vector<std::pair<std::string, StoredDoc>> PostgresCloudDatabase::QueryEqual(const std::string& collection,
                                                                                 const std::string& field,
                                                                                 const Json& value, size_t limit) {
    if (!value.is_string() && !value.is_number_integer()) {
        throw std::invalid_argument("isle-cloud: a query compares with a text or a whole number");
    }
    Lease c(*this);
    // Compared as JSONB, the text "5" and the number 5 differ, and a document without the field
    // yields NULL, which matches nothing.
    Result r(*c,
             "SELECT id, version, fields::text FROM cloud_documents WHERE collection = $1 AND present"
             " AND fields -> $2 = $3::jsonb ORDER BY id LIMIT $4",
             {collection, field, Dump(value), std::to_string(limit)});
    std::vector<std::pair<std::string, StoredDoc>> out;
    for (int i = 0; i < r.Rows(); ++i) out.emplace_back(r.Text(i, 0), StoredDoc{true, r.Int(i, 1), ParseFields(r.Text(i, 2))});
    return out;
}

std::optional<std::pair<std::string, StoredDoc>> PostgresCloudDatabase::RandomDocument(
    const std::string& collection, const std::vector<std::string>& excluded) {
    Lease c(*this);
    // The excluded ids travel as one JSON array, so the statement is the same for any count; an
    // empty list excludes nothing.
    Result r(*c,
             "SELECT id, version, fields::text FROM cloud_documents WHERE collection = $1 AND present"
             " AND id NOT IN (SELECT jsonb_array_elements_text($2::jsonb)) ORDER BY random() LIMIT 1",
             {collection, Dump(Json(excluded))});
    if (r.Rows() == 0) return std::nullopt;
    return std::make_pair(r.Text(0, 0), StoredDoc{true, r.Int(0, 1), ParseFields(r.Text(0, 2))});
}

int64_t PostgresCloudDatabase::Commit(const std::vector<DocKey>& keys, const Decide& decide) {
    Lease c(*this);
    Result(*c, "BEGIN");
    // Rows of missing documents are made first, so that every document of the batch has a row to lock.
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Rows are locked in sorted order while current keeps the caller's: if keys[1] sorts before
    // keys[0], order is {1, 0}, that row is locked first, and its content still lands in
    // current[1], where decide expects it.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<StoredDoc> current(keys.size());
    for (size_t i : order) {
        Result(*c,
               "INSERT INTO cloud_documents (collection, id, present, version, fields) VALUES ($1, $2, false, 0, '{}')"
               " ON CONFLICT (collection, id) DO NOTHING",
               {keys[i].collection, keys[i].id});
        // The row was there or has just been inserted, so it is read without checking Rows. FOR
        // UPDATE holds it until the transaction ends.
        Result r(*c,
                 "SELECT present, version, fields::text FROM cloud_documents WHERE collection = $1 AND id = $2 FOR UPDATE",
                 {keys[i].collection, keys[i].id});
        current[i] = StoredDoc{r.Text(0, 0) == "t", r.Int(0, 1), ParseFields(r.Text(0, 2))};
    }
    // Taken once the rows are held: a later commit of the same documents gets a larger one.
    const int64_t version = Result(*c, "SELECT nextval('cloud_versions')").Int(0, 0);
    // A sequence does not roll back, so a refused batch leaves a gap: versions grow but need not
    // be consecutive.
    const auto next = decide(current, version);  // what it throws rolls back as the lease goes
    Json touched = Json::array();
    for (size_t i = 0; i < keys.size() && i < next.size(); ++i) {
        // An empty entry leaves the document and its version as they were; one with exists = false
        // stores a deletion.
        if (!next[i]) continue;
        Result(*c, "UPDATE cloud_documents SET present = $3, version = $4, fields = $5::jsonb WHERE collection = $1 AND id = $2",
               {keys[i].collection, keys[i].id, next[i]->exists ? "true" : "false", std::to_string(version), Dump(next[i]->fields)});
        touched.push_back(Json::array({keys[i].collection, keys[i].id}));
    }
    // Sent inside the transaction, so listeners hear of it only once COMMIT has succeeded and the
    // new documents can be read.
    if (!touched.empty()) Result(*c, "SELECT pg_notify($1, $2)", {CHANNEL, Dump(touched)});
    Result(*c, "COMMIT");
    return version;
}

std::string PostgresCloudDatabase::AccountUser(const std::string& provider, const std::string& account,
                                               const std::string& newUserId) {
    Lease c(*this);
    // The first insert wins: if two sign-ins of a new account offer u1 and u2 at once, one row is
    // stored and both calls return its user.
    Result(*c, "INSERT INTO cloud_accounts (provider, account, user_id) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING",
           {provider, account, newUserId});
    Result r(*c, "SELECT user_id FROM cloud_accounts WHERE provider = $1 AND account = $2", {provider, account});
    return r.Rows() ? r.Text(0, 0) : std::string();
}

void PostgresCloudDatabase::SaveSession(const std::string& userId, const std::string& sessionId, const Session& session) {
    Lease c(*this);
    Result(*c,
           "INSERT INTO cloud_sessions (user_id, session_id, id_hash, id_expires, refresh_hash) VALUES ($1, $2, $3, $4, $5)"
           " ON CONFLICT (user_id, session_id) DO UPDATE SET id_hash = excluded.id_hash, id_expires = excluded.id_expires,"
           " refresh_hash = excluded.refresh_hash",
           {userId, sessionId, session.idHash, std::to_string(session.idExpiresMs), session.refreshHash});
}

std::optional<Session> PostgresCloudDatabase::ReadSession(const std::string& userId, const std::string& sessionId) {
    Lease c(*this);
    Result r(*c, "SELECT id_hash, id_expires, refresh_hash FROM cloud_sessions WHERE user_id = $1 AND session_id = $2",
             {userId, sessionId});
    // The expiry is returned as stored; nothing here compares it with the clock.
    if (r.Rows() == 0) return std::nullopt;
    return Session{r.Text(0, 0), r.Int(0, 1), r.Text(0, 2)};
}

void PostgresCloudDatabase::DeleteSession(const std::string& userId, const std::string& sessionId) {
    Lease c(*this);
    Result(*c, "DELETE FROM cloud_sessions WHERE user_id = $1 AND session_id = $2", {userId, sessionId});
}

std::string PostgresCloudDatabase::Secret(const std::string& fresh) {
    Lease c(*this);
    // The value passed in is only a candidate: the first one stored stays, so every instance over
    // this database, and every later start, gets the same one.
    Result(*c, "INSERT INTO cloud_meta (name, value) VALUES ('secret', $1) ON CONFLICT DO NOTHING", {fresh});
    Result r(*c, "SELECT value FROM cloud_meta WHERE name = 'secret'");
    return r.Rows() ? r.Text(0, 0) : fresh;
}

}  // namespace isle::backend::cloud
