// Build grid of an island scene.
#include "world/grid_build_system.h"

#include <algorithm>

#include "engine/log.h"

namespace isle::world {

// A type that is not in the table gives null, the same answer as TileType::None.
engine::TilePtr GridBuildSystem::TileOf(TileType type) const {
    auto it = tileBases_.find(type);
    return it == tileBases_.end() ? nullptr : it->second;
}

// Only the names are kept here; the children and tiles they stand for are looked up in
// ResolveSceneFields, when the grid registers.
void GridBuildSystem::ReadFields(const nlohmann::json& fields) {
    for (const char* key : {"buildableTileMap", "tempTileMap", "prefabTileMap", "decorationTileMap", "cloudTileMap",
                            "roadTileMap", "secondaryMineralTileMap", "baseFarm", "baseBuilding", "buildableTile",
                            "roadTile", "greenTile", "redTile"}) {
        std::string name;
        engine::ReadField(fields, key, name);
        // An empty name is not stored, so a field left blank is later skipped in silence, while a
        // name without a matching child is logged.
        if (!name.empty()) sceneNames_[key] = name;
    }
}

// Fills only the references that are still empty, so one that was set directly wins over its name
// and running this again does no harm.
void GridBuildSystem::ResolveSceneFields() {
    if (!gridLayout) gridLayout = gameObject().GetComponent<engine::GridLayout>();
    auto child = [this](const char* key) -> engine::GameObject* {
        auto it = sceneNames_.find(key);
        if (it == sceneNames_.end()) return nullptr;
        engine::GameObject* found = gameObject().Find(it->second);
        if (!found) engine::Log::Error("GridBuildSystem", std::string(key) + ": no child named " + it->second);
        return found;
    };
    auto layer = [&](const char* key, engine::Ref<engine::TileLayer>& out) {
        if (out) return;
        // A child that exists but has no TileLayer leaves the reference empty without a log entry.
        if (engine::GameObject* go = child(key)) out = go->GetComponent<engine::TileLayer>();
    };
    layer("buildableTileMap", buildableTileMap);
    layer("tempTileMap", tempTileMap);
    layer("prefabTileMap", prefabTileMap);
    layer("decorationTileMap", decorationTileMap);
    layer("cloudTileMap", cloudTileMap);
    layer("roadTileMap", roadTileMap);
    layer("secondaryMineralTileMap", secondaryMineralTileMap);
    if (!baseFarm) baseFarm = child("baseFarm");
    if (!baseBuilding) baseBuilding = child("baseBuilding");
    // Tiles are assets, so their names are looked up in TileAssets and not among the children.
    auto tile = [this](const char* key, engine::TilePtr& out) {
        auto it = sceneNames_.find(key);
        if (!out && it != sceneNames_.end()) out = engine::TileAssets::Current().Get(it->second);
    };
    tile("buildableTile", buildableTileBase);
    tile("roadTile", roadTileBase);
    tile("greenTile", greenTileBase);
    tile("redTile", redTileBase);
}

void GridBuildSystem::OnRegistration() {
    // Names must be resolved before the table is filled, because the table takes the tile pointers
    // as they are at that moment.
    if (!sceneNames_.empty()) ResolveSceneFields();
    tileBases_.clear();
    tileBases_[TileType::None] = nullptr;
    tileBases_[TileType::Placeable] = greenTileBase;
    tileBases_[TileType::Unplaceable] = redTileBase;
    tileBases_[TileType::Buildable] = buildableTileBase;
}

// Paints every cell of the area instead of stopping at the first bad one, so the player sees which
// cells are in the way. A 2 by 2 area with one occupied cell gets one red and three green tiles,
// and listeners receive false. An area without cells reports true, even with forceAllRed.
void GridBuildSystem::DrawMoveTiles(const GridBound& area, bool forceAllRed) {
    engine::TileLayer* temp = tempTileMap.get();
    if (!temp) {
        engine::Log::Error("GridBuildSystem", "DrawMoveTiles: no preview layer in the scene");
        return;
    }
    // The old preview goes first, or its tiles would stay behind when the area moves.
    ClearArea();
    bool allFree = true;
    for (const Cell& c : area.AllPositionsWithin()) {
        if (forceAllRed || !IsTilePlaceable(c)) {
            TileMapExtension::SetTile(*temp, c, TileOf(TileType::Unplaceable));
            allFree = false;
        } else {
            TileMapExtension::SetTile(*temp, c, TileOf(TileType::Placeable));
        }
    }
    if (onDrawMoveTiles.Count() > 0) onDrawMoveTiles.Invoke(allFree);
}

engine::Vec3 GridBuildSystem::CellToWorld(Cell cell) const {
    const engine::GridLayout* layout = gridLayout.get();
    if (!layout) {
        engine::Log::Error("GridBuildSystem", "CellToWorld: no grid layout in the scene");
        return {};
    }
    return TileMapExtension::CellToWorld(*layout, cell);
}

Cell GridBuildSystem::WorldToCell(engine::Vec3 point) const {
    const engine::GridLayout* layout = gridLayout.get();
    if (!layout) {
        engine::Log::Error("GridBuildSystem", "WorldToCell: no grid layout in the scene");
        return {};
    }
    return TileMapExtension::WorldToCell(*layout, point);
}

Cell GridBuildSystem::ScreenToCell(engine::Vec3 screenPoint) const {
    // The camera is looked up on first use and kept; once the reference is empty again, the next
    // call looks for a new one.
    if (!mainCamera_) mainCamera_ = engine::Camera::main();
    const engine::Camera* cam = mainCamera_.get();
    if (!cam) {
        engine::Log::Error("GridBuildSystem", "ScreenToCell: no main camera");
        return {};
    }
    return WorldToCell(cam->ScreenToWorldPoint(screenPoint));
}

// Drops the cells on the edge of the bounding box and keeps the rest in their order. Cells
// covering x 0 to 3 and y 0 to 2 leave (1, 1) and (2, 1). A 2 by 2 block is all edge, so it comes
// back whole: the result is empty only for empty input.
std::vector<Cell> GridBuildSystem::GetCenterCells(const std::vector<Cell>& cells) {
    if (cells.empty()) return cells;
    int32_t minX = cells[0].x, maxX = minX, minY = cells[0].y, maxY = minY;
    for (const Cell& c : cells) {
        minX = std::min(minX, c.x); maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y); maxY = std::max(maxY, c.y);
    }
    std::vector<Cell> inner;
    for (const Cell& c : cells)
        if (c.x != minX && c.x != maxX && c.y != minY && c.y != maxY) inner.push_back(c);
    return inner.empty() ? cells : inner;
}

