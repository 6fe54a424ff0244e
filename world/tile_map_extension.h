// Island cells are pairs of ints; wherever a tile layer or the grid layout takes one it becomes (x, y, 0).
#pragma once
#include "engine/grid_layout.h"
#include "engine/math.h"
#include "engine/tile_layer.h"

namespace isle::world {

using Cell = engine::Vec2Int;

struct TileMapExtension {
    static const engine::TileBase* GetTile(const engine::TileLayer& map, Cell cell) { return map.GetTile({cell.x, cell.y, 0}); }
    static void SetTile(engine::TileLayer& map, Cell cell, engine::TilePtr tile) { map.SetTile({cell.x, cell.y, 0}, std::move(tile)); }
    static engine::Vec3 CellToWorld(const engine::GridLayout& layout, Cell cell) { return layout.CellToWorld({cell.x, cell.y, 0}); }
    // The cell under a point in the layout's own plane, whatever the point's z.
    static Cell WorldToCell(const engine::GridLayout& layout, engine::Vec3 point) {
        const engine::Vec3Int c = layout.WorldToCell({point.x, point.y, layout.CellToWorld({0, 0, 0}).z});
        return {c.x, c.y};
    }
};

}  // namespace isle::world
