// Placement of map objects on the build grid.
#include "world/grid_object.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "world/grid_build_system.h"

namespace isle::world {

// Copies the fields only. The new object holds no cells on either grid until its own Init runs.
GridObject::GridObject(const GridObject& other)
    : engine::Component(other),
      area(std::make_shared<GridBound>(*other.area)),
      OriginPos(other.OriginPos),
      isObstacle(other.isObstacle) {}

engine::Vec3 GridObject::WorldPos() const {
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    return grid ? grid->CellToWorld(area->position) : engine::Vec3{};
}

void GridObject::ReadFields(const nlohmann::json& fields) {
    // Starts from the current size, so that is what remains if the field is not read. The casts
    // drop fractions: 2.9 becomes 2.
    engine::Vec2 size{float(area->size.x), float(area->size.y)};
    engine::ReadField(fields, "size", size);
    area->size = {int32_t(size.x), int32_t(size.y)};
    engine::ReadField(fields, "isObstacle", isObstacle);
}

void GridObject::Init(Cell cell) {
    OriginPos = cell;
    // Must come before the subscriptions, which take their cells from the area. An object already
    // placed has to be unsubscribed before Init is called again.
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

// Releases the cells the area covers now. If the area moved from (1,1) to (5,0) first, the cells
// around (1,1) would stay taken.
void GridObject::UnsubscribeOccupiedTiles() {
    if (GridBuildSystem* grid = GridBuildSystem::Instance()) grid->UnsubscribeOccupiedTiles(*area, &gameObject());
}

}  // namespace isle::world
