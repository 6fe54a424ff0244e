// Grid layouts: cell <-> world conversion for square and isometric grids. The island's isometric layout
// with cell size (1, 0.5) puts cell (cx, cy) at world ((cx - cy) * 0.5, (cx + cy) * 0.25) relative to
// the layout's own object.
#pragma once
#include "engine/game_object.h"
#include "engine/math.h"

namespace isle::engine {

enum class CellLayout { Rectangle, Isometric };

class GridLayout : public Clonable<GridLayout> {
public:
    CellLayout cellLayout = CellLayout::Isometric;
    Vec3 cellSize{1, 0.5f, 1};

    // Relative to the layout's own position (no rotation or scale of the grid object is applied).
    Vec3 CellToLocal(Vec3Int cell) const;
    Vec3Int LocalToCell(Vec3 local) const;
    // World point of the cell's origin corner (the lowest corner of a square cell, the bottom corner of a
    // diamond), and the cell whose area holds a world point.
    Vec3 CellToWorld(Vec3Int cell) const;
    Vec3Int WorldToCell(Vec3 world) const;
    Vec3 GetCellCenterWorld(Vec3Int cell) const;
    // Fractional cell coordinates of a local point (x, y); the integer cell is their floor.
    Vec2 LocalToCellFraction(Vec3 local) const;

    // Fields: "layout" ("Isometric" or "Rectangle"), "cellSize" [x, y, z].
    void ReadFields(const nlohmann::json& fields) override;

private:
    Vec3 origin() const;
};

}  // namespace isle::engine
