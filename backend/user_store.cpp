// Player records in SQLite, and their routes. Bodies are checked whole before anything is written, and a
// write is one transaction committed before the answer.
#include "backend/user_store.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "backend/backend_store.h"
#include "backend/http_answer.h"
#include "backend/log_value.h"
#include "backend/sqlite_statement.h"
#include "engine/bounded_json.h"
#include "engine/log.h"
#include "sdk/core/uri_extension.h"

namespace isle::backend {
namespace {

// Keeps each player's properties, custom data, install channel, referrals and invite code in
// SQLite, and answers the HTTP routes that read and write them. Handle matches method and path,
// checks the input, then calls the store methods. Property and custom data writes pass CheckObject
// before SetValues stores them in one transaction, and ReadValues returns them in the order their
// keys were first written. Invite codes made by InviteCode are matched later against those
// InviteCodeOf finds in referrers. Database work runs under the connection's recursive mutex,
// which stores sharing that connection also share.
constexpr const char* CLS = "UserStore";

// Connection::Attach skips this text when the names in it are already in the file. Changing the
// columns of an existing table here therefore leaves older files as they are. Each statement has
// to begin with one of the forms SchemaInPlace knows and hold no semicolon inside, or the schema
// is run at every attach. The primary key on (user_id, key) is the conflict target of SetValues,
// and the seq indexes serve both its search for the highest seq and the ordered read.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS user_properties (user_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
    " seq INTEGER NOT NULL, PRIMARY KEY (user_id, key));"
    "CREATE TABLE IF NOT EXISTS user_custom_data (user_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
    " seq INTEGER NOT NULL, PRIMARY KEY (user_id, key));"
    "CREATE INDEX IF NOT EXISTS user_properties_by_seq ON user_properties (user_id, seq);"
    "CREATE INDEX IF NOT EXISTS user_custom_data_by_seq ON user_custom_data (user_id, seq);"
    "CREATE TABLE IF NOT EXISTS user_install_channels (user_id TEXT PRIMARY KEY, channel TEXT NOT NULL,"
    " classify TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS user_referrers (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL,"
    " referrer TEXT NOT NULL, invite_code TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS user_referrers_by_code ON user_referrers (invite_code, user_id);"
    "CREATE TABLE IF NOT EXISTS user_invites (user_id TEXT PRIMARY KEY, code TEXT NOT NULL UNIQUE);";

// The preset properties; the first eleven are text in the record the SDK reads back.
constexpr std::array<const char*, 12> PRESETS = {"name",     "avatar", "facebookId", "email",      "lang",
                                                 "userType", "fcmToken", "scene",    "deviceName", "toviid",
                                                 "firebaseId", "receiveData"};
constexpr size_t TEXT_PRESETS = 10;

// The position matters as well as the match: CheckObject compares it with TEXT_PRESETS to decide
// whether the value must be text.
std::optional<size_t> PresetIndex(const std::string& key) {
    auto it = std::find(PRESETS.begin(), PRESETS.end(), key);
    if (it == PRESETS.end()) return std::nullopt;
    return static_cast<size_t>(it - PRESETS.begin());
}

// Why a body is refused, or empty when every entry may be stored.
std::string CheckObject(const nlohmann::ordered_json& body, bool presets) {
    if (!body.is_object()) return "the body is not a JSON object";
    for (const auto& [key, value] : body.items()) {
        if (key.empty() || key.size() > UserStore::MAX_KEY_BYTES) return "a key is empty or too long";
        // The size is that of the serialized JSON, the form that gets stored, so quotes and
        // escapes count: the text "abc" takes 5 bytes.
        if (value.dump().size() > UserStore::MAX_VALUE_BYTES) return "the value of " + key + " is too long";
        // Custom data may hold nested values under free names; the checks below are for the preset
        // properties.
        if (!presets) continue;
        auto index = PresetIndex(key);
        if (!index) return "unknown property " + key;
        if (value.is_object() || value.is_array()) return "property " + key + " is not a plain value";
        // Null is let through for a text property. The full record later shows it as an empty
        // string, while a query by fields returns the null.
        if (*index < TEXT_PRESETS && !value.is_string() && !value.is_null()) return "property " + key + " is not text";
    }
    return {};
}

// Empty pieces are dropped: "a,,b," gives a and b, and an empty text gives no entries.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        // A comma at the very end leaves start equal to the size; the loop then runs once more,
        // finds an empty piece and stops.
        if (comma > start) out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// The invite code a referrer names, upper-cased; links carry it form-encoded, so it may be encoded twice.
std::string InviteCodeOf(std::string referrer) {
    // The passes look at the text as it came, decoded once and decoded twice. A text such as
    // "inviteCode%3DAB12CD34" has no readable parameter until the first decoding turns %3D into an
    // equals sign.
    for (int pass = 0; pass < 3; ++pass) {
        // The host is a filler that makes the referrer the query of a URL, which is what the
        // parser reads.
        const std::string probe = "http://x/?" + referrer;
        if (auto code = sdk::UriExtension::GetQueryParamValue(probe, "inviteCode")) {
            std::string upper = *code;
            // Codes are handed out in upper case and InviteCount compares them exactly, so a link
            // typed in lower case would otherwise not be counted. The cast to unsigned char is
            // needed because toupper is undefined for negative values.
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return upper;
        }
        referrer = sdk::UriExtension::PercentDecode(referrer);
    }
    // A referrer without a code is still logged, with an empty invite_code.
    return {};
}

void AnswerJson(httplib::Response& res, const nlohmann::ordered_json& j) {
    // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
    // would throw in the middle of an answer.
    Answer(res, 200, j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), "application/json");
}

void AnswerAck(httplib::Response& res) { Answer(res, 200, "1", "text/plain"); }


}  // namespace

