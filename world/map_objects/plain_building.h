// PlainBuilding: a building whose template names no kind ("BuildingObject" in the content). It stands,
// moves and upgrades like any building; its function panel is only logged.
#pragma once
#include "world/map_objects/building_object.h"

namespace isle::world {

class PlainBuilding final : public engine::Clonable<PlainBuilding, BuildingObject> {
public:
    void OpenFunctionPanel(std::optional<std::string> idItem) override;
};

}  // namespace isle::world
