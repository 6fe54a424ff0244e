// Authoring commands of the island scenes: MapToolHelper turns the objects authored under the holder
// layers back into tiles; TileHelper swaps one tile for another on a layer. Nothing in the game calls
// them; the people who build the islands do.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/tile_layer.h"
#include "world/grid_build_system.h"

namespace isle::world {

class MapToolHelper : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "MapToolHelper";
    engine::TilePtr buildableTileBase, roadTileBase, bridgeTileBase;
    engine::Ref<engine::TileLayer> prefabTileMap, groundTileMap, cloudTileMap, roadTileMap, bridgeTileMap;
    std::vector<std::string> prefabs;  // template keys
    std::vector<engine::TilePtr> tileBases;

    engine::TileLayer* PrefabHolderTileMap();
    engine::TileLayer* CloudTileMap();

    void ReplacePrefabWithTile();
    void ReplaceTileWithPrefab();
    engine::TilePtr GetTileBase(const std::string& name) const;
    std::optional<std::string> GetPrefab(const std::string& name) const;

private:
    GridBuildSystem* Grid();
    // Each child named with one of the prefixes becomes the tile of its name on the layer.
    void ChildrenToTiles(engine::TileLayer* layer, const std::vector<std::string>& prefixes);
    engine::Ref<GridBuildSystem> gbs;
};

class TileHelper : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "TileHelper";
    engine::Ref<engine::TileLayer> tilemap;
    engine::TilePtr currentTile, replateTile;

    void ReplaceTileWithTile();
};

}  // namespace isle::world
