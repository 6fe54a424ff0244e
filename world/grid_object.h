// GridObject: base of everything placed on the island grid (buildings, decorations, farms, trees,
// animals, minerals, loot, bombs). Its `area` is the rectangle of cells it covers.
#pragma once
#include "engine/game_object.h"
#include "world/grid_bound.h"

namespace isle::world {

class GridObject : public engine::Component {
public:
    GridBound area;
    Cell OriginPos;
    bool isObstacle = true;

    Cell CurrentCellPos() const { return area.position; }
    engine::Vec3 WorldPos() const;

    // Places the object on the cell; an obstacle also takes its cells on both grids.
    virtual void Init(Cell cell);
    // Each kind chooses which of its cells block the walkable grid.
    virtual void SubscribeObstacle() = 0;
    virtual void UnsubscribeObstacle() = 0;

    void SubscribeOccupiedTiles();
    void UnsubscribeOccupiedTiles();
};

}  // namespace isle::world
