// WishingBuilding: grows only through the build panel and works once built.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "data/save/map_object_states.h"
#include "world/map_objects/building_object.h"

namespace isle::world {

class WishingBuilding : public engine::Clonable<WishingBuilding, BuildingObject> {
public:
    static constexpr const char* TYPE_NAME = "WishingBuilding";
    std::shared_ptr<data::BuildingState> state;

    void Init(Cell cell) override;
    void LevelUp() override;

    void OpenFunctionPanel(std::optional<std::string> idItem) override;
};

}  // namespace isle::world
