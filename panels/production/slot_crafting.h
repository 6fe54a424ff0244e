// One queue slot of the crafting panel: shows one queued tool in one of five states (locked, empty,
// waiting, running, ready), counts it down once a second, and offers cancel, finish now (gems or a
// clock), collect and, on the first locked slot, the unlock.
#pragma once
#include <memory>
#include <string>

#include "data/config/config_item_data.h"
#include "data/save/map_object_states.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"

namespace isle::panels {

class SlotCrafting : public engine::Component {
public:
    ~SlotCrafting() override = default;
    static constexpr const char* CLOCK_ID = "t_56";

    int slotIndex = 0;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> textTime;
    engine::Ref<engine::GameObject> readyIcon;
    engine::Ref<engine::Text> textReady;
    engine::Ref<engine::Text> textPriceComplete;
    engine::Ref<engine::Text> textPriceUnlock;
    engine::Ref<engine::Text> textAmountClock;
    engine::Ref<engine::GameObject> btnComplete, btnUseClock, btnCancel, btnUnlock;
    std::string harvestClip = "harvest_tool", finishGemClip = "finish_gem";
    engine::Ref<engine::GameObject> iconGem;
    engine::Ref<engine::GameObject> selectedHighlight;
    std::optional<data::ToolData> data;
    int unlockCost = 5;
    std::string idBuilding;
    std::shared_ptr<data::ToolState> ToolState;
    // Where the salvage slot differs: the spend's group, and whether too few gems close the panel.
    std::string spendGroup = "SlotCrafting";
    bool closesPanelWhenShort = true;

    bool IsUnlock() const;
    bool IsComplete() const;
    int TimeComplete() const;

    void CheckUnlock(int craftLimit, const std::string& buildingId);
    void Init(std::shared_ptr<data::ToolState> toolState);
    void Hide();
    virtual void Harvest();
    void SetSelected(bool on);
    void OnClickComplete();
    void OnClickUseClock();
    void OnClickCancel();
    void OnClickUnlock();
    void ForceComplete();

    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<SlotCrafting>(*this); }
    // The slot's parts under `parent`.
    static SlotCrafting* Build(engine::GameObject* parent, int index);
    // The parts every queue slot has, and with `lockAndClock` the unlock, clock and highlight parts.
    static void BuildParts(SlotCrafting& slot, int index, bool lockAndClock);

protected:
    // The icon a finished entry shows: the tool's own.
    virtual std::string ReadyIconId() const;
    void LoadIcon(const std::string& id);

private:
    void ShowRunning(int now);
    void StopCountdown();
    engine::Task Countdown();
    engine::TaskId countdown_ = 0;
};

}  // namespace isle::panels
