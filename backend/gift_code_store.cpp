// Gift codes and the newsletter list in SQLite, and their routes. A redeem counts against the quota in
// the same transaction that records the player, so neither a second try nor a race pays twice.
#include "backend/gift_code_store.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "backend/http_answer.h"
#include "backend/log_value.h"
#include "backend/sqlite_statement.h"
#include "engine/bounded_json.h"
#include "engine/log.h"
#include "sdk/clients/tovi_sendy.h"
#include "sdk/clients/validator_gift_code.h"

namespace isle::backend {
namespace {

// Gift-code redemption and newsletter sign-up run over a single SQLite connection, whose mutex
// every public method takes first. Handle matches the path to a route, runs that route's
// statements and writes the answer before it returns true. A false return leaves the response
// untouched, so the caller can try other routes. The lock spans the whole request, so the checks
// of a redeem and its insert cannot interleave with another thread that uses the same mutex.
constexpr const char* CLS = "GiftCodeStore";

// IF NOT EXISTS lets this run again on a database that already has the tables. The number of
// redeems is the row count of gift_redeems, with no separate counter to keep in step.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS gift_codes (code TEXT PRIMARY KEY, gift TEXT NOT NULL, gift_type INTEGER NOT NULL,"
    " quota INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS gift_redeems (code TEXT NOT NULL, user_id TEXT NOT NULL, at INTEGER NOT NULL,"
    " PRIMARY KEY (code, user_id));"
    "CREATE TABLE IF NOT EXISTS subscribers (email TEXT PRIMARY KEY, name TEXT NOT NULL, fields TEXT NOT NULL,"
    " status INTEGER NOT NULL, user_id TEXT NOT NULL);";

// Refusals also go out with HTTP 200; the client tells them apart by the code in the body, 0 for a
// paid gift and 1 for a refusal.
void Result(httplib::Response& res, int32_t code, const std::string& gift, int32_t giftType, const std::string& message) {
    sdk::GiftCodeResult r;
    r.code = code;
    r.result.gift = gift;
    r.result.giftType = giftType;
    r.result.message = message;
    Answer(res, 200, JsonText(nlohmann::ordered_json(r)), "application/json");
}

// A plain address: one "@", something on both sides, no blanks or controls.
bool PlainEmail(const std::string& email) {
    if (email.empty() || email.size() > GiftCodeStore::MAX_EMAIL_BYTES) return false;
    const auto at = email.find('@');
    // "a@b" has its sign at 1 and size 3 and passes; "a@" fails because 1 + 1 equals its size.
    if (at == 0 || at == std::string::npos || at + 1 == email.size() || email.find('@', at + 1) != std::string::npos) {
        return false;
    }
    // Unsigned, because bytes from 0x80 up could be negative as plain char and be refused as
    // controls; UTF-8 letters pass.
    for (unsigned char c : email) {
        if (c <= ' ' || c == 0x7f) return false;
    }
    return true;
}

}  // namespace

GiftCodeStore::GiftCodeStore(const std::string& path) : GiftCodeStore(OpenConnection(path)) {}

// The parameter is moved from, so the later initializers read the member connection_, which must
// stay declared first.
GiftCodeStore::GiftCodeStore(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)), mutex_(connection_->mutex()), db_(connection_->Attach(SCHEMA)) {}

GiftCodeStore::~GiftCodeStore() = default;

void GiftCodeStore::AddGiftCode(const GiftCode& code) {
    std::lock_guard lock(mutex_);
    // Redeems are not touched, so lowering a quota takes effect at once: with 5 redeemed and a new
    // quota of 3, the next player is refused.
    Statement s(db_,
                "INSERT INTO gift_codes (code, gift, gift_type, quota) VALUES (?1, ?2, ?3, ?4)"
                " ON CONFLICT (code) DO UPDATE SET gift = ?2, gift_type = ?3, quota = ?4");
    s.Bind(1, code.code).Bind(2, code.gift).Bind(3, static_cast<int64_t>(code.giftType)).Bind(4, code.quota);
    s.Step();
}

int64_t GiftCodeStore::RedeemedCount(const std::string& code) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT COUNT(*) FROM gift_redeems WHERE code = ?1");
    s.Bind(1, code);
    // COUNT without GROUP BY yields a row even for an unknown code, so the step's result needs no
    // check.
    s.Step();
    return s.Int(0);
}

int32_t GiftCodeStore::SubscriberStatus(const std::string& email) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT status FROM subscribers WHERE email = ?1");
    s.Bind(1, email);
    return s.Step() ? static_cast<int32_t>(s.Int(0)) : 0;
}

