/*
 * Shows the day's quests as rows, counts the claimed ones, pays the chest and runs the count-down
 * to the next day. The data sits in the daily quest state, which the panel fetches again before
 * using it. ResetElements fits the rows to the active quests, and InitPanel refreshes those rows
 * and pays the chest, so after a change of quests they run in that order. Show, the completion
 * message and the new day event all lead to InitPanel.
 */
#include "quests/daily_quest_panel.h"

#include <cstdio>

#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "frame/popup/popup_gift.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "quests/daily_quest_controller.h"
#include "quests/quest_links.h"
#include "ui/settings/panel_motion.h"

namespace isle::quests {

using frame::QenMessageType;

// 3661 seconds give "01:01:01", and a negative count shows as zero. The hours are not wrapped at a
// day, so 86400 gives "24:00:00".
std::string DailyQuestPanel::FormatCountDown(int64_t secondsLeft) {
    if (secondsLeft < 0) secondsLeft = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(secondsLeft / 3600),
                  static_cast<long long>(secondsLeft / 60 % 60), static_cast<long long>(secondsLeft % 60));
    return text;
}

void DailyQuestPanel::Initialize() {
    // Below the unlock level state stays null and nothing is subscribed, so a later Show tries
    // again.
    if (data::DataWrapperInfo::Level() < DailyQuestController::UNLOCK_LEVEL) return;
    state = data::DataWrapperQuest::GetDailyQuestState();
    ResetElements();
    // Initialize can run more than once; the token keeps the panel to one new day subscription.
    if (newDayToken_) return;
    engine::Ref<DailyQuestPanel> self(this);
    newDayToken_ = frame::TimeManager::SubscribeNewDayEvent([self] {
        if (!self) return;
        // The panel goes in as a parameter, which the coroutine frame keeps. A capture would live
        // in the lambda object, which is gone by the time the coroutine resumes.
        self->StartCoroutine([](engine::Ref<DailyQuestPanel> panel) -> engine::Task {
            co_await engine::NextFrame{};
            // The panel may have been destroyed during the frame of waiting, so the ref is tested
            // again before use.
            if (!panel) co_return;
            panel->state = data::DataWrapperQuest::GetDailyQuestState();
            panel->ResetElements();
            panel->InitPanel();
        }(self));
    });
}

void DailyQuestPanel::Show() {
    if (!state) Initialize();
    gameObject().SetActive(true);
    InitPanel();
    if (popup) {
        // Starts from nothing, so that each opening plays the growth, whatever scale the last
        // close left behind.
        popup->transform().localScale = engine::Vec3{0, 0, 0};
        engine::Tweens::Scale(*popup, 1.0f, 0.5f).SetEase(engine::Ease::OutBack).SetTarget(popup.get());
    }
    if (popupGiftInfo) popupGiftInfo->gameObject().SetActive(false);
    // A second Show while the panel is open would otherwise leave two count-downs writing the same
    // text.
    if (countDownTask_) StopCoroutine(countDownTask_);
    countDownTask_ = StartCoroutine(CountDown());
}

void DailyQuestPanel::OnEnable() { SetSubscribed(subscribed_, true, QenMessageType::OnCompleteDailyQuest, this); }

void DailyQuestPanel::OnDisable() {
    SetSubscribed(subscribed_, false, QenMessageType::OnCompleteDailyQuest, this);
    // Forgets the id, so the next Show starts a new count-down without trying to stop this one.
    countDownTask_ = 0;
}

void DailyQuestPanel::OnDestroy() {
    // The new day subscription outlasts OnDisable, so a hidden panel still changes its rows at
    // day's end; it must end here with the panel.
    if (newDayToken_) frame::TimeManager::UnsubscribeNewDayEvent(*newDayToken_);
    newDayToken_.reset();
}

void DailyQuestPanel::Handle(const frame::Message& message) {
    if (message.type == QenMessageType::OnCompleteDailyQuest) InitPanel();
}

void DailyQuestPanel::ResetElements() {
    state = data::DataWrapperQuest::GetDailyQuestState();
    // The first row is also the pattern for the copies, so without it no rows can be laid out.
    if (!state || elements.empty() || !elements[0]) return;
    engine::GameObject* parent = elements[0]->gameObject().parent();
    for (size_t i = 0; i < state->activeQuests.size(); ++i) {
        // Starting from one row, five active quests lead to four copies; later calls reuse them.
        if (i >= elements.size()) {
            auto* copy = engine::Runtime::Current().scenes().Instantiate(elements[0]->gameObject(), parent);
            auto* row = copy ? copy->GetComponent<DailyQuestElement>() : nullptr;
            if (!row) break;
            row->BindParts();
            elements.emplace_back(row);
        }
        elements[i]->gameObject().SetActive(true);
        elements[i]->InitData(state->activeQuests[i].id);
    }
    // Spare rows are hidden and not destroyed, so a longer list can use them again.
    for (size_t i = state->activeQuests.size(); i < elements.size(); ++i)
        if (elements[i]) elements[i]->gameObject().SetActive(false);
}

