// Leaderboards on the back-end substitute: season events with their players' scores and reward claims
// (/api/leaderboardseason/) and the all-time board (/api/leaderboard/), in SQLite. Each player keeps
// their highest total; rows rank by score, the earlier update first on ties; a reward pays once.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/clients/tovi_leaderboard_season.h"

struct sqlite3;

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace isle::backend {

class Connection;
class Statement;

class BackendServer;

class LeaderboardStore {
public:
    static constexpr const char* SEASON_PREFIX = "/api/leaderboardseason/";
    static constexpr const char* GLOBAL_PREFIX = "/api/leaderboard/";
    static constexpr int32_t BOARD_LIMIT = 100;  // rows of a board answer
    static constexpr int32_t MAX_LIMIT = 1000;   // the largest limit a caller may ask for

    // Throws std::runtime_error when the database cannot be opened.
    explicit LeaderboardStore(const std::string& path);
    explicit LeaderboardStore(std::shared_ptr<Connection> connection);  // shared with other stores
    ~LeaderboardStore();
    LeaderboardStore(const LeaderboardStore&) = delete;
    LeaderboardStore& operator=(const LeaderboardStore&) = delete;

    // The same id again replaces the event and keeps its scores.
    void AddSeasonEvent(const sdk::ToviLeaderboadSeason::EventRawData& event);
    // A player's display fields, shown in their rows: the country from each login, the name and the
    // picture from the player's record; each keeps what the other wrote.
    void SetPlayerCountry(const std::string& userId, const std::string& countryCode);
    void SetPlayerProfile(const std::string& userId, const std::string& name, const std::string& avatar);
    // Many scores of one event in one transaction (seeding and benchmarks).
    void PutSeasonScores(const std::string& eventId, const std::vector<std::pair<std::string, int64_t>>& scores,
                         int64_t atTicks);
    // The board answer of one event as `userId` sees it; empty when the event is unknown.
    std::string SeasonBoard(const std::string& eventId, const std::string& userId, bool inCountry);

    // Answers a request under either prefix of a logged-in user; false for a path it does not serve.
    bool Handle(const httplib::Request& req, httplib::Response& res, const std::string& userId, int64_t nowTicks);

private:
    std::string Board(const char* scores, const std::string& where, const std::string& key, const std::string& userId,
                      bool inCountry, int32_t limit);
    std::shared_ptr<Connection> connection_;  // before mutex_ and db_, which are its
    std::recursive_mutex& mutex_;
    friend class BackendServer;  // lets tests observe the statements run
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statement> knownCountry_;  // every login asks it
};

}  // namespace isle::backend
