// DecorBuilding: a building whose only function is to be built and upgraded; once built it works.
#pragma once
#include <memory>

#include "data/save/map_object_states.h"
#include "world/map_objects/building_object.h"

namespace isle::objects {

class DecorBuilding final : public engine::Clonable<DecorBuilding, world::BuildingObject> {
public:
    static constexpr const char* TYPE_NAME = "DecorBuilding";
    std::shared_ptr<data::BuildingState> state;

    DecorBuilding() { hasFunctionPanel = true; }
    void Start() override;
    void Init(world::Cell cell) override;
    // The whole footprint blocks walking.
    void SubscribeObstacle() override;
    void UnsubscribeObstacle() override;
    void OpenFunctionPanel(std::optional<std::string> idItem) override;
    void LevelUp() override;

private:
    void PlayWorkingWhenBuilt();
    bool placed_ = false;
};

}  // namespace isle::objects
