// Farm: a crop plot bound to the island's plot state of its index.
#pragma once
#include <memory>
#include <string>

#include "data/save/map_object_states.h"
#include "world/map_objects/footprint_grid_object.h"

namespace isle::world {

class Farm : public MoveableFootprintObject {
public:
    static constexpr const char* TYPE_NAME = "Farm";
    static constexpr const char* PLOT_ID = "b_0_1";  // every plot's template and counted id
    int index = 0;
    std::string PlantId;
    bool CanHarvest = false;
    std::string idItem;  // the item a tap opens the plot's panel for
    float timeDelay = 0;  // before the ripe animation plays
    std::shared_ptr<data::FarmState> state;

    bool HasPlant() const { return !PlantId.empty(); }
    // Binds the plot state of that index and stands on the cell.
    virtual void InitFarm(int plotIndex, Cell cell);
    void SetDelay(float seconds) { timeDelay = seconds; }
    virtual void OnClick() {}
    // Persists the cell it was moved to, and asks for a save.
    void UpdatePosition() override;
    // The placeholder only stands on its cell; the kinds create their saved record.
    void CreateGridObject() override;
    void ReadFields(const nlohmann::json& fields) override;
};

}  // namespace isle::world
