// GridBound: the rectangle of cells a map object covers, shared by reference with the object.
#pragma once
#include <vector>

#include "world/tile_map_extension.h"

namespace isle::world {

struct GridBound {
    Cell position;           // lowest-x, lowest-y corner: the object's origin cell
    engine::Vec2Int size;    // width in x, height in y

    GridBound() = default;
    GridBound(Cell p, engine::Vec2Int s) : position(p), size(s) {}
    explicit GridBound(const engine::BoundsInt& b) : position{b.position.x, b.position.y}, size{b.size.x, b.size.y} {}
    engine::BoundsInt ToBoundsInt() const { return {{position.x, position.y, 0}, {size.x, size.y, 0}}; }

    // x outer, y inner.
    std::vector<Cell> AllPositionsWithin() const;
    // The cells touching a side, corners excluded: per row the left then the right neighbour, then per
    // column the one below then the one above.
    std::vector<Cell> AllPositionNextTo() const;

    bool operator==(const GridBound&) const = default;
};

inline std::vector<Cell> GridBound::AllPositionsWithin() const {
    std::vector<Cell> cells;
    if (size.x <= 0 || size.y <= 0) return cells;
    cells.reserve(size_t(size.x) * size_t(size.y));
    for (int32_t x = position.x; x < position.x + size.x; ++x)
        for (int32_t y = position.y; y < position.y + size.y; ++y) cells.push_back({x, y});
    return cells;
}

inline std::vector<Cell> GridBound::AllPositionNextTo() const {
    std::vector<Cell> cells;
    for (int32_t y = position.y; y < position.y + size.y; ++y) {
        cells.push_back({position.x - 1, y});
        cells.push_back({position.x + size.x, y});
    }
    for (int32_t x = position.x; x < position.x + size.x; ++x) {
        cells.push_back({x, position.y - 1});
        cells.push_back({x, position.y + size.y});
    }
    return cells;
}

}  // namespace isle::world
