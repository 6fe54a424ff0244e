// GridBuildSystem: the island's build grid. Which cells carry the buildable tile, who stands on each
// cell, cell <-> world <-> screen conversions and the green/red preview of a footprint being placed.
#pragma once
#include <functional>
#include <memory>  // engine/event.h uses shared_ptr without including it
#include <map>
#include <vector>

#include "engine/camera.h"
#include "engine/event.h"
#include "engine/scene_singleton.h"
#include "world/grid_bound.h"
#include "world/grid_extent.h"
#include "world/occupant_set.h"
#include "world/tile_map_extension.h"

namespace isle::world {

enum class TileType : int32_t { None = 0, Buildable = 1, Placeable = 2, Unplaceable = 3 };

class GridBuildSystem : public engine::SceneSingleton<GridBuildSystem> {
public:
    // Raised after each preview painting: true when every painted cell was free.
    engine::Event<bool> onDrawMoveTiles;

    // ---- scene content ----
    engine::Ref<engine::GridLayout> gridLayout;
    engine::Ref<engine::TileLayer> buildableTileMap;  // its bounds are the extent of the build and walkable grids
    engine::Ref<engine::TileLayer> tempTileMap;       // move preview
    engine::Ref<engine::TileLayer> prefabTileMap;     // holder of the authored objects
    engine::Ref<engine::TileLayer> decorationTileMap; // present in the scene, read by no code
    engine::Ref<engine::TileLayer> cloudTileMap;      // parent of the fog clouds
    engine::Ref<engine::TileLayer> roadTileMap;
    engine::Ref<engine::TileLayer> secondaryMineralTileMap;
    engine::TilePtr buildableTileBase, roadTileBase, greenTileBase, redTileBase;
    engine::Ref<engine::GameObject> baseFarm, baseBuilding;

    void OnRegistration() override;
    // Scene documents name the layers and parents by child name and the tiles by asset name; they
    // are looked up when the grid registers.
    void ReadFields(const nlohmann::json& fields) override;
    void InitMap();

    void ClearArea() {
        if (engine::TileLayer* t = tempTileMap.get()) t->ClearAllTiles();
    }
    void DrawMoveTiles(const GridBound& area, bool forceAllRed);
    engine::TilePtr TileOf(TileType type) const;

    engine::Vec3 CellToWorld(Cell cell) const;
    Cell WorldToCell(engine::Vec3 point) const;
    Cell ScreenToCell(engine::Vec3 screenPoint) const;
    static std::vector<Cell> GetCenterCells(const std::vector<Cell>& cells);

    bool IsTilePlaceable(Cell cell) const;
    bool CanTakeArea(const GridBound& area) const;

    bool TryGetObjectsAtTile(Cell cell, const OccupantSet*& set) const;
    const OccupantSet& GetAllObjectAtTile(Cell cell) const;
    void SubscribeOccupiedTiles(const GridBound& bounds, GridOccupant* object);
    void UnsubscribeOccupiedTiles(const GridBound& bounds, GridOccupant* object);

    int32_t offsetMapX() const { return extent_.offsetX; }
    int32_t offsetMapY() const { return extent_.offsetY; }
    int32_t width() const { return extent_.width; }
    int32_t height() const { return extent_.height; }

private:
    int64_t IndexOf(Cell cell) const { return extent_.IndexOf(cell); }

    void ResolveSceneFields();
    std::map<std::string, std::string> sceneNames_;  // field -> child or tile asset name
    std::map<TileType, engine::TilePtr> tileBases_;  // filled at registration
    mutable engine::Ref<engine::Camera> mainCamera_;  // looked up on first use and kept
    OccupantSet emptySet_;
    std::vector<OccupantSet> occupiedTiles_;  // by extent_.IndexOf
    GridExtent extent_;
};

}  // namespace isle::world
