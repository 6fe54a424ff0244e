// QueueBuilding: what the crafting and salvage buildings share. Their collect bubbles stay bound to the
// building's queue (bubble i shows entry i), and the skin works while an entry is unfinished.
#pragma once
#include <string>
#include <vector>

#include "engine/task.h"
#include "world/map_objects/building_object.h"
#include "world/seams/harvest_tool.h"

namespace isle::world {

class QueueBuilding : public BuildingObject {
public:
    std::string craftingClip;
    std::vector<engine::Ref<HarvestTool>> listHarvest;  // one per queue position, in order
    engine::Ref<engine::GameObject> canvas;
    bool isCrafting = false;

    // Template fields besides the building's: "craftingClip", and by child name "canvas" and the list
    // "listHarvest".
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Handle(const frame::Message& message) override;
    void LevelUp() override;

    // Rebinds the bubbles to the building's queue.
    void SortSlot();
    // One pass over the bound bubbles: finished ones resort the queue, each refreshes itself.
    void GrowCraftingPass();
    engine::Task GrowCrafting();

protected:
    // Set-up with the queue bound and the task started.
    void InitQueue(Cell cell);
    // "b_121" keeps the animation its template gives it.
    virtual bool FollowsQueueWithSkin() const { return true; }

private:
    std::string canvasName_;
    std::vector<std::string> harvestNames_;
    engine::TaskId grow_ = 0;
};

}  // namespace isle::world
