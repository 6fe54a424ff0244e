// Notifications in SQLite, and their routes. A claim takes once per player: a second claim of the same
// notification answers with nothing.
#include "engine/bounded_json.h"
#include "backend/notification_store.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "backend/http_answer.h"
#include "backend/log_value.h"
#include "backend/sqlite_statement.h"
#include "engine/log.h"

namespace isle::backend {
namespace {

// Stores each notification as one JSON record and each claim as a row keyed by player and
// notification. A listing leaves out what the player has claimed, and a claim is taken by
// inserting its row: the insert succeeds once, and the count of changed rows tells whether this
// call did it. The handler holds the connection's mutex for the whole request, so other users of
// the shared connection cannot write between an insert and its count.
constexpr const char* CLS = "NotificationStore";

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS notifications (seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE,"
    " user_id TEXT NOT NULL, record TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS notification_claims (user_id TEXT NOT NULL, notification_id TEXT NOT NULL,"
    " PRIMARY KEY (user_id, notification_id));";

}  // namespace

NotificationStore::NotificationStore(const std::string& path) : NotificationStore(OpenConnection(path)) {}

NotificationStore::NotificationStore(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)), mutex_(connection_->mutex()), db_(connection_->Attach(SCHEMA)) {}

NotificationStore::~NotificationStore() = default;

void NotificationStore::AddNotification(const sdk::NotificationDataItem& item, const std::string& userId) {
    std::lock_guard lock(mutex_);
    // The update in place keeps `seq`, so a replaced notification stays where it was in the list,
    // and a player who has claimed the id does not get it again.
    Statement s(db_, "INSERT INTO notifications (id, user_id, record) VALUES (?1, ?2, ?3)"
                     " ON CONFLICT (id) DO UPDATE SET user_id = ?2, record = ?3");
    s.Bind(1, item.id).Bind(2, userId).Bind(3, JsonText(nlohmann::ordered_json(item)));
    s.Step();
}

bool NotificationStore::Handle(const httplib::Request& req, httplib::Response& res, const std::string& userId) {
    std::lock_guard lock(mutex_);
    const std::string& path = req.path;
    // The notification `id` of this player as stored, or none.
    auto find = [&](const std::string& id) -> std::optional<std::string> {
        // A notification meant for another player is not found, and so answers like an unknown id.
        Statement s(db_, "SELECT record FROM notifications WHERE id = ?1 AND (user_id = '' OR user_id = ?2)");
        s.Bind(1, id).Bind(2, userId);
        if (!s.Step()) return std::nullopt;
        return s.Text(0);
    };
    // True when this call took the claim.
    auto claim = [&](const std::string& id) {
        // The primary key makes a repeated insert a no-op: the first claim changes 1 row, the next
        // 0. No other write may run before the count is read.
        Statement s(db_, "INSERT OR IGNORE INTO notification_claims (user_id, notification_id) VALUES (?1, ?2)");
        s.Bind(1, userId).Bind(2, id);
        s.Step();
        return sqlite3_changes(db_) == 1;
    };

    if (req.method == "GET" && path == "/api/user/notification/datas") {
        Statement s(db_,
                    "SELECT n.record FROM notifications n WHERE (n.user_id = '' OR n.user_id = ?1) AND NOT EXISTS"
                    " (SELECT 1 FROM notification_claims c WHERE c.user_id = ?1 AND c.notification_id = n.id)"
                    " ORDER BY n.seq");
        s.Bind(1, userId);
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        while (s.Step()) out.push_back(engine::ParseJsonText<nlohmann::ordered_json>(s.Text(0)));
        Answer(res, 200, JsonText(out), "application/json");
        return true;
    }
    const std::string one = "/api/user/notification/claim/";
    // The size check leaves out the bare prefix, which has no id to claim and falls through to
    // false.
    if (req.method == "GET" && path.rfind(one, 0) == 0 && path.size() > one.size()) {
        const std::string id = path.substr(one.size());
        auto record = find(id);
        if (!record) {
            engine::Log::Warn(CLS, "no notification " + LogValue(id));
            AnswerError(res, 404, "Unknown notification id");
            return true;
        }
        // The record outlives its claim, so a second claim still finds it but answers 200 with an
        // empty body, not 404.
        Answer(res, 200, claim(id) ? *record : std::string(), "application/json");
        return true;
    }
    if (req.method == "POST" && path == "/api/user/notification/claims") {
        auto read = ReadIdArray(req.body, MAX_CLAIM_IDS, res, CLS, "The body is not a JSON array of notification ids");
        if (!read) return true;
        const std::vector<std::string>& ids = *read;
        std::vector<std::string> records;
        // Every id is looked up before the first claim, so one unknown id refuses the request with
        // nothing taken. `records` stays parallel to `ids`, which the claiming loop relies on.
        for (const auto& id : ids) {
            auto record = find(id);
            if (!record) {
                AnswerError(res, 404, "Unknown notification id");
                return true;
            }
            records.push_back(*record);
        }
        // The claims of one request are committed together, before the answer is written.
        Transaction tx(db_);
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (size_t i = 0; i < ids.size(); ++i) {
            // Notifications claimed earlier are skipped. For ["n3", "n3"] the first insert changes
            // a row and the second does not, so the record is returned once.
            if (claim(ids[i])) out.push_back(engine::ParseJsonText<nlohmann::ordered_json>(records[i]));
        }
        tx.Commit();
        Answer(res, 200, JsonText(out), "application/json");
        return true;
    }
    // No route matched and `res` has not been touched.
    return false;
}

}  // namespace isle::backend
