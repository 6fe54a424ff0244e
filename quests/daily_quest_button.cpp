/*
 * Drives the quest board's button on the HUD by reacting to messages. Start picks one of two
 * states: below the unlock level it hides its objects and listens for level-ups, otherwise it
 * listens for quest progress and completion. Those messages recompute the dot from the open-today
 * preference and the saved entries, so readiness is not stored here. The new-day subscription is
 * kept as a token and given back in OnDestroy.
 */
#include "quests/daily_quest_button.h"

#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "frame/time_manager.h"
#include "quests/daily_quest_controller.h"
#include "quests/daily_quest_panel.h"
#include "quests/daily_quest_prefs.h"
#include "quests/quest_links.h"

namespace isle::quests {

using frame::QenMessageType;

void DailyQuestButton::Start() {
    if (data::DataWrapperInfo::Level() < DailyQuestController::UNLOCK_LEVEL) {
        if (icon) icon->SetActive(false);
        if (noti) noti->SetActive(false);
        ListenToLevelUp(true);
        return;
    }
    ListenToDaily(true);
    CheckNotiActive();
}

void DailyQuestButton::OnDestroy() {
    ListenToDaily(false);
    ListenToLevelUp(false);
    if (newDayToken_) frame::TimeManager::UnsubscribeNewDayEvent(*newDayToken_);
    newDayToken_.reset();
}

void DailyQuestButton::ListenToDaily(bool on) {
    // Both copies start from the one flag, so the two subscriptions switch as a pair.
    bool progress = dailySubscribed_, complete = dailySubscribed_;
    SetSubscribed(progress, on, QenMessageType::OnProgressDailyQuest, this);
    SetSubscribed(complete, on, QenMessageType::OnCompleteDailyQuest, this);
    dailySubscribed_ = on;
}

void DailyQuestButton::ListenToLevelUp(bool on) {
    SetSubscribed(levelUpSubscribed_, on, QenMessageType::OnLevelUp, this);
}

void DailyQuestButton::Handle(const frame::Message& message) {
    if (message.type == QenMessageType::OnLevelUp) {
        if (data::DataWrapperInfo::Level() < DailyQuestController::UNLOCK_LEVEL) return;
        if (icon) icon->SetActive(true);
        CheckNotiActive();
        ListenToLevelUp(false);
        ListenToDaily(true);
    } else {
        CheckNotiActive();
    }
}

void DailyQuestButton::CheckNotiActive() {
    // Until the board is opened today the dot shows whatever the progress. The early return also
    // skips the new-day subscription, as there is no cleared dot to bring back yet.
    if (!DailyQuestPrefs::IsOpenToday()) {
        if (noti) noti->SetActive(true);
        return;
    }
    bool ready = false;
    auto* controller = DailyQuestController::Instance();
    if (auto* board = data::DataWrapperQuest::GetActiveDailyQuests()) {
        for (const auto& entry : *board) {
            auto* so = controller ? controller->GetDailyQuestSO(entry.id) : nullptr;
            if (so && !entry.hasReceiveReward && entry.progress >= so->quality) ready = true;
        }
    }
    if (noti) noti->SetActive(ready);
    // Once: the new day reopens the dot.
    if (newDayToken_) return;
    // The action is held by TimeManager, so it reaches the button through a Ref that it can test
    // first.
    engine::Ref<DailyQuestButton> self(this);
    newDayToken_ = frame::TimeManager::SubscribeNewDayEvent([self] {
        DailyQuestPrefs::SetOpenToday(false);
        if (self && self->noti) self->noti->SetActive(true);
    });
}

void DailyQuestButton::OnClick() {
    if (auto* panel = DailyQuestPanel::Instance()) panel->Show();
    // Set before the check, which would otherwise return early with the dot still on.
    DailyQuestPrefs::SetOpenToday(true);
    CheckNotiActive();
}

}  // namespace isle::quests
