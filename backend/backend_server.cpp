// Request handling of the back-end substitute. Bodies from the network are checked before use;
// a body that does not decode is answered 400 with an ErrorMessage, never a crash.
#include "backend/backend_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <limits>

#include <nlohmann/json.hpp>

#include "backend/http_answer.h"
#include "backend/log_value.h"
#include "backend/sqlite_statement.h"
#include "engine/bounded_json.h"
#include "engine/log.h"
#include "sdk/analytics/event_item.h"
#include "sdk/clients/tovi_client.h"
#include "sdk/core/date_time.h"
#include "sdk/core/error_message.h"
#include "sdk/core/login_info.h"
#include "sdk/core/login_response.h"
#include "sdk/core/msgpack_fields.h"

namespace isle::backend {
namespace {

// Receives each HTTP request, records it, applies any set fault or maintenance message, and then
// routes it to a store or a handler here. Paths that need no login are tried first; beyond them a
// bearer token must lead to a user id, which the later handlers receive. Logins make the tokens
// that this check accepts. Handlers run on the listener's side while a test may change settings,
// so faults, maintenance, config and the request record are guarded by mutex_. Seed fills the
// stores from one JSON document.
constexpr const char* CLS = "BackendServer";
constexpr size_t MAX_RECORDED_REQUESTS = 1000;
// One tick is 100 nanoseconds.
constexpr int64_t TICKS_PER_SECOND = 10'000'000;

// Route asks this after the handlers for these paths had their turn, so a match there means the
// method was wrong.
bool IsOpenPath(const std::string& path) {
    return path == BackendServer::CONFIG_PATH || path == BackendServer::LOGIN_MSGPACK_PATH ||
           path == BackendServer::LOGIN_JSON_PATH || path == BackendServer::TIME_PATH;
}

std::optional<std::string> BearerToken(const httplib::Request& req) {
    std::string h = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // The prefix is compared exactly, including case and the space. A header holding only "Bearer
    // " has no token after it and counts as none.
    if (h.size() <= prefix.size() || h.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    return h.substr(prefix.size());
}

// Gives the event count of a page, or throws for one whose events do not read as the SDK's records.
int64_t CheckMessagePackPage(const std::string& body) {
    return static_cast<int64_t>(sdk::EventPage::FromMessagePack(body).size());
}

// A JSON page holds event objects: "eventName" text and "parameters" an object of texts.
int64_t CheckJsonPage(const std::string& body) {
    auto j = engine::ParseBoundedJson(body);
    if (!j.is_array()) throw sdk::DecodeError("the page is not an array");
    for (const auto& e : j) {
        if (!e.is_object()) throw sdk::DecodeError("an event is not an object");
        auto name = e.find("eventName");
        // The name may be null but not absent.
        if (name == e.end() || !(name->is_string() || name->is_null())) {
            throw sdk::DecodeError("an event has no eventName text");
        }
        auto parameters = e.find("parameters");
        // Parameters are optional: absent and null are both accepted, and the event still counts.
        if (parameters == e.end() || parameters->is_null()) continue;
        if (!parameters->is_object()) throw sdk::DecodeError("parameters is not an object");
        for (const auto& value : *parameters) {
            if (!value.is_string()) throw sdk::DecodeError("a parameter value is not text");
        }
    }
    return static_cast<int64_t>(j.size());
}

}  // namespace

// The argument is moved into options_, so everything after it reads the member, which must be
// initialized before store_ and connection_. The stores given connection_ share one connection;
// store_ opens the database path itself.
BackendServer::BackendServer(BackendOptions options)
    : options_(std::move(options)),
      store_(options_.databasePath, options_.databaseVfs),
      connection_(OpenConnection(options_.databasePath)),
      analytics_(connection_),
      users_(connection_),
      mails_(connection_),
      apps_(connection_),
      notifications_(connection_),
      leaderboards_(connection_),
      giftCodes_(connection_),
      rankings_(connection_),
      ads_(connection_) {
    ads_.SetMediaFolder(options_.mediaFolder);
    // With a lifetime of zero or less, the cutoff in TokenUser would lie at or after the present,
    // so the default takes its place.
    if (options_.tokenLifetimeSeconds <= 0) {
        engine::Log::Error(CLS, "token lifetime " + std::to_string(options_.tokenLifetimeSeconds) +
                                    " s is not positive; tokens live a day");
        options_.tokenLifetimeSeconds = BackendOptions{}.tokenLifetimeSeconds;
    }
    // Capped so that the lifetime in ticks cannot overflow; the cap is beyond any real lifetime.
    tokenLifetimeTicks_ =
        std::min(options_.tokenLifetimeSeconds, std::numeric_limits<int64_t>::max() / TICKS_PER_SECOND / 2) *
        TICKS_PER_SECOND;
}

// The listener's callback holds this object's address, so the listener must be stopped before the
// members go away.
BackendServer::~BackendServer() { Stop(); }

bool BackendServer::Start() {
    if (listener_) return true;
    // Kept in a local until the port is bound, so a failed start leaves listener_ empty and Start
    // can be called again.
    auto listener = std::make_unique<HttpListener>(
        options_.connections, [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); },
        [](httplib::Response& res, int status, const std::string& message) { AnswerError(res, status, message); });
    const int port = listener->Bind(options_.host, options_.port);
    if (port <= 0) {
        engine::Log::Error(CLS, "cannot bind " + options_.host + ":" + std::to_string(options_.port));
        return false;
    }
    // Set before the listener starts, because Route builds Root() from it while serving requests.
    port_ = port;
    {
        std::lock_guard lock(mutex_);
        // Cleared before requests can arrive; after an earlier Stop, the waits in ApplyFaults
        // would otherwise end at once.
        stopping_ = false;
    }
    listener_ = std::move(listener);
    listener_->Start();
    return true;
}

void BackendServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Handlers held by a fault are woken before the listener is stopped, so none stays waiting on
    // faultChanged_ during the shutdown.
    faultChanged_.notify_all();
    if (listener_) {
        listener_->Stop();
        listener_.reset();
    }
}

