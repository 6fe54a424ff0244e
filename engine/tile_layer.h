// Sparse tile layers: which tile sits on which cell, the layer's bounds and their shrinking to the tiles.
// A layer sits under a GridLayout (on its object or a parent) that turns its cells into world points.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

namespace isle::engine {

class GridLayout;

// A tile asset, known by name. Layers hold tiles by shared pointer, so two cells with the same asset
// compare equal.
struct TileBase {
    std::string name;
    std::string sprite;  // the sprite drawn for it; empty for invisible marker tiles
};
using TilePtr = std::shared_ptr<const TileBase>;

// The per-runtime tile assets, one instance per name (scenes name their tiles).
class TileAssets {
public:
    static TileAssets& Current();
    // The asset of that name, made on first use (sprite = name).
    TilePtr Get(const std::string& name);
    TilePtr Find(const std::string& name) const;
    void Add(TilePtr tile);

private:
    std::map<std::string, TilePtr> tiles_;
};

// An integer box: `position` is the lowest corner, `size` the extent on each axis (cells).
struct BoundsInt {
    Vec3Int position;
    Vec3Int size;
    Vec3Int min() const { return position; }
    Vec3Int max() const { return {position.x + size.x, position.y + size.y, position.z + size.z}; }  // exclusive
    bool Contains(Vec3Int c) const {
        return c.x >= position.x && c.x < position.x + size.x && c.y >= position.y && c.y < position.y + size.y &&
               c.z >= position.z && c.z < position.z + size.z;
    }
    // Every cell, x outermost, then y, then z.
    std::vector<Vec3Int> allPositionsWithin() const;
    bool operator==(const BoundsInt&) const = default;
};

class TileLayer : public Clonable<TileLayer> {
public:
    DrawRole drawRole() const override { return DrawRole::TileLayer; }
    const TileBase* GetTile(Vec3Int cell) const;
    TilePtr GetTilePtr(Vec3Int cell) const;
    bool HasTile(Vec3Int cell) const { return tiles_.count(cell) > 0; }
    // nullptr clears the cell. Setting grows the bounds; clearing never shrinks them (CompressBounds does).
    void SetTile(Vec3Int cell, TilePtr tile);
    void ClearAllTiles();
    size_t tileCount() const { return tiles_.size(); }

    // Bounds of every cell ever set since the last compression (or clear).
    const BoundsInt& cellBounds() const { return bounds_; }
    // Shrinks the bounds to the cells that hold a tile (zero size at the origin for an empty layer).
    void CompressBounds();

    // Every tile, in the order of BoundsInt::allPositionsWithin restricted to set cells.
    void ForEachTile(const std::function<void(Vec3Int, const TileBase&)>& fn) const;
    // Tiles of every cell of `area`, null for empty cells, in allPositionsWithin order.
    std::vector<const TileBase*> GetTilesBlock(const BoundsInt& area) const;

    // The layout of this layer's object or its parents; null when there is none.
    GridLayout* layoutGrid() const;
    Vec3 CellToWorld(Vec3Int cell) const;
    Vec3Int WorldToCell(Vec3 world) const;

    // Fields: {"tiles": [{"cell": [x, y] or [x, y, z], "tile": "name"}, ...]}.
    void ReadFields(const nlohmann::json& fields) override;

private:
    struct CellOrder {
        bool operator()(const Vec3Int& a, const Vec3Int& b) const {
            if (a.x != b.x) return a.x < b.x;
            if (a.y != b.y) return a.y < b.y;
            return a.z < b.z;
        }
    };
    void Grow(Vec3Int cell);
    std::map<Vec3Int, TilePtr, CellOrder> tiles_;
    BoundsInt bounds_;
};

}  // namespace isle::engine
