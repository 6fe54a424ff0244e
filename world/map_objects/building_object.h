// BuildingObject: a building on the island, by its building id. Only placement for now; the building
// behaviour (levels, panels, collecting) builds on it.
#pragma once
#include <string>

#include "world/map_objects/footprint_grid_object.h"

namespace isle::world {

class BuildingObject : public FootprintGridObject {
public:
    static constexpr const char* TYPE_NAME = "BuildingObject";
    std::string id;

    void Init(Cell cell) override { Place(cell); }
    void ReadFields(const nlohmann::json& fields) override;
};

}  // namespace isle::world