void DailyQuestPanel::InitPanel() {
    state = data::DataWrapperQuest::GetDailyQuestState();
    if (!state) return;
    int claimed = 0;
    // The count covers each active quest, including one that has no row to show it.
    for (size_t i = 0; i < state->activeQuests.size(); ++i) {
        if (i < elements.size() && elements[i]) elements[i]->Init();
        if (state->activeQuests[i].hasReceiveReward) ++claimed;
    }
    if (claimed > 4 && !state->hasReceiveReward) {
        // Marked paid only with the popup that pays it: without one the chest stays owed.
        if (auto* gift = frame::PopupGift::Instance()) {
            // Set before Show, so that a refresh set off while the gift popup opens cannot pay a
            // second time.
            state->hasReceiveReward = true;
            gift->Show(rewards, 3, "daily_quest", "Ingame", nullptr, true, false);
            PlayClip(rewardClip);
            RequestSave();
        }
    }
    if (textProgress) textProgress->SetText(std::to_string(claimed) + "/5");
    // One quest is a fifth of the bar: three claimed give "3/5" and 0.6.
    if (progressSlider) progressSlider->SetValue(static_cast<float>(claimed) * 0.2f);
    // Tests the flag and not just the count: five claimed with no gift popup at hand leave the
    // chest closed.
    HandleBoxReward(claimed > 4 && state->hasReceiveReward);
}

void DailyQuestPanel::HandleBoxReward(bool isOpened) {
    if (boxOpened) boxOpened->SetActive(isOpened);
    if (boxClose) boxClose->SetActive(!isOpened);
}

void DailyQuestPanel::OnClickReward() {
    if (!popupGiftInfo) return;
    popupGiftInfo->gameObject().SetActive(true);
    popupGiftInfo->Init(rewards);
}

void DailyQuestPanel::OnClickClose() {
    if (!popup) {
        gameObject().SetActive(false);
        return;
    }
    // The panel can be destroyed during the half second of shrinking, so the callback holds a ref
    // and tests it.
    engine::Ref<engine::GameObject> self(&gameObject());
    engine::Tweens::Scale(*popup, 0.0f, 0.5f).SetEase(engine::Ease::InBack).SetTarget(popup.get()).OnComplete([self] {
        if (self) self->SetActive(false);
    });
}

engine::Task DailyQuestPanel::CountDown() {
    int64_t target = frame::Utils::GetNextDayUnixTime(frame::TimeManager::UnixTimeNow());
    while (true) {
        // When the clock passes the target with the panel open, the target moves on by whole days.
        // The time left thus stays between 1 and 86400 seconds.
        const int64_t now = frame::TimeManager::UnixTimeNow();
        while (now >= target) target += 86400;
        if (textCountDown) textCountDown->SetText(FormatCountDown(target - now));
        co_await engine::WaitRealtime{1};
    }
}

void DailyQuestPanel::Test() {
    auto* controller = DailyQuestController::Instance();
    state = data::DataWrapperQuest::GetDailyQuestState();
    if (!controller || !state) return;
    // Puts every kind of the controller's list on the board in place of a draw, so ResetElements
    // may have to add rows.
    state->activeQuests.clear();
    state->timeStampInit = static_cast<int>(frame::TimeManager::UnixTimeNow());
    state->hasReceiveReward = false;
    for (auto& so : controller->dailyQuestsSO)
        if (so) state->activeQuests.emplace_back(so->id);
    ResetElements();
    // Loading again is harmless here, since a kind ignores a holder it already has.
    for (auto& so : controller->dailyQuestsSO)
        if (so) so->Load(KindHolder::DailyBoard);
    RequestSave();
}

// The day's count-down and the chest's bar over the rows, one under another, and the close.
engine::GameObject* DailyQuestPanel::BuildTemplate(engine::GameObject* parent) {
    using engine::GameObject;
    auto* panel = ui::BuildPlatePanel<DailyQuestPanel>(parent, "DailyQuestPanel");
    GameObject* box = panel->popup.get();
    panel->textCountDown = ui::AddLabel(*box, "TextCountDown", {500, 60}, {-100, 430}, {}, 36);
    auto* slider = GameObject::Create("ProgressSlider", box);
    ui::Place(*slider, {560, 30}, {-80, 350});
    slider->AddComponent<engine::Image>()->color = {0, 0, 0, 0.45f};
    panel->progressSlider = slider->AddComponent<engine::Slider>();
    panel->textProgress = ui::AddLabel(*box, "TextProgress", {120, 40}, {-80, 350}, {}, 28);
    auto chest = [box](const char* name, const char* picture) {
        auto* go = GameObject::Create(name, box);
        // Both chest pictures lie on the same spot, and HandleBoxReward shows one of them at a
        // time.
        ui::Place(*go, {90, 90}, {290, 350});
        auto* image = go->AddComponent<engine::Image>();
        image->SetSprite(engine::Sprite{picture, {90, 90}});
        image->raycastTarget = false;
        return engine::Ref<GameObject>(go);
    };
    panel->boxOpened = chest("BoxOpened", "UI/Popup/fx_chest_r_004");
    panel->boxClose = chest("BoxClose", "UI/Popup/fx_chest_r_002");
    panel->boxOpened->SetActive(false);
    auto* rows = GameObject::Create("Rows", box);
    ui::Place(*rows, {DailyQuestElement::ROW_SIZE.x, 720}, {0, -70});
    rows->AddComponent<engine::VerticalLayoutGroup>()->spacing = 14;
    // Only one row is built; ResetElements copies it once the number of quests is known.
    panel->elements.emplace_back(DailyQuestElement::BuildTemplate(rows)->GetComponent<DailyQuestElement>());
    ui::AddCloseButton(*box, ui::OnPanel(panel, &DailyQuestPanel::OnClickClose));
    panel->rewardClip = "reward";
    return &panel->gameObject();
}

}  // namespace isle::quests
