// GroundGrid: a second layout on the island scene with the build grid's two conversions.
#pragma once
#include "engine/game_object.h"
#include "engine/ref.h"
#include "world/tile_map_extension.h"

namespace isle::world {

class GroundGrid : public engine::Component {
public:
    engine::Ref<engine::GridLayout> gridLayout;

    engine::Vec3 CellToWorld(Cell cell) const {
        const engine::GridLayout* layout = gridLayout.get();
        return layout ? TileMapExtension::CellToWorld(*layout, cell) : engine::Vec3{};
    }
    // The point's z is ignored: the layout's own plane is used.
    Cell WorldToCell(engine::Vec3 point) const {
        const engine::GridLayout* layout = gridLayout.get();
        if (!layout) return {};
        const engine::Vec3Int c = layout->WorldToCell({point.x, point.y, layout->CellToWorld({0, 0, 0}).z});
        return {c.x, c.y};
    }
};

}  // namespace isle::world
