// The daily quest board's manager: from level 5, five counted quests drawn anew each server day (one
// from group 5 when it has an available kind, one from each of groups 1 to 4, then a fill), whose kinds
// stay loaded until claimed.
#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "data/config/config_quest_data.h"
#include "data/save/player_states.h"
#include "engine/event.h"
#include "frame/game_manager.h"
#include "frame/message.h"
#include "quests/daily_quest_kinds.h"

namespace isle::quests {

class DailyQuestController : public frame::GameManager, public frame::IMessageHandle {
public:
    static constexpr int UNLOCK_LEVEL = 5;
    static constexpr int BOARD_SIZE = 5;
    static constexpr float CLOCK_POLL_SECONDS = 0.1f;

    // The board's kinds; empty at initialisation: the shipped list.
    std::vector<std::shared_ptr<DailyQuestSOBase>> dailyQuestsSO;
    std::unordered_map<std::string, std::shared_ptr<DailyQuestSOBase>> dailyQuestDict;
    data::DailyQuestState* state = nullptr;

    ~DailyQuestController() override;
    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(DailyQuestController); }
    void Handle(const frame::Message& message) override;

    void ResetDailyQuest();
    void InitQuests();
    DailyQuestSOBase* GetDailyQuestSO(const std::string& id) const;
    static const data::DailyQuestData* GetDailyQuestData(const std::string& id);
    data::DailyQuestElementState* GetDailyQuestProgress(const std::string& id) const;
    bool IsDrawnToday() const;

    static DailyQuestController* Instance();

private:
    void ReadState();
    void DrawAndLoadForNewDay();
    void SubscribeNewDay();
    void SubscribeLevelUp(bool on);
    bool levelUpSubscribed_ = false;
    bool replaceSubscribed_ = false;
    std::optional<engine::EventToken> newDayToken_;
};

}  // namespace isle::quests
