// The players' mailboxes on the back-end substitute: mails for everyone or for one player, per language,
// and each player's read, used, input and deleted marks, in SQLite, with the routes under /api/mail/.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/core/mail_box_item.h"

struct sqlite3;

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace isle::backend {

class Connection;

class BackendServer;

class MailStore {
public:
    static constexpr const char* PREFIX = "/api/mail/";
    static constexpr size_t MAX_INPUT_BYTES = 1024;
    static constexpr size_t MAX_DELETE_IDS = 1000;

    // Throws std::runtime_error when the database cannot be opened.
    explicit MailStore(const std::string& path);
    explicit MailStore(std::shared_ptr<Connection> connection);  // shared with other stores
    ~MailStore();
    MailStore(const MailStore&) = delete;
    MailStore& operator=(const MailStore&) = delete;

    // A mail for `userId` (everyone when empty) in `lang` (every language when empty); the same id again
    // replaces the mail and keeps the players' marks.
    void AddMail(const sdk::MailBoxItem& mail, const std::string& userId = "", const std::string& lang = "");
    // The player's input of an input mail; empty when none was taken.
    std::string InputOf(const std::string& userId, const std::string& mailId);

    // Answers a request under PREFIX of a logged-in user; false for a path it does not serve.
    bool Handle(const httplib::Request& req, httplib::Response& res, const std::string& userId, int64_t nowTicks);

private:
    std::shared_ptr<Connection> connection_;  // before mutex_ and db_, which are its
    std::recursive_mutex& mutex_;
    friend class BackendServer;  // lets tests observe the statements run
    sqlite3* db_ = nullptr;
};

}  // namespace isle::backend
