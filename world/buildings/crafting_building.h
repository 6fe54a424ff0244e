// CraftingBuilding: the tool workshop; a timed queue of tools with one collect bubble per entry.
#pragma once
#include <optional>
#include <string>

#include "world/buildings/queue_building.h"

namespace isle::world {

class CraftingBuilding : public engine::Clonable<CraftingBuilding, QueueBuilding> {
public:
    static constexpr const char* TYPE_NAME = "CraftingBuilding";
    static constexpr const char* TUTORIAL_WORKSHOP = "b_0_8";
    static constexpr const char* KEEPS_ITS_ANIMATION = "b_121";

    void Init(Cell cell) override { InitQueue(cell); }
    void CreateGridObject() override;
    void OpenFunctionPanel(std::optional<std::string> idItem) override;

protected:
    bool FollowsQueueWithSkin() const override { return id != KEEPS_ITS_ANIMATION; }
};

}  // namespace isle::world
