// The collect bubbles above the crafting and salvage buildings, bound to one queue entry each. The
// building panels give them their looks and their collect; this side binds, unbinds and times them, and
// hands the tap router's tap on a bubble to its collect (never to the building under it).
#pragma once
#include <memory>

#include "data/save/map_object_states.h"
#include "engine/game_object.h"
#include "world/map_objects/building_object.h"

namespace isle::world {

class HarvestTool : public engine::Clonable<HarvestTool>, public ITouchableGridObject {
public:
    static constexpr const char* TYPE_NAME = "HarvestTool";
    static constexpr int64_t MAX_REMAIN = 9999999;

    // Binds the bubble to a queue entry.
    virtual void Init(std::shared_ptr<data::ToolState> toolState) { tool_ = std::move(toolState); }
    // Unbinds and hides it.
    virtual void Hide();
    std::shared_ptr<data::ToolState> ToolState() const { return tool_; }
    // When the bound entry is finished: start + craft time x 60; now when nothing is bound.
    int64_t TimeComplete() const;
    // Seconds until the entry is finished, within 0..9,999,999.
    int64_t GetTimeRemain() const;
    // Hides an unbound bubble; shows a bound one once its start has come.
    virtual void UpdateStatus();
    // The tap on the bubble; the panels' bubbles collect.
    virtual void OnClickHarvest() {}

    void OnClick() override { OnClickHarvest(); }
    engine::GameObject* GetGameObject() override { return &gameObject(); }
    engine::Vec3 GetRenderPosition() override { return transform().position(); }

protected:
    std::shared_ptr<data::ToolState> tool_;
};

class SalvageHarvestTool : public engine::Clonable<SalvageHarvestTool, HarvestTool> {
public:
    static constexpr const char* TYPE_NAME = "SalvageHarvestTool";
};

}  // namespace isle::world
