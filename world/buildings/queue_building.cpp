/*
 * Binds a row of bubbles to the building's crafting queue and polls them once a second. InitQueue
 * does the first binding and starts the task; after that SortSlot rebinds whenever a message
 * reports a queue change or a pass finds a finished entry. Each pass also recomputes isCrafting,
 * which drives the skin.
 */
#include "world/buildings/queue_building.h"

#include "data/wrappers/data_wrapper_tool.h"
#include "engine/scene.h"
#include "world/buildings/building_kind_steps.h"
#include "world/buildings/cooking_building.h"

namespace isle::world {

void QueueBuilding::ReadFields(const nlohmann::json& fields) {
    BuildingObject::ReadFields(fields);
    engine::ReadField(fields, "craftingClip", craftingClip);
    engine::ReadField(fields, "canvas", canvasName_);
    engine::ReadField(fields, "listHarvest", harvestNames_);
}

void QueueBuilding::Awake() {
    BuildingObject::Awake();
    if (engine::GameObject* go = NamedChild(gameObject(), canvasName_)) canvas = go;
    // A name with no matching child or bubble is skipped, and the bubbles after it move up one
    // queue position.
    for (const std::string& name : harvestNames_)
        if (engine::GameObject* go = NamedChild(gameObject(), name))
            if (auto* bubble = go->GetComponent<HarvestTool>()) listHarvest.emplace_back(bubble);
}

void QueueBuilding::OnEnable() {
    BuildingObject::OnEnable();
    Listen(this, {frame::QenMessageType::OnAlterCrafting}, true);
}

void QueueBuilding::OnDisable() {
    BuildingObject::OnDisable();
    Listen(this, {frame::QenMessageType::OnAlterCrafting}, false);
}

void QueueBuilding::Handle(const frame::Message& message) {
    if (message.type == frame::QenMessageType::OnAlterCrafting) SortSlot();
    else BuildingObject::Handle(message);
}

void QueueBuilding::InitQueue(Cell cell) {
    isCrafting = false;
    BuildingObject::Init(cell);
    SortSlot();
    // A repeated set-up would otherwise leave the earlier loop running beside the new one.
    StopCoroutine(grow_);
    grow_ = StartCoroutine(GrowCrafting());
}

void QueueBuilding::LevelUp() {
    BuildingObject::LevelUp();
    PlaceCanvasOnSkin(*this, canvas.get());
}

void QueueBuilding::SortSlot() {
    data::DataWrapperTool::SortCraftToolByBuildingId(id);
    const auto queue = data::DataWrapperTool::GetCraftingToolsByBuildingId(id);
    for (size_t i = 0; i < listHarvest.size(); ++i) {
        HarvestTool* bubble = listHarvest[i].get();
        if (!bubble) continue;
        // With two entries and four bubbles, bubbles 0 and 1 are bound and 2 and 3 hidden.
        if (i < queue.size()) bubble->Init(queue[i]);
        else bubble->Hide();
    }
}

void QueueBuilding::GrowCraftingPass() {
    isCrafting = false;
    for (const auto& ref : listHarvest) {
        HarvestTool* bubble = ref.get();
        if (!bubble || !bubble->ToolState()) continue;
        // SortSlot may bind this same bubble to another entry, so UpdateStatus below works on the
        // new binding. The list itself is not changed, which keeps the loop valid.
        if (bubble->GetTimeRemain() > 0) isCrafting = true;
        else SortSlot();
        bubble->UpdateStatus();
    }
    if (FollowsQueueWithSkin()) PlaySkin(*this, isCrafting ? WORKING : IDLE);
}

engine::Task QueueBuilding::GrowCrafting() {
    while (true) {
        // The pass precedes the wait, so the first one does not have to sit out a second.
        GrowCraftingPass();
        co_await engine::WaitRealtime{1};
    }
}

}  // namespace isle::world
