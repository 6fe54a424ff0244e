// The event pass's full-screen panel: tab 0 the daily quests, tab 1 the weekly quests, tab 2 the level
// track with a free and a premium reward per level and the final box after it. Quest claims pay pass
// experience with the bar animation; the panel also answers the HUD's start-up queue once per cycle and
// hides the pass when a cycle ends. Its rows, final box, contents popup and purchase popup are here too.
//
// Index: quest row · level row · final box · purchase popup · panel
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/task.h"
#include "engine/tween.h"
#include "engine/ui_widgets.h"
#include "events/event_pass_records.h"
#include "frame/message.h"
#include "frame/popup/base_popup.h"
#include "frame/popup/popup_gift_info.h"

namespace isle::data {
struct EventPassState;
}
namespace isle::quests {
class DailyQuestSOBase;
}

namespace isle::events {

class EventPassUI;

// ---- quest row ----
class EventPassQuestElement : public engine::Component {
public:
    engine::Ref<engine::Text> textProgress, textReward, textDescription;
    engine::Ref<engine::Image> iconQuest, iconReward;
    engine::Ref<engine::GameObject> btnGo, btnClaim, btnClaimed, btnCheat;
    engine::Ref<engine::Slider> progressSlider;
    std::string questId;
    std::string findID;

    void InitData(const std::string& id);
    void Init();
    void OnClickGo();
    void OnClickClaim();
    quests::DailyQuestSOBase* data() const;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<EventPassQuestElement>(); }
};

// ---- level row ----
struct RewardButtonGroup {
    engine::Ref<engine::GameObject> buttonReward, iconTick, highlight;
    engine::Ref<engine::Text> textQuantity;
    engine::Ref<engine::CanvasGroup> fadeGroup;
    engine::Ref<engine::Image> iconReward;
};

class EventPassRewardElement : public engine::Component {
public:
    static constexpr int PREMIUM_KEY = 1000;
    static constexpr float CLAIMED_ALPHA = 0.65f;
    engine::Ref<engine::GameObject> iconLock;
    engine::Ref<engine::Text> textMilestone;
    RewardButtonGroup normalGroup, premiumGroup;
    int index = 0;
    int countMilestones = 0;
    EventPassLevelData Data;

    void InitData(const EventPassLevelData& entry, int rowIndex);
    void Init(int count);
    void SetLock(bool isLock);
    void OnClickNormal();
    void OnClickPremium();
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<EventPassRewardElement>(); }

private:
    void Claim(int key, const EventPassRewardData& reward, engine::GameObject& from);
};

// ---- final box ----
class EventPassFinalReward : public engine::Component {
public:
    static constexpr float CONTENTS_SECONDS = 2;
    engine::Ref<engine::Slider> sliderExp;
    engine::Ref<engine::GameObject> iconEXP, iconReward;
    engine::Ref<engine::Text> textExp;
    engine::Ref<frame::PopupGiftInfo> popupInfo;  // the box contents, shown for a while on a tap
    engine::TaskId closeTask = 0;

    void Init(frame::PopupGiftInfo* info);
    void UpdateText();
    void OnClick();
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<EventPassFinalReward>(); }

private:
    engine::Task ShowContents();
};

// ---- purchase popup ----
class RewardInfoPack : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> rewardItemElements;  // each with "icon" and "textAmount"
    engine::Ref<engine::Image> decorIcon;
    std::string packName;
    bool premium = false;  // the current event's premium pack, else its normal pack
    void Init();
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<RewardInfoPack>(); }
};

class EventPassBuyPackPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> popup;
    engine::Ref<RewardInfoPack> rewardInfoPackNormal, rewardInfoPackPremium;
    void Show();
    void Close();
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<EventPassBuyPackPopup>(); }
};

// ---- panel ----
struct EventPassUIGroup {
    engine::Ref<engine::GameObject> btnActive, btnInActive, tab, noti;
};

