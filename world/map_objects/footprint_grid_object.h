// A grid object whose whole footprint blocks walking; the base of the map-object placeholders that
// the map objects proper subclass. Templates give the footprint as "size": [w, h].
#pragma once
#include "data/save/map_object_states.h"
#include "world/grid_object.h"

namespace isle::world {

class FootprintGridObject : public GridObject {
public:
    FootprintGridObject() { area->size = {1, 1}; }
    void SubscribeObstacle() override;
    void UnsubscribeObstacle() override;
    void ReadFields(const nlohmann::json& fields) override;
    // Takes the object off both grids (when it was placed) and destroys it.
    void RemoveFromGrid();

protected:
    bool placed_ = false;
    void Place(Cell cell);
};

// A saved cell as a grid cell ((0, 0) when the record has none), and the cell under a component.
Cell ToCell(const data::Cell& saved);
Cell CellUnder(const engine::Component& c);

}  // namespace isle::world
