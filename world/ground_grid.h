// GroundGrid: a second layout on the island scene with the build grid's two conversions.
#pragma once
#include "engine/game_object.h"
#include "world/tile_map.h"

namespace isle::world {

class GroundGrid : public engine::Component {
public:
    GridLayout gridLayout;

    engine::Vec3 CellToWorld(Cell cell) const { return TileMapExtension::CellToWorld(gridLayout, cell); }
    // The point's z is ignored: the layout's own z is used.
    Cell WorldToCell(engine::Vec3 point) const {
        const engine::Vec3Int c = gridLayout.WorldToCell({point.x, point.y, gridLayout.position.z});
        return {c.x, c.y};
    }
};

}  // namespace isle::world
