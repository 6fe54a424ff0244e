// Build grid of an island scene.
#include "world/grid_build_system.h"

namespace isle::world {

void GridBuildSystem::OnRegistration() {
    tileBases_.clear();
    tileBases_[TileType::None] = nullptr;
    tileBases_[TileType::Placeable] = greenTileBase;
    tileBases_[TileType::Unplaceable] = redTileBase;
    tileBases_[TileType::Buildable] = buildableTileBase;
}

void GridBuildSystem::InitMap() {
    buildableTileMap.CompressBounds();
    const BoundsInt& b = buildableTileMap.cellBounds();
    offsetMapX_ = b.xMin();
    offsetMapY_ = b.yMin();
    width_ = b.size.x;
    height_ = b.size.y;
    occupiedTiles_.assign(size_t(width_) * size_t(height_), OccupantSet{});
}

bool GridBuildSystem::IsTilePlaceable(Cell cell) const {
    const int64_t i = IndexOf(cell);
    if (i < 0) return false;
    if (TileMapExtension::GetTile(buildableTileMap, cell) != buildableTileBase || !buildableTileBase) return false;
    return occupiedTiles_[size_t(i)].empty();
}

bool GridBuildSystem::CanTakeArea(const GridBound& area) const {
    for (const Cell& c : area.AllPositionsWithin())
        if (!IsTilePlaceable(c)) return false;
    return true;
}

bool GridBuildSystem::TryGetObjectsAtTile(Cell cell, const OccupantSet*& set) const {
    const int64_t i = IndexOf(cell);
    if (i < 0) {
        set = nullptr;
        return false;
    }
    set = &occupiedTiles_[size_t(i)];
    return true;
}

const OccupantSet& GridBuildSystem::GetAllObjectAtTile(Cell cell) const {
    const int64_t i = IndexOf(cell);
    return i < 0 ? emptySet_ : occupiedTiles_[size_t(i)];
}

void GridBuildSystem::SubscribeOccupiedTiles(const GridBound& bounds, GridOccupant* object) {
    for (const Cell& c : bounds.AllPositionsWithin())
        if (const int64_t i = IndexOf(c); i >= 0) occupiedTiles_[size_t(i)].Add(object);
}

void GridBuildSystem::UnsubscribeOccupiedTiles(const GridBound& bounds, GridOccupant* object) {
    for (const Cell& c : bounds.AllPositionsWithin())
        if (const int64_t i = IndexOf(c); i >= 0) occupiedTiles_[size_t(i)].Remove(object);
}

}  // namespace isle::world
