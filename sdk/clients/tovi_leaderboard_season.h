// Season leaderboards on the game server: active and finished events, one event's board (world or the
// player's country), the player's score and the reward claim. The board answer and its "|" row format
// are shared with the all-time boards.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/date_time.h"
#include "sdk/core/json_fields.h"

namespace isle::sdk {

// One board row: country code, country, user id, user name, avatar, score, and an optional seventh
// field that marks the player's own row when it is "0".
struct LeaderboardItem {
    std::string countryCode, country, userId, userName, avatar;
    int64_t score = 0;
    bool isSelf = false;
    bool operator==(const LeaderboardItem&) const = default;

    // Throws std::invalid_argument for a row of fewer than six fields; a score that is no number is 0.
    static LeaderboardItem Parse(std::string_view row);
};

struct LeaderboardInfoRaw {
    std::string username, avatar, countryCode, countryName;
    int64_t score = 0;
    int32_t rank = 0;
    int32_t limit = 0;
    std::vector<std::string> leaderboard;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("username", s.username);
        v("avatar", s.avatar);
        v("countryCode", s.countryCode);
        v("countryName", s.countryName);
        v("score", s.score);
        v("rank", s.rank);
        v("limit", s.limit);
        v("leaderboard", s.leaderboard);
    }
};
ISLE_SDK_JSON_RECORD(LeaderboardInfoRaw)

// The player's own entry and the rows in rank order, best first.
struct LeaderboardInfo {
    std::string username, avatar, countryCode, countryName;
    int64_t score = 0;
    int32_t rank = 0;
    int32_t limit = 0;
    std::vector<LeaderboardItem> leaderboard;

    static LeaderboardInfo FromRaw(const LeaderboardInfoRaw& raw);
    // The JSON answer of a board call; throws for an empty or unreadable one.
    static LeaderboardInfo ParseAnswer(const std::string& answer);
};

struct RewardTopRawData {
    std::string topRange;  // "from|to"
    std::string reward;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("topRange", s.topRange);
        v("reward", s.reward);
    }
};
ISLE_SDK_JSON_RECORD(RewardTopRawData)

struct RewardTopData {
    int32_t fromTop = 0;
    int32_t toTop = 0;
    std::string reward;
    bool operator==(const RewardTopData&) const = default;
    // Throws std::invalid_argument for a range without "|"; a bound that is no number is 0.
    static RewardTopData FromRaw(const RewardTopRawData& raw);
    static std::vector<RewardTopData> FromRaw(const std::vector<RewardTopRawData>& raw);
};

struct ToviLeaderboadSeason {
    using ErrorCallback = std::function<void(int64_t code, const std::string& error)>;

    struct EventRawData {
        std::string id, scoreType;
        int32_t eventType = 0;
        int64_t endTime = 0, endClaimTime = 0;
        std::vector<RewardTopRawData> rewards;
        template <class S, class V>
        static void Fields(S& s, V&& v) {
            v("id", s.id);
            v("scoreType", s.scoreType);
            v("eventType", s.eventType);
            v("endTime", s.endTime);
            v("endClaimTime", s.endClaimTime);
            v("rewards", s.rewards);
        }
    };
    struct EventData {
        std::string id, scoreType;
        int32_t eventType = 0;
        int64_t endTime = 0, endClaimTime = 0;
        std::vector<RewardTopData> rewards;
    };
    struct EventFinishedRawData {
        std::string id;
        int32_t rank = 0;
        std::string reward;
        std::vector<std::string> topPlayerRawDatas;
        template <class S, class V>
        static void Fields(S& s, V&& v) {
            v("id", s.id);
            v("rank", s.rank);
            v("reward", s.reward);
            v("topPlayerRawDatas", s.topPlayerRawDatas);
        }
    };
    struct EventFinishedData {
        std::string id;
        int32_t rank = 0;
        std::string reward;
        std::vector<LeaderboardItem> topPlayerDatas;
    };
    struct EventRankingFinishedRawData {
        int64_t startTime = 0, endTime = 0, claimAtTime = 0;
        std::vector<std::string> leaderboard;
        template <class S, class V>
        static void Fields(S& s, V&& v) {
            v("startTime", s.startTime);
            v("endTime", s.endTime);
            v("claimAtTime", s.claimAtTime);
            v("leaderboard", s.leaderboard);
        }
    };
    struct EventRankingFinishedData {
        DateTime startTime, endTime, claimAtTime;
        std::vector<LeaderboardItem> leaderboard;
    };
    struct LeaderboardSeasonUpdateScoreRequest {
        std::string eventId;
        int64_t score = 0;
        template <class S, class V>
        static void Fields(S& s, V&& v) {
            v("eventId", s.eventId);
            v("score", s.score);
        }
    };

    static void GetActiveEventsData(std::function<void(std::vector<EventData>)> onComplete, ErrorCallback errorCallback);
    static void GetFinishEvents(std::function<void(std::vector<EventFinishedData>)> onComplete,
                                ErrorCallback errorCallback);
    static void GetRankingFinishEvents(std::function<void(std::vector<EventRankingFinishedData>)> onComplete,
                                       int32_t userLimit, int32_t eventLimit, ErrorCallback errorCallback);
    static void GetLeaderBoard(const std::string& eventId, std::function<void(LeaderboardInfo)> onComplete,
                               ErrorCallback errorCallback);
    static void GetLeaderBoardInCountry(const std::string& eventId, std::function<void(LeaderboardInfo)> onComplete,
                                        ErrorCallback errorCallback);
    static void UpdateScore(const std::string& eventId, int64_t score, std::function<void()> onComplete,
                            ErrorCallback errorCallback);
    static void ClaimReward(const std::string& eventId, std::function<void()> onSuccess, ErrorCallback errorCallback);
};

ISLE_SDK_JSON_RECORD(ToviLeaderboadSeason::EventRawData)
ISLE_SDK_JSON_RECORD(ToviLeaderboadSeason::EventFinishedRawData)
ISLE_SDK_JSON_RECORD(ToviLeaderboadSeason::EventRankingFinishedRawData)
ISLE_SDK_JSON_RECORD(ToviLeaderboadSeason::LeaderboardSeasonUpdateScoreRequest)

}  // namespace isle::sdk
