// Sparse tile layers and the runtime's tile assets.
#include "engine/tile_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/grid_layout.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace isle::engine {

TileAssets& TileAssets::Current() { return Runtime::Current().Get<TileAssets>(); }

// Every caller asking for the same name shares one object, which is why tiles can be compared by
// pointer. An unknown name is no error: it makes a tile whose sprite is the name itself. Find is
// the lookup that makes nothing.
TilePtr TileAssets::Get(const std::string& name) {
    auto it = tiles_.find(name);
    if (it != tiles_.end()) return it->second;
    auto tile = std::make_shared<const TileBase>(TileBase{name, name});
    tiles_.emplace(name, tile);
    return tile;
}

TilePtr TileAssets::Find(const std::string& name) const {
    auto it = tiles_.find(name);
    return it == tiles_.end() ? nullptr : it->second;
}

// Replaces an asset of the same name. Cells already holding the earlier one keep it through their
// shared pointer; only later lookups see the new one.
void TileAssets::Add(TilePtr tile) {
    if (!tile) return;
    // The move is only a cast until the assignment runs, so the key is still read from a valid
    // pointer.
    tiles_[tile->name] = std::move(tile);
}

std::vector<Vec3Int> BoundsInt::allPositionsWithin() const {
    std::vector<Vec3Int> out;
    // A flat or negative box has no cells, and a negative product must not reach reserve.
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) return out;
    // Casting the first factor makes the whole product size_t, so large boxes don't overflow int.
    out.reserve(static_cast<size_t>(size.x) * size.y * size.z);
    for (int x = position.x; x < position.x + size.x; ++x)
        for (int y = position.y; y < position.y + size.y; ++y)
            for (int z = position.z; z < position.z + size.z; ++z) out.push_back({x, y, z});
    return out;
}

const TileBase* TileLayer::GetTile(Vec3Int cell) const {
    auto it = tiles_.find(cell);
    return it == tiles_.end() ? nullptr : it->second.get();
}

TilePtr TileLayer::GetTilePtr(Vec3Int cell) const {
    auto it = tiles_.find(cell);
    return it == tiles_.end() ? nullptr : it->second;
}

void TileLayer::Grow(Vec3Int c) {
    // An empty box is replaced, not extended. Otherwise its corner at the origin would count as a
    // set cell, and a first tile at (5, 5, 0) would give a 6 by 6 box.
    if (bounds_.size.x <= 0 || bounds_.size.y <= 0 || bounds_.size.z <= 0) {
        bounds_ = {c, {1, 1, 1}};
        return;
    }
    Vec3Int lo = bounds_.min(), hi = bounds_.max();
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    // The upper corner is exclusive, hence the + 1. A box holding only (-2, 0, 0) that takes in
    // (3, 5, 0) runs from (-2, 0, 0) to (4, 6, 1), a size of (6, 6, 1).
    hi = {std::max(hi.x, c.x + 1), std::max(hi.y, c.y + 1), std::max(hi.z, c.z + 1)};
    bounds_ = {lo, {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}};
}

void TileLayer::SetTile(Vec3Int cell, TilePtr tile) {
    if (!tile) {
        tiles_.erase(cell);
        return;
    }
    tiles_[cell] = std::move(tile);
    Grow(cell);
}

void TileLayer::ClearAllTiles() {
    tiles_.clear();
    bounds_ = {};
}

void TileLayer::CompressBounds() {
    // Grow can only widen, so the box must be emptied before it is rebuilt from the remaining
    // tiles.
    bounds_ = {};
    for (auto& [cell, tile] : tiles_) Grow(cell);
}

void TileLayer::ForEachTile(const std::function<void(Vec3Int, const TileBase&)>& fn) const {
    // The map is ordered x, then y, then z: the same order as allPositionsWithin.
    auto copy = tiles_;  // the callback may change the layer
    // The callback sees the tiles as they were at the start: one cleared during the pass is still
    // visited, and the copy's shared pointers keep it alive until the pass ends.
    for (auto& [cell, tile] : copy) fn(cell, *tile);
}

// The entry for a cell is at dx * size.y * size.z + dy * size.z + dz, counted from the area's
// corner. The pointers don't own their tiles.
std::vector<const TileBase*> TileLayer::GetTilesBlock(const BoundsInt& area) const {
    std::vector<const TileBase*> out;
    for (Vec3Int c : area.allPositionsWithin()) out.push_back(GetTile(c));
    return out;
}

GridLayout* TileLayer::layoutGrid() const {
    // A layer not yet awake may not sit on an object at all (tests use bare layers).
    if (!awakened()) return nullptr;
    return gameObject().GetComponentInParent<GridLayout>(true);
}

Vec3 TileLayer::CellToWorld(Vec3Int cell) const {
    GridLayout* g = layoutGrid();
    return g ? g->CellToWorld(cell) : Vec3(float(cell.x), float(cell.y), float(cell.z));
}

Vec3Int TileLayer::WorldToCell(Vec3 world) const {
    GridLayout* g = layoutGrid();
    if (g) return g->WorldToCell(world);
    // Floor, not a plain cast, which rounds towards zero: x = -0.5 belongs to cell -1, but a cast
    // would put it in cell 0.
    return {int32_t(std::floor(world.x)), int32_t(std::floor(world.y)), int32_t(std::floor(world.z))};
}

// Entries are added to the tiles already held, and a later entry for the same cell wins. SetTile
// also grows the bounds.
void TileLayer::ReadFields(const nlohmann::json& fields) {
    auto it = fields.find("tiles");
    if (it == fields.end()) return;
    if (!it->is_array()) throw FieldError("field 'tiles' must be an array");
    auto& assets = TileAssets::Current();
    for (auto& t : *it) {
        auto c = t.find("cell");
        auto n = t.find("tile");
        // The order matters: the checks for missing keys stop the chain before c or n is
        // dereferenced.
        if (!t.is_object() || c == t.end() || n == t.end() || !c->is_array() || c->size() < 2 || c->size() > 3 ||
            !n->is_string())
            throw FieldError("malformed tile entry " + t.dump());
        for (auto& v : *c)
            if (!v.is_number_integer()) throw FieldError("malformed tile cell " + c->dump());
        // A two-number cell lies on z = 0, so [3, 1] and [3, 1, 0] name the same cell.
        Vec3Int cell{(*c)[0].get<int32_t>(), (*c)[1].get<int32_t>(), c->size() == 3 ? (*c)[2].get<int32_t>() : 0};
        SetTile(cell, assets.Get(n->get<std::string>()));
    }
}

}  // namespace isle::engine
