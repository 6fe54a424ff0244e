// App versions, ad units and reports in SQLite, and their routes. Bodies are checked before they are kept.
#include "backend/app_store.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "backend/http_answer.h"
#include "backend/log_value.h"
#include "backend/sqlite_statement.h"
#include "engine/bounded_json.h"
#include "engine/log.h"

namespace isle::backend {
namespace {

// Keeps app versions, ad units and client reports in three SQLite tables and answers the requests
// that read or add to them. HandleOpen serves the paths that need no token, and Handle takes the
// tester report of a known user. JSON bodies pass through ParseChecked and CheckFields first, so a
// refused one is answered 400 and never reaches a table. Database work runs under the mutex of the
// connection, which other stores may share.
constexpr const char* CLS = "AppStore";
// Counted in bytes, not characters; a text of exactly 256 bytes still passes.
constexpr size_t MAX_FIELD_BYTES = 256;

// The primary keys let INSERT OR REPLACE overwrite the earlier row for the same app. The index on
// (kind, id) matches the query in Reports, which filters by kind and orders by id.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS app_versions (app_id TEXT NOT NULL, os INTEGER NOT NULL, info TEXT NOT NULL,"
    " PRIMARY KEY (app_id, os));"
    "CREATE TABLE IF NOT EXISTS max_ad_units (app_id TEXT PRIMARY KEY, units TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS app_reports (id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL,"
    " user_id TEXT NOT NULL, body TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS app_reports_by_kind ON app_reports (kind, id);";

// Every field of `j` named in `texts` must be text of a sane length, `ints` whole numbers.
std::string CheckFields(const nlohmann::json& j, std::initializer_list<const char*> texts,
                        std::initializer_list<const char*> ints = {}) {
    // The result is the first problem found, or an empty text when all fields pass. Testing for an
    // object first gives an array its own message instead of one about a missing key.
    if (!j.is_object()) return "the body is not a JSON object";
    for (const char* key : texts) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().size() > MAX_FIELD_BYTES) {
            return std::string(key) + " is missing, not text or too long";
        }
    }
    for (const char* key : ints) {
        auto it = j.find(key);
        // A number written as 1.0 is a float in this JSON library and is refused, as is "1".
        if (it == j.end() || !it->is_number_integer()) return std::string(key) + " is missing or not a whole number";
    }
    return {};
}

// An empty result means the 400 answer is already written, so the caller must simply return.
// Exceptions from parsing and from the check itself both end up as that answer.
std::optional<nlohmann::json> ParseChecked(const httplib::Request& req, httplib::Response& res,
                                           const std::function<std::string(const nlohmann::json&)>& check) {
    std::string why;
    nlohmann::json j;
    try {
        j = engine::ParseBoundedJson(req.body);
        why = check(j);
    } catch (const std::exception& e) {
        why = std::string("malformed JSON: ") + e.what();
    }
    if (why.empty()) return j;
    engine::Log::Warn(CLS, req.path + " refused: " + LogValue(why));
    AnswerError(res, 400, why);
    return std::nullopt;
}

}  // namespace

// Walks both versions part by part until both texts are used up; the first differing part decides.
// "1.9" against "1.10" gives 1 = 1, then 9 < 10, so -1.
int CompareVersions(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        // Reads one part and moves p past its dot. A text already at its end gives 0, which makes
        // "2" equal to "2.0.0".
        auto part = [](const std::string& s, size_t& p) {
            int64_t n = 0;
            while (p < s.size() && s[p] != '.') {
                // Characters other than digits are skipped, so "2b3" reads as 23. Digits stop
                // being added once n reaches 1,000,000,000, which keeps n below 10,000,000,000 and
                // far from overflow.
                if (std::isdigit(static_cast<unsigned char>(s[p])) && n < 1'000'000'000) n = n * 10 + (s[p] - '0');
                ++p;
            }
            if (p < s.size()) ++p;
            return n;
        };
        const int64_t x = part(a, i), y = part(b, j);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

AppStore::AppStore(const std::string& path) : AppStore(OpenConnection(path)) {}

// Members are initialized in declaration order, so connection_ is filled before the mutex and
// database are taken from it.
AppStore::AppStore(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)), mutex_(connection_->mutex()), db_(connection_->Attach(SCHEMA)) {}

AppStore::~AppStore() = default;

void AppStore::SetAppVersion(const std::string& appId, int32_t os, const sdk::UpdateInfo& latest) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "INSERT OR REPLACE INTO app_versions (app_id, os, info) VALUES (?1, ?2, ?3)");
    // The whole record is kept as one JSON text, which HandleOpen parses again to compare
    // versions.
    s.Bind(1, appId).Bind(2, static_cast<int64_t>(os)).Bind(3, nlohmann::ordered_json(latest).dump());
    s.Step();
}

