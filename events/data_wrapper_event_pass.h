// The saved event-pass record inside the player's data: its quest entries by the "dq_" rule, experience
// with level-ups into the final box, added levels and the reset of a new cycle. It never saves.
#pragma once
#include <functional>
#include <string>

#include "data/wrappers/data_wrapper_seams.h"

namespace isle::events {

class DataWrapperEventPass : public data::StateWrapper<DataWrapperEventPass> {
public:
    static constexpr const char* LOG = "DataWrapperEventPass";
    static constexpr const char* DAILY_PREFIX = "dq_";

    static data::EventPassState* GetEventPassState();
    static data::EventPassQuestElementState* GetQuestState(const std::string& id);
    static void CompleteQuest(const std::string& id);
    static void AddExp(int amount, const std::function<void()>& onLevel, const std::function<void()>& onFinalBox);
    static void AddLevel(int amount);
    static void EarnRewardFinalBox();
    static void ResetData();
};

}  // namespace isle::events