UserStore::UserStore(const std::string& path) : UserStore(OpenConnection(path)) {}

// Members are initialized in the order the class declares them, and the mutex and the handle are
// both taken from connection_, so it has to be declared before them. The parameter has been moved
// from by then and must not be used in their place.
UserStore::UserStore(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)), mutex_(connection_->mutex()), db_(connection_->Attach(SCHEMA)) {}

// The database is closed by Connection's destructor when its last shared owner goes, so another
// store on the same connection keeps working.
UserStore::~UserStore() = default;

// Returns false when the write would leave the player with too many keys, and then nothing of it
// is kept. SQLite failures throw, which rolls back too. The table name is pasted into the SQL and
// must be a constant, while keys and values are bound.
bool UserStore::SetValues(const std::string& table, const std::string& userId, const nlohmann::ordered_json& values) {
    // Without entries the VALUES list would be empty, which is not valid SQL.
    if (values.empty()) return true;
    // One statement for the request, its texts made before the lock is taken; the request's key count is
    // capped, so the statement is too. Table names come from this file only.
    std::string sql = "INSERT INTO " + table + " (user_id, key, value, seq) VALUES ";
    for (size_t i = 0; i < values.size(); ++i) {
        // ?1 is the player and ?2 the first free seq, shared by all rows; each row then takes two
        // numbers of its own. Row 0 uses ?3 and ?4, row 1 uses ?5 and ?6 with seq ?2 + 1. The
        // binding loop below has to follow the same numbering.
        const std::string n = std::to_string(3 + 2 * i);
        sql += (i ? ",(?1, ?" : "(?1, ?") + n + ", ?" + std::to_string(4 + 2 * i) + ", ?2 + " + std::to_string(i) + ")";
    }
    // An existing key keeps its seq and so its place in the read order. With farm at 1 and pets at
    // 2, writing pets and boat starts from 3: pets stays at 2 and boat gets 4. The gap does no
    // harm, as seq is used for ordering only.
    sql += " ON CONFLICT (user_id, key) DO UPDATE SET value = excluded.value";
    std::vector<std::pair<std::string, std::string>> rows;
    rows.reserve(values.size());
    for (const auto& [key, value] : values.items()) rows.emplace_back(key, value.dump());

    std::lock_guard lock(mutex_);
    // Declared after the lock and before the statements: on the way out the statements are
    // finalized first, then the rollback runs, and the mutex is released last.
    Transaction tx(db_);
    // COALESCE covers a player with no rows, whose MAX is null: the first seq is then 1.
    Statement next(db_, ("SELECT COALESCE(MAX(seq), 0) + 1 FROM " + table + " WHERE user_id = ?1").c_str());
    next.Bind(1, userId);
    next.Step();
    Statement insert(db_, sql.c_str());
    insert.Bind(1, userId).Bind(2, next.Int(0));
    for (size_t i = 0; i < rows.size(); ++i) {
        insert.Bind(static_cast<int>(3 + 2 * i), rows[i].first).Bind(static_cast<int>(4 + 2 * i), rows[i].second);
    }
    insert.Step();
    Statement count(db_, ("SELECT COUNT(*) FROM " + table + " WHERE user_id = ?1").c_str());
    count.Bind(1, userId);
    count.Step();
    // Counting after the insert gives the true total, since keys that were already there add no
    // row. A player at the limit can therefore still change existing values.
    if (static_cast<size_t>(count.Int(0)) > MAX_KEYS_PER_PLAYER) return false;  // rolled back
    tx.Commit();
    return true;
}

