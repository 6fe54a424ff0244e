// The season leaderboard client and the board row format.
#include "sdk/clients/tovi_leaderboard_season.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/bounded_json.h"
#include "sdk/clients/tovi_client.h"
#include "sdk/core/tovi_serializer.h"
#include "sdk/core/uri_extension.h"

namespace isle::sdk {
namespace {

using Season = ToviLeaderboadSeason;

std::vector<LeaderboardItem> ParseRows(const std::vector<std::string>& rows) {
    std::vector<LeaderboardItem> items;
    items.reserve(rows.size());
    for (const auto& row : rows) items.push_back(LeaderboardItem::Parse(row));
    return items;
}

template <class Raw, class Out>
std::function<std::vector<Out>(const std::string&)> ArrayOf(Out (*convert)(const Raw&)) {
    return [convert](const std::string& answer) {
        std::vector<Out> out;
        for (const auto& raw : JsonHelper::ArrayFromJson<Raw>(answer)) out.push_back(convert(raw));
        return out;
    };
}

Season::EventData ToEvent(const Season::EventRawData& raw) {
    return {raw.id, raw.scoreType, raw.eventType, raw.endTime, raw.endClaimTime, RewardTopData::FromRaw(raw.rewards)};
}

Season::EventFinishedData ToFinished(const Season::EventFinishedRawData& raw) {
    return {raw.id, raw.rank, raw.reward, ParseRows(raw.topPlayerRawDatas)};
}

Season::EventRankingFinishedData ToRankingFinished(const Season::EventRankingFinishedRawData& raw) {
    return {DateTime::FromTicks(raw.startTime), DateTime::FromTicks(raw.endTime), DateTime::FromTicks(raw.claimAtTime),
            ParseRows(raw.leaderboard)};
}

std::string Root() { return DomainHelper::Current().domainGame(); }

}  // namespace

LeaderboardItem LeaderboardItem::Parse(std::string_view row) {
    auto f = ToviClient::Split(row, '|');
    if (f.size() < 6) {
        throw std::invalid_argument("leaderboard row has " + std::to_string(f.size()) + " fields, 6 needed");
    }
    LeaderboardItem item;
    item.countryCode = f[0];
    item.country = f[1];
    item.userId = f[2];
    item.userName = f[3];
    item.avatar = f[4];
    item.score = ToviClient::ParseDecimal<int64_t>(f[5]).value_or(0);
    item.isSelf = f.size() >= 7 && f[6] == "0";
    return item;
}

LeaderboardInfo LeaderboardInfo::FromRaw(const LeaderboardInfoRaw& raw) {
    return {raw.username, raw.avatar, raw.countryCode, raw.countryName, raw.score, raw.rank, raw.limit,
            ParseRows(raw.leaderboard)};
}

LeaderboardInfo LeaderboardInfo::ParseAnswer(const std::string& answer) {
    return FromRaw(engine::ParseBoundedJson(answer).get<LeaderboardInfoRaw>());
}

RewardTopData RewardTopData::FromRaw(const RewardTopRawData& raw) {
    auto bar = raw.topRange.find('|');
    if (bar == std::string::npos) throw std::invalid_argument("reward range '" + raw.topRange + "' has no '|'");
    std::string_view range = raw.topRange;
    return {ToviClient::ParseDecimal<int32_t>(range.substr(0, bar)).value_or(0),
            ToviClient::ParseDecimal<int32_t>(ToviClient::Split(range.substr(bar + 1), '|')[0]).value_or(0), raw.reward};
}

std::vector<RewardTopData> RewardTopData::FromRaw(const std::vector<RewardTopRawData>& raw) {
    std::vector<RewardTopData> out;
    out.reserve(raw.size());
    for (const auto& r : raw) out.push_back(FromRaw(r));
    return out;
}

void Season::GetActiveEventsData(std::function<void(std::vector<EventData>)> onComplete, ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::GetParsed(*core, Root(), "/api/leaderboardseason/events", "", ArrayOf(&ToEvent), std::move(onComplete),
                          std::move(errorCallback));
}

void Season::GetFinishEvents(std::function<void(std::vector<EventFinishedData>)> onComplete,
                             ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::GetParsed(*core, Root(), "/api/leaderboardseason/finishes", "", ArrayOf(&ToFinished),
                          std::move(onComplete), std::move(errorCallback));
}

void Season::GetRankingFinishEvents(std::function<void(std::vector<EventRankingFinishedData>)> onComplete,
                                    int32_t userLimit, int32_t eventLimit, ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::GetParsed(*core, Root(), "/api/leaderboardseason/ranking-finish",
                          "?userLimit=" + std::to_string(userLimit) + "&eventLimit=" + std::to_string(eventLimit),
                          ArrayOf(&ToRankingFinished), std::move(onComplete), std::move(errorCallback));
}

void Season::GetLeaderBoard(const std::string& eventId, std::function<void(LeaderboardInfo)> onComplete,
                            ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::GetParsed<LeaderboardInfo>(*core, Root(), "/api/leaderboardseason/leaderboard",
                                           "?eventId=" + UriExtension::PercentEncode(eventId),
                                           &LeaderboardInfo::ParseAnswer, std::move(onComplete),
                                           std::move(errorCallback));
}

void Season::GetLeaderBoardInCountry(const std::string& eventId, std::function<void(LeaderboardInfo)> onComplete,
                                     ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::GetParsed<LeaderboardInfo>(*core, Root(), "/api/leaderboardseason/leaderboard-in-country",
                                           "?eventId=" + UriExtension::PercentEncode(eventId),
                                           &LeaderboardInfo::ParseAnswer, std::move(onComplete),
                                           std::move(errorCallback));
}

void Season::UpdateScore(const std::string& eventId, int64_t score, std::function<void()> onComplete,
                         ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::SendAck(*core, Root() + "/api/leaderboardseason/update", "POST",
                        ToviClient::JsonText(LeaderboardSeasonUpdateScoreRequest{eventId, score}), std::move(onComplete),
                        std::move(errorCallback));
}

void Season::ClaimReward(const std::string& eventId, std::function<void()> onSuccess, ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::SendAck(*core, Root() + "/api/leaderboardseason/claim/" + UriExtension::PercentEncode(eventId), "GET",
                        std::nullopt, std::move(onSuccess), std::move(errorCallback));
}

}  // namespace isle::sdk