std::string BackendServer::Root() const { return "http://" + options_.host + ":" + std::to_string(port_); }

void BackendServer::SetMaintenance(std::optional<std::string> message) {
    std::lock_guard lock(mutex_);
    // An empty optional ends maintenance. An empty message does not: it still counts as set, and
    // requests are answered with it.
    maintenance_ = std::move(message);
}

void BackendServer::AddFault(Fault fault) {
    std::lock_guard lock(mutex_);
    faults_.push_back(std::move(fault));
}

void BackendServer::ClearFaults() {
    {
        std::lock_guard lock(mutex_);
        faults_.clear();
        // A request already held by a fault works on its own copy and cannot see that the list was
        // emptied. The changed generation is what tells it to stop waiting.
        ++faultGeneration_;
    }
    faultChanged_.notify_all();
}

void BackendServer::SetConfig(const sdk::ConfigResponse& config) {
    std::lock_guard lock(mutex_);
    options_.config = config;
}

void BackendServer::RevokeAllTokens() { store_.RevokeAllTokens(); }

std::vector<RecordedRequest> BackendServer::Requests() const {
    std::lock_guard lock(mutex_);
    // Puts the ring back in order, oldest first. After 1003 requests requestsNext_ is 3, so slots
    // 3 to 999 are copied and then 0 to 2. Until the ring is full requestsNext_ is 0 and the
    // second copy adds nothing.
    std::vector<RecordedRequest> out(requests_.begin() + static_cast<long>(requestsNext_), requests_.end());
    out.insert(out.end(), requests_.begin(), requests_.begin() + static_cast<long>(requestsNext_));
    return out;
}

void BackendServer::ObserveStatements(std::function<void(const std::string& sql)> observer) {
    statementObserver_ = std::move(observer);
    // The pointer refers to the member, not the argument, so it stays valid after this call
    // returns. An empty function is passed on as a null pointer.
    const StatementObserver* o = statementObserver_ ? &statementObserver_ : nullptr;
    for (sqlite3* db : {store_.db_, analytics_.db_}) backend::ObserveStatements(db, o);
    for (sqlite3* reader : store_.ReadingConnections()) backend::ObserveStatements(reader, o);
}