nlohmann::ordered_json UserStore::ReadValues(const std::string& table, const std::string& userId) {
    std::lock_guard lock(mutex_);
    const std::string sql = "SELECT key, value FROM " + table + " WHERE user_id = ?1 ORDER BY seq";
    Statement s(db_, sql.c_str());
    s.Bind(1, userId);
    // Starts as an object so that a player without rows reads as {} and not as null.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    while (s.Step()) out[s.Text(0)] = engine::ParseJsonText<nlohmann::ordered_json>(s.Text(1));
    return out;
}

nlohmann::ordered_json UserStore::Properties(const std::string& userId) { return ReadValues("user_properties", userId); }

nlohmann::ordered_json UserStore::CustomData(const std::string& userId) { return ReadValues("user_custom_data", userId); }

std::optional<std::string> UserStore::InstallChannel(const std::string& userId) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT channel FROM user_install_channels WHERE user_id = ?1");
    s.Bind(1, userId);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

// Makes the code on first use and returns the stored one from then on, so a code that has been
// shared stays valid.
std::string UserStore::InviteCode(const std::string& userId) {
    std::lock_guard lock(mutex_);
    {
        Statement s(db_, "SELECT code FROM user_invites WHERE user_id = ?1");
        s.Bind(1, userId);
        if (s.Step()) return s.Text(0);
    }
    // Codes are unique; a clash with another player's draws again.
    for (int attempt = 0;; ++attempt) {
        std::string code = RandomHex(4);
        for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        Statement s(db_, "INSERT OR IGNORE INTO user_invites (user_id, code) VALUES (?1, ?2)");
        s.Bind(1, userId).Bind(2, code);
        s.Step();
        // OR IGNORE turns a clash into an insert of no rows, so a change count of 1 means this
        // code was stored.
        if (sqlite3_changes(db_) == 1) return code;
        // Attempts count from 0, so the eighteenth failed draw throws instead of looping on.
        if (attempt > 16) throw std::runtime_error("UserStore: no free invite code");
    }
}

// Counts players, not referrals: someone who opens the same link three times adds three rows but
// counts once.
int64_t UserStore::InviteCount(const std::string& code) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT COUNT(DISTINCT user_id) FROM user_referrers WHERE invite_code = ?1");
    s.Bind(1, code);
    s.Step();
    return s.Int(0);
}

