// Cell <-> world conversion of square and isometric layouts.
#include "engine/grid_layout.h"

#include <cmath>

#include "engine/scene.h"

namespace isle::engine {
namespace {
// Points a hair below a cell's corner (float rounding of an exact corner) still belong to that cell.
constexpr double CELL_EPSILON = 1e-4;
// Floor rather than a cast, which would round -0.04 up to cell 0 instead of -1. With the epsilon
// 2.99999 counts as 3, while 2.9995 stays in 2.
int32_t FloorCell(double v) { return static_cast<int32_t>(std::floor(v + CELL_EPSILON)); }
}  // namespace

// A layout that has not had its Awake may have no owner to dereference, so it converts around
// zero.
Vec3 GridLayout::origin() const { return awakened() ? gameObject().transform().position() : Vec3{}; }

Vec3 GridLayout::CellToLocal(Vec3Int c) const {
    // Computed in double, so the sum and difference of large cell indices cannot overflow an int.
    // With size (1, 0.5, 1), cell (4, 6, 0) lands at (-1, 2.5, 0).
    if (cellLayout == CellLayout::Isometric)
        return {float((double(c.x) - c.y) * cellSize.x * 0.5), float((double(c.x) + c.y) * cellSize.y * 0.5),
                float(double(c.z) * cellSize.z)};
    return {float(double(c.x) * cellSize.x), float(double(c.y) * cellSize.y), float(double(c.z) * cellSize.z)};
}

Vec2 GridLayout::LocalToCellFraction(Vec3 p) const {
    if (cellSize.x == 0 || cellSize.y == 0) return {};
    if (cellLayout == CellLayout::Isometric) {
        // Here u is cx - cy and v is cx + cy, so half their sum and half their difference recover
        // the cell.
        double u = double(p.x) / (cellSize.x * 0.5), v = double(p.y) / (cellSize.y * 0.5);
        return {float((u + v) * 0.5), float((v - u) * 0.5)};
    }
    return {float(double(p.x) / cellSize.x), float(double(p.y) / cellSize.y)};
}

Vec3Int GridLayout::LocalToCell(Vec3 p) const {
    if (cellSize.x == 0 || cellSize.y == 0) return {};
    // A zero depth puts every point on layer 0, whereas a zero width or height gives up with cell
    // (0, 0, 0).
    int32_t z = cellSize.z == 0 ? 0 : FloorCell(double(p.z) / cellSize.z);
    if (cellLayout == CellLayout::Isometric) {
        double u = double(p.x) / (double(cellSize.x) * 0.5), v = double(p.y) / (double(cellSize.y) * 0.5);
        return {FloorCell((u + v) * 0.5), FloorCell((v - u) * 0.5), z};
    }
    return {FloorCell(double(p.x) / cellSize.x), FloorCell(double(p.y) / cellSize.y), z};
}

Vec3 GridLayout::CellToWorld(Vec3Int cell) const { return origin() + CellToLocal(cell); }

Vec3Int GridLayout::WorldToCell(Vec3 world) const { return LocalToCell(world - origin()); }

Vec3 GridLayout::GetCellCenterWorld(Vec3Int cell) const {
    Vec3 corner = CellToWorld(cell);
    // A diamond's origin is its bottom corner, so the centre lies straight above it: cell (1, 0,
    // 0) has its corner at (0.5, 0.25) and its centre at (0.5, 0.5).
    if (cellLayout == CellLayout::Isometric) return corner + Vec3{0, cellSize.y * 0.5f, 0};
    return corner + Vec3{cellSize.x * 0.5f, cellSize.y * 0.5f, 0};
}

void GridLayout::ReadFields(const nlohmann::json& fields) {
    std::string layout;
    ReadField(fields, "layout", layout);
    // Names match exactly. An unknown one throws before cellSize is read, leaving both settings
    // unchanged.
    if (layout == "Isometric") cellLayout = CellLayout::Isometric;
    else if (layout == "Rectangle") cellLayout = CellLayout::Rectangle;
    else if (!layout.empty()) throw FieldError("unknown grid layout '" + layout + "'");
    ReadField(fields, "cellSize", cellSize);
}

}  // namespace isle::engine
