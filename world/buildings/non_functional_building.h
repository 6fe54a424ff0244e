// NonFunctionalBuilding: a decorative building that can only be upgraded.
#pragma once
#include <optional>
#include <string>

#include "world/map_objects/building_object.h"

namespace isle::world {

class NonFunctionalBuilding : public engine::Clonable<NonFunctionalBuilding, BuildingObject> {
public:
    static constexpr const char* TYPE_NAME = "NonFunctionalBuilding";

    void OpenFunctionPanel(std::optional<std::string> idItem) override;
};

}  // namespace isle::world
