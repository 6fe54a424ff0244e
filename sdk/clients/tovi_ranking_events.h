// Timed ranking events under /api/sdk/ranking/ (by trigger point: ToviEventProgress, ranking type 2; by
// rating point: ToviEventTimeline, type 1) and the ranking against server-made rivals (ToviEXPRanking).
// Scores go at most once per score interval of the core; one sent by either twin or an EXP run's end
// holds back the next.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/clients/tovi_leaderboard_season.h"
#include "sdk/core/json_fields.h"

namespace isle::sdk {

// A ranking row "userId|userName|avatar|score", any further field marking the player's own row.
struct RankingUserData {
    // Taken from the first three fields of the row as they stand; any of them may be empty.
    std::string userId, userName, avatar;
    // Also 0 when the text does not fit 32 bits, so a 0 here does not prove that the server sent
    // one.
    int32_t score = 0;
    bool isSelf = false;
    bool operator==(const RankingUserData&) const = default;
    // Throws std::invalid_argument for fewer than four fields; a score that is no number is 0.
    static RankingUserData Parse(std::string_view row);
};

// The finished event as it arrives, with each top player still packed in one '|' separated string.
// Finishes turns it into RankingEventFinishedData, whose only difference is that those strings are
// parsed rows.
struct RankingEventFinishedRawData {
    std::string id;
    int32_t top = 0;
    std::string reward, milestones;
    std::vector<std::string> topPlayerRawDatas;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        // The quoted names are the JSON keys and are independent of the member names. S is
        // deduced, so one list serves a const record as well as one that is being filled.
        v("id", s.id);
        v("top", s.top);
        v("reward", s.reward);
        v("milestones", s.milestones);
        v("topPlayerRawDatas", s.topPlayerRawDatas);
    }
};
ISLE_SDK_JSON_RECORD(RankingEventFinishedRawData)

struct RankingEventFinishedData {
    // Finishes fills this struct by position, so moving or inserting a member means changing that
    // line too.
    std::string id;
    int32_t top = 0;
    std::string reward, milestones;
    std::vector<RankingUserData> topPlayerDatas;
};

// Body of a score post. The fields are written in the order listed, so event "e1" with 10 points
// gives {"eventId":"e1","score":10}.
struct EventScoreUpdateData {
    std::string eventId;
    int32_t score = 0;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("eventId", s.eventId);
        v("score", s.score);
    }
};
ISLE_SDK_JSON_RECORD(EventScoreUpdateData)

struct ToviEventProgress {
    using ErrorCallback = std::function<void(int64_t code, const std::string& error)>;
    using UserData = RankingUserData;
    using EventFinishedRawData = RankingEventFinishedRawData;
    using EventFinishedData = RankingEventFinishedData;
    // Goes out as rankingType=2 with each request of this struct. The twins use the same paths, so
    // this number is what tells their requests apart.
    static constexpr int RANKING_TYPE = 2;

    // The event as the server sends it, with rewards still in raw form. A new field needs four
    // places: this record, its Fields list, EventData and ToEventData.
    struct EventRawData {
        std::string id, scoreType, triggerPoint;
        int32_t eventType = 0;
        int64_t endTime = 0, endClaimTime = 0;
        std::string milestones, eventName;
        std::vector<RewardTopRawData> rewards;
        template <class S, class V>
        static void Fields(S& s, V&& v) {
            v("id", s.id);
            v("scoreType", s.scoreType);
            // ToEventData looks for this member at compile time to decide whether triggerPoint and
            // eventName are copied. Removing it would silently leave eventName empty in EventData
            // as well.
            v("triggerPoint", s.triggerPoint);
            v("eventType", s.eventType);
            v("endTime", s.endTime);
            v("endClaimTime", s.endClaimTime);
            v("milestones", s.milestones);
            v("eventName", s.eventName);
            v("rewards", s.rewards);
        }
    };
    // What the caller receives: the same values as the raw record, except that each reward has its
    // rank range parsed, for example "1|5".
    struct EventData {
        std::string id, scoreType, triggerPoint;
        int32_t eventType = 0;
        int64_t endTime = 0, endClaimTime = 0;
        std::string milestones, eventName;
        std::vector<RewardTopData> rewards;
    };

    // An empty or unreadable answer calls neither callback.
    static void GetEventData(const std::string& triggerPoint, std::function<void(EventData)> onEventExist,
                             ErrorCallback errorCallback);
    // Silently does nothing while the score interval is still running; there is no return value or
    // callback to tell the caller.
    static void UpdateScore(const std::string& eventId, int32_t score);
    // Sends the score and receives the board in one request. It is not held back by the score
    // interval and does not restart it.
    static void UpdateScoreAndGetLeaderBoard(const std::string& eventId, int32_t score,
                                             std::function<void(std::vector<UserData>)> onComplete,
                                             ErrorCallback errorCallback);
    // One unreadable top player row in the answer fails the whole request, so onComplete gets
    // either the full list or nothing.
    static void GetFinishEvents(std::function<void(std::vector<EventFinishedData>)> onComplete,
                                ErrorCallback errorCallback);
    // onSuccess carries no data, so what the claim gave has to be known from the finished event.
    static void ClaimReward(const std::string& eventId, std::function<void()> onSuccess, ErrorCallback errorCallback);
};

