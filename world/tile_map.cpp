// Sparse tile layer of the island grid.
#include "world/tile_map.h"

#include <algorithm>

namespace isle::world {

void Tilemap::SetTile(engine::Vec3Int cell, const TileBase* tile) {
    if (!tile) {
        // A null tile removes the cell's entry, so the map stores no null values and TileCount
        // counts real tiles; the bounds stay as they are.
        tiles_.erase(Key(cell));
        return;
    }
    tiles_[Key(cell)] = tile;
    // An empty size means no cell has been covered yet, so the box starts at this cell instead of
    // stretching from (0, 0).
    if (bounds_.size.x <= 0 || bounds_.size.y <= 0) {
        bounds_ = {{cell.x, cell.y, 0}, {1, 1, 1}};
        return;
    }
    const int32_t x0 = std::min(bounds_.xMin(), cell.x), y0 = std::min(bounds_.yMin(), cell.y);
    const int32_t x1 = std::max(bounds_.xMax(), cell.x + 1), y1 = std::max(bounds_.yMax(), cell.y + 1);
    bounds_ = {{x0, y0, 0}, {x1 - x0, y1 - y0, 1}};
}

void Tilemap::CompressBounds() {
    if (tiles_.empty()) {
        bounds_ = {};
        return;
    }
    auto it = tiles_.begin();
    int32_t x0 = it->first.x, x1 = x0, y0 = it->first.y, y1 = y0;
    for (const auto& [c, tile] : tiles_) {
        x0 = std::min(x0, c.x); x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y); y1 = std::max(y1, c.y);
    }
    // Here x1 and y1 are the last occupied cells, not exclusive edges, hence the + 1: tiles from x
    // = 2 to x = 5 give a width of 4.
    bounds_ = {{x0, y0, 0}, {x1 - x0 + 1, y1 - y0 + 1, 1}};
}

}  // namespace isle::world
