// GridExtent: the cells the island's build and walkable grids cover (the buildable layer's bounds), and
// where a cell sits in their flattened arrays, [x - offsetX][y - offsetY].
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "world/tile_map_extension.h"

namespace isle::world {

struct GridExtent {
    int32_t offsetX = 0, offsetY = 0, width = 0, height = 0;

    GridExtent() = default;
    explicit GridExtent(const engine::BoundsInt& b)
        : offsetX(b.position.x), offsetY(b.position.y), width(std::max(0, b.size.x)), height(std::max(0, b.size.y)) {}

    size_t size() const { return size_t(width) * size_t(height); }
    // -1 outside. The differences are taken in 64 bits, so no far cell wraps into the extent.
    int64_t IndexOf(Cell cell) const {
        const int64_t ix = int64_t(cell.x) - offsetX, iy = int64_t(cell.y) - offsetY;
        if (uint64_t(ix) >= uint64_t(width) || uint64_t(iy) >= uint64_t(height)) return -1;
        return ix * height + iy;
    }
    Cell CellOf(size_t index) const {
        return {int32_t(index / size_t(height)) + offsetX, int32_t(index % size_t(height)) + offsetY};
    }
};

}  // namespace isle::world
