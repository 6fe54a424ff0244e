// Boards in SQLite, and their routes.
#include "backend/leaderboard_store.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "backend/http_answer.h"
#include "backend/log_value.h"
#include "backend/sqlite_statement.h"
#include "sdk/clients/tovi_client.h"
#include "engine/bounded_json.h"
#include "engine/log.h"

namespace isle::backend {
namespace {

constexpr const char* CLS = "LeaderboardStore";

// Run on each attach; IF NOT EXISTS leaves the tables of an existing file as they are. The primary
// keys carry rules: one score row per player and event, which the upserts rely on, and one claim
// per player and event, which makes a reward pay once. The rank indexes have the same order as the
// board query, higher score first and then the earlier update.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS season_events (id TEXT PRIMARY KEY, score_type TEXT NOT NULL,"
    " event_type INTEGER NOT NULL, end_time INTEGER NOT NULL, end_claim_time INTEGER NOT NULL, rewards TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS season_scores (event_id TEXT NOT NULL, user_id TEXT NOT NULL,"
    " score INTEGER NOT NULL, updated_at INTEGER NOT NULL, PRIMARY KEY (event_id, user_id));"
    "CREATE INDEX IF NOT EXISTS season_rank ON season_scores (event_id, score DESC, updated_at ASC);"
    "CREATE TABLE IF NOT EXISTS season_claims (event_id TEXT NOT NULL, user_id TEXT NOT NULL,"
    " PRIMARY KEY (event_id, user_id));"
    "CREATE TABLE IF NOT EXISTS global_scores (key TEXT NOT NULL DEFAULT '', user_id TEXT NOT NULL,"
    " score INTEGER NOT NULL, updated_at INTEGER NOT NULL, PRIMARY KEY (key, user_id));"
    "CREATE INDEX IF NOT EXISTS global_rank ON global_scores (key, score DESC, updated_at ASC);";

// The higher total stays; an equal or lower one changes nothing, so the earlier update keeps its place.
constexpr const char* KEEP_HIGHEST =
    " ON CONFLICT DO UPDATE SET score = excluded.score, updated_at = excluded.updated_at"
    " WHERE excluded.score > score";

// A body {key: string, score: integer}; answers 400 and gives none otherwise.
std::optional<nlohmann::json> ReadObject(const std::string& body, httplib::Response& res) {
    try {
        // Parsing and both checks throw into one handler, so each kind of bad body gets the same
        // answer and log line. The score must be a JSON integer: 1.5 and "many" are refused. Where
        // none is returned the response is already filled in, and the caller only has to report
        // the request as handled.
        auto j = engine::ParseBoundedJson(body);
        if (!j.is_object()) throw std::invalid_argument("not a JSON object");
        auto score = j.find("score");
        if (score == j.end() || !score->is_number_integer()) throw std::invalid_argument("score is not an integer");
        return j;
    } catch (const std::exception& e) {
        engine::Log::Warn(CLS, "bad score body: " + LogValue(e.what()));
        AnswerError(res, 400, std::string("Bad score body: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace

LeaderboardStore::LeaderboardStore(const std::string& path) : LeaderboardStore(OpenConnection(path)) {}

// The mutex and the database handle both come from the connection, so stores built on the same
// connection share one lock. The players' table is attached separately and must exist before a
// board is read, since the board queries join it.
LeaderboardStore::LeaderboardStore(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)), mutex_(connection_->mutex()), db_(connection_->Attach(SCHEMA)) {
    connection_->Attach(BOARD_PLAYERS_SCHEMA);
}

LeaderboardStore::~LeaderboardStore() = default;

// Adding an event whose id is already stored replaces its details but leaves its scores and
// claims, which live in their own tables. The rewards are kept as JSON text and parsed again when
// the event is loaded.
void LeaderboardStore::AddSeasonEvent(const sdk::ToviLeaderboadSeason::EventRawData& e) {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "INSERT INTO season_events (id, score_type, event_type, end_time, end_claim_time, rewards)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (id) DO UPDATE SET score_type = ?2, event_type = ?3,"
                " end_time = ?4, end_claim_time = ?5, rewards = ?6");
    s.Bind(1, e.id).Bind(2, e.scoreType).Bind(3, static_cast<int64_t>(e.eventType)).Bind(4, e.endTime);
    s.Bind(5, e.endClaimTime).Bind(6, JsonText(nlohmann::ordered_json(e.rewards)));
    s.Step();
}

// Looks for a row that already holds this country and writes only when there is none. The inner
// block ends the use of the kept read statement before the write starts.
void LeaderboardStore::SetPlayerCountry(const std::string& userId, const std::string& countryCode) {
    std::lock_guard lock(mutex_);
    {
        // Most logins repeat the country: no write, so no wait for the file's write lock behind another store.
        KeptUse known(knownCountry_, db_, "SELECT 1 FROM board_players WHERE user_id = ?1 AND country_code = ?2");
        known->Bind(1, userId).Bind(2, countryCode);
        if (known->Step()) return;
    }
    Statement s(db_, SET_PLAYER_COUNTRY);
    s.Bind(1, userId).Bind(2, countryCode);
    s.Step();
}

// Writes the name and the picture together, so a caller that changes one must pass the current
// value of the other. A new row starts without a country, and an existing row keeps the one it
// has, because the update does not touch that column.
void LeaderboardStore::SetPlayerProfile(const std::string& userId, const std::string& name, const std::string& avatar) {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "INSERT INTO board_players (user_id, name, avatar, country_code) VALUES (?1, ?2, ?3, '')"
                " ON CONFLICT (user_id) DO UPDATE SET name = ?2, avatar = ?3");
    s.Bind(1, userId).Bind(2, name).Bind(3, avatar);
    s.Step();
}

// Stores the scores in one transaction with the same tick for all of them. It does not check that
// the event exists or is still running; the update route does that before it calls here.
void LeaderboardStore::PutSeasonScores(const std::string& eventId,
                                       const std::vector<std::pair<std::string, int64_t>>& scores, int64_t atTicks) {
    std::lock_guard lock(mutex_);
    Transaction tx(db_);
    Statement s(db_, (std::string("INSERT INTO season_scores (event_id, user_id, score, updated_at) VALUES (?1, ?2, ?3, ?4)") +
                      KEEP_HIGHEST)
                         .c_str());
    for (const auto& [user, score] : scores) {
        s.Bind(1, eventId).Bind(2, user).Bind(3, score).Bind(4, atTicks);
        s.Step();
        // SQLite needs a statement reset before it can be bound again for the next row.
        s.Reset();
    }
    tx.Commit();
}

// Gives an empty string for an unknown event, which the route turns into a 404. A known event
// without scores still gives a JSON board, so the two cases stay apart.
std::string LeaderboardStore::SeasonBoard(const std::string& eventId, const std::string& userId, bool inCountry) {
    std::lock_guard lock(mutex_);
    Statement known(db_, "SELECT 1 FROM season_events WHERE id = ?1");
    known.Bind(1, eventId);
    if (!known.Step()) return "";
    return Board("season_scores", "event_id", eventId, userId, inCountry, BOARD_LIMIT);
}

// Builds the board JSON for either score table. The table and column names are pasted into the SQL
// and must be fixed names from this code, never request text; the key, the user and the country
// are bound. It takes no lock itself, so the caller must hold mutex_.
std::string LeaderboardStore::Board(const char* scores, const std::string& where, const std::string& key,
                                    const std::string& userId, bool inCountry, int32_t limit) {
    std::string country;
    {
        Statement s(db_, "SELECT country_code FROM board_players WHERE user_id = ?1");
        s.Bind(1, userId);
        if (s.Step()) country = s.Text(0);
    }
    // The filter uses ?3 in each query it is added to, so the other parameters are numbered around
    // it. A player without a row in the players' table counts as having no country, instead of
    // being dropped by the comparison with NULL.
    const std::string filter = inCountry ? " AND COALESCE(p.country_code, '') = ?3" : "";
    // The left join keeps players who have a score but no name or country stored yet.
    const std::string from = std::string(" FROM ") + scores + " s LEFT JOIN board_players p ON p.user_id = s.user_id"
                             " WHERE s." + where + " = ?1" + filter;
    nlohmann::ordered_json j;
    sdk::LeaderboardInfoRaw raw;
    raw.limit = limit;
    {
        Statement s(db_, ("SELECT s.user_id, COALESCE(p.name, ''), COALESCE(p.avatar, ''), COALESCE(p.country_code, ''),"
                          " s.score" + from + " ORDER BY s.score DESC, s.updated_at ASC LIMIT ?2")
                             .c_str());
        // A limit of 0 gives no rows, while the player's own entry below is still worked out; the
        // rank lookup in Handle uses this.
        s.Bind(1, key).Bind(2, static_cast<int64_t>(limit));
        if (inCountry) s.Bind(3, country);
        while (s.Step()) {
            const bool self = s.Text(0) == userId;
            // Fields are joined in a fixed order: country twice, as code and as name, then user
            // id, name, picture and score. A further field is added only to the asking player's
            // row and marks it as their own.
            raw.leaderboard.push_back(RowField(s.Text(3)) + "|" + RowField(s.Text(3)) + "|" + RowField(s.Text(0)) + "|" +
                                      RowField(s.Text(1)) + "|" + RowField(s.Text(2)) + "|" + std::to_string(s.Int(4)) +
                                      (self ? "|0" : ""));
        }
    }
    {
        // The player's own entry and rank: one more than the rows ahead of theirs.
        Statement s(db_, ("SELECT s.score, s.updated_at, COALESCE(p.name, ''), COALESCE(p.avatar, '')" + from +
                          " AND s.user_id = ?" + (inCountry ? "4" : "3"))
                             .c_str());
        s.Bind(1, key);
        if (inCountry) s.Bind(3, country);
        s.Bind(inCountry ? 4 : 3, userId);
        // Without a score there is no own entry, and the rank keeps its starting value. The entry
        // does not depend on the limit, so a player below the last listed row still learns their
        // rank.
        if (s.Step()) {
            raw.score = s.Int(0);
            const int64_t at = s.Int(1);
            raw.username = s.Text(2);
            raw.avatar = s.Text(3);
            raw.countryCode = raw.countryName = country;
            // Two range counts on the rank index; the country filter alone needs the players' table.
            const std::string counted = inCountry ? from : std::string(" FROM ") + scores + " s WHERE s." + where + " = ?1";
            int64_t rowsAhead = 0;
            // Higher scores are counted first, then equal scores with an earlier update. For the
            // later of two players on 500 with nobody above, that is 0 + 1 rows ahead and rank 2.
            // Equal scores from the same tick are not ahead of each other and share a rank.
            for (const char* condition : {" AND s.score > ?4", " AND s.score = ?4 AND s.updated_at < ?5"}) {
                Statement ahead(db_, ("SELECT COUNT(*)" + counted + condition).c_str());
                ahead.Bind(1, key).Bind(4, raw.score).Bind(5, at);
                if (inCountry) ahead.Bind(3, country);
                ahead.Step();
                rowsAhead += ahead.Int(0);
            }
            raw.rank = static_cast<int32_t>(rowsAhead + 1);
        }
    }
    return JsonText(nlohmann::ordered_json(raw));
}

// Answers the board routes for a player the caller has already identified. True means that the
// response is filled in, errors included; false means that the path and method belong to no route
// here.
bool LeaderboardStore::Handle(const httplib::Request& req, httplib::Response& res, const std::string& userId,
                              int64_t nowTicks) {
    // Held for the whole request, so an event cannot change between its lookup and the write that
    // depends on it. SeasonBoard and PutSeasonScores lock it again from inside, so the mutex has
    // to be one that the same thread can lock twice.
    std::lock_guard lock(mutex_);
    const std::string& path = req.path;
    const bool get = req.method == "GET";
    const bool post = req.method == "POST";
    using Raw = sdk::ToviLeaderboadSeason::EventRawData;
    auto event = [&](const std::string& id) -> std::optional<Raw> {
        Statement s(db_, "SELECT id, score_type, event_type, end_time, end_claim_time, rewards FROM season_events WHERE id = ?1");
        s.Bind(1, id);
        if (!s.Step()) return std::nullopt;
        Raw e;
        e.id = s.Text(0);
        e.scoreType = s.Text(1);
        e.eventType = static_cast<int32_t>(s.Int(2));
        e.endTime = s.Int(3);
        e.endClaimTime = s.Int(4);
        e.rewards = engine::ParseJsonText(s.Text(5)).get<std::vector<sdk::RewardTopRawData>>();
        return e;
    };
    // The condition must use ?1, which is bound to the current tick. Results run from the latest
    // end time to the earliest.
    auto events = [&](const char* where) {
        std::vector<Raw> out;
        Statement s(db_, (std::string("SELECT id FROM season_events WHERE ") + where + " ORDER BY end_time DESC").c_str());
        s.Bind(1, nowTicks);
        std::vector<std::string> ids;
        while (s.Step()) ids.push_back(s.Text(0));
        // The ids are collected before the events are loaded one by one. Each is known to exist,
        // because the lock has been held since the query, so the result can be used without a
        // check.
        for (const auto& id : ids) out.push_back(*event(id));
        return out;
    };
    auto topRows = [&](const std::string& id, int32_t limit) {
        return engine::ParseJsonText(Board("season_scores", "event_id", id, userId, false, limit))["leaderboard"];
    };
    // The player's rank in a finished event, 0 without a score.
    auto rankOf = [&](const std::string& id) {
        // Asks for a board with no rows and takes only the rank from it, so that the rule for ties
        // is the same as on the boards players see.
        return engine::ParseJsonText(Board("season_scores", "event_id", id, userId, false, 0))["rank"].get<int32_t>();
    };
    auto rewardFor = [](const Raw& e, int32_t rank) {
        // Both ends of a range count and the first matching range wins: with "1|3", rank 3 is paid
        // and rank 4 goes on to the next range. No match gives an empty reward, which the claim
        // route treats as nothing to pay.
        for (const auto& r : e.rewards) {
            auto range = sdk::RewardTopData::FromRaw(r);
            if (rank >= range.fromTop && rank <= range.toTop) return r.reward;
        }
        return std::string();
    };
    auto limitParam = [&](const char* name) -> std::optional<int32_t> {
        auto n = sdk::ToviClient::ParseDecimal<int32_t>(req.get_param_value(name));
        if (!n || *n < 0 || *n > MAX_LIMIT) return std::nullopt;
        return n;
    };
    // Returns true so that a route can answer and leave in one statement.
    auto notFound = [&](const std::string& id) {
        engine::Log::Warn(CLS, "no event " + LogValue(id));
        AnswerError(res, 404, "Unknown event id");
        return true;
    };

    if (get && path == "/api/leaderboardseason/events") {
        Answer(res, 200, JsonText(nlohmann::ordered_json(events("end_time > ?1"))), "application/json");
        return true;
    }
    if (get && path == "/api/leaderboardseason/finishes") {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const auto& e : events("end_time <= ?1")) {
            const int32_t rank = rankOf(e.id);
            // Events the player had no score in are left out, so the list holds only seasons they
            // took part in.
            if (rank == 0) continue;
            sdk::ToviLeaderboadSeason::EventFinishedRawData f{e.id, rank, rewardFor(e, rank), topRows(e.id, 10)};
            out.push_back(f);
        }
        Answer(res, 200, JsonText(out), "application/json");
        return true;
    }
    if (get && path == "/api/leaderboardseason/ranking-finish") {
        auto userLimit = limitParam("userLimit");
        auto eventLimit = limitParam("eventLimit");
        if (!userLimit || !eventLimit) {
            AnswerError(res, 400, "userLimit and eventLimit must be numbers from 0 to " + std::to_string(MAX_LIMIT));
            return true;
        }
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const auto& e : events("end_time <= ?1")) {
            // The events come with the latest end first, so the limit keeps the most recently
            // finished ones. A limit of 0 gives an empty list.
            if (static_cast<int32_t>(out.size()) >= *eventLimit) break;
            sdk::ToviLeaderboadSeason::EventRankingFinishedRawData f{e.endTime, e.endTime, e.endClaimTime,
                                                                     topRows(e.id, *userLimit)};
            out.push_back(f);
        }
        Answer(res, 200, JsonText(out), "application/json");
        return true;
    }
    if (get && (path == "/api/leaderboardseason/leaderboard" || path == "/api/leaderboardseason/leaderboard-in-country")) {
        const std::string id = req.get_param_value("eventId");
        std::string board = SeasonBoard(id, userId, path.ends_with("in-country"));
        if (board.empty()) return notFound(id);
        Answer(res, 200, board, "application/json");
        return true;
    }
    if (post && path == "/api/leaderboardseason/update") {
        auto body = ReadObject(req.body, res);
        if (!body) return true;
        auto id = body->find("eventId");
        // The shared reader checks only the score, so the id is checked here, before it is used to
        // look up the event.
        if (id == body->end() || !id->is_string()) {
            AnswerError(res, 400, "Bad score body: eventId is not a string");
            return true;
        }
        auto e = event(id->get<std::string>());
        if (!e) return notFound(id->get<std::string>());
        // The end tick itself already counts as over, matching the event lists, where an event is
        // active only while its end time is greater than the current tick.
        if (e->endTime <= nowTicks) {
            Answer(res, 200, "0", "text/plain");  // the season is over: not acknowledged
            return true;
        }
        PutSeasonScores(e->id, {{userId, (*body)["score"].get<int64_t>()}}, nowTicks);
        // Acknowledged even if the score was not higher and the stored one stayed.
        Answer(res, 200, "1", "text/plain");
        return true;
    }
    const std::string claim = "/api/leaderboardseason/claim/";
    // The path must go on after the prefix; whatever follows it is taken as the event id.
    if (get && path.rfind(claim, 0) == 0 && path.size() > claim.size()) {
        auto e = event(path.substr(claim.size()));
        if (!e) return notFound(path.substr(claim.size()));
        const int32_t rank = rankOf(e->id);
        bool paid = false;
        // A claim needs a finished event, a claim end not yet passed, a rank and a reward for that
        // rank. The end tick and the claim end tick both fall inside the window. If one condition
        // fails nothing is recorded, so a claim made too early does not use up the later one.
        if (e->endTime <= nowTicks && nowTicks <= e->endClaimTime && rank > 0 && !rewardFor(*e, rank).empty()) {
            Statement s(db_, "INSERT OR IGNORE INTO season_claims (event_id, user_id) VALUES (?1, ?2)");
            s.Bind(1, e->id).Bind(2, userId);
            s.Step();
            // The primary key makes a repeated insert a no-op with 0 changed rows, so only the
            // first claim sees 1. The count belongs to the latest write on the connection and must
            // be read before another one runs.
            paid = sqlite3_changes(db_) == 1;
        }
        Answer(res, 200, paid ? "1" : "0", "text/plain");
        return true;
    }

