// Session-time reports in SQLite, and their route.
#include "backend/analytics_store.h"

#include <httplib.h>
#include <sqlite3.h>

#include <charconv>
#include <stdexcept>

#include "backend/http_answer.h"
#include "backend/log_value.h"
#include "backend/sqlite_statement.h"
#include "engine/log.h"

namespace isle::backend {

namespace {

// Keeps session-time reports in one SQLite table and serves the route that fills it.
// HandleSessionTime checks the two query texts, and a report that passes goes to
// RecordSessionTime, which adds a row; SessionTimes reads the rows back in the order they were
// added. Both database methods hold the connection's mutex while they run, because other stores
// may share that connection.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS session_times (id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " user_id TEXT NOT NULL, duration INTEGER NOT NULL, is_first INTEGER NOT NULL,"
    " received_at INTEGER NOT NULL)";

}  // namespace

AnalyticsStore::AnalyticsStore(const std::string& path) : AnalyticsStore(OpenConnection(path)) {}

// The pointer is moved into connection_ first, and the mutex and database are then taken from the
// member, since the parameter is empty by that time.
AnalyticsStore::AnalyticsStore(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)), mutex_(connection_->mutex()), db_(connection_->Attach(SCHEMA)) {}

AnalyticsStore::~AnalyticsStore() = default;

void AnalyticsStore::RecordSessionTime(const SessionTimeReport& report) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT INTO session_times (user_id, duration, is_first, received_at) VALUES (?,?,?,?)",
                           -1, &s, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db_));
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
    sqlite3_bind_text(s, 1, report.userId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, report.duration);
    sqlite3_bind_int(s, 3, report.isFirstSessionTime ? 1 : 0);
    sqlite3_bind_int64(s, 4, report.receivedAt);
    const int rc = sqlite3_step(s);
    sqlite3_finalize(s);
    // An insert returns no rows, so SQLITE_DONE is the one good result. The statement is finalized
    // before the check, so it is released on the throwing path too.
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
}

std::vector<SessionTimeReport> AnalyticsStore::SessionTimes() {
    std::lock_guard lock(mutex_);
    std::vector<SessionTimeReport> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT user_id, duration, is_first, received_at FROM session_times ORDER BY id", -1,
                           &s, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db_));
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
        SessionTimeReport r;
        r.userId = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        r.duration = sqlite3_column_int64(s, 1);
        r.isFirstSessionTime = sqlite3_column_int(s, 2) != 0;
        r.receivedAt = sqlite3_column_int64(s, 3);
        out.push_back(std::move(r));
    }
    sqlite3_finalize(s);
    return out;
}

void AnalyticsStore::HandleSessionTime(const httplib::Request& req, httplib::Response& res, const std::string& userId,
                                       int64_t nowTicks) {
    const std::string duration = req.get_param_value("duration");
    const std::string first = req.get_param_value("isFirstSessionTime");
    int64_t seconds = -1;
    // The whole text must be a number: "90" gives 90, "90s" stops before the end, "" sets ec, and
    // "-5" reads but fails the sign check.
    auto [ptr, ec] = std::from_chars(duration.data(), duration.data() + duration.size(), seconds);
    if (ec != std::errc() || ptr != duration.data() + duration.size() || seconds < 0 ||
        (first != "True" && first != "False")) {
        engine::Log::Warn("AnalyticsStore", "session time refused: duration '" + LogValue(duration) + "', first '" +
                                                LogValue(first) + "'");
        return AnswerError(res, 400, "Malformed session time");
    }
    // A failed insert throws here, so "1" is answered only once the row is written.
    RecordSessionTime(SessionTimeReport{userId, seconds, first == "True", nowTicks});
    Answer(res, 200, "1", "text/plain");
}

}  // namespace isle::backend
