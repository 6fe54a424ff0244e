// The collect bubbles over crafting and salvage buildings: one per queued entry, hidden until the entry
// starts, then its countdown, then a tap collects it without opening the panel. The building drives
// them: it binds its queue with Init, hides the rest, and calls UpdateStatus once a second.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "data/config/config_item_data.h"
#include "data/save/map_object_states.h"
#include "engine/ui_widgets.h"

namespace isle::panels {

class HarvestTool : public engine::Component {
public:
    static constexpr int MAX_REMAIN = 9'999'999;

    engine::Ref<engine::Image> iconActive, iconComplete;
    engine::Ref<engine::GameObject> panelActive, panelComplete;
    engine::Ref<engine::Text> textTime;
    std::string harvestClip = "harvest_tool";
    std::optional<data::ToolData> data;
    std::shared_ptr<data::ToolState> ToolState;

    ~HarvestTool() override = default;
    virtual void Init(std::shared_ptr<data::ToolState> toolState);
    void Hide();
    void UpdateStatus();
    int GetTimeRemain() const;
    int TimeComplete() const;
    void SetPos(float x, float y, float z);
    virtual void OnClickHarvest();

    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<HarvestTool>(*this); }
    // A bubble's parts under `parent` (salvage: the salvage building's bubble).
    static HarvestTool* Build(engine::GameObject* parent, bool salvage);

protected:
    bool CanCollect() const;
    // The collect messages one frame later, carrying the entry collected, then the save at once.
    void AfterCollect(const std::shared_ptr<data::ToolState>& entry);
    void LoadIcons(const std::string& activeId, const std::string& completeId);
};

class SalvageHarvestTool : public HarvestTool {
public:
    static constexpr const char* SPECIAL_RECIPE = "t_69";
    static constexpr const char* SPECIAL_ICON = "r_102";

    void Init(std::shared_ptr<data::ToolState> toolState) override;
    void OnClickHarvest() override;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<SalvageHarvestTool>(*this); }
};

}  // namespace isle::panels
