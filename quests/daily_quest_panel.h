// The daily quest board's popup: the five rows, the claimed count with its slider, the bonus chest paid
// once per draw through the reward popup, and the countdown to the next server day.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/ui_widgets.h"
#include "data/save/player_states.h"
#include "frame/message.h"
#include "frame/popup/base_popup.h"
#include "frame/popup/popup_gift_info.h"
#include "frame/popup/popup_gift_services.h"
#include "quests/daily_quest_element.h"

namespace isle::quests {

class DailyQuestPanel : public frame::BasePopup<DailyQuestPanel>, public frame::IMessageHandle {
public:
    static inline const std::vector<frame::GiftReward> rewards = {{"ss_001", 8}, {"ss_003", 30}, {"bomb_1", 1}};

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::GameObject> boxOpened;
    engine::Ref<engine::GameObject> boxClose;
    engine::Ref<engine::Slider> progressSlider;
    std::vector<engine::Ref<DailyQuestElement>> elements;
    engine::Ref<engine::Text> textProgress;
    engine::Ref<frame::PopupGiftInfo> popupGiftInfo;
    engine::Ref<engine::Text> textCountDown;
    std::string rewardClip;
    data::DailyQuestState* state = nullptr;

    void Show();
    void Initialize() override;
    void Handle(const frame::Message& message) override;
    void InitPanel();
    void ResetElements();
    void HandleBoxReward(bool isOpened);
    void OnClickReward();
    void OnClickClose();
    void Test();

    // "HH:MM:SS" of the seconds left.
    static std::string FormatCountDown(int64_t secondsLeft);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    engine::Task CountDown();
    engine::TaskId countDownTask_ = 0;
    bool subscribed_ = false;
    std::optional<engine::EventToken> newDayToken_;
};

}  // namespace isle::quests