void AppStore::SetMaxAdUnits(const std::string& appId,
                             const std::map<std::string, std::vector<std::string>>& unitsByFormat) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "INSERT OR REPLACE INTO max_ad_units (app_id, units) VALUES (?1, ?2)");
    s.Bind(1, appId).Bind(2, nlohmann::json(unitsByFormat).dump());
    s.Step();
}

void AppStore::StoreReport(const char* kind, const std::string& userId, const std::string& body) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "INSERT INTO app_reports (kind, user_id, body) VALUES (?1, ?2, ?3)");
    s.Bind(1, std::string(kind)).Bind(2, userId).Bind(3, body);
    s.Step();
}

std::vector<StoredReport> AppStore::Reports(const char* kind) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT user_id, body FROM app_reports WHERE kind = ?1 ORDER BY id");
    s.Bind(1, std::string(kind));
    std::vector<StoredReport> out;
    while (s.Step()) out.push_back({s.Text(0), s.Text(1)});
    return out;
}

// The kind texts here must match those passed to StoreReport, or the reports would not be found.
std::vector<StoredReport> AppStore::SdkVersionReports() { return Reports("sdk"); }
std::vector<StoredReport> AppStore::TesterReports() { return Reports("tester"); }

// The method is not looked at, so a wrong method on these paths reaches HandleOpen and gets 405
// rather than a demand for a token.
bool AppStore::IsOpenPath(const std::string& path) {
    return path == sdk::ToviApp::GET_UPDATE_PATH || path == sdk::ToviApp::SET_SDK_VERSION_PATH ||
           path == sdk::ToviApp::MAX_AD_UNITS_PATH;
}

void AppStore::HandleOpen(const httplib::Request& req, httplib::Response& res) {
    const std::string& path = req.path;
    if (path == sdk::ToviApp::GET_UPDATE_PATH && req.method == "POST") {
        auto j = ParseChecked(req, res, [](const nlohmann::json& j) {
            return CheckFields(j, {"appId", "version"}, {"os"});
        });
        if (!j) return;
        std::optional<sdk::UpdateInfo> latest;
        {
            // The inner block ends the statement and then the lock before the answer is built.
            std::lock_guard lock(mutex_);
            Statement s(db_, "SELECT info FROM app_versions WHERE app_id = ?1 AND os = ?2");
            s.Bind(1, (*j)["appId"].get<std::string>()).Bind(2, (*j)["os"].get<int64_t>());
            // Without a row for this app and os, latest stays empty and the app is treated as up
            // to date.
            if (s.Step()) latest = engine::ParseJsonText(s.Text(0)).get<sdk::UpdateInfo>();
        }
        // An up-to-date app gets an empty answer.
        if (!latest || CompareVersions((*j)["version"].get<std::string>(), latest->version) >= 0) {
            return Answer(res, 200, "", "application/json");
        }
        return Answer(res, 200, nlohmann::ordered_json(*latest).dump(), "application/json");
    }
    if (path == sdk::ToviApp::SET_SDK_VERSION_PATH && req.method == "POST") {
        auto j = ParseChecked(req, res, [](const nlohmann::json& j) {
            return CheckFields(j, {"toviSdk", "adjustSdk", "ironSourceSdk", "maxSdk", "admobSdk", "firebaseSdk",
                                   "facebookSdk", "unityVersion"});
        });
        if (!j) return;
        // No user is known on this path, so the id is empty. The stored body is the parsed JSON
        // written out again, with its keys sorted and spacing dropped.
        StoreReport("sdk", "", j->dump());
        return Answer(res, 200, "1", "text/plain");
    }
    if (path == sdk::ToviApp::MAX_AD_UNITS_PATH && req.method == "GET") {
        // An app without stored units still gets a valid, empty JSON object.
        std::string units = "{}";
        {
            std::lock_guard lock(mutex_);
            Statement s(db_, "SELECT units FROM max_ad_units WHERE app_id = ?1");
            s.Bind(1, req.get_param_value("appId"));
            if (s.Step()) units = s.Text(0);
        }
        return Answer(res, 200, units, "application/json");
    }
    AnswerError(res, 405, "Method Not Allowed");
}

// Returns true once the request is its own, even when the answer was 400. A false result leaves
// the response untouched, so the server can answer 404.
bool AppStore::Handle(const httplib::Request& req, httplib::Response& res, const std::string& userId) {
    if (req.path != sdk::ToviTester::APP_INFO_PATH || req.method != "POST") return false;
    auto j = ParseChecked(req, res, [](const nlohmann::json& j) { return CheckFields(j, {"packageName"}); });
    if (!j) return true;
    StoreReport("tester", userId, j->dump());
    Answer(res, 200, "1", "text/plain");
    return true;
}

}  // namespace isle::backend