    if ((get && (path == "/api/leaderboard/global" || path == "/api/leaderboard/country")) ||
        (post && path == "/api/leaderboard/friend")) {
        if (post) {
            try {
                auto j = engine::ParseBoundedJson(req.body);
                // The list must be present but may be null. It is checked for its form only, and
                // its ids do not affect the answer.
                auto ids = j.is_object() ? j.find("facebookIds") : j.end();
                if (!j.is_object() || ids == j.end() || !(ids->is_null() || ids->is_array())) {
                    throw std::invalid_argument("facebookIds is not a list");
                }
            } catch (const std::exception& e) {
                engine::Log::Warn(CLS, "bad friend body: " + LogValue(e.what()));
                AnswerError(res, 400, std::string("Bad friend body: ") + e.what());
                return true;
            }
        }
        // Friends are not linked to players here: the friend board is the world board.
        Answer(res, 200, Board("global_scores", "key", "", userId, path == "/api/leaderboard/country", BOARD_LIMIT),
               "application/json");
        return true;
    }
    if (post && path == "/api/leaderboard/update") {
        auto body = ReadObject(req.body, res);
        if (!body) return true;
        // The world board has one row per player and follows the same rule as the seasons: after
        // 40, a total of 10 is acknowledged but 40 stays.
        Statement s(db_, (std::string("INSERT INTO global_scores (key, user_id, score, updated_at) VALUES ('', ?1, ?2, ?3)") +
                          KEEP_HIGHEST)
                             .c_str());
        s.Bind(1, userId).Bind(2, (*body)["score"].get<int64_t>()).Bind(3, nowTicks);
        s.Step();
        Answer(res, 200, "1", "text/plain");
        return true;
    }
    return false;
}

}  // namespace isle::backend
