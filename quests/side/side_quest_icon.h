// The HUD icon of one island's side quest: it decides whether the side quest runs, counts down its
// lifetime, owns the task listeners and the panel, shows the badge, and ends the side quest when the
// lifetime runs out or every reward has been claimed.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/config/config_quest_data.h"
#include "data/save/player_states.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"
#include "frame/message.h"
#include "quests/side/side_quest_listener.h"
#include "quests/side/side_quest_rules.h"

namespace isle::quests {

class SideQuestPanel;
class SideQuestRewardPanel;

class SideQuestIcon : public engine::Component, public frame::IMessageHandle {
public:
    static constexpr const char* PANEL_KEY = "SideQuestPanel";
    static constexpr const char* REWARD_PANEL_KEY = "SideQuestRewardPanel";

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> noti;
    engine::Ref<engine::Text> textCountDown;
    int mapId = 0;
    std::string dialogId;
    engine::Ref<SideQuestPanel> panel;
    engine::Ref<SideQuestRewardPanel> rewardPanel;
    const data::SideQuestMapData* data = nullptr;

    // The island's saved state, looked up afresh (the saved list may grow).
    data::SideQuestState* State() const;
    bool HasPremium() const;

    void Handle(const frame::Message& message) override;
    void OnClick();
    void CheckNotiActive();
    void CheckIconActive();
    void CompleteAllQuest();
    void RewardAll();

    // "<color=#323232>{0}d{1:D2}h</color>" of the seconds left.
    static std::string CountDownText(long long secondsLeft);

    void ReadFields(const nlohmann::json& fields) override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::unique_ptr<engine::Component> Clone() const override;

private:
    engine::Task Starter();
    engine::Task CountDown();
    engine::Task EndSideQuest();
    void Hide();
    void SetSubscribed(frame::QenMessageType type, bool on);

    std::vector<std::unique_ptr<SideQuestListener>> listeners_;
    std::vector<frame::QenMessageType> subscribed_;
    bool ending_ = false;
};

}  // namespace isle::quests
