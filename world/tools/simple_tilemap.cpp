// The mesh map: six vertices per tile (two triangles), UVs picked from the sheet by index.
#include "world/tools/simple_tilemap.h"

#include <cmath>

#include "engine/log.h"
#include "engine/scene.h"

namespace isle::world {
namespace {
constexpr const char* CLS = "SimpleTilemap";
}

// Only reports a missing sheet; BuildMap still runs without one and leaves the texture key empty.
void SimpleTilemap::Awake() {
    if (!tilemap) engine::Log::Error(CLS, "Need to attach a tilemap reference to SimpleTilemap script.");
}

void SimpleTilemap::ReadFields(const nlohmann::json& fields) {
    // The enum is read through an int that starts at the current value. 1 selects Isometric and
    // any other number Standard.
    int type = int(mapRenderType);
    engine::ReadField(fields, "mapRenderType", type);
    mapRenderType = type == 1 ? MapRenderType::Isometric : MapRenderType::Standard;
    engine::ReadField(fields, "mapSizeX", mapSizeX);
    engine::ReadField(fields, "mapSizeY", mapSizeY);
    engine::ReadField(fields, "tileWidth", tileWidth);
    engine::ReadField(fields, "tileHeight", tileHeight);
    engine::ReadField(fields, "tileArtHeightFraction", tileArtHeightFraction);
    engine::ReadField(fields, "tilePivotY", tilePivotY);
    engine::ReadField(fields, "renderSpacing", renderSpacing);
    engine::ReadField(fields, "tilemapMaterial", tilemapMaterial);
    std::string sheet;
    engine::ReadField(fields, "tilemap", sheet);
    // An empty or absent name leaves the sprite that is already set.
    if (!sheet.empty()) tilemap = engine::Sprite{sheet, {}};
    engine::ReadField(fields, "defaultTilemapIndex", defaultTilemapIndex);
    engine::ReadField(fields, "tileColumns", tileColumns);
    engine::ReadField(fields, "tileRows", tileRows);
}

// Rebuilds all the mesh data from the current sizes and returns false, with the old mesh
// untouched, when they are unusable. A map size of 0 passes and gives an empty mesh.
bool SimpleTilemap::BuildMap() {
    // Sizes come from the scene: a zero divisor or a negative count would crash the build.
    if (mapSizeX < 0 || mapSizeY < 0 || tileColumns < 1 || tileRows < 1) {
        engine::Log::Error(CLS, "BuildMap: map size and sheet size must be positive");
        return false;
    }
    materialTexture = tilemap ? tilemap->key : std::string();
    MapMesh.Clear();
    tileUVWidth = 1.0f / float(tileColumns);
    tileUVHeight = 1.0f / float(tileRows);
    // Widened before multiplying, so a large map does not overflow int.
    MapInfo = MapData(size_t(mapSizeX) * size_t(mapSizeY) * 6);
    const engine::Vec3 origin = transform().position();
    const float w = float(tileWidth), h = float(tileHeight);
    for (int y = 0; y < mapSizeY; ++y) {
        for (int x = 0; x < mapSizeX; ++x) {
            // Tiles are stored row by row, six entries each: on a map 10 wide, tile (3, 2) starts
            // at 6 * 23 = 138. AssignSpriteToTile computes the same offset.
            const size_t b = 6 * (size_t(y) * size_t(mapSizeX) + size_t(x));
            const engine::Vec3 w0 = GetWorldPositionOfTile({x, y});
            // The position comes back with the object's origin added; it is taken off again
            // because the vertices are relative to the object.
            const engine::Vec3 p{w0.x - origin.x, w0.y - origin.y, w0.z - origin.z};
            const engine::Vec3 right{p.x + w, p.y, p.z}, down{p.x, p.y - h, p.z}, corner{p.x + w, p.y - h, p.z};
            // p is the tile's upper left corner and the quad hangs down from it. The corners
            // shared by both triangles are repeated, so no vertex is used twice and the indices
            // simply count up.
            const engine::Vec3 quad[6] = {p, right, down, right, corner, down};
            for (size_t i = 0; i < 6; ++i) {
                MapInfo.vertices[b + i] = quad[i];
                MapInfo.triangles[b + i] = int(b + i);
                MapInfo.normals[b + i] = {0, 0, 1};
            }
            // The mesh is not updated per tile; the single UpdateMesh after the loops copies
            // everything once.
            AssignSpriteToTile({x, y}, defaultTilemapIndex, false);
        }
    }
    UpdateMesh(true, true, true, true);
    return true;
}

// Points one tile's six UVs at a cell of the sheet. It needs a map built by BuildMap, which sets
// the UV cell size and the array it writes to.
void SimpleTilemap::AssignSpriteToTile(Tile tile, int index, bool updateMesh) {
    const size_t b = 6 * (size_t(tile.y) * size_t(mapSizeX) + size_t(tile.x));
    // InMap goes by the current map size and the last test by the arrays as built, so a size
    // raised after the build cannot lead to a write past the end.
    if (!InMap(tile) || tileColumns < 1 || tileRows < 1 || b + 6 > MapInfo.uv.size()) {
        engine::Log::Error(CLS, "AssignSpriteToTile: tile (" + std::to_string(tile.x) + ", " + std::to_string(tile.y) +
                                    ") is not on the built map");
        return;
    }
    // The column wraps at the sheet's width: with 4 columns, index 6 gives column 2.
    const int c = index % tileColumns;
    const int r = tileRows - 1 - index / tileRows;
    const float left = float(c) * tileUVWidth, right = left + tileUVWidth;
    // r counts from the bottom of the sheet, as v does: with 4 rows, r = 3 spans 0.75 to 1.
    const float bottom = float(r) * tileUVHeight, top = bottom + tileUVHeight;
    // Same corner order as the quad in BuildMap; changing one without the other would twist the
    // art.
    const engine::Vec2 uvs[6] = {{left, top}, {right, top}, {left, bottom}, {right, top}, {right, bottom}, {left, bottom}};
    for (size_t i = 0; i < 6; ++i) MapInfo.uv[b + i] = uvs[i];
    if (updateMesh) UpdateMesh(false, false, false, true);
}

// Copies only the arrays asked for, so a sprite change need not copy the geometry, then logs
// whatever problem the mesh reports.
void SimpleTilemap::UpdateMesh(bool vertices, bool triangles, bool normals, bool uvs) {
    if (vertices) MapMesh.vertices = MapInfo.vertices;
    if (triangles) MapMesh.triangles = MapInfo.triangles;
    if (normals) MapMesh.normals = MapInfo.normals;
    if (uvs) MapMesh.uv = MapInfo.uv;
    if (const std::string problem = MapMesh.Problem(); !problem.empty()) engine::Log::Error(CLS, "UpdateMesh: " + problem);
}

engine::Vec3 SimpleTilemap::GetWorldPositionOfTile(Tile tile) const {
    const float w = float(tileWidth), h = float(tileHeight), e = 2.0f * float(tileArtHeightFraction);
    const float x = float(tile.x), y = float(tile.y);
    // Isometric tiles step half a width per unit of x or y, up with y and down with x. With width
    // 64, height 64 and fraction 2, tile (2, 3) lies at (64 + 96, 48 - 32) = (160, 16).
    engine::Vec3 p = mapRenderType == MapRenderType::Standard
                         ? engine::Vec3{x * w, y * h}
                         : engine::Vec3{x * w / 2 + y * w / 2, y * h / e - x * h / e};
    // Depth depends on y - x, so isometric tiles on the same screen row share one z.
    p.z = renderSpacing * (y - x);
    const engine::Vec3 origin = transform().position();
    return {p.x + origin.x, p.y + origin.y, p.z + origin.z};
}

// Inverse of GetWorldPositionOfTile in x and y; z is ignored. Empty when the point is off the map
// or the tile size cannot be divided by.
std::optional<Tile> SimpleTilemap::GetTileAtWorldPosition(engine::Vec3 point) const {
    const engine::Vec3 origin = transform().position();
    const float dx = point.x - origin.x, dy = point.y - origin.y;
    int column = 0, row = 0;
    if (mapRenderType == MapRenderType::Isometric) {
        // The vertical step in whole units, which integer division can bring to 0: height 3 with
        // fraction 2 gives 3 / 4 = 0, caught below.
        const int step = tileArtHeightFraction > 0 ? tileHeight / (2 * tileArtHeightFraction) : 0;
        if (tileWidth == 0 || step == 0) {
            engine::Log::Error(CLS, "GetTileAtWorldPosition: the tile size gives no isometric step");
            return std::nullopt;
        }
        // a is (x + y) / 2 and b is (y - x) / 2, so their difference and sum give column and row.
        // With the sizes 64, 64 and 2 and a pivot of 64, offset (160, 16) gives a = 2.5 and b =
        // 0.5, hence tile (2, 3).
        const float a = dx / float(tileWidth);
        const float b = (dy + float(tileHeight) - float(tilePivotY)) / float(2 * step);
        column = int(std::floor(a - b));
        row = int(std::floor(a + b));
    } else {
        if (tileWidth == 0 || tileHeight == 0) {
            engine::Log::Error(CLS, "GetTileAtWorldPosition: the tile size is zero");
            return std::nullopt;
        }
        column = int(dx) / tileWidth;
        // A tile hangs below its position, so one height is added first: with height 32, dy = 10
        // gives 42 / 32 = row 1, which covers 0 to 32.
        row = int(dy + float(tileHeight)) / tileHeight;
    }
    const Tile tile{column, row};
    if (!InMap(tile)) return std::nullopt;
    return tile;
}

}  // namespace isle::world
