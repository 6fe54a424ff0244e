// The least of a tile layer and an isometric grid layout the island grid needs, until the engine's own
// layers land: sparse tiles on signed cells, bounds that shrink to the tiles, cell <-> world.
#pragma once
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/math.h"

namespace isle::world {

using Cell = engine::Vec2Int;

struct TileBase {
    std::string name;
};

struct BoundsInt {
    engine::Vec3Int position;
    engine::Vec3Int size;
    int32_t xMin() const { return position.x; }
    int32_t yMin() const { return position.y; }
    int32_t xMax() const { return position.x + size.x; }  // exclusive
    int32_t yMax() const { return position.y + size.y; }  // exclusive
};

class Tilemap {
public:
    const TileBase* GetTile(engine::Vec3Int cell) const {
        auto it = tiles_.find(Key(cell));
        return it == tiles_.end() ? nullptr : it->second;
    }
    bool HasTile(engine::Vec3Int cell) const { return GetTile(cell) != nullptr; }
    void SetTile(engine::Vec3Int cell, const TileBase* tile);
    void ClearAllTiles() { tiles_.clear(); }
    size_t TileCount() const { return tiles_.size(); }
    // Grown by SetTile, never shrunk by removal, until CompressBounds fits it to the tiles again.
    const BoundsInt& cellBounds() const { return bounds_; }
    void CompressBounds();

private:
    static Cell Key(engine::Vec3Int c) { return {c.x, c.y}; }
    std::unordered_map<Cell, const TileBase*> tiles_;
    BoundsInt bounds_;
};

// Isometric diamond layout: cell (x, y) sits at ((x - y) * 0.5, (x + y) * 0.25) from the layout's
// position (cell size 1 x 0.5).
class GridLayout {
public:
    engine::Vec3 position;

    engine::Vec3 CellToWorld(engine::Vec3Int cell) const {
        return {position.x + float(cell.x - cell.y) * 0.5f, position.y + float(cell.x + cell.y) * 0.25f,
                position.z};
    }
    engine::Vec3Int WorldToCell(engine::Vec3 world) const {
        const float u = (world.x - position.x) / 0.5f;   // x - y
        const float v = (world.y - position.y) / 0.25f;  // x + y
        return {int32_t(std::floor((u + v) * 0.5f)), int32_t(std::floor((v - u) * 0.5f)), 0};
    }
};

// Cells of the island grid become (x, y, 0) wherever a layer or the layout takes them.
struct TileMapExtension {
    static const TileBase* GetTile(const Tilemap& map, Cell cell) { return map.GetTile({cell.x, cell.y, 0}); }
    static void SetTile(Tilemap& map, Cell cell, const TileBase* tile) { map.SetTile({cell.x, cell.y, 0}, tile); }
    static engine::Vec3 CellToWorld(const GridLayout& layout, Cell cell) {
        return layout.CellToWorld({cell.x, cell.y, 0});
    }
};

}  // namespace isle::world