class EventPassUI : public frame::BasePopup<EventPassUI>, public frame::IMessageHandle {
public:
    static constexpr const char* LOG = "EventPassUI";
    static constexpr const char* EVENT_CYCLE_KEY = "EventPass_Cycle";
    static constexpr const char* FLY_ID = "ss_006";
    static constexpr float SLIDE_Y = 300, DECOR_Y = -200, SLIDE_SECONDS = 0.5f, FADE_OUT_SECONDS = 0.7f;
    static constexpr float FILL_SECONDS = 0.7f, PULSE_SCALE = 1.3f, PULSE_SECONDS = 0.2f, LEVEL_PAUSE = 0.5f;
    static constexpr float FLY_SECONDS = 0.7f;
    static constexpr float TRACK_LEAD = 160;
    static inline const engine::Vec3 LOCK_MARKER_AT{-110, 12, 0};

    engine::Ref<engine::GameObject> popup, bottomDecor, iconExp;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> textCountDown, textLevel, textExp, textDailyCountDown, textWeeklyCountDown;
    engine::Ref<engine::Slider> sliderExp;
    std::array<EventPassUIGroup, 3> tabs;
    engine::Ref<engine::GameObject> dailyHolder, weeklyHolder, btnRewardHolder;
    engine::Ref<engine::ScrollRect> scrollRectRewards;
    std::vector<engine::Ref<EventPassQuestElement>> dailyQuestElements, weeklyQuestElements;
    std::vector<engine::Ref<EventPassRewardElement>> rewardElements;
    engine::Ref<EventPassFinalReward> finalRewardBox;
    engine::Ref<engine::GameObject> lockedReward;
    engine::Ref<frame::PopupGiftInfo> popupInfoFinalReward;
    engine::Ref<EventPassBuyPackPopup> buyPackPopup;
    engine::Ref<engine::GameObject> btnOpenBuyPackPanel;
    engine::Ref<engine::GameObject> tutPanel, closeTut, cheat;
    engine::Ref<engine::InputField> inputFieldLevelCheat;
    std::string appearClip = "sfx_popup";
    bool isReset = false;

    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Handle(const frame::Message& message) override;

    void Show(int indexTab);
    bool CanShowPopup();
    void InitPanel();
    void ResetElements();
    void Tab(int index);
    void AddEXP(quests::DailyQuestSOBase& questData, engine::GameObject& from);
    void ScrollToNewest();
    void OnClickClose(std::function<void()> action);
    void CloseStatic() { OnClickClose({}); }
    void HidePopup(std::function<void()> action);
    void ShowPopup(std::function<void()> action);
    void OnClickOpenBuyPack();
    void OnCompletePurchase();
    void OnClickTut();
    void CloseTut();
    void OnClickCheatLevel();
    bool HasUnlockPremium() const;
    void CheckNotiActive();
    void UpdateText();
    // A cycle ended while the game runs: the HUD icon hides and an open panel closes.
    static void HideEvent();
    // The three badges: daily, weekly and level track.
    static std::array<bool, 3> Badges();
    static bool CanUnlock();
    // The buy button's place, for the tutorial step that points at it.
    std::optional<engine::Vec3> BuyPassPos() const;
    int shownTab() const { return shownTab_; }
    bool animatingBar() const { return barAnimating_; }

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<EventPassUI>(); }

private:
    friend class EventPassQuestElement;
    friend class EventPassRewardElement;
    data::EventPassState* State();
    const EventPassData* Data();
    void BuildLevelRows();
    void BuildFinalBox();
    void FitTrack();
    void FillQuestRows(bool daily);
    engine::Task CycleCountdown();
    engine::Task DailyCountdown();
    engine::Task WeeklyCountdown();
    engine::Task BarAnimation(int startLevel, int startExp, int targetLevel, int targetExp);
    engine::Task Fill(int from, int to, int need);
    engine::Task ScrollTask();
    void RestartTask(engine::TaskId& task, engine::Task routine);
    void Subscribe(bool on);
    void SendClose();
    engine::TaskId cycleTask_ = 0, dailyTask_ = 0, weeklyTask_ = 0, barTask_ = 0, scrollTask_ = 0;
    int shownTab_ = -1;
    bool barAnimating_ = false;
    bool subscribed_ = false;
    bool fetched_ = false;
    bool hasNewDayToken_ = false;
    engine::EventToken newDayToken_{};
    engine::Tween slide_, slideDecor_, fade_;
};

}  // namespace isle::events
