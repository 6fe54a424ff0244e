// The substitute of the maker's back-end: real HTTP on loopback (cpp-httplib), SQLite storage.
// Serves configuration, the SSO login, server time and the analytics pages; every other path needs a
// bearer token of the device's latest login, within its lifetime. Tests switch maintenance on and inject
// slow answers and error statuses.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/ad_store.h"
#include "backend/analytics_store.h"
#include "backend/app_store.h"
#include "backend/backend_store.h"
#include "backend/campaign_store.h"
#include "backend/gift_code_store.h"
#include "backend/http_listener.h"
#include "backend/leaderboard_store.h"
#include "backend/mail_store.h"
#include "backend/notification_store.h"
#include "backend/ranking_store.h"
#include "backend/user_store.h"
#include "sdk/core/config_response.h"

namespace isle::backend {

struct BackendOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0 picks a free port
    std::string databasePath = ":memory:";
    std::string databaseVfs;  // the SQLite file layer under logins and event pages; the platform's when empty
    std::string mediaFolder;  // creatives served under /media/; none when empty
    sdk::ConfigResponse config;  // the answer of /api/config
    int32_t logBatchSize = 10;
    int32_t delayTimeSendScore = 20;
    int32_t delaySendTimePlay = 0;
    bool allowTracking = true;
    std::vector<std::string> testerDeviceIds;  // logins from these devices get isTest
    int64_t tokenLifetimeSeconds = 24 * 60 * 60;  // a bearer token is refused this long after its login
    ListenerLimits connections;  // time-outs, body size and rate, connection and worker counts
    std::function<int64_t()> clockUnixMs;  // the server's clock; the system clock when empty
};

// A fault applies to requests of `path` (every path when empty), at most `times` of them (-1: all).
struct Fault {
    std::string path{};
    int delayMs = 0;           // answer this much later
    bool neverAnswer = false;  // hold the request until the fault is cleared or the server stops
    int status = 0;            // answer with this status instead (an ErrorMessage body unless `body` is set)
    std::string message{};
    std::optional<std::string> body{};  // answer this raw body (status 200 unless `status` is set)
    int times = -1;
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query;
    std::map<std::string, std::string> headers;  // as received, names lower-cased
    size_t bodyBytes = 0;
};

class BackendServer {
public:
    static constexpr const char* CONFIG_PATH = "/api/config";
    static constexpr const char* LOGIN_MSGPACK_PATH = "/api/auth/sdk/login";
    static constexpr const char* LOGIN_JSON_PATH = "/api/auth/login";
    static constexpr const char* TIME_PATH = "/api/time/utctime";
    static constexpr const char* EVENTS_MSGPACK_PATH = "/api/analytic/log/event/batch";
    static constexpr const char* EVENTS_JSON_PATH = "/api/analytic/log/eventbatch";

    explicit BackendServer(BackendOptions options = {});
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Binds and serves on a thread of its own; false when the address cannot be bound.
    bool Start();
    void Stop();
    int port() const { return port_; }
    std::string Root() const;  // "http://127.0.0.1:<port>"

    // Maintenance answers every request with 600 and this message; none ends it.
    void SetMaintenance(std::optional<std::string> message);
    void AddFault(Fault fault);
    void ClearFaults();
    void SetConfig(const sdk::ConfigResponse& config);
    void RevokeAllTokens();

    std::vector<RecordedRequest> Requests() const;
    size_t RequestCount(const std::string& path) const;
    std::vector<StoredPage> Pages() { return store_.Pages(); }
    std::vector<SessionTimeReport> SessionTimes() { return analytics_.SessionTimes(); }
    UserStore& Users() { return users_; }
    MailStore& Mails() { return mails_; }
    AppStore& Apps() { return apps_; }
    NotificationStore& Notifications() { return notifications_; }
    LeaderboardStore& Leaderboards() { return leaderboards_; }
    GiftCodeStore& GiftCodes() { return giftCodes_; }
    RankingStore& Rankings() { return rankings_; }
    AdStore& Ads() { return ads_; }
    CampaignStore& Campaigns() { return campaigns_; }

    // Content from a seed document: {"mails": [...], "seasonEvents": [...], "giftCodes": [...],
    // "rankingEvents": [...], "expBots": [...], "appVersions": [...], "maxAdUnits": {...},
    // "ads": {"config": {...}, "campaigns": [...], "sources": {"<type>": n}}, "crossPromotion": [...]}. Throws std::invalid_argument naming the first fault;
    // nothing of a faulty document is stored.
    void Seed(const std::string& json);

    // Calls `observer` with the text of every statement the stores run from now on, on the thread that
    // runs it; for tests of the query plans. Set before Start.
    void ObserveStatements(std::function<void(const std::string& sql)> observer);

private:
    void Handle(const httplib::Request& req, httplib::Response& res);
    bool ApplyFaults(const std::string& path, httplib::Response& res);
    void Route(const httplib::Request& req, httplib::Response& res);
    void HandleLogin(const httplib::Request& req, httplib::Response& res, bool messagePack);
    // The user of a bearer token "<user>.<secret>", or of an older token that is the secret alone.
    std::optional<std::string> TokenUser(const std::string& token);
    static constexpr char TOKEN_SEPARATOR = '.';
    void HandleEvents(const httplib::Request& req, httplib::Response& res, const std::string& userId,
                      bool messagePack);
    int64_t NowTicks() const;

    BackendOptions options_;
    BackendStore store_;  // logins and event pages: connections of its own, for its group commits
    std::shared_ptr<Connection> connection_;  // every other store's
    AnalyticsStore analytics_;
    UserStore users_;
    MailStore mails_;
    AppStore apps_;
    NotificationStore notifications_;
    LeaderboardStore leaderboards_;
    GiftCodeStore giftCodes_;
    RankingStore rankings_;
    AdStore ads_;
    CampaignStore campaigns_;
    std::unique_ptr<HttpListener> listener_;
    std::function<void(const std::string&)> statementObserver_;
    int port_ = 0;
    int64_t tokenLifetimeTicks_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable faultChanged_;
    bool stopping_ = false;
    uint64_t faultGeneration_ = 0;
    std::optional<std::string> maintenance_;
    std::vector<Fault> faults_;
    std::vector<RecordedRequest> requests_;  // a ring once full: the oldest at requestsNext_
    size_t requestsNext_ = 0;
};

}  // namespace isle::backend