size_t BackendServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    // Counts only what the ring still holds, so the result never exceeds 1000. Paths are compared
    // as recorded, which for newsletter requests means with "(e-mail)" as the last part.
    return static_cast<size_t>(
        std::count_if(requests_.begin(), requests_.end(), [&](const RecordedRequest& r) { return r.path == path; }));
}

int64_t BackendServer::NowTicks() const {
    // A clock given in the options replaces the system clock, so token expiry and stored times
    // follow it. Both give Unix milliseconds, which are converted to ticks.
    int64_t ms = options_.clockUnixMs
                     ? options_.clockUnixMs()
                     : std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    return sdk::DateTime::FromUnixMilliseconds(ms).ticks;
}

void BackendServer::Handle(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest record{req.method, req.path, {}, {}, req.body.size()};
    // Newsletter paths end in the player's address, which the record keeps out.
    if (record.path.rfind(GiftCodeStore::SENDY_PREFIX, 0) == 0) {
        // Everything after the last slash is replaced; the slash itself stays.
        record.path = record.path.substr(0, record.path.rfind('/') + 1) + "(e-mail)";
    }
    for (const auto& [k, v] : req.params) {
        record.query += (record.query.empty() ? "" : "&") + k + "=" + v;
    }
    for (const auto& [name, value] : req.headers) {
        // HTTP header names ignore case, so they are recorded in lower case and can be looked up
        // in one spelling. If a name repeats, the last value seen remains.
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        record.headers[lower] = value;
    }
    std::optional<std::string> maintenance;
    bool faults = false;
    {
        std::lock_guard lock(mutex_);
        // A long-running server keeps only the latest requests for inspection, overwriting the oldest.
        if (requests_.size() < MAX_RECORDED_REQUESTS) {
            // Recording comes before faults and maintenance, so requests refused by either are
            // still listed and counted.
            requests_.push_back(std::move(record));
        } else {
            requests_[requestsNext_] = std::move(record);
            requestsNext_ = (requestsNext_ + 1) % MAX_RECORDED_REQUESTS;
        }
        // Copied under the lock, so that the mutex is free again while the request is answered.
        maintenance = maintenance_;
        faults = !faults_.empty();
    }
    // Faults go before maintenance. One that only delays returns false, and the request then
    // continues to the maintenance check and the routes.
    if (faults && ApplyFaults(req.path, res)) return;
    if (maintenance) {
        AnswerError(res, sdk::StatusCode::Maintain, *maintenance);
        return;
    }
    Route(req, res);
}

bool BackendServer::ApplyFaults(const std::string& path, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    // The list is searched again because it may have changed since Handle looked. The first match
    // in the order added wins; an empty path matches every request.
    auto it = std::find_if(faults_.begin(), faults_.end(),
                           [&](const Fault& f) { return (f.path.empty() || f.path == path) && f.times != 0; });
    if (it == faults_.end()) return false;
    // Copied because the next line may erase the entry, and because the lock is given up before
    // the answer is written.
    Fault fault = *it;
    // A positive count falls with each use: 2 becomes 1, and the next use removes the fault. A
    // negative count is never lowered, so that fault stays until cleared.
    if (it->times > 0 && --it->times == 0) faults_.erase(it);
    const uint64_t generation = faultGeneration_;
    auto released = [&] { return stopping_ || faultGeneration_ != generation; };
    if (fault.neverAnswer) {
        // Waiting releases the mutex, so other requests go on meanwhile. The 503 is sent only
        // after Stop or ClearFaults ends the wait.
        faultChanged_.wait(lock, released);
        AnswerError(res, 503, "Service Unavailable");
        return true;
    }
    // The delay is cut short by Stop or ClearFaults, but the rest of the fault still applies.
    if (fault.delayMs > 0) faultChanged_.wait_for(lock, std::chrono::milliseconds(fault.delayMs), released);
    lock.unlock();
    // A given body wins over the message, and a status of 0 then means 200.
    if (fault.body) {
        Answer(res, fault.status ? fault.status : 200, *fault.body, "application/octet-stream");
        return true;
    }
    if (fault.status) {
        AnswerError(res, fault.status, fault.message);
        return true;
    }
    return false;  // only slowed down
}

