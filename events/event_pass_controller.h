// The event pass's manager: when the pass opens, its cycles from 00:00 UTC with the rotation to the next
// event after the life time, and the six daily and six weekly quests drawn from the counted quest kinds,
// with their subscriptions held once however often they are loaded.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/event.h"
#include "engine/task.h"
#include "frame/game_manager.h"
#include "frame/message.h"
#include "quests/daily_quest_kinds.h"

namespace isle::data {
struct EventPassState;
}

namespace isle::events {

class EventPassController : public frame::GameManager, public frame::IMessageHandle {
public:
    static constexpr const char* LOG = "EventPassController";
    static constexpr int DAY = 86400;
    // The first two kinds of a pool take a required tool; five more are drawn freely.
    static constexpr size_t REQUIREMENT_KINDS = 2, FREE_DRAWS = 5, MIN_POOL = REQUIREMENT_KINDS + FREE_DRAWS;

    using Pool = std::vector<std::shared_ptr<quests::DailyQuestSOBase>>;
    data::EventPassState* state = nullptr;
    Pool dailyQuestsSO, weeklyQuestsSO;
    std::map<std::string, std::shared_ptr<quests::DailyQuestSOBase>> dailyQuestDict, weeklyQuestDict;
    bool firstRun = true;
    bool hasSubscribedNewDayEvent = false;


    // Takes the shipped pools of the counted quest kinds, then starts the start-up task.
    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(EventPassController); }
    void Handle(const frame::Message& message) override;

    bool CanUnlockEventPass() const;
    void InitData();
    void CheckAndResetQuestsOnGameStart();
    bool CanResetDailyQuestInternal();
    bool CanResetDailyQuest() { return CanResetDailyQuestInternal(); }
    bool CanResetWeeklyQuestInternal();
    bool CanResetWeeklyQuest() { return CanResetWeeklyQuestInternal(); }
    void ResetDailyQuest();
    void ResetWeeklyQuest();
    void InitQuests();
    void InitQuestsManually() { InitQuests(); }
    void ResetAndInitQuests();
    void ResetEventPass();
    void InitializeCurrentEvent();
    void CheckResetEventPass();
    void MoveToNextEvent();
    static int CalculateNextEventStartTime();
    quests::DailyQuestSOBase* GetDailyQuestSO(const std::string& id) const;
    // Whether the running cycle's end (initTimeStamp + lifeTime hours) is still ahead or now.
    static bool IsCycleRunning(const data::EventPassState& s);

    static EventPassController* Find();

private:
    engine::Task StartUp();
    void StartCycleIfItMayOpen();
    void Draw(bool daily);
    void OnNewDay();
    void SubscribeLevelUp(bool on);
    void Save();
    bool levelUpSubscribed_ = false;
    bool busSubscribed_ = false;
    engine::EventToken newDayToken_{};
};

}  // namespace isle::events
