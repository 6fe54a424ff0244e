// GridBuildSystem: the island's build grid. Which cells carry the buildable tile, who stands on each
// cell, cell <-> world <-> screen conversions and the green/red preview of a footprint being placed.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "world/grid_bound.h"
#include "world/occupant_set.h"
#include "world/tile_map.h"

namespace isle::world {

enum class TileType : int32_t { None = 0, Buildable = 1, Placeable = 2, Unplaceable = 3 };

class GridBuildSystem {
public:
    // ---- scene content ----
    GridLayout gridLayout;
    Tilemap buildableTileMap;
    Tilemap tempTileMap;
    Tilemap roadTileMap;
    Tilemap secondaryMineralTileMap;
    const TileBase* buildableTileBase = nullptr;
    const TileBase* roadTileBase = nullptr;
    const TileBase* greenTileBase = nullptr;
    const TileBase* redTileBase = nullptr;

    void OnRegistration();
    void InitMap();

    bool IsTilePlaceable(Cell cell) const;
    bool CanTakeArea(const GridBound& area) const;

    bool TryGetObjectsAtTile(Cell cell, const OccupantSet*& set) const;
    const OccupantSet& GetAllObjectAtTile(Cell cell) const;
    void SubscribeOccupiedTiles(const GridBound& bounds, GridOccupant* object);
    void UnsubscribeOccupiedTiles(const GridBound& bounds, GridOccupant* object);

    int32_t offsetMapX() const { return offsetMapX_; }
    int32_t offsetMapY() const { return offsetMapY_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

private:
    // Index into occupiedTiles_, or -1 outside the extent (both coordinates tested).
    int64_t IndexOf(Cell cell) const {
        const int64_t ix = int64_t(cell.x) - offsetMapX_, iy = int64_t(cell.y) - offsetMapY_;
        if (ix < 0 || iy < 0 || ix >= width_ || iy >= height_) return -1;
        return ix * height_ + iy;
    }

    std::map<TileType, const TileBase*> tileBases_;
    OccupantSet emptySet_;
    std::vector<OccupantSet> occupiedTiles_;  // [x - offsetMapX][y - offsetMapY], flattened
    int32_t offsetMapX_ = 0, offsetMapY_ = 0, width_ = 0, height_ = 0;
};

}  // namespace isle::world
