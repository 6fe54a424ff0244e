// The all-time leaderboard client.
#include "sdk/clients/tovi_leaderboard.h"

#include "sdk/clients/tovi_client.h"

namespace isle::sdk {
namespace {

std::string Root() { return DomainHelper::Current().domainGame(); }

void Board(const char* path, std::function<void(LeaderboardInfo)> onComplete, ToviLeaderboard::ErrorCallback onError) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::GetParsed<LeaderboardInfo>(*core, Root(), path, "", &LeaderboardInfo::ParseAnswer,
                                           std::move(onComplete), std::move(onError));
}

}  // namespace

void ToviLeaderboard::GetLeaderBoardGlobal(std::function<void(LeaderboardInfo)> onComplete,
                                           ErrorCallback errorCallback) {
    Board("/api/leaderboard/global", std::move(onComplete), std::move(errorCallback));
}

void ToviLeaderboard::GetLeaderBoardInCountry(std::function<void(LeaderboardInfo)> onComplete,
                                              ErrorCallback errorCallback) {
    Board("/api/leaderboard/country", std::move(onComplete), std::move(errorCallback));
}

void ToviLeaderboard::GetLeaderBoardFriend(std::optional<std::vector<std::string>> facebookIds,
                                           std::function<void(LeaderboardInfo)> onComplete,
                                           ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::Post<std::string>(
        *core, Root(), "/api/leaderboard/friend", ToviClient::JsonText(LeaderboardFriendRequest{std::move(facebookIds)}),
        [onComplete = std::move(onComplete)](const std::string& answer) {
            auto info = LeaderboardInfo::ParseAnswer(answer);
            if (onComplete) onComplete(std::move(info));
        },
        std::move(errorCallback));
}

void ToviLeaderboard::UpdateScore(int64_t score, std::function<void()> onComplete, ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::SendAck(*core, Root() + "/api/leaderboard/update", "POST",
                        ToviClient::JsonText(LeaderboardUpdateScoreRequest{score}), std::move(onComplete),
                        std::move(errorCallback));
}

}  // namespace isle::sdk