// Returns true once a route has answered, refusals included, and false when method and path match
// none, leaving res untouched for the caller. The caller must already have established who userId
// is, as no route here checks it.
bool UserStore::Handle(const httplib::Request& req, httplib::Response& res, const std::string& userId,
                       const std::string& root) {
    const std::string& path = req.path;
    const bool get = req.method == "GET";
    const bool post = req.method == "POST";
    if (post && (path == "/api/user/set" || path == "/api/user/set/custom/data")) {
        const bool presets = path == "/api/user/set";
        nlohmann::ordered_json body;
        std::string why;
        // Stays 400 for malformed or wrongly typed bodies; breaking a size or key limit changes it
        // to 413.
        int status = 400;
        try {
            engine::JsonLimits limits;
            limits.maxKeys = MAX_KEYS_PER_REQUEST;
            body = engine::ParseBoundedJson<nlohmann::ordered_json>(req.body, limits);
            why = CheckObject(body, presets);
        } catch (const engine::JsonRefused& e) {
            why = std::string("too large: ") + e.what();
            status = 413;
        } catch (const std::exception& e) {
            why = std::string("malformed JSON: ") + e.what();
        }
        // The order of the test matters: SetValues runs only for a body that parsed and passed
        // CheckObject. It stands outside the try block, so a database error is not reported to the
        // player as malformed JSON.
        if (why.empty() && !SetValues(presets ? "user_properties" : "user_custom_data", userId, body)) {
            why = "a player holds at most " + std::to_string(MAX_KEYS_PER_PLAYER) + " keys";
            status = 413;
        }
        if (!why.empty()) {
            engine::Log::Warn(CLS, path + " refused: " + LogValue(why));
            AnswerError(res, status, why);
            return true;
        }
        AnswerAck(res);
        return true;
    }
    if (get && path == "/api/user/properties") {
        nlohmann::ordered_json properties = Properties(userId);
        const std::string fields = req.get_param_value("fields");
        if (fields.empty()) {
            nlohmann::ordered_json record = nlohmann::ordered_json::object();
            record["id"] = userId;
            for (size_t i = 0; i < TEXT_PRESETS; ++i) {
                auto it = properties.find(PRESETS[i]);
                // Missing or non-text values become empty strings, so the record has the same text
                // fields for each player, even one who has stored nothing.
                record[PRESETS[i]] = it != properties.end() && it->is_string() ? *it : nlohmann::ordered_json("");
            }
            record["data"] = CustomData(userId);
            record["iapRevenue"] = 0.0;
            record["iapCount"] = 0;
            record["maxIAP"] = 0.0;
            record["avgIAP"] = 0.0;
            AnswerJson(res, record);
            return true;
        }
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (const auto& field : SplitCommas(fields)) {
            if (!PresetIndex(field)) {
                AnswerError(res, 400, "unknown property " + field);
                return true;
            }
            auto it = properties.find(field);
            // A known property that was never set is answered as null, unlike custom data, where a
            // missing key is left out.
            out[field] = it != properties.end() ? *it : nlohmann::ordered_json(nullptr);
        }
        AnswerJson(res, out);
        return true;
    }
    if (get && path == "/api/user/get/custom/data") {
        nlohmann::ordered_json data = CustomData(userId);
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (const auto& key : SplitCommas(req.get_param_value("keys"))) {
            auto it = data.find(key);
            if (it != data.end()) out[key] = *it;
        }
        AnswerJson(res, out);
        return true;
    }
    if (get && path == "/api/user/update/install-channel") {
        const std::string channel = req.get_param_value("installChannel");
        const std::string classify = req.get_param_value("userClassify");
        if (channel.empty() || channel.size() > MAX_KEY_BYTES || classify.size() > MAX_KEY_BYTES) {
            AnswerError(res, 400, "installChannel is empty or too long");
            return true;
        }
        std::lock_guard lock(mutex_);
        // REPLACE keeps one row for each player, so the latest channel wins.
        Statement s(db_, "INSERT OR REPLACE INTO user_install_channels (user_id, channel, classify) VALUES (?1, ?2, ?3)");
        s.Bind(1, userId).Bind(2, channel).Bind(3, classify);
        s.Step();
        AnswerAck(res);
        return true;
    }
    if (get && path == "/api/user/log/referrer") {
        const std::string referrer = req.get_param_value("referrer");
        if (referrer.empty() || referrer.size() > MAX_VALUE_BYTES) {
            AnswerError(res, 400, "referrer is empty or too long");
            return true;
        }
        std::lock_guard lock(mutex_);
        Statement s(db_, "INSERT INTO user_referrers (user_id, referrer, invite_code) VALUES (?1, ?2, ?3)");
        // The code is extracted when the referral is stored, so that InviteCount can look it up
        // through the index.
        s.Bind(1, userId).Bind(2, referrer).Bind(3, InviteCodeOf(referrer));
        s.Step();
        AnswerAck(res);
        return true;
    }
    if (get && path == "/api/user/inviteCode") {
        Answer(res, 200, InviteCode(userId), "text/plain");
        return true;
    }
    if (get && path == "/api/user/inviteCount") {
        // InviteCode runs first and creates a code if the player has none, so a new player gets 0
        // and not an error.
        Answer(res, 200, std::to_string(InviteCount(InviteCode(userId))), "text/plain");
        return true;
    }
    if (get && path == "/api/user/inviteLink") {
        // Encoding the whole pair keeps it inside the single referrer parameter; InviteCodeOf
        // undoes it when the referrer comes back.
        Answer(res, 200, root + "/invite?referrer=" + sdk::UriExtension::PercentEncode("inviteCode=" + InviteCode(userId)),
               "text/plain");
        return true;
    }
    return false;
}

}  // namespace isle::backend
