// Mailboxes in SQLite, and their routes. Using a mail pays once: the mark is set in the same statement
// that checks it.
#include "backend/mail_store.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "backend/http_answer.h"
#include "backend/log_value.h"
#include "backend/sqlite_statement.h"
#include "engine/log.h"

namespace isle::backend {
namespace {

// Keeps the mails in one table and each player's marks in another, joined for each request, so a
// mail for everyone needs no copy per player and replacing a mail leaves the marks alone. One
// handler serves the routes under the connection's mutex; a route that names a mail first checks
// that the player can see it. It then makes sure a mark row exists and updates it, and for a use
// or an input the count of changed rows tells whether this call was the one that took the mail.
constexpr const char* CLS = "MailStore";

// `seq` gives the listing order, and the unique `id` is what a replacement is matched on. A mark
// row is keyed by player and mail, and its defaults equal the state of a player who has no row
// yet.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS mails (seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE,"
    " user_id TEXT NOT NULL, lang TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL, type INTEGER NOT NULL,"
    " reward TEXT NOT NULL, reward_type TEXT NOT NULL, link TEXT NOT NULL, created_at INTEGER NOT NULL,"
    " expired_at INTEGER NOT NULL, meta_data TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS mail_flags (user_id TEXT NOT NULL, mail_id TEXT NOT NULL,"
    " read INTEGER NOT NULL DEFAULT 0, used INTEGER NOT NULL DEFAULT 0, deleted INTEGER NOT NULL DEFAULT 0,"
    " input TEXT NOT NULL DEFAULT '', PRIMARY KEY (user_id, mail_id));"
    "CREATE TABLE IF NOT EXISTS mail_triggers (user_id TEXT NOT NULL, trigger_point TEXT NOT NULL,"
    " PRIMARY KEY (user_id, trigger_point));";

// The mails a player sees now: theirs or everyone's, not expired, not deleted.
constexpr const char* VISIBLE =
    "SELECT m.id, m.title, m.body, m.type, m.reward, m.reward_type, m.link, m.created_at, m.expired_at,"
    " COALESCE(f.read, 0), COALESCE(f.used, 0), m.meta_data FROM mails m"
    " LEFT JOIN mail_flags f ON f.mail_id = m.id AND f.user_id = ?1"
    " WHERE (m.user_id = '' OR m.user_id = ?1) AND (m.expired_at = 0 OR m.expired_at > ?2)"
    " AND COALESCE(f.deleted, 0) = 0";

// Both outcomes are status 200; the body alone tells a taken call ("1") from one that changed
// nothing ("0").
void Ack(httplib::Response& res, bool ok) { Answer(res, 200, ok ? "1" : "0", "text/plain"); }

}  // namespace

MailStore::MailStore(const std::string& path) : MailStore(OpenConnection(path)) {}

// Members are initialised in the order of their declaration, so `connection_` is filled before the
// mutex and the handle are taken from it. The parameter has been moved from by then and must not
// be used for them.
MailStore::MailStore(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)), mutex_(connection_->mutex()), db_(connection_->Attach(SCHEMA)) {}

MailStore::~MailStore() = default;

void MailStore::AddMail(const sdk::MailBoxItem& mail, const std::string& userId, const std::string& lang) {
    std::lock_guard lock(mutex_);
    // The conflict updates the row in place instead of deleting and inserting it, so a replaced
    // mail keeps its `seq` and with it its place in the list.
    Statement s(db_,
                "INSERT INTO mails (id, user_id, lang, title, body, type, reward, reward_type, link, created_at,"
                " expired_at, meta_data) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"
                " ON CONFLICT (id) DO UPDATE SET user_id = ?2, lang = ?3, title = ?4, body = ?5, type = ?6,"
                " reward = ?7, reward_type = ?8, link = ?9, created_at = ?10, expired_at = ?11, meta_data = ?12");
    s.Bind(1, mail.id).Bind(2, userId).Bind(3, lang).Bind(4, mail.title).Bind(5, mail.body);
    s.Bind(6, static_cast<int64_t>(mail.type)).Bind(7, mail.reward).Bind(8, mail.rewardType).Bind(9, mail.link);
    s.Bind(10, mail.createdAt).Bind(11, mail.expiredAt).Bind(12, mail.metaData);
    s.Step();
}

