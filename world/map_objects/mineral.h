// Mineral: a harvestable resource standing on the island; it registers itself by cell when it starts.
// MineralAds marks one mined by watching an advertisement.
#pragma once
#include <string>

#include "data/config/config_map_object_data.h"
#include "world/map_objects/footprint_grid_object.h"

namespace isle::world {

class Mineral : public FootprintGridObject {
public:
    static constexpr const char* TYPE_NAME = "Mineral";
    std::string id;
    const data::ResourceData* Data = nullptr;
    int mainCharacter = 0;  // a CharacterName

    // Stands on the cell of its position, reads its row and registers (SubscribeMineral).
    void Start() override;
    void Init(Cell cell) override;
    // Off the map at once: unregistered, off both grids, hidden.
    virtual void DeactivateMineral();
    void ReadFields(const nlohmann::json& fields) override;
};

class MineralAds : public engine::Component {
public:
    std::string adsName;
    void ReadFields(const nlohmann::json& fields) override;
};

}  // namespace isle::world
