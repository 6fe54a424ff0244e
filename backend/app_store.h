// What the back-end substitute keeps of the app: the latest version per platform with its update
// message, the MAX ad units, and the SDK version and tester reports, in SQLite, with their routes.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/clients/tovi_app.h"

struct sqlite3;

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace isle::backend {

class Connection;

struct StoredReport {
    std::string userId;  // empty for the reports that need no login
    std::string body;    // the JSON as received
};

class BackendServer;

class AppStore {
public:
    // Throws std::runtime_error when the database cannot be opened.
    explicit AppStore(const std::string& path);
    explicit AppStore(std::shared_ptr<Connection> connection);  // shared with other stores
    ~AppStore();
    AppStore(const AppStore&) = delete;
    AppStore& operator=(const AppStore&) = delete;

    // The newest version of (appId, os); older apps are told about it.
    void SetAppVersion(const std::string& appId, int32_t os, const sdk::UpdateInfo& latest);
    void SetMaxAdUnits(const std::string& appId, const std::map<std::string, std::vector<std::string>>& unitsByFormat);
    std::vector<StoredReport> SdkVersionReports();
    std::vector<StoredReport> TesterReports();

    // The three calls served without a token; false for any other path.
    static bool IsOpenPath(const std::string& path);
    void HandleOpen(const httplib::Request& req, httplib::Response& res);
    // The tester report of a logged-in user; false for any other path.
    bool Handle(const httplib::Request& req, httplib::Response& res, const std::string& userId);

private:
    void StoreReport(const char* kind, const std::string& userId, const std::string& body);
    std::vector<StoredReport> Reports(const char* kind);

    std::shared_ptr<Connection> connection_;  // before mutex_ and db_, which are its
    std::recursive_mutex& mutex_;
    friend class BackendServer;  // lets tests observe the statements run
    sqlite3* db_ = nullptr;
};

// -1, 0 or 1 as dotted version `a` is older, the same or newer than `b` (numbers compared as numbers).
int CompareVersions(const std::string& a, const std::string& b);

}  // namespace isle::backend
