// Ranking events and EXP rivals in SQLite, and their routes.
#include "backend/ranking_store.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "backend/http_answer.h"
#include "backend/log_value.h"
#include "backend/sqlite_statement.h"
#include "engine/bounded_json.h"
#include "engine/log.h"
#include "sdk/clients/tovi_client.h"

namespace isle::backend {
namespace {

constexpr const char* CLS = "RankingStore";

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS ranking_events (id TEXT NOT NULL, ranking_type INTEGER NOT NULL, record TEXT NOT NULL,"
    " trigger_point TEXT NOT NULL, min_rating REAL NOT NULL, end_time INTEGER NOT NULL, end_claim_time INTEGER NOT NULL,"
    " PRIMARY KEY (ranking_type, id));"
    "CREATE TABLE IF NOT EXISTS ranking_scores (ranking_type INTEGER NOT NULL, event_id TEXT NOT NULL,"
    " user_id TEXT NOT NULL, score INTEGER NOT NULL, updated_at INTEGER NOT NULL,"
    " PRIMARY KEY (ranking_type, event_id, user_id));"
    "CREATE TABLE IF NOT EXISTS ranking_claims (ranking_type INTEGER NOT NULL, event_id TEXT NOT NULL,"
    " user_id TEXT NOT NULL, PRIMARY KEY (ranking_type, event_id, user_id));"
    "CREATE TABLE IF NOT EXISTS exp_bots (seq INTEGER PRIMARY KEY AUTOINCREMENT, trigger_point TEXT NOT NULL,"
    " level INTEGER NOT NULL, record TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS exp_runs (seq INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL,"
    " record TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS exp_runs_by_user ON exp_runs (user_id, seq);";

void Refuse(httplib::Response& res, int status, const std::string& message) {
    engine::Log::Warn(CLS, "refused: " + LogValue(message));
    AnswerError(res, status, message);
}

}  // namespace

RankingStore::RankingStore(const std::string& path) : RankingStore(OpenConnection(path)) {}

RankingStore::RankingStore(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)), mutex_(connection_->mutex()), db_(connection_->Attach(SCHEMA)) {}

RankingStore::~RankingStore() = default;

void RankingStore::AddEvent(const RankingEvent& e) {
    nlohmann::ordered_json record;
    if (e.rankingType == sdk::ToviEventProgress::RANKING_TYPE) {
        record = sdk::ToviEventProgress::EventRawData{e.id, e.scoreType, e.triggerPoint, e.eventType, e.endTime,
                                                      e.endClaimTime, e.milestones, e.eventName, e.rewards};
    } else {
        record = sdk::ToviEventTimeline::EventRawData{e.id, e.scoreType, e.eventType, e.endTime,
                                                      e.endClaimTime, e.milestones, e.rewards};
    }
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "INSERT INTO ranking_events (id, ranking_type, record, trigger_point, min_rating, end_time, end_claim_time)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT DO UPDATE SET record = ?3, trigger_point = ?4,"
                " min_rating = ?5, end_time = ?6, end_claim_time = ?7");
    s.Bind(1, e.id).Bind(2, static_cast<int64_t>(e.rankingType)).Bind(3, JsonText(record)).Bind(4, e.triggerPoint);
    s.BindReal(5, e.minRatingPoint);
    s.Bind(6, e.endTime).Bind(7, e.endClaimTime);
    s.Step();
}

void RankingStore::AddBot(const RankingBot& bot) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "INSERT INTO exp_bots (trigger_point, level, record) VALUES (?1, ?2, ?3)");
    s.Bind(1, bot.triggerPoint).Bind(2, static_cast<int64_t>(bot.level)).Bind(3, JsonText(nlohmann::ordered_json(bot.bot)));
    s.Step();
}

std::vector<sdk::EndRankingEXPData> RankingStore::EndedRuns(const std::string& userId) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT record FROM exp_runs WHERE user_id = ?1 ORDER BY seq");
    s.Bind(1, userId);
    std::vector<sdk::EndRankingEXPData> out;
    while (s.Step()) out.push_back(engine::ParseJsonText(s.Text(0)).get<sdk::EndRankingEXPData>());
    return out;
}

