// SimpleTilemap: a whole map drawn as one mesh from one sprite sheet, square or isometric, with the
// lookups between tiles and world points. An authoring tool: nothing in the game calls it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/mesh.h"
#include "engine/ui_widgets.h"

namespace isle::world {

enum class MapRenderType { Standard = 0, Isometric = 1 };

// The mesh arrays, all of one length.
struct MapData {
    std::vector<engine::Vec3> vertices;
    std::vector<engine::Vec3> normals;
    std::vector<engine::Vec2> uv;
    std::vector<int> triangles;
    MapData() = default;
    explicit MapData(size_t length) : vertices(length), normals(length), uv(length), triangles(length) {}
};

struct Tile {
    int x = 0, y = 0;
    bool operator==(const Tile&) const = default;
};

class SimpleTilemap : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "SimpleTilemap";
    MapRenderType mapRenderType = MapRenderType::Standard;
    int mapSizeX = 10, mapSizeY = 10;
    int tileWidth = 64, tileHeight = 64;
    int tileArtHeightFraction = 2;
    int tilePivotY = 16;
    float renderSpacing = 2;
    std::string tilemapMaterial;           // the material template's key
    std::optional<engine::Sprite> tilemap;  // the sprite sheet
    int defaultTilemapIndex = 0;
    int tileColumns = 3, tileRows = 3;

    MapData MapInfo;
    float tileUVWidth = 0, tileUVHeight = 0;
    engine::Mesh MapMesh;  // the map's drawn and touched shape
    std::string materialTexture;  // the texture of the map's own copy of the material

    void Awake() override;
    void ReadFields(const nlohmann::json& fields) override;

    // False (logged, nothing built) when the sizes cannot make a map.
    bool BuildMap();
    void AssignSpriteToTile(Tile tile, int index, bool updateMesh);
    void UpdateMesh(bool vertices, bool triangles, bool normals, bool uvs);
    engine::Vec3 GetWorldPositionOfTile(Tile tile) const;
    std::optional<Tile> GetTileAtWorldPosition(engine::Vec3 point) const;

private:
    bool InMap(Tile tile) const { return tile.x >= 0 && tile.x < mapSizeX && tile.y >= 0 && tile.y < mapSizeY; }
};

}  // namespace isle::world
