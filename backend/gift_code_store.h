// Gift codes with quotas (/api/giftcode/sdk/check/) and the newsletter list (/api/sendy/) of the
// back-end substitute, in SQLite. A player redeems a code once; a code pays at most its quota.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

struct sqlite3;

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace isle::backend {

class Connection;

struct GiftCode {
    std::string code;
    std::string gift;
    int32_t giftType = 1;
    int64_t quota = 1;  // players who may redeem it
};

class BackendServer;

class GiftCodeStore {
public:
    static constexpr const char* GIFT_PREFIX = "/api/giftcode/sdk/check/";
    static constexpr const char* SENDY_PREFIX = "/api/sendy/";
    static constexpr size_t MAX_CODE_BYTES = 64;
    static constexpr size_t MAX_EMAIL_BYTES = 254;
    static constexpr size_t MAX_FIELDS_BYTES = 4096;

    // Throws std::runtime_error when the database cannot be opened.
    explicit GiftCodeStore(const std::string& path);
    explicit GiftCodeStore(std::shared_ptr<Connection> connection);  // shared with other stores
    ~GiftCodeStore();
    GiftCodeStore(const GiftCodeStore&) = delete;
    GiftCodeStore& operator=(const GiftCodeStore&) = delete;

    // The same code again replaces its gift and quota and keeps who redeemed it.
    void AddGiftCode(const GiftCode& code);
    int64_t RedeemedCount(const std::string& code);
    // The newsletter status of an address (0 when unknown).
    int32_t SubscriberStatus(const std::string& email);

    // Answers a request under either prefix of a logged-in user; false for a path it does not serve.
    bool Handle(const httplib::Request& req, httplib::Response& res, const std::string& userId, int64_t nowTicks);

private:
    std::shared_ptr<Connection> connection_;  // before mutex_ and db_, which are its
    std::recursive_mutex& mutex_;
    friend class BackendServer;  // lets tests observe the statements run
    sqlite3* db_ = nullptr;
};

}  // namespace isle::backend