bool RankingStore::Handle(const httplib::Request& req, httplib::Response& res, const std::string& userId,
                          int64_t nowTicks) {
    std::lock_guard lock(mutex_);
    const std::string& path = req.path;
    const bool get = req.method == "GET";
    const bool post = req.method == "POST";

    if (path.rfind(EXP_PREFIX, 0) == 0) {
        if (get && path == "/api/expranking/bots") {
            auto level = sdk::ToviClient::ParseDecimal<int32_t>(req.get_param_value("level"));
            if (!level) {
                Refuse(res, 400, "level is not a number");
                return true;
            }
            Statement s(db_, "SELECT record FROM exp_bots WHERE trigger_point = ?1 AND level = ?2 ORDER BY seq");
            s.Bind(1, req.get_param_value("triggerPoint")).Bind(2, static_cast<int64_t>(*level));
            nlohmann::ordered_json bots = nlohmann::ordered_json::array();
            while (s.Step()) bots.push_back(engine::ParseJsonText<nlohmann::ordered_json>(s.Text(0)));
            Answer(res, 200, JsonText(bots), "application/json");
            return true;
        }
        if (post && path == "/api/expranking/end") {
            sdk::EndRankingEXPData run;
            try {
                auto j = engine::ParseBoundedJson(req.body);
                if (!j.is_object() || !j.contains("triggerPoint")) throw std::invalid_argument("not an end record");
                run = j.get<sdk::EndRankingEXPData>();
            } catch (const std::exception& e) {
                Refuse(res, 400, std::string("Bad end record: ") + e.what());
                return true;
            }
            Statement s(db_, "INSERT INTO exp_runs (user_id, record) VALUES (?1, ?2)");
            s.Bind(1, userId).Bind(2, JsonText(nlohmann::ordered_json(run)));
            s.Step();
            Answer(res, 200, "1", "text/plain");
            return true;
        }
        return false;
    }

    auto type = sdk::ToviClient::ParseDecimal<int32_t>(req.get_param_value("rankingType"));
    if (!type || (*type != 1 && *type != 2)) {
        Refuse(res, 400, "rankingType must be 1 or 2");
        return true;
    }
    const int64_t rt = *type;
    auto rows = [&](const std::string& eventId, int32_t limit) {
        std::vector<std::string> out;
        Statement s(db_,
                    "SELECT user_id, score FROM ranking_scores WHERE ranking_type = ?1 AND event_id = ?2"
                    " ORDER BY score DESC, updated_at ASC LIMIT ?3");
        s.Bind(1, rt).Bind(2, eventId).Bind(3, static_cast<int64_t>(limit));
        while (s.Step()) {
            const std::string user = s.Text(0);
            out.push_back(RowField(user) + "|" + RowField(user) + "||" + std::to_string(s.Int(1)) + (user == userId ? "|self" : ""));
        }
        return out;
    };
    struct Stored {
        nlohmann::json record;
        int64_t endTime, endClaimTime;
    };
    auto event = [&](const std::string& id) -> std::optional<Stored> {
        Statement s(db_, "SELECT record, end_time, end_claim_time FROM ranking_events WHERE ranking_type = ?1 AND id = ?2");
        s.Bind(1, rt).Bind(2, id);
        if (!s.Step()) return std::nullopt;
        return Stored{engine::ParseJsonText(s.Text(0)), s.Int(1), s.Int(2)};
    };
    auto rankOf = [&](const std::string& eventId) -> int32_t {
        Statement s(db_,
                    "SELECT (SELECT COUNT(*) FROM ranking_scores o WHERE o.ranking_type = m.ranking_type AND"
                    " o.event_id = m.event_id AND (o.score > m.score OR (o.score = m.score AND o.updated_at < m.updated_at)))"
                    " FROM ranking_scores m WHERE m.ranking_type = ?1 AND m.event_id = ?2 AND m.user_id = ?3");
        s.Bind(1, rt).Bind(2, eventId).Bind(3, userId);
        return s.Step() ? static_cast<int32_t>(s.Int(0) + 1) : 0;
    };
    auto rewardFor = [](const nlohmann::json& record, int32_t rank) {
        for (const auto& r : record.value("rewards", nlohmann::json::array())) {
            auto range = sdk::RewardTopData::FromRaw(r.get<sdk::RewardTopRawData>());
            if (rank >= range.fromTop && rank <= range.toTop) return r.value("reward", "");
        }
        return std::string();
    };
    auto putScore = [&](const std::string& eventId, int64_t score) {
        Statement s(db_,
                    "INSERT INTO ranking_scores (ranking_type, event_id, user_id, score, updated_at) VALUES (?1, ?2, ?3, ?4, ?5)"
                    " ON CONFLICT DO UPDATE SET score = excluded.score, updated_at = excluded.updated_at"
                    " WHERE excluded.score > score");
        s.Bind(1, rt).Bind(2, eventId).Bind(3, userId).Bind(4, score).Bind(5, nowTicks);
        s.Step();
    };
    auto tail = [&](const std::string& prefix) -> std::optional<std::string> {
        if (path.rfind(prefix, 0) != 0 || path.size() == prefix.size()) return std::nullopt;
        return path.substr(prefix.size());
    };

    if (get && path == "/api/sdk/ranking/events") {
        if (rt == sdk::ToviEventProgress::RANKING_TYPE) {
            Statement s(db_,
                        "SELECT record FROM ranking_events WHERE ranking_type = 2 AND trigger_point = ?1 AND end_time > ?2"
                        " ORDER BY end_time LIMIT 1");
            s.Bind(1, req.get_param_value("triggerPoint")).Bind(2, nowTicks);
            Answer(res, 200, s.Step() ? s.Text(0) : "", "application/json");
            return true;
        }
        char* end = nullptr;
        const std::string text = req.get_param_value("ratingPoint");
        const double rating = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0') {
            Refuse(res, 400, "ratingPoint is not a number");
            return true;
        }
        Statement s(db_,
                    "SELECT record FROM ranking_events WHERE ranking_type = 1 AND min_rating <= ?1 AND end_time > ?2"
                    " ORDER BY end_time");
        s.BindReal(1, rating);
        s.Bind(2, nowTicks);
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        while (s.Step()) out.push_back(engine::ParseJsonText<nlohmann::ordered_json>(s.Text(0)));
        Answer(res, 200, JsonText(out), "application/json");
        return true;
    }
    if (post && path == "/api/sdk/ranking/updatescore") {
        sdk::EventScoreUpdateData update;
        try {
            auto j = engine::ParseBoundedJson(req.body);
            if (!j.is_object() || !j.contains("eventId") || !j.at("eventId").is_string() ||
                !j.at("score").is_number_integer()) {
                throw std::invalid_argument("not a score record");
            }
            update = j.get<sdk::EventScoreUpdateData>();
        } catch (const std::exception& e) {
            Refuse(res, 400, std::string("Bad score body: ") + e.what());
            return true;
        }
        auto e = event(update.eventId);
        if (!e) {
            Refuse(res, 404, "Unknown event id");
            return true;
        }
        if (e->endTime > nowTicks) putScore(update.eventId, update.score);
        Answer(res, 200, e->endTime > nowTicks ? "1" : "0", "text/plain");
        return true;
    }
    if (auto id = tail("/api/sdk/ranking/leaderboard/"); id && post) {
        auto score = sdk::ToviClient::ParseDecimal<int32_t>(req.get_param_value("score"));
        if (!score) {
            Refuse(res, 400, "score is not a number");
            return true;
        }
        auto e = event(*id);
        if (!e) {
            Refuse(res, 404, "Unknown event id");
            return true;
        }
        if (e->endTime > nowTicks) putScore(*id, *score);
        Answer(res, 200, JsonText(nlohmann::ordered_json(rows(*id, BOARD_LIMIT))), "application/json");
        return true;
    }
    if (get && path == "/api/sdk/ranking/finishes") {
        Statement s(db_, "SELECT id, record FROM ranking_events WHERE ranking_type = ?1 AND end_time <= ?2 ORDER BY end_time DESC");
        s.Bind(1, rt).Bind(2, nowTicks);
        std::vector<std::pair<std::string, nlohmann::json>> finished;
        while (s.Step()) finished.emplace_back(s.Text(0), engine::ParseJsonText(s.Text(1)));
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const auto& [id, record] : finished) {
            const int32_t rank = rankOf(id);
            if (rank == 0) continue;
            out.push_back(sdk::RankingEventFinishedRawData{id, rank, rewardFor(record, rank),
                                                           record.value("milestones", ""), rows(id, 10)});
        }
        Answer(res, 200, JsonText(out), "application/json");
        return true;
    }
    if (auto id = tail("/api/sdk/ranking/claim/"); id && get) {
        auto e = event(*id);
        if (!e) {
            Refuse(res, 404, "Unknown event id");
            return true;
        }
        const int32_t rank = rankOf(*id);
        bool paid = false;
        if (e->endTime <= nowTicks && nowTicks <= e->endClaimTime && rank > 0 && !rewardFor(e->record, rank).empty()) {
            Statement c(db_, "INSERT OR IGNORE INTO ranking_claims (ranking_type, event_id, user_id) VALUES (?1, ?2, ?3)");
            c.Bind(1, rt).Bind(2, *id).Bind(3, userId);
            c.Step();
            paid = sqlite3_changes(db_) == 1;
        }
        Answer(res, 200, paid ? "1" : "0", "text/plain");
        return true;
    }
    return false;
}

}  // namespace isle::backend
