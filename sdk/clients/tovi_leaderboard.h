// The all-time leaderboards on the game server: world, the player's country, Facebook friends, and the
// player's best score. Answers are the season boards' record and rows.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/clients/tovi_leaderboard_season.h"

namespace isle::sdk {

struct LeaderboardFriendRequest {
    std::optional<std::vector<std::string>> facebookIds;  // none is sent as null
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("facebookIds", s.facebookIds);
    }
};
ISLE_SDK_JSON_RECORD(LeaderboardFriendRequest)

struct LeaderboardUpdateScoreRequest {
    int64_t score = 0;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("score", s.score);
    }
};
ISLE_SDK_JSON_RECORD(LeaderboardUpdateScoreRequest)

struct ToviLeaderboard {
    using ErrorCallback = std::function<void(int64_t code, const std::string& error)>;
    static void GetLeaderBoardGlobal(std::function<void(LeaderboardInfo)> onComplete, ErrorCallback errorCallback);
    static void GetLeaderBoardInCountry(std::function<void(LeaderboardInfo)> onComplete, ErrorCallback errorCallback);
    static void GetLeaderBoardFriend(std::optional<std::vector<std::string>> facebookIds,
                                     std::function<void(LeaderboardInfo)> onComplete, ErrorCallback errorCallback);
    static void UpdateScore(int64_t score, std::function<void()> onComplete, ErrorCallback errorCallback);
};

}  // namespace isle::sdk
