// Placement of map objects on the build grid.
#include "world/grid_object.h"

#include "engine/log.h"
#include "world/grid_build_system.h"

namespace isle::world {

GridObject::GridObject(const GridObject& other)
    : engine::Component(other),
      area(std::make_shared<GridBound>(*other.area)),
      OriginPos(other.OriginPos),
      isObstacle(other.isObstacle) {}

engine::Vec3 GridObject::WorldPos() const {
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    return grid ? grid->CellToWorld(area->position) : engine::Vec3{};
}

void GridObject::Init(Cell cell) {
    OriginPos = cell;
    area->position = cell;
    GridBuildSystem* grid = GridBuildSystem::Instance();
    if (!grid) {
        engine::Log::Error("GridObject", "Init: no build grid in the scene");
        return;
    }
    transform().SetPosition(grid->CellToWorld(cell));
    if (isObstacle) {
        SubscribeOccupiedTiles();
        SubscribeObstacle();
    }
}

void GridObject::SubscribeOccupiedTiles() {
    if (GridBuildSystem* grid = GridBuildSystem::Instance()) grid->SubscribeOccupiedTiles(*area, &gameObject());
}

void GridObject::UnsubscribeOccupiedTiles() {
    if (GridBuildSystem* grid = GridBuildSystem::Instance()) grid->UnsubscribeOccupiedTiles(*area, &gameObject());
}

}  // namespace isle::world
