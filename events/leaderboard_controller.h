// Leaderboard events: timed score competitions on the game server's season leaderboards, at most one
// running event per score type. The manager fetches the events above level 6, keeps the player's saved
// progress per event, turns bus scores into points and uploads the full total after every gain, drops
// events past their claim time, and pays a finished event once: rank reward and milestones reached.
//
// Index: saved state · ranking snapshot · running event · manager
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "data/config/config_quest_data.h"
#include "data/save/player_states.h"
#include "data/wrappers/data_wrapper_seams.h"
#include "engine/task.h"
#include "frame/game_manager.h"
#include "frame/message_manager.h"
#include "sdk/clients/tovi_leaderboard_season.h"

namespace isle::events {

using EventData = sdk::ToviLeaderboadSeason::EventData;

// ---- saved state: GameData.activeEvents; none of these saves ----
class DataWrapperLeaderBoard : public data::StateWrapper<DataWrapperLeaderBoard> {
public:
    static data::EventState* GetEventState(const std::string& scoreType);
    static bool GetHasShowTut(const std::string& scoreType);
    static void SetHasShowTut(const std::string& scoreType, bool value);
    static void StartEvent(const data::EventState& state);
    static std::vector<data::EventState>* GetActiveEvents();  // null without a save
    static void CompleteEvent(const std::string& scoreType);
    static void ClaimEventMileStone(const std::string& scoreType, int index);
};

// ---- ranking snapshot ----
struct LeaderboardSeasonElementData {
    std::string scoreType;
    int rank = 0;  // -1 beyond the list, -999 an invisible filler row
    std::string userId, userName, avatar;
    int score = 0;
    bool isMe = false;
    std::string reward;
    // "#,###": thousands separators, empty for 0.
    std::string GetScore() const;
};

struct LeaderboardData {
    std::vector<LeaderboardSeasonElementData> userDatas;
    std::string username, avatar;
    int score = 0;
    int top = 0;
    std::string reward;
    bool hasUserInList = false;
    static LeaderboardData Build(const sdk::LeaderboardInfo& info, const EventData& eventData);
};

// The reward text of the first range holding `top`, else empty.
std::string GetReward(const EventData* eventData, int top);
// Unix seconds of a tick count, or none outside the representable dates.
std::optional<double> TicksToUnixSeconds(int64_t ticks);

// ---- running event ----
class LeaderBoardInstance : public frame::IMessageHandle {
public:
    std::string scoreType;
    std::optional<EventData> Data;
    std::optional<LeaderboardData> leaderboardData;

    LeaderBoardInstance* Init(const EventData& data);
    void Handle(const frame::Message& message) override;
    void Complete();
    void UpdateLeaderboardData(const std::optional<sdk::LeaderboardInfo>& response);
    static int CalculateProgressForScoreType(const std::string& scoreType, int baseValue);
    // The saved state of this event (looked up each time: the saved list may move under it).
    data::EventState* EventState() const;
    ~LeaderBoardInstance() override { Complete(); }

private:
    bool subscribed_ = false;
};

// ---- manager ----
class LeaderboardController : public frame::GameManager, public frame::IMessageHandle {
public:
    static constexpr const char* LOG = "LeaderboardController";
    static constexpr const char* CONSOLATION_REWARD = "ss_000,5";
    static constexpr const char* RANKING_SOURCE = "order_board_ranking";
    static constexpr float COMPLETION_CHECK_SECONDS = 0.5f;

    std::vector<std::unique_ptr<LeaderBoardInstance>> listLeaderBoardInstance;

    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(LeaderboardController); }
    void Handle(const frame::Message& message) override;
    ~LeaderboardController() override;

    static LeaderboardController* Self();
    LeaderBoardInstance* GetLeaderBoardInstance(const std::string& scoreType);
    const EventData* GetEventDataByScoreType(const std::string& scoreType);
    const EventData* GetEventDataActive();
    void SendScore(int score, const std::string& scoreType, std::function<void(const EventData&)> callBack);
    void CheckHasEventCompleted(std::function<void()> onComplete);
    // True when a completion routine started for some saved event with points.
    bool CheckCompleteEvent();
    bool CompleteEvent(const std::string& scoreType);
    void GetLeaderboardData(const std::string& scoreType, std::function<void(const LeaderboardData*)> callback);
    static std::vector<data::CountObject> GetMileStoneRewards(const data::EventState& eventState);
    // Pieces without a comma or with a count that is no 32-bit number are skipped with a log line.
    static std::vector<data::CountObject> FormatRewards(const std::string& rewardText);
    bool RoutineRunning(const std::string& scoreType) const { return routines_.count(scoreType) > 0; }

private:
    void DropExpiredEvents();
    void StartInstances(const std::vector<EventData>& events, bool spawnIcons);
    void RemoveInstance(const std::string& scoreType);
    engine::Task FetchRoutine();
    void FetchActiveEvents(bool spawnIcons);
    engine::Task CompletionRoutine(std::string scoreType);
    // Shows the page of a finished event; false when its saved state is gone.
    bool Pay(const std::string& scoreType, const sdk::ToviLeaderboadSeason::EventFinishedData& finished);
    void Subscribe(frame::QenMessageType type, bool on);
    std::set<frame::QenMessageType> subscribed_;
    std::set<std::string> routines_;  // score types with a routine or a page waiting
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace isle::events