// The twin that looks events up by rating point and can receive several at once. It has the same
// score, board, finish and claim calls as ToviEventProgress, but its events carry no trigger point
// and no event name.
struct ToviEventTimeline {
    using ErrorCallback = std::function<void(int64_t code, const std::string& error)>;
    using UserData = RankingUserData;
    using EventFinishedRawData = RankingEventFinishedRawData;
    using EventFinishedData = RankingEventFinishedData;
    // Goes out as rankingType=1, which keeps these requests apart from those of the progress twin
    // on the same paths.
    static constexpr int RANKING_TYPE = 1;

    // Lacks triggerPoint on purpose of type: that absence makes ToEventData skip the two fields
    // which EventData below does not have.
    struct EventRawData {
        std::string id, scoreType;
        int32_t eventType = 0;
        int64_t endTime = 0, endClaimTime = 0;
        std::string milestones;
        std::vector<RewardTopRawData> rewards;
        template <class S, class V>
        static void Fields(S& s, V&& v) {
            v("id", s.id);
            v("scoreType", s.scoreType);
            v("eventType", s.eventType);
            v("endTime", s.endTime);
            v("endClaimTime", s.endClaimTime);
            v("milestones", s.milestones);
            v("rewards", s.rewards);
        }
    };
    struct EventData {
        std::string id, scoreType;
        int32_t eventType = 0;
        int64_t endTime = 0, endClaimTime = 0;
        std::string milestones;
        std::vector<RewardTopData> rewards;
    };

    // ratingPoint is written in its shortest exact form, so 2.5 goes out as ratingPoint=2.5.
    static void GetActiveEventsData(double ratingPoint, std::function<void(std::vector<EventData>)> onComplete,
                                    ErrorCallback errorCallback);
    // Shares one timer with the progress twin: a score sent there a moment ago makes this call
    // drop its own.
    static void UpdateScore(const std::string& eventId, int32_t score);
    static void UpdateScoreAndGetLeaderBoard(const std::string& eventId, int32_t score,
                                             std::function<void(std::vector<UserData>)> onComplete,
                                             ErrorCallback errorCallback);
    static void GetFinishEvents(std::function<void(std::vector<EventFinishedData>)> onComplete,
                                ErrorCallback errorCallback);
    static void ClaimReward(const std::string& eventId, std::function<void()> onSuccess, ErrorCallback errorCallback);
};

ISLE_SDK_JSON_RECORD(ToviEventProgress::EventRawData)
ISLE_SDK_JSON_RECORD(ToviEventTimeline::EventRawData)

struct RankingEXPDataItem {
    // Keys may be absent from an item: {"id":"b1","name":"Bot","finalPoint":70} is read even
    // though avatar and totalTimePlay are missing.
    std::string id, name, avatar;
    int32_t finalPoint = 0, totalTimePlay = 0;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("id", s.id);
        v("name", s.name);
        v("avatar", s.avatar);
        v("finalPoint", s.finalPoint);
        v("totalTimePlay", s.totalTimePlay);
    }
};
ISLE_SDK_JSON_RECORD(RankingEXPDataItem)

struct EndRankingEXPData {
    // EndEvent fills this record by position. The three numbers have the same type, so reordering
    // them would compile and send them under the wrong keys.
    std::string triggerPoint;
    int32_t level = 0, totalTimePlay = 0, finalPoint = 0;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("triggerPoint", s.triggerPoint);
        v("level", s.level);
        v("totalTimePlay", s.totalTimePlay);
        v("finalPoint", s.finalPoint);
    }
};
ISLE_SDK_JSON_RECORD(EndRankingEXPData)

struct ToviEXPRanking {
    using ErrorCallback = std::function<void(int64_t code, const std::string& error)>;
    // A reading failure, or a throwing onComplete, reaches errorCallback as 200 with its message.
    static void GetBot(const std::string& triggerPoint, int32_t level,
                       std::function<void(std::vector<RankingEXPDataItem>)> onComplete, ErrorCallback errorCallback);
    // Reports no outcome. It is sent whether or not the score interval has passed, and starts the
    // interval anew.
    static void EndEvent(const std::string& triggerPoint, int32_t level, int32_t totalTimePlay, int32_t finalPoint);
};

}  // namespace isle::sdk
