// The ranking event twins share every call; they differ in ranking type, query order and event record.
#include "sdk/clients/tovi_ranking_events.h"

#include <charconv>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/bounded_json.h"
#include "sdk/clients/tovi_client.h"
#include "sdk/core/tovi_serializer.h"
#include "sdk/core/uri_extension.h"
#include "sdk/core/utils.h"

namespace isle::sdk {
namespace {

using ErrorCallback = ToviBehaviour::ErrorCallback;

// Both ranking event structs are thin fronts over the free functions here, which take the ranking
// type as an argument and build url, body and parser for the shared web client. Answers come back
// through callbacks: rows of text become RankingUserData, raw event records become event data with
// parsed rewards. Score posts and the end of an EXP run both reset the score timer held by the
// core, and the plain score update asks that timer before it sends. Without a core, the calls
// return at once and run no callback.
std::string Root() { return DomainHelper::Current().domainGame(); }
// The text carries no '?' or '&' of its own, since callers place it first in the query or after
// another parameter.
std::string TypeQuery(int rankingType) { return "rankingType=" + std::to_string(rankingType); }

// Row order is kept. One row with fewer than four fields throws out of the loop, so the whole list
// is lost and not just that row.
std::vector<RankingUserData> ParseRows(const std::vector<std::string>& rows) {
    std::vector<RankingUserData> out;
    out.reserve(rows.size());
    for (const auto& row : rows) out.push_back(RankingUserData::Parse(row));
    return out;
}

// Copies the fields both raw records share and turns the raw rewards into their parsed form. Data
// cannot be deduced from the argument, so the caller names it. A field added to an event record
// must be copied here too, or it keeps its default value.
template <class Data, class Raw>
Data ToEventData(const Raw& raw) {
    Data d;
    d.id = raw.id;
    d.scoreType = raw.scoreType;
    d.eventType = raw.eventType;
    d.endTime = raw.endTime;
    d.endClaimTime = raw.endClaimTime;
    d.milestones = raw.milestones;
    // Decided at compile time: only a raw record with a triggerPoint member compiles this branch.
    // The timeline record has neither triggerPoint nor eventName, so a plain if would not build
    // for it.
    if constexpr (requires { raw.triggerPoint; }) {
        d.triggerPoint = raw.triggerPoint;
        d.eventName = raw.eventName;
    }
    d.rewards = RewardTopData::FromRaw(raw.rewards);
    return d;
}

// Posts a score without callbacks, so the caller learns neither of success nor of a score dropped
// because the interval has not passed. A dropped score is not queued; the caller must send a newer
// one later.
void UpdateScore(int rankingType, const std::string& eventId, int32_t score) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core || !core->IsAllowSendScore()) return;
    core->StartCoroutine(ToviClient::Send<std::string>(
        *core, Root() + "/api/sdk/ranking/updatescore?" + TypeQuery(rankingType), "POST",
        ToviClient::JsonText(EventScoreUpdateData{eventId, score}), {}, {}, true));
    // The timer restarts when the request is started and does not wait for its answer, so a second
    // score in the same frame is already held back.
    core->ResetTimeSendScore();
}

// The score travels in the url and the post has no body. Unlike UpdateScore, this path neither
// asks nor resets the score timer, so it sends on each call.
void ScoreAndBoard(const std::string& url, std::function<void(std::vector<RankingUserData>)> onComplete,
                   ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    core->StartCoroutine(ToviClient::Send<std::string>(
        *core, url, "POST", std::nullopt,
        [onComplete = std::move(onComplete)](const std::string& answer) {
            // The answer is a JSON array of strings, each one a '|' separated row, for example
            // ["u1|An|3|40"]. Parsing happens even if onComplete is empty.
            auto rows = ParseRows(engine::ParseBoundedJson(answer).get<std::vector<std::string>>());
            if (onComplete) onComplete(std::move(rows));
        },
        std::move(errorCallback), true));
}

