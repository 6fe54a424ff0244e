// Timed ranking events (/api/sdk/ranking/, by trigger point for type 2 and by rating point for type 1)
// and the EXP ranking's rivals (/api/expranking/) of the back-end substitute, in SQLite. Scores keep
// each player's highest; rows rank by score, the earlier update first; a reward pays once.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/clients/tovi_ranking_events.h"

struct sqlite3;

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace isle::backend {

class Connection;

struct RankingEvent {
    int32_t rankingType = 2;
    std::string id, scoreType, triggerPoint, eventName, milestones;
    double minRatingPoint = 0;  // type 1: shown to players at or above it
    int32_t eventType = 0;
    int64_t endTime = 0, endClaimTime = 0;
    std::vector<sdk::RewardTopRawData> rewards;
};

struct RankingBot {
    std::string triggerPoint;
    int32_t level = 0;
    sdk::RankingEXPDataItem bot;
};

class BackendServer;

class RankingStore {
public:
    static constexpr const char* RANKING_PREFIX = "/api/sdk/ranking/";
    static constexpr const char* EXP_PREFIX = "/api/expranking/";
    static constexpr int32_t BOARD_LIMIT = 50;

    explicit RankingStore(const std::string& path);
    explicit RankingStore(std::shared_ptr<Connection> connection);  // shared with other stores
    ~RankingStore();
    RankingStore(const RankingStore&) = delete;
    RankingStore& operator=(const RankingStore&) = delete;

    void AddEvent(const RankingEvent& event);
    void AddBot(const RankingBot& bot);
    // The EXP runs a player ended, as stored bodies.
    std::vector<sdk::EndRankingEXPData> EndedRuns(const std::string& userId);

    bool Handle(const httplib::Request& req, httplib::Response& res, const std::string& userId, int64_t nowTicks);

private:
    std::shared_ptr<Connection> connection_;  // before mutex_ and db_, which are its
    std::recursive_mutex& mutex_;
    friend class BackendServer;  // lets tests observe the statements run
    sqlite3* db_ = nullptr;
};

}  // namespace isle::backend
