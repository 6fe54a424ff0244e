// The notifications the back-end substitute keeps for players (for everyone, or for one player) and
// each player's claims, in SQLite, with the routes under /api/user/notification/.
#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "sdk/clients/tovi_notification_data.h"

struct sqlite3;

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace isle::backend {

class Connection;

class BackendServer;

class NotificationStore {
public:
    static constexpr const char* PREFIX = "/api/user/notification/";
    static constexpr size_t MAX_CLAIM_IDS = 1000;

    // Throws std::runtime_error when the database cannot be opened.
    explicit NotificationStore(const std::string& path);
    explicit NotificationStore(std::shared_ptr<Connection> connection);  // shared with other stores
    ~NotificationStore();
    NotificationStore(const NotificationStore&) = delete;
    NotificationStore& operator=(const NotificationStore&) = delete;

    // For `userId`, everyone when empty; the same id again replaces it and keeps the claims.
    void AddNotification(const sdk::NotificationDataItem& item, const std::string& userId = "");

    // Answers a request under PREFIX of a logged-in user; false for a path it does not serve.
    bool Handle(const httplib::Request& req, httplib::Response& res, const std::string& userId);

private:
    std::shared_ptr<Connection> connection_;  // before mutex_ and db_, which are its
    std::recursive_mutex& mutex_;
    friend class BackendServer;  // lets tests observe the statements run
    sqlite3* db_ = nullptr;
};

}  // namespace isle::backend
