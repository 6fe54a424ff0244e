// The side-quest panel of one island: the task list, the milestone track with its points bar, the
// premium pack, the countdown, the info bubble and the go-to-island button. `SideQuestController`
// remembers the panel shown last.
//
// Index: set-up · opening and closing · messages · tasks · info and track · tasks run while open
#pragma once
#include <string>
#include <vector>

#include "data/config/config_quest_data.h"
#include "data/save/player_states.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"
#include "frame/message.h"
#include "quests/side/side_quest_element.h"
#include "quests/side/side_quest_reward_button.h"

namespace isle::quests {

class SideQuestPanel : public engine::Component, public frame::IMessageHandle {
public:
    static constexpr const char* TUTORIAL_KEY = "SideQuestTut";
    static constexpr float BAR_FILL_SECONDS = 1;
    static constexpr float BAR_EMPTY_SECONDS = 0.5f;
    static constexpr float POINTS_PAUSE_SECONDS = 1;
    static constexpr float MILESTONE_PAUSE_SECONDS = 1.5f;

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::GameObject> elementHolder;
    engine::Ref<engine::GameObject> btnRewardHolder;
    engine::Ref<engine::GameObject> bg;
    engine::Ref<engine::GameObject> panelActivated;
    engine::Ref<engine::GameObject> btnBuyPack;
    engine::Ref<engine::Button> btnGo;
    std::vector<engine::Ref<engine::GameObject>> tabs;
    engine::Ref<engine::GameObject> popupInfo;
    engine::Ref<engine::GameObject> notiTask;
    engine::Ref<engine::GameObject> notiReward;
    engine::Ref<engine::GameObject> elementTemplate;
    engine::Ref<engine::GameObject> btnRewardTemplate;
    engine::Ref<engine::Text> textName, textCountDown, textInfo, textProgress, textMilestone, textPackDes;
    engine::Ref<engine::Image> iconPack, iconProgressReward;
    std::string appearClip = "sfx_popup_appear";
    engine::Ref<engine::Slider> sliderProgress;
    engine::Ref<engine::GameObject> passiveTutTemplate;
    engine::Ref<engine::GameObject> passiveTutObject;
    engine::Ref<engine::ScrollRect> itemsReward;
    engine::Ref<engine::GameObject> popupTutorial;
    std::vector<engine::Ref<SideQuestElement>> elements;
    std::vector<engine::Ref<SideQuestRewardButton>> rewardElements;
    const data::SideQuestMapData* data = nullptr;
    int mapId = 0;
    // The track's horizontal scroll, 0 to 1 (mirrored into itemsReward when it has one).
    float trackPosition = 0;

    data::SideQuestState* state() const;
    int CurrentMileStoneClamped() const;
    bool HasUnlockPremium() const;

    // ---- set-up ----
    void Initialize(int id);
    // ---- opening and closing ----
    void Show(const std::string& mapID);
    void OnClickClose();
    void OnClickTab(int tabId);
    void OnClickGo();
    void OnClickTutorial();
    // ---- messages ----
    void Handle(const frame::Message& message) override;
    // ---- tasks ----
    void OnCompleteQuest(SideQuestElement* element);
    void CheckNotiTaskActive();
    void CheckNotiRewardActive();
    void CheckShowPassiveTut();
    // ---- info and track ----
    void OnShowInfo(SideQuestRewardButton* button, bool isPremium);
    void StartScrollToNewest();
    // "{0}d {1:D2}h {2:D2}m" with days left, else "{0}h {1:D2}m {2:D2}s".
    static std::string CountDownText(long long secondsLeft);
    // The info bubble's text for a milestone's reward.
    static std::string InfoText(const data::SideQuestMilestoneData& m, bool isPremium, bool premiumUnlocked);

    void BindParts();
    void Awake() override { BindParts(); }
    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<SideQuestPanel>(); }

private:
    // ---- tasks run while open ----
    engine::Task CountDown();
    engine::Task UpdateProgressSlider();
    engine::Task ScrollToNewest();
    void RefreshTexts();
    void RefreshButtons();
    void FindSource(const std::string& id);
    std::vector<frame::QenMessageType> subscribed_;
    engine::TaskId scrollTask_ = 0;
    engine::TaskId countDownTask_ = 0;
    engine::TaskId sliderTask_ = 0;
};

// The scene's panel shown last, per runtime.
struct SideQuestController {
    engine::Ref<SideQuestPanel> panelActive;
    static SideQuestController& Get() { return engine::Runtime::Current().Get<SideQuestController>(); }
    static void ScrollToNewest() {
        if (auto& p = Get().panelActive) p->StartScrollToNewest();
    }
};

}  // namespace isle::quests