void BackendServer::Route(const httplib::Request& req, httplib::Response& res) {
    const std::string& path = req.path;
    const bool get = req.method == "GET";
    const bool post = req.method == "POST";
    if (get && path == CONFIG_PATH) {
        sdk::ConfigResponse config;
        {
            // SetConfig may replace the config from another thread, so it is copied under the lock
            // and written as JSON after the lock is released.
            std::lock_guard lock(mutex_);
            config = options_.config;
        }
        nlohmann::ordered_json j = config;
        // With the replace handler, invalid UTF-8 in the config becomes replacement characters;
        // the default handler would throw.
        Answer(res, 200, j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
               "application/json");
        return;
    }
    if (get && path == TIME_PATH) {
        Answer(res, 200, std::to_string(NowTicks()), "text/plain");
        return;
    }
    if (post && path == LOGIN_MSGPACK_PATH) return HandleLogin(req, res, true);
    if (post && path == LOGIN_JSON_PATH) return HandleLogin(req, res, false);
    if (AppStore::IsOpenPath(path)) return apps_.HandleOpen(req, res);
    if (ads_.HandleMedia(req, res)) return;
    if (campaigns_.Handle(req, res)) return;
    // A request with the right method has returned above, so an open path that gets this far was
    // called with a wrong one.
    if (IsOpenPath(path)) return AnswerError(res, 405, "Method Not Allowed");

    // From here on a user id is known. A missing header, a badly formed token and one the store
    // does not accept all give the same 401.
    auto token = BearerToken(req);
    std::optional<std::string> userId = token ? TokenUser(*token) : std::nullopt;
    if (!userId) return AnswerError(res, 401, "Unauthorized");

    if (post && path == EVENTS_MSGPACK_PATH) return HandleEvents(req, res, *userId, true);
    if (post && path == EVENTS_JSON_PATH) return HandleEvents(req, res, *userId, false);
    if (get && path == AnalyticsStore::SESSION_TIME_PATH) return analytics_.HandleSessionTime(req, res, *userId, NowTicks());
    // A store that returns false has not taken the request, so the search goes on and ends in the
    // 404 below. The same holds for the stores that follow.
    if (path.rfind(NotificationStore::PREFIX, 0) == 0 && notifications_.Handle(req, res, *userId)) return;
    if (path.rfind(UserStore::PREFIX, 0) == 0 && users_.Handle(req, res, *userId, Root())) {
        // The board profile is updated only after the user store has answered 200, and from the
        // stored record rather than the request body.
        if (post && path == "/api/user/set" && res.status == 200) {
            // Board rows show the name and picture the player's record holds.
            const nlohmann::ordered_json properties = users_.Properties(*userId);
            // A property that is absent or not text becomes an empty string.
            auto text = [&](const char* key) {
                auto it = properties.find(key);
                return it != properties.end() && it->is_string() ? it->get<std::string>() : std::string();
            };
            leaderboards_.SetPlayerProfile(*userId, text("name"), text("avatar"));
        }
        return;
    }
    if (path.rfind(MailStore::PREFIX, 0) == 0 && mails_.Handle(req, res, *userId, NowTicks())) return;
    if ((path.rfind(LeaderboardStore::SEASON_PREFIX, 0) == 0 || path.rfind(LeaderboardStore::GLOBAL_PREFIX, 0) == 0) &&
        leaderboards_.Handle(req, res, *userId, NowTicks())) {
        return;
    }
    if ((path.rfind(GiftCodeStore::GIFT_PREFIX, 0) == 0 || path.rfind(GiftCodeStore::SENDY_PREFIX, 0) == 0) &&
        giftCodes_.Handle(req, res, *userId, NowTicks())) {
        return;
    }
    if ((path.rfind(RankingStore::RANKING_PREFIX, 0) == 0 || path.rfind(RankingStore::EXP_PREFIX, 0) == 0) &&
        rankings_.Handle(req, res, *userId, NowTicks())) {
        return;
    }
    if (path.rfind(AdStore::PREFIX, 0) == 0 && ads_.Handle(req, res, *userId, NowTicks())) return;
    // Needs no prefix test, since it compares the full path itself.
    if (apps_.Handle(req, res, *userId)) return;
    AnswerError(res, 404, "Not Found");
}

