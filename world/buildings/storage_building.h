// StorageBuilding: only upgraded from the map; while its build panel is open a tap opens the storage inventory.
#pragma once
#include <optional>
#include <string>

#include "world/map_objects/building_object.h"

namespace isle::world {

class StorageBuilding : public engine::Clonable<StorageBuilding, BuildingObject> {
public:
    static constexpr const char* TYPE_NAME = "StorageBuilding";

    void OpenFunctionPanel(std::optional<std::string> idItem) override;
};

}  // namespace isle::world
