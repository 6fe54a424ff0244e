// What the back-end substitute keeps of the analytics beside the event pages: the session-time reports.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace isle::backend {

class Connection;

struct SessionTimeReport {
    std::string userId;
    int64_t duration = 0;
    bool isFirstSessionTime = false;
    int64_t receivedAt = 0;  // ticks
};

class BackendServer;

class AnalyticsStore {
public:
    static constexpr const char* SESSION_TIME_PATH = "/api/analytic/log/sessiontime";

    // Throws std::runtime_error when the database cannot be opened.
    explicit AnalyticsStore(const std::string& path);
    explicit AnalyticsStore(std::shared_ptr<Connection> connection);  // shared with other stores
    ~AnalyticsStore();
    AnalyticsStore(const AnalyticsStore&) = delete;
    AnalyticsStore& operator=(const AnalyticsStore&) = delete;

    void RecordSessionTime(const SessionTimeReport& report);
    std::vector<SessionTimeReport> SessionTimes();

    // GET SESSION_TIME_PATH?duration=<seconds>&isFirstSessionTime=True|False of a logged-in user;
    // answers "1", or 400 for a query that does not read.
    void HandleSessionTime(const httplib::Request& req, httplib::Response& res, const std::string& userId,
                           int64_t nowTicks);

private:
    std::shared_ptr<Connection> connection_;  // before mutex_ and db_, which are its
    std::recursive_mutex& mutex_;
    friend class BackendServer;  // lets tests observe the statements run
    sqlite3* db_ = nullptr;
};

}  // namespace isle::backend
