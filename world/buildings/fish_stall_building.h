// FishStallBuilding: opens the fish stall once built.
#pragma once
#include <optional>
#include <string>

#include "world/map_objects/building_object.h"

namespace isle::world {

class FishStallBuilding : public engine::Clonable<FishStallBuilding, BuildingObject> {
public:
    static constexpr const char* TYPE_NAME = "FishStallBuilding";

    void OpenFunctionPanel(std::optional<std::string> idItem) override;
};

}  // namespace isle::world
