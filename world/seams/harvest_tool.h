// The collect bubbles above the crafting and salvage buildings, bound to one queue entry each. The
// building panels give them their looks; this side binds, unbinds and times them.
#pragma once
#include <memory>

#include "data/save/map_object_states.h"
#include "engine/game_object.h"

namespace isle::world {

class HarvestTool : public engine::Clonable<HarvestTool> {
public:
    static constexpr const char* TYPE_NAME = "HarvestTool";
    static constexpr int64_t MAX_REMAIN = 9999999;

    // Binds the bubble to a queue entry.
    virtual void Init(std::shared_ptr<data::ToolState> toolState) { tool_ = std::move(toolState); }
    // Unbinds and hides it.
    virtual void Hide();
    std::shared_ptr<data::ToolState> ToolState() const { return tool_; }
    // Seconds until the entry is finished: start + craft time x 60 - now, within 0..9,999,999.
    virtual int64_t GetTimeRemain() const;
    // Hides an unbound bubble; shows a bound one once its start has come.
    virtual void UpdateStatus();

protected:
    std::shared_ptr<data::ToolState> tool_;
};

class SalvageHarvestTool : public engine::Clonable<SalvageHarvestTool, HarvestTool> {
public:
    static constexpr const char* TYPE_NAME = "SalvageHarvestTool";
};

}  // namespace isle::world