void Finishes(int rankingType, std::function<void(std::vector<RankingEventFinishedData>)> onComplete,
              ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::GetParsed<std::vector<RankingEventFinishedData>>(
        *core, Root(), "/api/sdk/ranking/finishes", "?" + TypeQuery(rankingType),
        [](const std::string& answer) {
            std::vector<RankingEventFinishedData> out;
            for (const auto& raw : JsonHelper::ArrayFromJson<RankingEventFinishedRawData>(answer)) {
                // The braces fill RankingEventFinishedData by position, so this order must follow
                // the order of its members; reward and milestones are both strings and would swap
                // without a compile error.
                out.push_back({raw.id, raw.top, raw.reward, raw.milestones, ParseRows(raw.topPlayerRawDatas)});
            }
            return out;
        },
        std::move(onComplete), std::move(errorCallback));
}

// The id is percent-encoded because it forms a path segment: a '/' or '?' inside it would
// otherwise change the address. The claim is a GET without a body, and onSuccess receives no data.
void Claim(int rankingType, const std::string& eventId, std::function<void()> onSuccess, ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::SendAck(*core,
                        Root() + "/api/sdk/ranking/claim/" + UriExtension::PercentEncode(eventId) + "?" +
                            TypeQuery(rankingType),
                        "GET", std::nullopt, std::move(onSuccess), std::move(errorCallback));
}

}  // namespace

RankingUserData RankingUserData::Parse(std::string_view row) {
    // A trailing separator counts as one more, empty field: "u1|An|3|40|" has five fields and
    // "u1|An|3|40" has four. The fifth is what sets isSelf, whatever it contains.
    auto f = ToviClient::Split(row, '|');
    if (f.size() < 4) throw std::invalid_argument("ranking row has " + std::to_string(f.size()) + " fields, 4 needed");
    // A score that is no whole number or does not fit 32 bits, such as "12.5" or "99999999999",
    // becomes 0 and the row is kept.
    return {std::string(f[0]), std::string(f[1]), std::string(f[2]), ToviClient::ParseDecimal<int32_t>(f[3]).value_or(0),
            f.size() > 4};
}

// ---- ToviEventProgress

void ToviEventProgress::GetEventData(const std::string& triggerPoint, std::function<void(EventData)> onEventExist,
                                     ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::Get<std::optional<EventRawData>>(
        *core, Root(), "/api/sdk/ranking/events",
        "?" + TypeQuery(RANKING_TYPE) + "&triggerPoint=" + UriExtension::PercentEncode(triggerPoint),
        [onEventExist = std::move(onEventExist)](std::optional<EventRawData> raw) {
            // No record means no event for this trigger point, which is a normal result, so
            // neither callback runs.
            if (!raw) return;
            // A reward range that cannot be read throws here, before onEventExist, and arrives at
            // errorCallback as 500.
            auto data = ToEventData<EventData>(*raw);
            if (onEventExist) onEventExist(std::move(data));
        },
        std::move(errorCallback));
}

void ToviEventProgress::UpdateScore(const std::string& eventId, int32_t score) {
    // The sdk:: prefix is needed: inside the member function the plain name finds the member
    // itself, which hides the free function with three parameters.
    sdk::UpdateScore(RANKING_TYPE, eventId, score);
}

void ToviEventProgress::UpdateScoreAndGetLeaderBoard(const std::string& eventId, int32_t score,
                                                     std::function<void(std::vector<UserData>)> onComplete,
                                                     ErrorCallback errorCallback) {
    // Here the ranking type comes before the score, while the timeline twin puts the score first;
    // the tests compare both urls literally.
    ScoreAndBoard(Root() + "/api/sdk/ranking/leaderboard/" + UriExtension::PercentEncode(eventId) + "?" +
                      TypeQuery(RANKING_TYPE) + "&score=" + std::to_string(score),
                  std::move(onComplete), std::move(errorCallback));
}

void ToviEventProgress::GetFinishEvents(std::function<void(std::vector<EventFinishedData>)> onComplete,
                                        ErrorCallback errorCallback) {
    Finishes(RANKING_TYPE, std::move(onComplete), std::move(errorCallback));
}

void ToviEventProgress::ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
                                    ErrorCallback errorCallback) {
    Claim(RANKING_TYPE, eventId, std::move(onSuccess), std::move(errorCallback));
}