bool GiftCodeStore::Handle(const httplib::Request& req, httplib::Response& res, const std::string& userId,
                           int64_t nowTicks) {
    std::lock_guard lock(mutex_);
    const std::string& path = req.path;
    const bool get = req.method == "GET";
    auto tail = [&](const std::string& prefix) -> std::optional<std::string> {
        // A bare prefix with nothing after it does not match, so the request ends as not served.
        if (path.rfind(prefix, 0) != 0 || path.size() == prefix.size()) return std::nullopt;
        return path.substr(prefix.size());
    };
    auto ack = [&](bool ok) {
        Answer(res, 200, ok ? "1" : "0", "text/plain");
        return true;
    };

    if (auto code = tail(GIFT_PREFIX); code && get) {
        if (code->size() > MAX_CODE_BYTES) {
            AnswerError(res, 400, "Gift code too long");
            return true;
        }
        // Only the path that inserts a redeem reaches Commit; the refusals return before anything
        // is written.
        Transaction tx(db_);
        Statement find(db_, "SELECT gift, gift_type, quota FROM gift_codes WHERE code = ?1");
        find.Bind(1, *code);
        if (!find.Step()) {
            engine::Log::Warn(CLS, "no gift code " + LogValue(*code));
            Result(res, 1, "", 1, "This giftcode does not exist");
            return true;
        }
        const std::string gift = find.Text(0);
        const auto giftType = static_cast<int32_t>(find.Int(1));
        const int64_t quota = find.Int(2);
        // The comparison is 0 or 1 per row, so one query gives both the total and this player's
        // share. With no redeems yet SUM is NULL, which the test below needs Int to read as 0.
        Statement used(db_, "SELECT COUNT(*), SUM(user_id = ?2) FROM gift_redeems WHERE code = ?1");
        used.Bind(1, *code).Bind(2, userId);
        used.Step();
        // Tested before the quota, so a player who already redeemed is told so even when the code
        // has run out.
        if (used.Int(1) > 0) {
            Result(res, 1, "", giftType, "This giftcode was already used");
            return true;
        }
        // With a quota of 1 the first player sees 0 >= 1 and passes, the second sees 1 >= 1 and is
        // refused. A quota of 0 refuses everyone.
        if (used.Int(0) >= quota) {
            Result(res, 1, "", giftType, "This giftcode out of quota");
            return true;
        }
        Statement put(db_, "INSERT INTO gift_redeems (code, user_id, at) VALUES (?1, ?2, ?3)");
        put.Bind(1, *code).Bind(2, userId).Bind(3, nowTicks);
        put.Step();
        // Commits before the gift is written to the answer, so a commit that throws pays nothing
        // out.
        tx.Commit();
        Result(res, 0, gift, giftType, "");
        return true;
    }

    if (path.rfind(SENDY_PREFIX, 0) != 0) return false;
    std::optional<std::string> email;
    enum { Subscribe, Unsubscribe, Delete, Status } op;
    // Each branch overwrites email, so a path that matched with the wrong method leaves nothing
    // behind for the next test. No prefix here begins another, so their order does not matter.
    if ((email = tail("/api/sendy/subscribe/")) && req.method == "POST") {
        op = Subscribe;
    } else if ((email = tail("/api/sendy/unsubscribe/")) && get) {
        op = Unsubscribe;
    } else if ((email = tail("/api/sendy/subscribers/delete/")) && get) {
        op = Delete;
    } else if ((email = tail("/api/sendy/subscribers/status/")) && get) {
        op = Status;
    } else {
        return false;
    }
    if (!PlainEmail(*email)) {
        engine::Log::Warn(CLS, "refused a newsletter address");
        AnswerError(res, 400, "Not an e-mail address");
        return true;
    }
    switch (op) {
        case Subscribe: {
            // Stored when the request has no body, so the column still holds a valid JSON object.
            std::string fields = "{}";
            if (!req.body.empty()) {
                try {
                    auto j = engine::ParseBoundedJson(req.body);
                    // These throws end in the catch below, which answers 400 before the database
                    // is touched.
                    if (!j.is_object() || req.body.size() > MAX_FIELDS_BYTES) throw std::invalid_argument("not a small object");
                    for (const auto& [k, v] : j.items()) {
                        if (!v.is_string()) throw std::invalid_argument("field " + k + " is not a text");
                    }
                    fields = j.dump();
                } catch (const std::exception& e) {
                    engine::Log::Warn(CLS, "bad custom fields: " + LogValue(e.what()));
                    AnswerError(res, 400, std::string("Bad custom fields: ") + e.what());
                    return true;
                }
            }
            // Subscribing again reuses the address's row: it becomes Subscribed once more, and
            // name, fields and user are replaced.
            Statement s(db_,
                        "INSERT INTO subscribers (email, name, fields, status, user_id) VALUES (?1, ?2, ?3, ?4, ?5)"
                        " ON CONFLICT (email) DO UPDATE SET name = ?2, fields = ?3, status = ?4, user_id = ?5");
            s.Bind(1, *email).Bind(2, req.get_param_value("name")).Bind(3, fields);
            s.Bind(4, static_cast<int64_t>(sdk::SendySubscribedStatus::Subscribed)).Bind(5, userId);
            s.Step();
            return ack(true);
        }
        case Unsubscribe: {
            Statement s(db_, "UPDATE subscribers SET status = ?2 WHERE email = ?1");
            s.Bind(1, *email).Bind(2, static_cast<int64_t>(sdk::SendySubscribedStatus::Unsubscribed));
            s.Step();
            // SQLite counts matched rows even if the value stays the same, so a repeated
            // unsubscribe still answers "1" and an unknown address "0". The count belongs to the
            // connection's last write, so the lock must be held from the step to here.
            return ack(sqlite3_changes(db_) == 1);
        }
        case Delete: {
            Statement s(db_, "DELETE FROM subscribers WHERE email = ?1");
            s.Bind(1, *email);
            s.Step();
            // Unlike unsubscribing, a second delete finds no row and answers "0".
            return ack(sqlite3_changes(db_) == 1);
        }
        case Status: {
            Statement s(db_, "SELECT status FROM subscribers WHERE email = ?1");
            s.Bind(1, *email);
            Answer(res, 200, std::to_string(s.Step() ? s.Int(0) : 0), "text/plain");
            return true;
        }
    }
    return false;
}

}  // namespace isle::backend
