// SQLite storage of isle-cloud; every value goes in through bound parameters, and a field name of a
// query only through a bound JSON path of a checked plain name.
#include "backend/cloud/sqlite_cloud_database.h"

#include <sqlite3.h>

#include <stdexcept>

#include "backend/sqlite_statement.h"
#include "engine/bounded_json.h"

namespace isle::backend::cloud {
namespace {

// Hands BackendStore a lambda for each read or write and carries the result out in captured
// locals. A commit takes the next version from a counter in cloud_meta, reads its documents, asks
// decide for the new ones and stores them, all within one write call; the hook is then called
// directly on the committing thread. cloud_meta holds both that counter and the server's secret,
// under separate names. A deleted document keeps its row with present = 0, which the queries leave
// out.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS cloud_documents (collection TEXT NOT NULL, id TEXT NOT NULL,"
    " present INTEGER NOT NULL, version INTEGER NOT NULL, fields TEXT NOT NULL, PRIMARY KEY (collection, id))"
    " WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS cloud_meta (name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS cloud_accounts (provider TEXT NOT NULL, account TEXT NOT NULL,"
    " user_id TEXT NOT NULL, PRIMARY KEY (provider, account)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS cloud_sessions (user_id TEXT NOT NULL, session_id TEXT NOT NULL,"
    " id_hash TEXT NOT NULL, id_expires INTEGER NOT NULL, refresh_hash TEXT NOT NULL,"
    " PRIMARY KEY (user_id, session_id)) WITHOUT ROWID;";

Json ParseFields(const std::string& text) {
    // Written by this store, but read back as anything else from outside would be.
    Json j = engine::TryParseBoundedJson<Json>(text);
    if (!j.is_object()) throw std::runtime_error("isle-cloud: a stored document is not a JSON object");
    return j;
}

// Works on the connection its caller is already using, so that Commit reads on the writing one.
// Without a row the default document comes back; a deleted one has exists = false and its last
// version.
StoredDoc ReadOn(sqlite3* db, const DocKey& key) {
    Statement s(db, "SELECT present, version, fields FROM cloud_documents WHERE collection = ?1 AND id = ?2");
    s.Bind(1, key.collection).Bind(2, key.id);
    StoredDoc doc;
    if (!s.Step()) return doc;
    doc.exists = s.Int(0) != 0;
    doc.version = s.Int(1);
    doc.fields = ParseFields(s.Text(2));
    return doc;
}

// A JSON path naming one top-level key, quoted so that no character of it means anything to the path.
std::string FieldPath(const std::string& field) { return "$.\"" + field + "\""; }

}  // namespace

// The list repeats the names of the four tables SCHEMA creates; the two are kept in step by hand.
SqliteCloudDatabase::SqliteCloudDatabase(const std::string& path)
    : store_(path, {},
             BackendStore::OwnTables{SCHEMA, {"cloud_documents", "cloud_meta", "cloud_accounts", "cloud_sessions"}}) {}

StoredDoc SqliteCloudDatabase::Read(const DocKey& key) {
    StoredDoc doc;
    store_.ReadOn([&](sqlite3* db) { doc = ReadOn(db, key); });
    return doc;
}

std::vector<std::pair<std::string, StoredDoc>> SqliteCloudDatabase::QueryEqual(const std::string& collection,
                                                                                const std::string& field,
                                                                                const Json& value, size_t limit) {
    std::vector<std::pair<std::string, StoredDoc>> out;
    store_.ReadOn([&](sqlite3* db) {
        // The value alone is not enough, since json_extract turns JSON into plain SQL values: true
        // comes out as 1 and the list [1] as the text "[1]". Comparing json_type as well keeps a
        // query for the number 1 from finding true, and one for the text "[1]" from finding the
        // list.
        Statement s(db,
                    "SELECT id, version, fields FROM cloud_documents WHERE collection = ?1 AND present = 1"
                    " AND json_extract(fields, ?2) = ?3 AND json_type(fields, ?2) = ?4 ORDER BY id LIMIT ?5");
        s.Bind(1, collection).Bind(2, FieldPath(field));
        if (value.is_string()) {
            s.Bind(3, value.get<std::string>()).Bind(4, std::string("text"));
        } else if (value.is_number_integer()) {
            s.Bind(3, value.get<int64_t>()).Bind(4, std::string("integer"));
        } else {
            // Fractions, booleans, null, lists and maps end here, before the statement has run.
            throw std::invalid_argument("isle-cloud: a query compares with a text or a whole number");
        }
        s.Bind(5, static_cast<int64_t>(limit));
        while (s.Step()) out.emplace_back(s.Text(0), StoredDoc{true, s.Int(1), ParseFields(s.Text(2))});
    });
    return out;
}

std::optional<std::pair<std::string, StoredDoc>> SqliteCloudDatabase::RandomDocument(
    const std::string& collection, const std::vector<std::string>& excluded) {
    std::optional<std::pair<std::string, StoredDoc>> out;
    store_.ReadOn([&](sqlite3* db) {
        // json_each makes one row of each excluded id, so a single parameter carries a list of any
        // length; an empty list excludes nothing.
        Statement s(db,
                    "SELECT id, version, fields FROM cloud_documents WHERE collection = ?1 AND present = 1"
                    " AND id NOT IN (SELECT value FROM json_each(?2)) ORDER BY random() LIMIT 1");
        s.Bind(1, collection).Bind(2, Json(excluded).dump());
        if (s.Step()) out.emplace(s.Text(0), StoredDoc{true, s.Int(1), ParseFields(s.Text(2))});
    });
    return out;
}

int64_t SqliteCloudDatabase::Commit(const std::vector<DocKey>& keys, const Decide& decide) {
    int64_t version = 0;
    bool changed = false;
    store_.WriteOn([&](sqlite3* db) {
        // The one writing connection: the documents read here stay as read until the group commits.
        {
            Statement s(db, "SELECT value FROM cloud_meta WHERE name = 'version'");
            // The counter is kept as text: no row yet gives version 1, a stored "41" gives 42. It
            // is written back only when a document changed, so a batch that changes nothing
            // returns a number that the next commit gets again.
            version = (s.Step() ? std::stoll(s.Text(0)) : 0) + 1;
        }
        std::vector<StoredDoc> current;
        for (const auto& key : keys) current.push_back(ReadOn(db, key));
        // The documents are passed in the order of keys, and the answers are matched to them by
        // index. If decide throws, none of this batch's writes have run yet.
        const auto next = decide(current, version);
        Statement put(db,
                      "INSERT INTO cloud_documents (collection, id, present, version, fields) VALUES (?1, ?2, ?3, ?4, ?5)"
                      " ON CONFLICT (collection, id) DO UPDATE SET present = excluded.present,"
                      " version = excluded.version, fields = excluded.fields");
        for (size_t i = 0; i < keys.size() && i < next.size(); ++i) {
            // An empty entry means unchanged: the row keeps its old version.
            if (!next[i]) continue;
            // The statement is prepared once and used for each document; SQLite refuses new values
            // on a statement that has been stepped and not reset.
            put.Reset();
            // A deletion is stored as a row too, with present = 0 and the new version, not as a
            // DELETE.
            put.Bind(1, keys[i].collection).Bind(2, keys[i].id).Bind(3, int64_t{next[i]->exists ? 1 : 0});
            put.Bind(4, version).Bind(5, next[i]->fields.dump(-1, ' ', false, Json::error_handler_t::replace));
            put.Step();
            changed = true;
        }
        if (!changed) return;
        Statement v(db, "INSERT INTO cloud_meta (name, value) VALUES ('version', ?1)"
                        " ON CONFLICT (name) DO UPDATE SET value = excluded.value");
        v.Bind(1, std::to_string(version));
        v.Step();
    });
    if (changed) {
        OnCommitted hook;
        {
            std::lock_guard lock(hookMutex_);
            hook = onCommitted_;
        }
        // Gets all keys of the batch, also those that decide left unchanged, but only if at least
        // one document was written.
        if (hook) hook(keys);
    }
    return version;
}

void SqliteCloudDatabase::SetOnCommitted(OnCommitted onCommitted) {
    std::lock_guard lock(hookMutex_);
    onCommitted_ = std::move(onCommitted);
}

std::string SqliteCloudDatabase::AccountUser(const std::string& provider, const std::string& account,
                                             const std::string& newUserId) {
    std::string user;
    // A known account is answered by this read alone, without taking a write.
    store_.ReadOn([&](sqlite3* db) {
        Statement s(db, "SELECT user_id FROM cloud_accounts WHERE provider = ?1 AND account = ?2");
        s.Bind(1, provider).Bind(2, account);
        if (s.Step()) user = s.Text(0);
    });
    if (!user.empty()) return user;
    store_.WriteOn([&](sqlite3* db) {
        // Another sign-in may have stored the account since the read above, so the insert gives
        // way to an existing row and the user is read again: if u1 got in first, a call that
        // offers u2 returns u1.
        Statement insert(db, "INSERT OR IGNORE INTO cloud_accounts (provider, account, user_id) VALUES (?1, ?2, ?3)");
        insert.Bind(1, provider).Bind(2, account).Bind(3, newUserId);
        insert.Step();
        Statement s(db, "SELECT user_id FROM cloud_accounts WHERE provider = ?1 AND account = ?2");
        s.Bind(1, provider).Bind(2, account);
        if (s.Step()) user = s.Text(0);
    });
    return user;
}

void SqliteCloudDatabase::SaveSession(const std::string& userId, const std::string& sessionId, const Session& session) {
    store_.WriteOn([&](sqlite3* db) {
        // One row per user and session: saving again under the same pair replaces both hashes and
        // the expiry, so the old ones are gone.
        Statement s(db,
                    "INSERT OR REPLACE INTO cloud_sessions (user_id, session_id, id_hash, id_expires, refresh_hash)"
                    " VALUES (?1, ?2, ?3, ?4, ?5)");
        s.Bind(1, userId).Bind(2, sessionId).Bind(3, session.idHash).Bind(4, session.idExpiresMs).Bind(5, session.refreshHash);
        s.Step();
    });
}

std::optional<Session> SqliteCloudDatabase::ReadSession(const std::string& userId, const std::string& sessionId) {
    std::optional<Session> out;
    store_.ReadOn([&](sqlite3* db) {
        Statement s(db, "SELECT id_hash, id_expires, refresh_hash FROM cloud_sessions WHERE user_id = ?1 AND session_id = ?2");
        s.Bind(1, userId).Bind(2, sessionId);
        // An expired session is returned like any other; the caller gets the expiry to judge by.
        if (s.Step()) out = Session{s.Text(0), s.Int(1), s.Text(2)};
    });
    return out;
}

void SqliteCloudDatabase::DeleteSession(const std::string& userId, const std::string& sessionId) {
    store_.WriteOn([&](sqlite3* db) {
        // Matches on both ids, so the user's other sessions stay; a session that is not there is
        // no error.
        Statement s(db, "DELETE FROM cloud_sessions WHERE user_id = ?1 AND session_id = ?2");
        s.Bind(1, userId).Bind(2, sessionId);
        s.Step();
    });
}

std::string SqliteCloudDatabase::Secret(const std::string& fresh) {
    std::string secret;
    store_.WriteOn([&](sqlite3* db) {
        // Only the first call on a database stores its value. Later ones are ignored and read the
        // stored one back, so what was derived from the secret still holds after a restart.
        Statement insert(db, "INSERT OR IGNORE INTO cloud_meta (name, value) VALUES ('secret', ?1)");
        insert.Bind(1, fresh);
        insert.Step();
        Statement s(db, "SELECT value FROM cloud_meta WHERE name = 'secret'");
        if (s.Step()) secret = s.Text(0);
    });
    return secret;
}

}  // namespace isle::backend::cloud
