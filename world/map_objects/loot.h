// Loot: a pick-up on a cell holding a list of items.
#pragma once
#include <string>
#include <vector>

#include "data/save/count_object.h"
#include "world/map_objects/footprint_grid_object.h"

namespace isle::world {

class Loot : public FootprintGridObject {
public:
    static constexpr const char* TYPE_NAME = "Loot";
    std::string id;
    std::vector<data::CountObject> items;

    virtual void Init(Cell cell, std::vector<data::CountObject> lootItems);
    using FootprintGridObject::Init;
    void ReadFields(const nlohmann::json& fields) override;
};

}  // namespace isle::world