// ---- ToviEventTimeline

void ToviEventTimeline::GetActiveEventsData(double ratingPoint, std::function<void(std::vector<EventData>)> onComplete,
                                            ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    // Shortest round-trip form with a '.' separator, whatever the locale.
    char text[32];
    // The shortest form of a double fits well within 32 characters, so the error code is not
    // needed. The buffer gets no terminating zero, hence the string is built from the two
    // pointers. A large value is written like 1e+30, and a bare plus in a query may be read as a
    // space, so the text is encoded.
    auto end = std::to_chars(text, text + sizeof text, ratingPoint).ptr;
    ToviClient::GetParsed<std::vector<EventData>>(
        *core, Root(), "/api/sdk/ranking/events",
        "?" + TypeQuery(RANKING_TYPE) + "&ratingPoint=" + UriExtension::PercentEncode(std::string(text, end)),
        [](const std::string& answer) {
            std::vector<EventData> out;
            // All events are converted before onComplete runs; one event whose rewards cannot be
            // read fails the whole list.
            for (const auto& raw : JsonHelper::ArrayFromJson<EventRawData>(answer)) {
                out.push_back(ToEventData<EventData>(raw));
            }
            return out;
        },
        std::move(onComplete), std::move(errorCallback));
}

void ToviEventTimeline::UpdateScore(const std::string& eventId, int32_t score) {
    sdk::UpdateScore(RANKING_TYPE, eventId, score);
}

void ToviEventTimeline::UpdateScoreAndGetLeaderBoard(const std::string& eventId, int32_t score,
                                                     std::function<void(std::vector<UserData>)> onComplete,
                                                     ErrorCallback errorCallback) {
    ScoreAndBoard(Root() + "/api/sdk/ranking/leaderboard/" + UriExtension::PercentEncode(eventId) +
                      "?score=" + std::to_string(score) + "&" + TypeQuery(RANKING_TYPE),
                  std::move(onComplete), std::move(errorCallback));
}

void ToviEventTimeline::GetFinishEvents(std::function<void(std::vector<EventFinishedData>)> onComplete,
                                        ErrorCallback errorCallback) {
    Finishes(RANKING_TYPE, std::move(onComplete), std::move(errorCallback));
}

void ToviEventTimeline::ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
                                    ErrorCallback errorCallback) {
    Claim(RANKING_TYPE, eventId, std::move(onSuccess), std::move(errorCallback));
}

// ---- ToviEXPRanking

void ToviEXPRanking::GetBot(const std::string& triggerPoint, int32_t level,
                            std::function<void(std::vector<RankingEXPDataItem>)> onComplete,
                            ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::Get<std::string>(
        *core, Root(), "/api/expranking/bots",
        "?triggerPoint=" + UriExtension::PercentEncode(triggerPoint) + "&level=" + std::to_string(level),
        [onComplete = std::move(onComplete), errorCallback](const std::string& answer) {
            // Catching here is what makes a reading failure arrive with code 200. The callback is
            // copied both into this lambda and into the request, because argument evaluation order
            // is not fixed and a move in one place could leave the other empty.
            try {
                auto bots = engine::ParseBoundedJson(answer).get<std::vector<RankingEXPDataItem>>();
                if (onComplete) onComplete(std::move(bots));
            } catch (const std::exception& e) {
                if (errorCallback) errorCallback(200, e.what());
            }
        },
        errorCallback);
}

// Posts the result of a run without asking whether the score interval has passed, so the result is
// not dropped for pace. There is no callback for its outcome.
void ToviEXPRanking::EndEvent(const std::string& triggerPoint, int32_t level, int32_t totalTimePlay,
                              int32_t finalPoint) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    core->StartCoroutine(ToviClient::Send<std::string>(
        *core, Root() + "/api/expranking/end", "POST",
        ToviClient::JsonText(EndRankingEXPData{triggerPoint, level, totalTimePlay, finalPoint}), {}, {}, true));
    // Shares the timer with the event scores, so an UpdateScore called right after this one is
    // dropped.
    core->ResetTimeSendScore();
}

}  // namespace isle::sdk