std::optional<std::string> BackendServer::TokenUser(const std::string& token) {
    // A token must have been issued after this moment to count; with a lifetime of one day the
    // cutoff is 24 hours ago.
    const int64_t issuedAfter = NowTicks() - tokenLifetimeTicks_;
    const size_t dot = token.rfind(TOKEN_SEPARATOR);
    // A token without a separator names no user, so it is looked up by the hash of the whole text.
    if (dot == std::string::npos) return store_.UserForOldToken(Sha256Hex(token), issuedAfter);
    // A separator at either end leaves the user or the secret empty, which is refused without
    // asking the store.
    if (dot == 0 || dot + 1 == token.size()) return std::nullopt;
    // Login stores the hash of the secret alone, so only the part after the separator is hashed
    // here.
    return store_.UserForToken(token.substr(0, dot), Sha256Hex(token.substr(dot + 1)), issuedAfter);
}

void BackendServer::HandleLogin(const httplib::Request& req, httplib::Response& res, bool messagePack) {
    std::optional<sdk::LoginInfo> info;
    // Both formats fill the same record, and an exception from either decoder ends as a 400. A
    // record that decodes but is not valid is refused after this block.
    try {
        if (messagePack) {
            info = sdk::LoginInfo::FromMessagePack(req.body);
        } else {
            info = engine::ParseBoundedJson(req.body).get<sdk::LoginInfo>();
        }
    } catch (const std::exception& e) {
        engine::Log::Warn(CLS, "login body refused: " + LogValue(e.what()));
        return AnswerError(res, 400, "Malformed login record");
    }
    if (!info || !info->IsValid()) return AnswerError(res, 400, "Invalid login record");

    const int64_t now = NowTicks();
    // The store receives only the hash of the secret. The plain text goes out in the answer and
    // cannot be read back from the store later.
    const std::string secret = RandomHex(32);
    // On a file the country goes into the boards' table in the login's own commit; an in-memory store is a
    // database apart from the boards'.
    const bool countryInLogin = store_.OnFile();
    StoredUser user =
        store_.Login(info->appId, info->deviceId, Sha256Hex(secret), now, countryInLogin ? &info->countryCode : nullptr);
    // Follows Login because it needs the user id that Login returns.
    if (!countryInLogin) leaderboards_.SetPlayerCountry(user.userId, info->countryCode);

    sdk::LoginResponse answer;
    // The user before the secret: a request's check reads the one row kept for that user.
    answer.accessToken = user.userId + TOKEN_SEPARATOR + secret;
    answer.utcTime = now;
    answer.userId = user.userId;
    answer.logBatchSize = options_.logBatchSize;
    answer.delayTimeSendScore = options_.delayTimeSendScore;
    answer.delaySendTimePlay = options_.delaySendTimePlay;
    // The device id must equal a listed one exactly. The flag goes back to the client in the login
    // answer.
    answer.isTest = std::find(options_.testerDeviceIds.begin(), options_.testerDeviceIds.end(), info->deviceId) !=
                    options_.testerDeviceIds.end();
    answer.isNew = user.isNew;
    answer.allowTracking = options_.allowTracking;
    answer.createdAt = user.createdAt;
    if (messagePack) {
        Answer(res, 200, answer.ToMessagePack(), "application/x-msgpack");
    } else {
        nlohmann::ordered_json j = answer;
        Answer(res, 200, j.dump(), "application/json");
    }
}

void BackendServer::HandleEvents(const httplib::Request& req, httplib::Response& res, const std::string& userId,
                                 bool messagePack) {
    int64_t count = 0;
    try {
        // The page is checked in full before anything is stored, so one bad event refuses all of
        // it.
        count = messagePack ? CheckMessagePackPage(req.body) : CheckJsonPage(req.body);
    } catch (const std::exception& e) {
        engine::Log::Warn(CLS, "event page refused: " + LogValue(e.what()));
        return AnswerError(res, 400, "Malformed event page");
    }
    // The body is stored as received, not written out again. Its content type follows from the
    // route, not from the request's header.
    store_.StorePage(StoredPage{userId, NowTicks(), messagePack ? "application/x-msgpack" : "application/json",
                                req.body, count});
    Answer(res, 200, "1", "text/plain");
}

