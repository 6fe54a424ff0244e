// A grid object whose whole footprint blocks walking; the base of the map-object placeholders that
// the map objects proper subclass. Templates give the footprint as "size": [w, h]. Plots, trees,
// animals and decorations stand on the movable form, which the player can lift and move.
#pragma once
#include "data/save/map_object_states.h"
#include "world/grid_object.h"
#include "world/map_objects/moveable_object.h"

namespace isle::world {

template <class Base>
class Footprint : public Base {
public:
    Footprint() { this->area->size = {1, 1}; }
    void SubscribeObstacle() override;
    void UnsubscribeObstacle() override;
    // Takes the object off both grids (when it was placed) and destroys it.
    void RemoveFromGrid();

protected:
    bool placed_ = false;
    void Place(Cell cell);
};

extern template class Footprint<GridObject>;
extern template class Footprint<MoveableObject>;

using FootprintGridObject = Footprint<GridObject>;
using MoveableFootprintObject = Footprint<MoveableObject>;

// A saved cell as a grid cell ((0, 0) when the record has none), and the cell under a component.
Cell ToCell(const data::Cell& saved);
Cell CellUnder(const engine::Component& c);

}  // namespace isle::world
