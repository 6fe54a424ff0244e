// The crafting queues of the current island: each building makes its items one after another, each
// queued item a ToolState that starts when the one before it ends. Changes the records only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/wrappers/data_wrapper_seams.h"

namespace isle::data {

class DataWrapperTool : public StateWrapper<DataWrapperTool> {
public:
    static constexpr size_t MAX_QUEUE = 4;

    // The building's queue, at most MAX_QUEUE items; any further item stays on the island, unshown.
    static std::vector<std::shared_ptr<ToolState>> GetCraftingToolsByBuildingId(const std::string& buildingId);
    // Queues one item after the building's last one and pays for it (the caller checked it can).
    static std::shared_ptr<ToolState> CraftTool(const std::string& id, const std::string& craftFromID);
    static void ForceCompleteTool(const std::shared_ptr<ToolState>& toolState);
    // For a waiting item: the later items move earlier and the ingredients come back.
    static void CancelCraftTool(const std::shared_ptr<ToolState>& toolState);
    static void HarvestTool(const std::shared_ptr<ToolState>& toolState);
    static void HarvestSalvageTool(const std::shared_ptr<ToolState>& toolState);
    static void SortCraftToolByBuildingId(const std::string& buildingId);
    static std::vector<std::shared_ptr<ToolState>> GetAllCraftingTools();
    static std::vector<std::shared_ptr<ToolState>> GetAllToolStatesById(const std::string& id);

    // Seconds: the tool row's craftTime (minutes) x 60; 0 for an unknown item.
    static int CraftSeconds(const ToolState& state);
    static int EndTime(const ToolState& state);
    // End minus now, clamped to 0..craft time.
    static int RemainingSeconds(const ToolState& state, int now);
};

}  // namespace isle::data