// No mark row and a row without an input both give the empty string. Visibility is not checked, so
// the input can still be read after the mail has expired or been deleted.
std::string MailStore::InputOf(const std::string& userId, const std::string& mailId) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT input FROM mail_flags WHERE user_id = ?1 AND mail_id = ?2");
    s.Bind(1, userId).Bind(2, mailId);
    return s.Step() ? s.Text(0) : std::string();
}

// Tries the routes in turn and returns true as soon as an answer is written, an error answer
// included. The lock is held throughout, which keeps other users of the shared connection out
// between a check and its update.
bool MailStore::Handle(const httplib::Request& req, httplib::Response& res, const std::string& userId,
                       int64_t nowTicks) {
    std::lock_guard lock(mutex_);
    const std::string& path = req.path;
    const bool get = req.method == "GET";
    // The rest of a GET path after the prefix: "/api/mail/read/gift" gives "gift". A bare
    // "/api/mail/read/" gives none, so no route takes it and the handler returns false.
    auto tail = [&](const char* prefix) -> std::optional<std::string> {
        const std::string p = prefix;
        if (!get || path.rfind(p, 0) != 0 || path.size() == p.size()) return std::nullopt;
        return path.substr(p.size());
    };
    // The visible mail `id` of this player, or none.
    auto visible = [&](const std::string& id) -> std::optional<sdk::MailBoxItem> {
        // The language is not part of this check, so a mail can be read or used whichever language
        // the player lists.
        Statement s(db_, (std::string(VISIBLE) + " AND m.id = ?3").c_str());
        s.Bind(1, userId).Bind(2, nowTicks).Bind(3, id);
        if (!s.Step()) return std::nullopt;
        sdk::MailBoxItem m;
        // The column numbers follow the order of the SELECT in VISIBLE; a change there must be
        // carried over here and into the listing loop. Only the fields the routes below need are
        // filled.
        m.id = s.Text(0);
        m.type = static_cast<sdk::MailContentType>(s.Int(3));
        m.used = s.Int(10) != 0;
        return m;
    };
    // The updates below would match no row for a player who has not touched the mail before. OR
    // IGNORE leaves an existing row and its marks as they are.
    auto ensureFlags = [&](const std::string& id) {
        Statement s(db_, "INSERT OR IGNORE INTO mail_flags (user_id, mail_id) VALUES (?1, ?2)");
        s.Bind(1, userId).Bind(2, id);
        s.Step();
    };
    auto notFound = [&](const std::string& id) {
        engine::Log::Warn(CLS, "no mail " + LogValue(id));
        AnswerError(res, 404, "Unknown mail id");
        return true;
    };

    if (get && (path == "/api/mail/all" || path == "/api/mail/count/all" || path == "/api/mail/mailnumber")) {
        const bool list = path == "/api/mail/all";
        // Only the list has the language condition and thus a third parameter, which is why it is
        // bound conditionally. The two counting routes cover every language.
        std::string sql = std::string(VISIBLE) + (list ? " AND (m.lang = '' OR m.lang = ?3)" : "") + " ORDER BY m.seq";
        Statement s(db_, sql.c_str());
        s.Bind(1, userId).Bind(2, nowTicks);
        if (list) s.Bind(3, req.get_param_value("lang"));
        nlohmann::ordered_json mails = nlohmann::ordered_json::array();
        // Slot 0 is the total and slots 1 to 4 the mail types. Types 2, 4 and 1 in turn leave {3,
        // 1, 1, 0, 1}; a type outside 1 to 4 would count in the total only.
        int32_t byType[5] = {0, 0, 0, 0, 0};
        while (s.Step()) {
            sdk::MailBoxItem m;
            m.id = s.Text(0);
            m.title = s.Text(1);
            m.body = s.Text(2);
            m.type = static_cast<sdk::MailContentType>(s.Int(3));
            m.reward = s.Text(4);
            m.rewardType = s.Text(5);
            m.link = s.Text(6);
            m.createdAt = s.Int(7);
            m.expiredAt = s.Int(8);
            m.read = s.Int(9) != 0;
            m.used = s.Int(10) != 0;
            m.metaData = s.Text(11);
            const auto t = static_cast<int>(m.type);
            if (t >= 1 && t <= 4) ++byType[t];
            ++byType[0];
            mails.push_back(m);
        }
        if (list) {
            Answer(res, 200, JsonText(mails), "application/json");
        } else if (path == "/api/mail/count/all") {
            Answer(res, 200, std::to_string(byType[0]), "text/plain");
        } else {
            nlohmann::ordered_json n{{"Normal", byType[1]}, {"Reward", byType[2]}, {"OpenLink", byType[3]},
                                     {"Input", byType[4]}, {"Total", byType[0]}};
            Answer(res, 200, n.dump(), "application/json");
        }
        return true;
    }
    if (auto id = tail("/api/mail/read/")) {
        // Without this check a mark row could be made for an unknown id or for another player's
        // mail.
        if (!visible(*id)) return notFound(*id);
        ensureFlags(*id);
        Statement s(db_, "UPDATE mail_flags SET read = 1 WHERE user_id = ?1 AND mail_id = ?2");
        s.Bind(1, userId).Bind(2, *id);
        s.Step();
        Ack(res, true);
        return true;
    }
    if (auto id = tail("/api/mail/use/")) {
        auto mail = visible(*id);
        if (!mail) return notFound(*id);
        // A note is used by its reading; an input mail only by its answer.
        if (mail->type == sdk::MailContentType::Input) {
            AnswerError(res, 400, "This mail cannot be used");
            return true;
        }
        ensureFlags(*id);
        // With `used = 0` in the condition, the first use changes one row and a repeat changes
        // none, so no separate read of the mark is needed.
        Statement s(db_, "UPDATE mail_flags SET used = 1, read = 1 WHERE user_id = ?1 AND mail_id = ?2 AND used = 0");
        s.Bind(1, userId).Bind(2, *id);
        s.Step();
        // The count belongs to the last completed write on this connection, so no other write may
        // come between the step and this call. The first use gives 1 and answers "1", the second
        // gives 0 and answers "0".
        Ack(res, sqlite3_changes(db_) == 1);
        return true;
    }
    if (auto id = tail("/api/mail/processInput/")) {
        auto mail = visible(*id);
        if (!mail) return notFound(*id);
        const std::string input = req.get_param_value("inputValue");
        // The size is in bytes: 1024 pass, 1025 do not. A missing parameter reads as empty and is
        // refused as well.
        if (mail->type != sdk::MailContentType::Input || input.empty() || input.size() > MAX_INPUT_BYTES) {
            AnswerError(res, 400, "Not an input mail, or the input is empty or too long");
            return true;
        }
        ensureFlags(*id);
        // The input is written together with the used mark, so a second answer neither changes a
        // row nor overwrites the first.
        Statement s(db_,
                    "UPDATE mail_flags SET used = 1, read = 1, input = ?3 WHERE user_id = ?1 AND mail_id = ?2 AND used = 0");
        s.Bind(1, userId).Bind(2, *id).Bind(3, input);
        s.Step();
        Ack(res, sqlite3_changes(db_) == 1);
        return true;
    }
    if (auto trigger = tail("/api/mail/activated/")) {
        if (trigger->size() > MAX_INPUT_BYTES) {
            AnswerError(res, 400, "Trigger point too long");
            return true;
        }
        // A trigger point is kept once per player; a repeat is ignored and still answered with
        // "1".
        Statement s(db_, "INSERT OR IGNORE INTO mail_triggers (user_id, trigger_point) VALUES (?1, ?2)");
        s.Bind(1, userId).Bind(2, *trigger);
        s.Step();
        Ack(res, true);
        return true;
    }
    if (req.method == "POST" && path == "/api/mail/delete") {
        auto read = ReadIdArray(req.body, MAX_DELETE_IDS, res, CLS, "The body is not a JSON array of mail ids");
        // The refusal has already been written to `res`.
        if (!read) return true;
        const std::vector<std::string>& ids = *read;
        // All ids are checked before the first write, so an unknown one ends the request with
        // nothing marked. An id given twice passes, since neither check sees a mark from this
        // request, and is then simply marked twice.
        for (const auto& id : ids) {
            if (!visible(id)) return notFound(id);
        }
        Transaction tx(db_);
        for (const auto& id : ids) {
            ensureFlags(id);
            // Only this player's mark is set; the mail itself stays for the others.
            Statement s(db_, "UPDATE mail_flags SET deleted = 1 WHERE user_id = ?1 AND mail_id = ?2");
            s.Bind(1, userId).Bind(2, id);
            s.Step();
        }
        tx.Commit();
        Ack(res, true);
        return true;
    }
    return false;
}

}  // namespace isle::backend