// Works in two phases: the whole document is read and checked into local lists, and only then are
// the stores changed. A mistake anywhere in the document therefore leaves them as they were.
void BackendServer::Seed(const std::string& json) {
    struct SeedMail {
        sdk::MailBoxItem mail;
        std::string userId, lang;
    };
    struct SeedApp {
        std::string appId;
        int32_t os = 0;
        sdk::UpdateInfo latest;
    };
    std::vector<SeedMail> mails;
    std::vector<sdk::ToviLeaderboadSeason::EventRawData> events;
    std::vector<GiftCode> codes;
    std::vector<RankingEvent> rankingEvents;
    std::vector<RankingBot> bots;
    std::vector<SeedApp> apps;
    std::optional<sdk::ToviAds::AdsConfig> adsConfig;
    std::vector<sdk::Campaign> campaigns;
    std::map<int32_t, int32_t> sources;
    std::vector<std::pair<std::string, std::map<std::string, std::vector<std::string>>>> units;
    std::optional<nlohmann::ordered_json> crossPromotion;
    // Names the entry being read, so that an error can say where it is, as in "seed: mails[2]: id
    // is empty". Each section must update it before reading, or the message would point to the
    // previous one.
    std::string at = "the document";
    try {
        const auto doc = engine::ParseBoundedJson(json);
        if (!doc.is_object()) throw std::invalid_argument("not a JSON object");
        // An absent key counts as an empty list; a value of another kind is an error.
        auto list = [&](const char* key) {
            auto it = doc.find(key);
            if (it == doc.end()) return nlohmann::json::array();
            if (!it->is_array()) throw std::invalid_argument(std::string(key) + " is not a list");
            return *it;
        };
        // Unknown keys are refused, so a misspelled section such as "mail" is reported instead of
        // being ignored.
        for (const auto& [key, value] : doc.items()) {
            if (key != "mails" && key != "seasonEvents" && key != "giftCodes" && key != "appVersions" &&
                key != "maxAdUnits" && key != "rankingEvents" && key != "expBots" && key != "ads" &&
                key != "crossPromotion") {
                throw std::invalid_argument("unknown key " + key);
            }
        }
        size_t i = 0;
        for (const auto& m : list("mails")) {
            at = "mails[" + std::to_string(i++) + "]";
            // A mail without userId or lang gets an empty text for each.
            SeedMail seed{m.get<sdk::MailBoxItem>(), m.value("userId", ""), m.value("lang", "")};
            if (seed.mail.id.empty()) throw std::invalid_argument("id is empty");
            mails.push_back(std::move(seed));
        }
        i = 0;
        for (const auto& e : list("seasonEvents")) {
            at = "seasonEvents[" + std::to_string(i++) + "]";
            auto event = e.get<sdk::ToviLeaderboadSeason::EventRawData>();
            if (event.id.empty()) throw std::invalid_argument("id is empty");
            sdk::RewardTopData::FromRaw(event.rewards);  // every range readable
            events.push_back(std::move(event));
        }
        i = 0;
        for (const auto& c : list("giftCodes")) {
            at = "giftCodes[" + std::to_string(i++) + "]";
            // The code and gift are required, while giftType and quota default to 1. A quota of 0
            // passes the check below.
            GiftCode code{c.at("code").get<std::string>(), c.at("gift").get<std::string>(), c.value("giftType", 1),
                          c.value("quota", int64_t{1})};
            if (code.code.empty() || code.gift.empty() || code.quota < 0) {
                throw std::invalid_argument("code and gift must be set, the quota not negative");
            }
            codes.push_back(std::move(code));
        }
        i = 0;
        for (const auto& e : list("rankingEvents")) {
            at = "rankingEvents[" + std::to_string(i++) + "]";
            RankingEvent event;
            // Only rankingType and id must be present; the other fields fall back to empty or
            // zero.
            event.rankingType = e.at("rankingType").get<int32_t>();
            event.id = e.at("id").get<std::string>();
            event.scoreType = e.value("scoreType", "");
            event.triggerPoint = e.value("triggerPoint", "");
            event.eventName = e.value("eventName", "");
            event.milestones = e.value("milestones", "");
            event.minRatingPoint = e.value("minRatingPoint", 0.0);
            event.eventType = e.value("eventType", 0);
            event.endTime = e.value("endTime", int64_t{0});
            event.endClaimTime = e.value("endClaimTime", int64_t{0});
            event.rewards = e.value("rewards", std::vector<sdk::RewardTopRawData>{});
            if (event.id.empty() || (event.rankingType != 1 && event.rankingType != 2)) {
                throw std::invalid_argument("an id and a rankingType of 1 or 2 are needed");
            }
            // The result is dropped: the call is there so that unreadable rewards fail now, before
            // any store is changed.
            sdk::RewardTopData::FromRaw(event.rewards);
            rankingEvents.push_back(std::move(event));
        }
        i = 0;
        for (const auto& b : list("expBots")) {
            at = "expBots[" + std::to_string(i++) + "]";
            // The same object is read twice, for its own two keys and as the data item.
            bots.push_back({b.at("triggerPoint").get<std::string>(), b.at("level").get<int32_t>(),
                            b.get<sdk::RankingEXPDataItem>()});
        }
        i = 0;
        for (const auto& a : list("appVersions")) {
            at = "appVersions[" + std::to_string(i++) + "]";
            apps.push_back({a.at("appId").get<std::string>(), a.at("os").get<int32_t>(), a.get<sdk::UpdateInfo>()});
        }
        if (auto ads = doc.find("ads"); ads != doc.end()) {
            at = "ads";
            if (!ads->is_object()) throw std::invalid_argument("not an object");
            if (ads->contains("config")) adsConfig = ads->at("config").get<sdk::ToviAds::AdsConfig>();
            i = 0;
            for (const auto& c : ads->value("campaigns", nlohmann::json::array())) {
                at = "ads.campaigns[" + std::to_string(i++) + "]";
                auto campaign = c.get<sdk::Campaign>();
                if (campaign.id.empty()) throw std::invalid_argument("id is empty");
                campaigns.push_back(std::move(campaign));
            }
            at = "ads.sources";
            // Kept in a variable because items() only refers to the object, which must live as
            // long as the loop.
            const auto bySource = ads->value("sources", nlohmann::json::object());
            for (const auto& [type, source] : bySource.items()) {
                // JSON object keys are text, so the ad type "3" has to be turned into the number
                // 3.
                auto t = sdk::ToviClient::ParseDecimal<int32_t>(type);
                if (!t) throw std::invalid_argument("ad type " + type + " is not a number");
                sources[*t] = source.get<int32_t>();
            }
        }
        if (auto it = doc.find("crossPromotion"); it != doc.end()) {
            at = "crossPromotion";
            // Checked inside the try block, so an exception from it is reported under this key
            // like the others.
            crossPromotion = CampaignStore::CheckCampaigns(*it);
        }
        at = "maxAdUnits";
        if (auto it = doc.find("maxAdUnits"); it != doc.end()) {
            for (const auto& [appId, byFormat] : it->items()) {
                units.emplace_back(appId, byFormat.get<std::map<std::string, std::vector<std::string>>>());
            }
        }
    } catch (const std::exception& e) {
        // Whatever the type of the exception, the caller gets std::invalid_argument with the place
        // in front.
        throw std::invalid_argument("seed: " + at + ": " + e.what());
    }
    // The document has been read in full by now, and the local lists are handed to the stores.
    for (const auto& m : mails) mails_.AddMail(m.mail, m.userId, m.lang);
    for (const auto& e : events) leaderboards_.AddSeasonEvent(e);
    for (const auto& c : codes) giftCodes_.AddGiftCode(c);
    for (const auto& e : rankingEvents) rankings_.AddEvent(e);
    for (const auto& b : bots) rankings_.AddBot(b);
    if (adsConfig) ads_.SetConfig(*adsConfig);
    for (const auto& c : campaigns) ads_.AddCampaign(c);
    for (const auto& [type, source] : sources) ads_.SetAdSource(type, source);
    for (const auto& a : apps) apps_.SetAppVersion(a.appId, a.os, a.latest);
    for (const auto& [appId, byFormat] : units) apps_.SetMaxAdUnits(appId, byFormat);
    if (crossPromotion) campaigns_.SetCampaigns(std::move(*crossPromotion));
}

}  // namespace isle::backend
