/*
 * Converts authored objects to tiles and swaps tiles in place. MapToolHelper reaches its two
 * layers through the scene's GridBuildSystem, writes a tile at the cell under each matching child
 * and then destroys the child. TileHelper works on the one layer it is given, walking the cells
 * within its bounds. Problems with the setup are logged and leave the layer untouched.
 */
#include "world/tools/map_tool_helper.h"

#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::world {
namespace {
bool StartsWithAny(const std::string& name, const std::vector<std::string>& prefixes) {
    for (const auto& p : prefixes)
        if (name.rfind(p, 0) == 0) return true;
    return false;
}
}  // namespace

GridBuildSystem* MapToolHelper::Grid() {
    // Looked up on first use and again whenever the kept ref is empty; without a build grid in the
    // scene both layer getters return null.
    if (!gbs) gbs = engine::Runtime::Current().FindObjectOfType<GridBuildSystem>();
    return gbs.get();
}

engine::TileLayer* MapToolHelper::PrefabHolderTileMap() {
    GridBuildSystem* g = Grid();
    return g ? g->prefabTileMap.get() : nullptr;
}

engine::TileLayer* MapToolHelper::CloudTileMap() {
    GridBuildSystem* g = Grid();
    return g ? g->cloudTileMap.get() : nullptr;
}

void MapToolHelper::ChildrenToTiles(engine::TileLayer* layer, const std::vector<std::string>& prefixes) {
    if (!layer) {
        engine::Log::Error("MapToolHelper", "no build grid layer to write the tiles on");
        return;
    }
    // Destruction lands at the end of the frame, so the children are read once, before any goes.
    std::vector<engine::GameObject*> children;
    for (const auto& child : layer->gameObject().children()) children.push_back(child.get());
    for (engine::GameObject* child : children) {
        if (!StartsWithAny(child->name, prefixes)) continue;
        // A name with no entry in tileBases gives a null tile, which leaves the cell empty, and
        // the child is destroyed all the same.
        layer->SetTile(layer->WorldToCell(child->transform().position()), GetTileBase(child->name));
        engine::GameObject::Destroy(child);
    }
}

void MapToolHelper::ReplacePrefabWithTile() {
    // "r" has no underscore, so it takes "rock" as well as "r_stone".
    ChildrenToTiles(PrefabHolderTileMap(), {"b_", "r"});
    ChildrenToTiles(CloudTileMap(), {"c_"});
}

// Places no objects: it only fits the bounds of both layers to their tiles, and a missing layer is
// passed over.
void MapToolHelper::ReplaceTileWithPrefab() {
    if (engine::TileLayer* holder = PrefabHolderTileMap()) holder->CompressBounds();
    if (engine::TileLayer* cloud = CloudTileMap()) cloud->CompressBounds();
}

// The first entry of that name wins, and null entries in the list are skipped.
engine::TilePtr MapToolHelper::GetTileBase(const std::string& name) const {
    for (const auto& t : tileBases)
        if (t && t->name == name) return t;
    return nullptr;
}

std::optional<std::string> MapToolHelper::GetPrefab(const std::string& name) const {
    for (const auto& p : prefabs)
        if (p == name) return p;
    return std::nullopt;
}

void TileHelper::ReplaceTileWithTile() {
    engine::TileLayer* layer = tilemap.get();
    if (!layer || !currentTile) {
        engine::Log::Error("TileHelper", "ReplaceTileWithTile: set the layer and the tile to replace");
        return;
    }
    for (const engine::Vec3Int& cell : layer->cellBounds().allPositionsWithin()) {
        const engine::TileBase* tile = layer->GetTile(cell);
        if (!tile) continue;
        // An empty sprite never matches, otherwise two tiles without art would count as the same.
        const bool sameSprite = !tile->sprite.empty() && tile->sprite == currentTile->sprite;
        if (!sameSprite && tile->name != currentTile->name) continue;
        const std::string sprite = tile->sprite;  // the cell's tile goes with SetTile
        // The replacement is not checked above, so a null one clears the matching cells.
        layer->SetTile(cell, replateTile);
        if (!sprite.empty()) engine::Log::Info("TileHelper", sprite);
    }
}

}  // namespace isle::world
