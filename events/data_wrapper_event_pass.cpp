// The event-pass record's operations over the current event table.
#include "events/data_wrapper_event_pass.h"

#include "engine/log.h"
#include "events/config_wrapper_event_pass.h"

namespace isle::events {
namespace {
// Applies quest completion, experience, level and cycle changes straight to the player's
// event-pass record, with level costs read from the configured table. Operations fetch the record
// afresh and do nothing when there is none. AddExp and EarnRewardFinalBox announce their changes
// with OnDataChange, while the other changes are silent.
bool IsDaily(const std::string& id) { return id.rfind(DataWrapperEventPass::DAILY_PREFIX, 0) == 0; }

// The prefix alone picks the list, so a "dq_" id is not found even if an entry with it sits among
// the weekly quests.
std::vector<data::EventPassQuestElementState>* ListOf(const std::string& id) {
    data::EventPassState* s = DataWrapperEventPass::GetEventPassState();
    if (!s) return nullptr;
    return IsDaily(id) ? &s->activeDailyQuests : &s->activeWeeklyQuests;
}

int LevelCount() { return static_cast<int>(ConfigWrapperEventPass::GetEventPassLevelsData().size()); }
}  // namespace

data::EventPassState* DataWrapperEventPass::GetEventPassState() {
    data::GameData* d = Data();
    return d ? &d->eventPassState : nullptr;
}

// Returns the first match as a pointer into the live vector, so it must not be kept across a clear
// or redraw of that list.
data::EventPassQuestElementState* DataWrapperEventPass::GetQuestState(const std::string& id) {
    auto* list = ListOf(id);
    if (!list) return nullptr;
    for (auto& q : *list)
        if (q.id == id) return &q;
    return nullptr;
}

// Marks every entry with the id, duplicates included, where GetQuestState stops at the first.
void DataWrapperEventPass::CompleteQuest(const std::string& id) {
    if (auto* list = ListOf(id))
        for (auto& q : *list)
            if (q.id == id) q.hasReceiveReward = true;
}

// At 100 per level, level 1 with 50 experience and 260 more holds 310: it pays for three levels
// and ends at level 4 with 10, calling onLevel once.
void DataWrapperEventPass::AddExp(int amount, const std::function<void()>& onLevel,
                                  const std::function<void()>& onFinalBox) {
    data::EventPassState* s = GetEventPassState();
    if (!s) return;
    const int n = LevelCount();
    if (s->currentLevel < n) {
        s->exp += amount;
        bool gained = false;
        while (true) {
            const EventPassLevelData* level = ConfigWrapperEventPass::GetEventPassLevelData(s->currentLevel);
            if (!level) {
                // A table with a gap: the experience waits in the level rather than running past it.
                engine::Log::Error(LOG, "no entry for level " + std::to_string(s->currentLevel) + " in the event table");
                break;
            }
            if (s->exp < level->exp) break;
            s->exp -= level->exp;
            s->currentLevel += 1;
            gained = true;
            if (s->currentLevel >= n) {
                s->currentLevel = n;
                // The remainder moves to the final box as the last level is reached. The return
                // below skips onLevel and the message, leaving onFinalBox as the only notice.
                s->expFinalReward += s->exp;
                s->exp = 0;
                if (onFinalBox) onFinalBox();
                return;
            }
        }
        if ((gained || s->exp >= 1) && onLevel) onLevel();
    } else {
        s->expFinalReward += amount;
        if (onFinalBox) onFinalBox();
    }
    data::wrapper::Send(frame::Message(frame::QenMessageType::OnDataChange));
}

// Experience inside the level is kept, and neither a callback nor a message follows.
void DataWrapperEventPass::AddLevel(int amount) {
    data::EventPassState* s = GetEventPassState();
    if (!s) return;
    s->currentLevel += amount;
    const int n = LevelCount();
    if (s->currentLevel > n) s->currentLevel = n;
}

void DataWrapperEventPass::EarnRewardFinalBox() {
    data::EventPassState* s = GetEventPassState();
    const EventPassFinalRewardData* box = ConfigWrapperEventPass::GetFinalRewardData();
    if (!s || !box) return;
    s->expFinalReward -= box->exp;
    data::wrapper::Send(frame::Message(frame::QenMessageType::OnDataChange));
}

// Assigns in place, so pointers to the record stay valid while pointers to its old quest entries
// do not.
void DataWrapperEventPass::ResetData() {
    data::GameData* d = Data();
    if (!d) return;
    d->eventPassState = data::EventPassState{};
    d->eventPassState.lastDailyResetTime = 0;
    d->eventPassState.lastWeeklyResetTime = 0;
}

}  // namespace isle::events
