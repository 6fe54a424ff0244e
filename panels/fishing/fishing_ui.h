// The fishing panel: pick a bait, cast, answer the bite, then tap while the hook crosses the green zone
// until the catch bar fills (one fish from the bait's catch list) or empties (the fish escapes).
#pragma once
#include <string>
#include <vector>

#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"
#include "panels/fishing/fishing_slot.h"
#include "panels/fishing/hook.h"
#include "ui/settings/language_panel.h"

namespace isle::panels {

// Holds the state of one attempt at a time. The public widget references are filled by
// BuildTemplate.
class FishingUI : public frame::BasePopup<FishingUI>, public frame::IMessageHandle {
public:
    engine::Ref<engine::GameObject> popup;
    engine::Ref<FishingToolDetails> toolDetail;
    engine::Ref<engine::GameObject> fishingbutton, slotCrafting, fishingPopup, closeBtn, baseFishing;
    engine::Ref<Hook> hook;
    std::vector<engine::Ref<FishingSlot>> toolElements;
    engine::Ref<engine::Image> toolIconSelected, progressFishing, progressFishingButton, effectFishing;
    std::string clickClip = "click", holderClip = "fishing_holder", startFishingClip = "fishing_start",
                completeFishingClip = "fishing_complete", disappearClip = "popup_disappear",
                fishingMissClip = "fishing_miss", fishingSuccessClip = "fishing_success";
    engine::Ref<engine::RectTransform> progressBarRect, pointRect;
    engine::Ref<ui::HideOnOpenTut> hideOnOpenTut;
    // Set by Cast and cleared by Reset; the panel cannot be closed while it is set.
    bool releaseBait = false;
    // True only while the catch bar is in play. HookFish sets it after a cast, and either ending
    // clears it before releaseBait.
    bool startFishing = false;
    std::string idBuilding;
    engine::Ref<FishingSlot> slotSelected;
    // Length of the bite's ring, counted at half speed: 2 means 4 seconds to answer.
    float duration = 2;
    // Seconds between the end of the tapping and the reward or the reset.
    float reelDelayTime = 2;
    std::string mainCharacter = "Amelia";
    // Fill of the catch bar, kept between 0 and 1.
    float progressValue = 0;
    static constexpr float PROGRESS_STEP = 0.2f;
    // Half of what a hit gains, so one hit makes up for two misses, leaving the steady drain
    // aside.
    static constexpr float PROGRESS_MISS = 0.1f;

    void Init(const std::string& idBuilding);
    void OnClickElement(FishingSlot* slot, bool activeDetail);
    void OnClickFishing();
    void Close();
    void CloseStatic();
    bool HasBait() const;
    void UpdateToolInfo();

    // The tutorial's hooks.
    engine::Vec3 HookPos() const;
    engine::Vec3 ProgressFishingPos() const;
    void ClickBaitTut();
    void StartFishingTut();
    void ContinueFishing();
    void CompleteFishingTut();

    void Update() override;
    void Handle(const frame::Message& m) override;
    void OnEnable() override;
    void OnDisable() override;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void Cast();
    void HookFish();
    void Tap();
    void Flash(engine::Color color);
    void CompleteFishing();
    void OnFillComplete();
    // Called from the gift popup's callback, well after CompleteFishing has ended the tapping.
    void OnCompleteFishing(const std::string& fish);
    void Reset();
    void SelectFirstOwned();
    void ShowSelectedIcon();
    void StartFishingProgressDecrease();
    void StopTask(engine::TaskId& id);
    engine::Task DelayFishing();
    engine::Task ReduceFishingClick();
    engine::Task ProgressDecreaseRoutine();
    engine::Task DelayEarnReward();
    engine::Task DelayCompleteFill();

    // Zero means no such task is running. Each routine clears its id when it ends by itself, and
    // StopTask does so when it is cut short.
    engine::TaskId reduceTask_ = 0, decreaseTask_ = 0;
    std::string castBait_;  // the bait spent by the running attempt
};

}  // namespace isle::panels
