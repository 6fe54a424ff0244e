// The ad server's routes; reported shows and clicks in SQLite.
#include "backend/ad_store.h"

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "backend/http_answer.h"
#include "backend/log_value.h"
#include "backend/sqlite_statement.h"
#include "engine/bounded_json.h"
#include "engine/log.h"
#include "sdk/clients/tovi_client.h"

namespace isle::backend {
namespace {

// Answers ad requests from settings, campaigns and ad sources held in memory, and writes each
// accepted action report as a row in the database. The setters fill the in-memory part, Handle
// reads it, and Actions reads the rows back. Both handlers return true once they have written an
// answer, errors included, and false when the request is not theirs. One mutex, borrowed from the
// connection, guards the fields and the database alike, so code locking that same mutex takes
// turns with this class.
constexpr const char* CLS = "AdStore";
// 33,554,432 bytes. A file of exactly this size is still served; one byte more gets 404. The limit
// matters because HandleMedia reads the whole file into memory.
constexpr size_t MAX_MEDIA_BYTES = 32 * 1024 * 1024;

// IF NOT EXISTS keeps the rows of a database opened again. The growing seq records the order of
// insertion, which Actions relies on.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS ad_actions (seq INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL,"
    " camp_id TEXT NOT NULL, act INTEGER NOT NULL, type INTEGER NOT NULL, at INTEGER NOT NULL);";

}  // namespace

AdStore::AdStore(const std::string& path) : AdStore(OpenConnection(path)) {}

// The initialisers run in the order the members are declared: connection_ must be set first, since
// the mutex reference and the database handle are both obtained through it.
AdStore::AdStore(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)), mutex_(connection_->mutex()), db_(connection_->Attach(SCHEMA)) {}

AdStore::~AdStore() = default;

void AdStore::SetConfig(const sdk::ToviAds::AdsConfig& config) {
    std::lock_guard lock(mutex_);
    config_ = config;
}

void AdStore::AddCampaign(const sdk::Campaign& campaign) {
    std::lock_guard lock(mutex_);
    campaigns_.push_back(campaign);
}

// A second call for the same type replaces the first value, unlike AddCampaign, which appends.
void AdStore::SetAdSource(int32_t type, int32_t source) {
    std::lock_guard lock(mutex_);
    sources_[type] = source;
}

void AdStore::SetMediaFolder(const std::string& folder) {
    std::lock_guard lock(mutex_);
    mediaFolder_ = folder;
}

std::vector<StoredAdAction> AdStore::Actions() {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT user_id, camp_id, act, type FROM ad_actions ORDER BY seq");
    std::vector<StoredAdAction> out;
    while (s.Step()) {
        out.push_back({s.Text(0), {s.Text(1), static_cast<int32_t>(s.Int(2)), static_cast<int32_t>(s.Int(3))}});
    }
    return out;
}

// Takes no user id, and returns false before touching the response when the method or prefix does
// not match.
bool AdStore::HandleMedia(const httplib::Request& req, httplib::Response& res) {
    if (req.method != "GET" || req.path.rfind(MEDIA_PREFIX, 0) != 0) return false;
    const std::string name = req.path.substr(std::string(MEDIA_PREFIX).size());
    std::string folder;
    {
        // The folder is copied under the lock and the lock released, so reading a large file does
        // not hold up the other calls.
        std::lock_guard lock(mutex_);
        folder = mediaFolder_;
    }
    // Must come before the name is joined to the folder, or a name with a path in it could lead
    // outside.
    if (!sdk::AdsItem::IsPlainFileName(name)) {
        engine::Log::Warn(CLS, "refused media name " + LogValue(name));
        AnswerError(res, 400, "Not a plain file name");
        return true;
    }
    std::error_code ec;
    const auto path = std::filesystem::path(folder) / name;
    // A missing file sets ec instead of throwing. With no folder set, file_size is not called and
    // ec stays clear, hence the separate folder.empty() test below.
    const auto size = folder.empty() ? 0 : std::filesystem::file_size(path, ec);
    if (folder.empty() || ec || size > MAX_MEDIA_BYTES) {
        AnswerError(res, 404, "No such creative");
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Answer(res, 200, bytes.str(), "application/octet-stream");
    return true;
}

bool AdStore::Handle(const httplib::Request& req, httplib::Response& res, const std::string& userId,
                     int64_t nowTicks) {
    std::lock_guard lock(mutex_);
    const std::string& path = req.path;
    const bool get = req.method == "GET";
    // Writes the 400 itself when the type is absent, not a number or outside 1 to 7, so callers
    // just return true on nullopt.
    auto typeParam = [&]() -> std::optional<int32_t> {
        auto t = sdk::ToviClient::ParseDecimal<int32_t>(req.get_param_value("type"));
        if (!t || *t < 1 || *t > 7) {
            AnswerError(res, 400, "type must be an ad type from 1 to 7");
            return std::nullopt;
        }
        return t;
    };
    if (get && path == "/api/ads/config") {
        Answer(res, 200, JsonText(nlohmann::ordered_json(config_)), "application/json");
        return true;
    }
    if (get && (path == "/api/ads/load" || path == "/api/ads/request")) {
        std::optional<int32_t> type;
        // Only load needs a type. For request it stays empty, and the first campaign with at least
        // one item matches.
        if (path == "/api/ads/load" && !(type = typeParam())) return true;
        for (const auto& c : campaigns_) {
            for (const auto& item : c.ads) {
                if (!type || item.type == *type) {
                    // The whole campaign is sent, including its items of other types.
                    Answer(res, 200, JsonText(nlohmann::ordered_json(c)), "application/json");
                    return true;
                }
            }
        }
        AnswerError(res, 404, "No campaign for this ad type");
        return true;
    }
    if (get && path == "/api/ads/getAdSource") {
        auto type = typeParam();
        if (!type) return true;
        auto it = sources_.find(*type);
        Answer(res, 200, std::to_string(it == sources_.end() ? DEFAULT_AD_SOURCE : it->second), "text/plain");
        return true;
    }
    if (req.method == "POST" && path == "/api/ads/interact") {
        sdk::ActionAdsData action;
        try {
            auto j = engine::ParseBoundedJson(req.body);
            // A missing act or type makes at() throw, which the catch below also turns into a 400.
            if (!j.is_object() || !j.contains("campId") || !j.at("campId").is_string() ||
                !j.at("act").is_number_integer() || !j.at("type").is_number_integer()) {
                throw std::invalid_argument("not an action record");
            }
            action = j.get<sdk::ActionAdsData>();
            if (action.act != 1 && action.act != 2) throw std::invalid_argument("act must be 1 or 2");
            if (action.type < 1 || action.type > 7) throw std::invalid_argument("type must be from 1 to 7");
        } catch (const std::exception& e) {
            engine::Log::Warn(CLS, "bad action: " + LogValue(e.what()));
            AnswerError(res, 400, std::string("Bad action: ") + e.what());
            return true;
        }
        // Reached only after the checks above, so a refused report leaves no row.
        Statement s(db_, "INSERT INTO ad_actions (user_id, camp_id, act, type, at) VALUES (?1, ?2, ?3, ?4, ?5)");
        s.Bind(1, userId).Bind(2, action.campId).Bind(3, static_cast<int64_t>(action.act));
        s.Bind(4, static_cast<int64_t>(action.type)).Bind(5, nowTicks);
        s.Step();
        Answer(res, 200, "1", "text/plain");
        return true;
    }
    return false;
}

}  // namespace isle::backend
