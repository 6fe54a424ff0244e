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
    Cell WorldToCell(engine::Vec3 point) const {
        const engine::GridLayout* layout = gridLayout.get();
        return layout ? TileMapExtension::WorldToCell(*layout, point) : Cell{};
    }
};

}  // namespace isle::world
