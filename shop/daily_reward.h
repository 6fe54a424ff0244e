// The daily reward calendar: one day reward a UTC day along a cycle of 28 claims, with a track of 30
// steps carrying four gift boxes. The controller on the HUD starts the cycle once its quest is done,
// detects new days and drives the HUD button with its dot and countdown; the panel shows a page of
// seven day tiles and grants. All its state is in the preference store under the keys below.
//
// Index: keys · tile · controller · panel
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/config/config_records.h"
#include "engine/event.h"
#include "engine/skeleton_graphic.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/message.h"
#include "frame/popup/base_popup.h"
#include "frame/popup/popup_gift_info.h"

namespace isle::shop {

// ---- keys ----
namespace daily_reward {
inline constexpr const char* START = "start_daily_reward";
inline constexpr const char* TIME_STAMP = "timeStamp_daily_reward";
inline constexpr const char* DAY_CAN_GET = "day_can_get";
inline constexpr const char* COUNT_DAY_GOT = "count_day_got";
inline constexpr const char* CURRENT_DAY_INDEX = "current_day_index";
inline constexpr const char* DAY_PREFIX = "daily_reward_day";
inline constexpr const char* COUNT_EARN_REWARD = "count_earn_reward";
inline constexpr const char* LAST_CLAIM = "start_count_reset_daily_reward";
inline constexpr const char* COMPLETE = "complete_daily_reward";
inline constexpr int CYCLE_CLAIMS = 28;
inline constexpr int TRACK = 30;
inline constexpr int PAGE = 7;
}  // namespace daily_reward

// ---- tile ----
class DailyRewardElement : public engine::Component {
public:
    engine::Ref<engine::GameObject> highlight, bgDefault, mask;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> quantity, dayText;
    int index = 0;
    int dayIndex = 0;
    std::string rewardId;
    std::function<void()> completeAction;

    void InitData(const data::CountObject& reward, int day, std::function<void()> action);
    void Init(bool check);
    void OnClickReward();
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<DailyRewardElement>(); }
};

// ---- controller ----
class DailyRewardController : public engine::Component, public frame::IMessageHandle {
public:
    engine::Ref<engine::GameObject> btnDailyReward, iconStatus;
    engine::Ref<engine::Text> countDownText;

    // The configuration loaded when the controller was made (per runtime).
    static std::optional<data::DailyRewardConfig>& Data();
    static DailyRewardController* Find();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Handle(const frame::Message& message) override;

    void OnClickBtnDailyReward();
    void CheckIconActive();
    void CheckForNewDay();
    void UpdateForNewDay();
    void CheckShowBtn();
    void ShowButton();
    static void ResetCycle();
    static void StartCycle();
    static bool QuestDone();
    // The button, its dot, its countdown label and this component on the HUD.
    static DailyRewardController* Attach(engine::GameObject& hud, engine::GameObject& button, engine::GameObject* dot);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<DailyRewardController>(); }

private:
    void Advance();
    void SetDot(bool on);
    engine::Task Countdown();
    engine::TaskId countdown_ = 0;
    bool subscribed_ = false;
    bool hasNewDayToken_ = false;
    engine::EventToken newDayToken_{};
};

// ---- panel ----
class DailyRewardPanel : public frame::BasePopup<DailyRewardPanel> {
public:
    static constexpr std::array<int, 4> SpecialDays{8, 15, 22, 30};
    static constexpr const char* BOX_CLAIMED_PREFIX = "daily_reward_box_claimed_";
    static constexpr const char* BOX_TABLE = "ConfigDailyReward30";

    std::vector<engine::Ref<DailyRewardElement>> elements;
    engine::Ref<engine::Text> countDownText;
    engine::Ref<engine::GameObject> popup, background, btnDeleteKey;
    engine::Ref<engine::Slider> slider;
    std::string rewardClip = "sfx_reward";
    engine::Ref<frame::PopupGiftInfo> popupGiftInfo;
    std::vector<engine::Ref<engine::SkeletonGraphic>> skeletonGraphicsRewardBoxes;
    std::optional<data::DailyRewardConfig> data;
    std::vector<data::DailyRewardData> dataRewards;
    int ratio = 0;

    static bool CanShow();
    void Show();
    void Initialize() override;
    void InitPanel();
    void ItemPropAnim(int position);
    void ClaimSpecialDayBox(int boxIndex, std::function<void()> onComplete);
    void DoAfterSpecialBoxClaimed();
    void CheckImageGiftActive();
    void UpdateProgress();
    void OnDailyRewardComplete(const std::string& rewardId, int count);
    void OnAfterCardPackClaimed(int actualDay, bool isSpecialDay);
    void Reward();
    void OnClickClose();
    void DoClosePanel();
    void AutoEarnReward();
    void OnClickGiftBox(int index);
    void OnClickGiftBox(engine::GameObject& button);
    void DeleteKey();
    void OnApplicationPause(bool paused) override;
    static int BoxOfStep(int step);  // the box index at a track step, or -1
    static bool BoxClaimed(int step);
    static int Page();

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<DailyRewardPanel>(); }

private:
    engine::Task Countdown();
    engine::TaskId countdown_ = 0;
};

// The panel's template, the HUD's calendar button on every island and the seams of the HUD's queue.
void InstallDailyReward();

}  // namespace isle::shop
