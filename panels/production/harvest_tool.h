// The collect bubbles over crafting and salvage buildings: one per queued entry, hidden until the entry
// starts, then its countdown, then a tap collects it without opening the panel. The building drives
// them: it binds its queue with Init, hides the rest, and calls UpdateStatus once a second. The island's
// templates carry them under these type names; the parts are found by their child names.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "data/config/config_item_data.h"
#include "data/save/map_object_states.h"
#include "engine/ui_widgets.h"
#include "world/seams/harvest_tool.h"

namespace isle::panels {

class HarvestTool : public engine::Clonable<HarvestTool, world::HarvestTool> {
public:
    static constexpr const char* PANEL_ACTIVE = "PanelActive";
    static constexpr const char* PANEL_COMPLETE = "PanelComplete";
    static constexpr const char* ICON = "Icon";
    static constexpr const char* TEXT_TIME = "TextTime";

    engine::Ref<engine::Image> iconActive, iconComplete;
    engine::Ref<engine::GameObject> panelActive, panelComplete;
    engine::Ref<engine::Text> textTime;
    std::string harvestClip = "harvest_tool";
    std::optional<data::ToolData> data;

    void Init(std::shared_ptr<data::ToolState> toolState) override;
    void Hide() override;
    void UpdateStatus() override;
    void SetPos(float x, float y, float z);
    void OnClickHarvest() override;
    // Finds its own parts: a copy's refs would still point into the template.
    void Awake() override;
    void ReadFields(const nlohmann::json& fields) override;

    // A bubble's parts under `parent` (salvage: the salvage building's bubble).
    static HarvestTool* Build(engine::GameObject* parent, bool salvage);

protected:
    bool CanCollect() const;
    // The collect messages one frame later, carrying the entry collected, then the save at once.
    void AfterCollect(const std::shared_ptr<data::ToolState>& entry);
    void LoadIcons(const std::string& activeId, const std::string& completeId);
};

class SalvageHarvestTool : public engine::Clonable<SalvageHarvestTool, HarvestTool> {
public:
    static constexpr const char* SPECIAL_RECIPE = "t_69";
    static constexpr const char* SPECIAL_ICON = "r_102";

    void Init(std::shared_ptr<data::ToolState> toolState) override;
    void OnClickHarvest() override;
};

}  // namespace isle::panels