// Rebuilds the occupancy table from the buildable layer and empties every cell, so objects must
// subscribe after this call, and again after each later one.
void GridBuildSystem::InitMap() {
    engine::TileLayer* buildable = buildableTileMap.get();
    if (!buildable) {
        engine::Log::Error("GridBuildSystem", "InitMap: no buildable layer in the scene");
        // Table and extent are reset together, since an index computed from one is used in the
        // other.
        occupiedTiles_.clear();
        extent_ = {};
        return;
    }
    // The bounds are tightened before they are read, so the table has no room for unused margins.
    buildable->CompressBounds();
    extent_ = GridExtent(buildable->cellBounds());
    occupiedTiles_.assign(extent_.size(), OccupantSet{});
}

// A cell is free when it lies inside the extent, carries the buildable tile itself (compared by
// pointer) and has no occupant. The index check comes first because the table is read with that
// index.
bool GridBuildSystem::IsTilePlaceable(Cell cell) const {
    const int64_t i = IndexOf(cell);
    if (i < 0) return false;
    const engine::TileLayer* buildable = buildableTileMap.get();
    if (!buildable || !buildableTileBase || TileMapExtension::GetTile(*buildable, cell) != buildableTileBase.get()) return false;
    return occupiedTiles_[size_t(i)].empty();
}

// One cell outside the extent is enough to refuse the area; an area without cells is accepted.
bool GridBuildSystem::CanTakeArea(const GridBound& area) const {
    for (const Cell& c : area.AllPositionsWithin())
        if (!IsTilePlaceable(c)) return false;
    return true;
}

// The result says whether the cell is on the map, not whether it is occupied: a free cell gives
// true and an empty set. The pointer leads into the table and must not be kept across InitMap.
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
    // Off the map the caller gets a shared empty set, so it can loop over the result without a
    // check.
    return i < 0 ? emptySet_ : occupiedTiles_[size_t(i)];
}

// Cells off the map are skipped, so an object that juts out is still listed on the cells inside.
void GridBuildSystem::SubscribeOccupiedTiles(const GridBound& bounds, GridOccupant* object) {
    for (const Cell& c : bounds.AllPositionsWithin())
        if (const int64_t i = IndexOf(c); i >= 0) occupiedTiles_[size_t(i)].Add(object);
}

// Pass the bounds used to subscribe: cells outside the given bounds keep the object, so a moved
// object has to leave its old area before its bounds change.
void GridBuildSystem::UnsubscribeOccupiedTiles(const GridBound& bounds, GridOccupant* object) {
    for (const Cell& c : bounds.AllPositionsWithin())
        if (const int64_t i = IndexOf(c); i >= 0) occupiedTiles_[size_t(i)].Remove(object);
}

}  // namespace isle::world
