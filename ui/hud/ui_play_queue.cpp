// The HUD's start-up popup queue: priority popups shown one after another, each after the previous one
// reported its close (OnClosePopup), with a pause before each; waiting parties run once all are closed.
#include <algorithm>

#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "frame/manager_extension.h"
#include "frame/time_manager.h"
#include "ui/hud/hud_seams.h"
#include "ui/hud/ui_play.h"

namespace isle::ui {
namespace {
int Level() { return data::DataWrapperInfo::Level(); }

void OfferFirstQuestDialog(engine::Component* host, float realSeconds) {
    frame::ManagerExtension::DelayInvoke(
        engine::Ref<engine::Object>(host),
        [] {
            if (auto& f = QuestPanelLinks::Get().ShowFirstQuestDialog) f();
        },
        realSeconds, true);
}
}  // namespace

void UIPlay::StartPopupSequence() {
    StopPopupSequence();
    if (isActiveAndEnabled()) sequenceTask_ = StartCoroutine(PopupSequence(false));
}

void UIPlay::CheckAndShowPopups() {
    StopPopupSequence();
    if (isActiveAndEnabled()) sequenceTask_ = StartCoroutine(PopupSequence(true));
}

void UIPlay::StopPopupSequence() {
    if (sequenceTask_) StopCoroutine(sequenceTask_);
    if (showTask_) StopCoroutine(showTask_);
    sequenceTask_ = showTask_ = 0;
    popupQueue_.clear();
    shownPopups_.clear();
    registeredPopups_.clear();
    startUpRun_ = false;
    isShowingPopup_ = false;
    wasInAutoSequence_ = false;
}

engine::Task UIPlay::PopupSequence(bool afterLevelUp) {
    co_await engine::WaitSeconds{1};
    popupQueue_.clear();
    shownPopups_.clear();
    registeredPopups_.clear();
    isShowingPopup_ = false;
    auto& o = OfferLinks::Get();
    auto& e = EventLinks::Get();
    if (Ask(o.DailyRewardCanShow)) popupQueue_.push_back(PopupType::DailyReward);
    if (Ask(o.StarterPackExists) && Ask(o.StarterPackCheckSpawn)) popupQueue_.push_back(PopupType::StarterPack);
    if (Ask(o.SaleCollectionCanShowPopup)) popupQueue_.push_back(PopupType::SaleCollection);
    if (Ask(e.HasCardCollectionEvent)) {
        int unlock = e.GetCardCollectionLevelUnlock ? e.GetCardCollectionLevelUnlock() : 0;
        if (Ask(e.IsCardEventEnded) && Level() >= unlock && !Ask(e.HasShownEndEventPopup))
            popupQueue_.push_back(PopupType::CardCollectionEnd);
        else if (Level() >= unlock && Ask(e.IsCardEventActive) && !Ask(e.HasShownStartEventPopup))
            popupQueue_.push_back(PopupType::CardCollection);
    }
    if (Ask(e.EventPassCanShowPopup) && Ask(e.HasEventPassState)) {
        if (Ask(e.EventPassManagerRegistered) && Level() > 4) {
            if (Ask(e.ActiveDailyQuestsEmpty)) {
                if (e.ResetDailyQuest) e.ResetDailyQuest();
                if (e.InitQuestsManually) e.InitQuestsManually();
            }
            if (Ask(e.ActiveWeeklyQuestsEmpty)) {
                if (e.ResetWeeklyQuest) e.ResetWeeklyQuest();
                if (e.InitQuestsManually) e.InitQuestsManually();
            }
        }
        popupQueue_.push_back(PopupType::EventPass);
    }
    if (Level() > 6 && e.CheckHasEventCompleted) {
        engine::Ref<UIPlay> self(this);
        // The answer may come once the queue has gone idle: registering shows it then.
        e.CheckHasEventCompleted([self] {
            if (self) self->RegisterPopupToQueue(PopupType::LeaderboardReward);
        });
    }
    if (Ask(e.LeaderboardNeedsPanel)) popupQueue_.push_back(PopupType::LeaderBoardPanel);
    wasInAutoSequence_ = !popupQueue_.empty() || afterLevelUp;
    sequenceTask_ = 0;
    if (popupQueue_.empty()) {
        if (afterLevelUp && Level() > 4) OfferFirstQuestDialog(this, 2.5f);
    } else {
        ShowNextPopup();
    }
}

void UIPlay::ShowNextPopup() {
    if (popupQueue_.empty()) {
        if (isShowingPopup_) return;
        InvokeAllPopupClosedCallbacks();
        return;
    }
    if (isShowingPopup_ || showTask_) return;
    if (isActiveAndEnabled()) showTask_ = StartCoroutine(ShowPopupTask());
}

engine::Task UIPlay::ShowPopupTask() {
    co_await engine::WaitSeconds{delayBetweenPopups};
    // The start-up run's own popups wait while a tutorial shows its step (one that started after the HUD
    // came up), so none covers the hint the player is led to; what another feature asks for opens, and a
    // new day's or a level-up's run shows as ever.
    if (startUpRun_ && !popupQueue_.empty() && !registeredPopups_.count(popupQueue_.front()))
        co_await engine::WaitUntil([] { return TutorialLinks::Active().empty(); });
    showTask_ = 0;
    if (popupQueue_.empty()) co_return;
    isShowingPopup_ = true;
    PopupType type = popupQueue_.front();
    popupQueue_.pop_front();
    shownPopups_.insert(type);
    OpenPopup(type);
}

void UIPlay::MoveOn() {
    isShowingPopup_ = false;
    ShowNextPopup();
}

void UIPlay::OpenPopup(PopupType type) {
    auto& o = OfferLinks::Get();
    auto& e = EventLinks::Get();
    switch (type) {
        case PopupType::DailyReward: {
            if (!Ask(o.DailyRewardCanShow)) return MoveOn();
            bool wasActive = Ask(o.DailyRewardIsActive);
            if (o.DailyRewardShow) o.DailyRewardShow();
            if (!wasActive && !Ask(o.DailyRewardIsActive)) MoveOn();  // it declined
            return;
        }
        case PopupType::StarterPack:
            if (!Ask(o.StarterPackExists) || !Ask(o.StarterPackCanShowPopup)) return MoveOn();
            if (o.StarterPackUpdateTimestamp) o.StarterPackUpdateTimestamp(frame::TimeManager::UnixTimeNow());
            if (o.StarterPackShowPopup) o.StarterPackShowPopup();
            return;
        case PopupType::CardCollection:
            if (!e.ShowStartPopupOnly) return MoveOn();
            e.ShowStartPopupOnly();
            return;
        case PopupType::CardCollectionEnd:
            if (!e.ShowEndPopupOnly) return MoveOn();
            e.ShowEndPopupOnly();
            return;
        case PopupType::EventPass: {
            if (Level() < 5 || !Ask(e.HasEventPassState)) return MoveOn();
            if (Level() != 5 || data::DataWrapperTutorialDialog::HasDialogPlayed(BATTLEPASS_DIALOG)) {
                if (!e.EventPassShow) return MoveOn();
                e.EventPassShow(0);
                return;
            }
            // The queue asks for this dialog itself: it must not wait behind the queue, so no entry counts as
            // showing while it plays, and the queue goes on when it ends.
            isShowingPopup_ = false;
            auto& dialog = TutorialLinks::Get().DialogShow;
            if (!dialog) return MoveOn();
            engine::Ref<UIPlay> self(this);
            dialog(
                BATTLEPASS_DIALOG,
                [self] {
                    if (self) self->MoveOn();
                },
                false);
            return;
        }
        case PopupType::SaleCollection:
            if (!Ask(o.SaleCollectionCanShowPopup) || !o.SaleCollectionShow) return MoveOn();
            o.SaleCollectionShow();
            return;
        case PopupType::LeaderboardReward:
            // It stays the entry on show until its panel reports its close; a check that opens nothing moves on.
            if (!Ask(e.CheckCompleteEvent)) MoveOn();
            return;
        case PopupType::LeaderBoardPanel:
            if (!Ask(e.ClickLeaderboardIcon)) MoveOn();
            return;
        default: MoveOn(); return;
    }
}

void UIPlay::OnClosePopup() {
    isShowingPopup_ = false;
    RequestOfferIconsRefresh();
    ShowNextPopup();
    InvokeAllPopupClosedCallbacks();
}

void UIPlay::RegisterPopupToQueue(PopupType type) {
    if (shownPopups_.count(type)) return;
    if (std::find(popupQueue_.begin(), popupQueue_.end(), type) != popupQueue_.end()) return;
    popupQueue_.push_back(type);
    registeredPopups_.insert(type);
    if (Ask(PanelLinks::Get().LevelupUIActive) || isShowingPopup_) return;
    ShowNextPopup();
}

void UIPlay::RegisterOnAllPriorityPopupClosed(std::function<void()> callback) {
    if (!callback) return;
    if (IsAnyPriorityPopupActiveOrQueued()) {
        onAllPopupClosedCallbacks_.push_back(std::move(callback));
        return;
    }
    callback();
}

void UIPlay::InvokeAllPopupClosedCallbacks() {
    if (IsAnyPriorityPopupActiveOrQueued()) return;
    auto callbacks = std::exchange(onAllPopupClosedCallbacks_, {});
    for (auto& cb : callbacks)
        if (cb) cb();
    if (IsAnyPriorityPopupActiveOrQueued()) return;  // a callback opened something
    if (popupQueue_.empty() && Level() > 4 && wasInAutoSequence_) OfferFirstQuestDialog(this, 0.1f);
    wasInAutoSequence_ = false;
}

}  // namespace isle::ui
