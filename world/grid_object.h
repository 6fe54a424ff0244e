// GridObject: base of everything placed on the island grid (buildings, decorations, farms, trees,
// animals, minerals, loot, bombs). Its `area` is the rectangle of cells it covers.
#pragma once
#include <memory>

#include "engine/game_object.h"
#include "world/grid_bound.h"

namespace isle::world {

class GridObject : public engine::Component {
public:
    // Held by reference: whoever is handed the object's area (a move, the build state) changes the
    // object's cells in place. A copied object gets a bound of its own.
    std::shared_ptr<GridBound> area = std::make_shared<GridBound>();
    Cell OriginPos;
    bool isObstacle = true;

    GridObject() = default;
    GridObject(const GridObject& other);
    GridObject& operator=(const GridObject&) = delete;

    Cell CurrentCellPos() const { return area->position; }
    engine::Vec3 WorldPos() const;

    // "size": [w, h] of the footprint and "isObstacle".
    void ReadFields(const nlohmann::json& fields) override;

    // Places the object on the cell; an obstacle also takes its cells on both grids.
    virtual void Init(Cell cell);
    // Each kind chooses which of its cells block the walkable grid.
    virtual void SubscribeObstacle() = 0;
    virtual void UnsubscribeObstacle() = 0;

    void SubscribeOccupiedTiles();
    void UnsubscribeOccupiedTiles();
};

}  // namespace isle::world
