// The players' records on the back-end substitute: preset properties, custom data, install channels,
// referrers and invite codes, in SQLite, with the routes under /api/user/.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace isle::backend {

class Connection;

class BackendServer;

class UserStore {
public:
    static constexpr const char* PREFIX = "/api/user/";
    static constexpr size_t MAX_KEY_BYTES = 128;
    static constexpr size_t MAX_VALUE_BYTES = 64 * 1024;
    // Keys one request may set, and keys one player may hold in each table: a request beyond either is
    // answered 413 and changes nothing.
    static constexpr size_t MAX_KEYS_PER_REQUEST = 1000;
    static constexpr size_t MAX_KEYS_PER_PLAYER = 5000;

    // Throws std::runtime_error when the database cannot be opened.
    explicit UserStore(const std::string& path);
    explicit UserStore(std::shared_ptr<Connection> connection);  // shared with other stores
    ~UserStore();
    UserStore(const UserStore&) = delete;
    UserStore& operator=(const UserStore&) = delete;

    // Answers a request under PREFIX of a logged-in user; false for a path it does not serve.
    // `root` is the server's own root, for the invite link.
    bool Handle(const httplib::Request& req, httplib::Response& res, const std::string& userId,
                const std::string& root);

    // What the stores hold, for tests and the in-process back-end.
    nlohmann::ordered_json Properties(const std::string& userId);
    nlohmann::ordered_json CustomData(const std::string& userId);
    std::optional<std::string> InstallChannel(const std::string& userId);
    std::string InviteCode(const std::string& userId);  // made on first ask

private:
    // False, storing nothing, when the player would hold more than MAX_KEYS_PER_PLAYER keys.
    bool SetValues(const std::string& table, const std::string& userId, const nlohmann::ordered_json& values);
    nlohmann::ordered_json ReadValues(const std::string& table, const std::string& userId);
    int64_t InviteCount(const std::string& code);

    std::shared_ptr<Connection> connection_;  // before mutex_ and db_, which are its
    std::recursive_mutex& mutex_;
    friend class BackendServer;  // lets tests observe the statements run
    sqlite3* db_ = nullptr;
};

}  // namespace isle::backend
