// The pirate wheel: ten segments spun once a day for free, then by rewarded ads within the placement's
// quota, or for gems; every tenth spin opens a milestone box and fifty spins start the cycle again. The
// spin state belongs to the island being played. The dot on the wheel's button and the button itself
// stand on the wheel's building.
//
// Index: table · segment · popup · dot · button
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/config/config_shop_records.h"
#include "data/save/map_object_states.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"
#include "world/map_objects/building_object.h"

namespace isle::events {

// ---- table ----------------------------------------------------------------------------------------

struct PirateWheelTable {
    static constexpr int SEGMENTS = 10;
    static constexpr int BOXES = 5;
    static constexpr int CYCLE = 50;
    static constexpr int GEM_COST = 2;
    static constexpr const char* PLACEMENT = "pirate_wheel";
    static constexpr const char* TIMESTAMP_KEY = "pirate_wheel_timestamp";
    static constexpr const char* BUILDING = "b_504";

    // "PirateWheelData"; none, logged, when it does not parse. A table of the wrong shape is logged and
    // kept: the draw stays inside it.
    static std::optional<data::WheelData> Load();
    // What is wrong with the table's shape, or empty.
    static std::string Problem(const data::WheelData& table);
    // The first segment whose rate is above the roll; the last one when none is.
    static int Draw(const std::vector<int>& rates, int roll);
    // The resting angle of segment i: its middle, ten turns back from 0.
    static float FinalAngle(int index) { return 36.0f * index + 18.0f - 3600.0f; }
    // The wheel's angle `elapsed` seconds into a four-second spin.
    static float AngleAt(float startAngle, float finalAngle, float elapsed);
    static int64_t Day(int64_t unixTime);
};

// Analytics of the wheel, filled by the SDK facade.
struct PirateWheelLinks {
    std::function<void(const std::string& kind)> TrackPirateWheel;
    static PirateWheelLinks& Get();
};

// ---- segment --------------------------------------------------------------------------------------

class PirateWheelElement : public engine::Clonable<PirateWheelElement> {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> textReward;
    void Awake() override;
    void Init(const std::string& id, int quantity);
};

// ---- popup ----------------------------------------------------------------------------------------

class PirateWheel : public frame::BasePopup<PirateWheel> {
public:
    static constexpr float SPIN_SECONDS = 4.0f;
    static constexpr float AD_FOLLOW_UP = 0.5f;

    engine::Ref<engine::GameObject> popup, circleWheel, raycastBlock, popupInfo;
    std::vector<engine::Ref<PirateWheelElement>> elements;
    engine::Ref<engine::Text> textProgress, textCountDown, textAdsRemaining;
    engine::Ref<engine::Button> btnSpinGem, btnSpinAds, btnSpinFree;
    std::vector<engine::Ref<engine::GameObject>> boxRewardClosedIcons, boxRewardOpenedIcons;
    engine::Ref<engine::Image> progressBar;
    bool isStarted = false, hasEarnRewarded = false;
    float finalAngle = 0, startAngle = 0, currentLerpRotationTime = 0;
    std::vector<int> ratioRandomAngle;
    int indexAngle = 0;
    std::optional<data::WheelData> data;
    std::function<void()> onCompleteWheel;

    void Initialize() override;
    void Update() override;
    void OnDisable() override;
    void Show();
    void OnClickTurnWheelFree();
    void OnClickTurnWheelAds();
    void OnClickTurnWheelGem();
    void OnClickBox(int index);
    void OnClickClose();
    // A spin has been asked for and has not yet paid out or ended with a rewardless ad close.
    bool Busy() const { return busy_; }
    data::WheelState* State() const;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<PirateWheel>(); }

private:
    void FirstActivation();
    void CheckDay();
    void DailyReset();
    void SetBoxIcons();
    void RefreshButtons();
    void TurnWheel();
    void DrawSegment();
    void StartTurning();
    // What a spin pays, on disk at once; the milestone box and the cycle's end are shown by ShowPayout.
    void PaySpin();
    void ShowPayout();
    // Return, where the developer tools open: the island's wheel building back to level 1.
    void SetBuildingToLevel1();
    void OpenMilestoneBox();
    void LogMilestoneBox();
    void ShowProgress();
    engine::Task Countdown();
    engine::TaskId countdown_ = 0;
    bool activated_ = false, busy_ = false, closing_ = false;
    bool paidAhead_ = false, cycleEnded_ = false;  // an ad's spin paid before it turns; the 50th spin paid
    int boxDue_ = -1;                             // the milestone box the paid spin opens
};

// ---- dot ------------------------------------------------------------------------------------------

class PirateWheelNoti : public engine::Clonable<PirateWheelNoti>, public frame::IMessageHandle {
public:
    engine::Ref<engine::GameObject> noti;  // the dot, a child
    void OnEnable() override;
    void OnDisable() override;
    void Handle(const frame::Message& message) override;

private:
    void Unsubscribe();
    void Show(bool on);
    bool dataListening_ = false, buildListening_ = false;
};

// ---- button ---------------------------------------------------------------------------------------

// The wheel's button over its building: a tap opens the wheel.
class PirateWheelButton : public engine::Clonable<PirateWheelButton>, public world::ITouchableGridObject {
public:
    static constexpr float IN_FRONT = 2000;
    void OnClick() override;
    engine::GameObject* GetGameObject() override { return &gameObject(); }
    engine::Vec3 GetRenderPosition() override;
};

// Registers the wheel's components and its popup's template.
void InstallPirateWheel();

}  // namespace isle::events
