// Mesh map: the tile under a point in both layouts, the built quads and their sheet coordinates.
#include "world/tools/simple_tilemap.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::world {
namespace {

using engine::Vec2;
using engine::Vec3;

struct MeshMap : ::testing::Test {
    engine::Runtime rt;
    engine::LogCapture log;
    SimpleTilemap* map = nullptr;
    void SetUp() override {
        engine::GameObject* go = engine::GameObject::Create("Map");
        go->transform().localPosition = {100, 200, 0};
        map = go->AddComponent<SimpleTilemap>();
    }
};

TEST_F(MeshMap, FindsTheTileUnderAPointOrNoneOffTheMap) {
    struct Case {
        MapRenderType type;
        Vec3 offset;  // from the map's position
        std::optional<Tile> tile;
    };
    const Case cases[] = {
        {MapRenderType::Standard, {-10, 10}, Tile{0, 1}},   // cut toward zero: column 0, not -1
        {MapRenderType::Standard, {130, -64}, Tile{2, 0}},
        {MapRenderType::Standard, {640, 0}, std::nullopt},  // one column past the edge
        {MapRenderType::Standard, {0, -129}, std::nullopt},
        {MapRenderType::Isometric, {80, -48}, Tile{1, 1}},  // a = 1.25, b = 0 (step 16, pivot 16)
        {MapRenderType::Isometric, {10, -16}, std::nullopt},  // a - b < 0
    };
    for (const Case& c : cases) {
        map->mapRenderType = c.type;
        SCOPED_TRACE(std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y));
        EXPECT_EQ(map->GetTileAtWorldPosition({100 + c.offset.x, 200 + c.offset.y}), c.tile);
    }
}

TEST_F(MeshMap, PlacesTilesInBothLayouts) {
    EXPECT_EQ(map->GetWorldPositionOfTile({2, 1}), (Vec3{100 + 128, 200 + 64, 2 * (1 - 2)}));
    map->mapRenderType = MapRenderType::Isometric;
    EXPECT_EQ(map->GetWorldPositionOfTile({2, 1}), (Vec3{100 + 64 + 32, 200 + 16 - 32, -2}));
}

TEST_F(MeshMap, BuildsTwoTrianglesPerTileWithTheDefaultSheetPicture) {
    map->mapSizeX = 2;
    map->mapSizeY = 2;
    map->defaultTilemapIndex = 0;
    ASSERT_TRUE(map->BuildMap());
    ASSERT_EQ(map->MapMesh.vertices.size(), 24u);
    EXPECT_TRUE(map->MapMesh.Problem().empty());
    // Tile (1, 0): its quad relative to the map, depth by diagonal.
    const std::vector<Vec3> quad(map->MapMesh.vertices.begin() + 6, map->MapMesh.vertices.begin() + 12);
    EXPECT_EQ(quad, (std::vector<Vec3>{{64, 0, -2}, {128, 0, -2}, {64, -64, -2}, {128, 0, -2}, {128, -64, -2}, {64, -64, -2}}));
    EXPECT_EQ(map->MapMesh.triangles[7], 7);
    // Index 0 of a 3 by 3 sheet is its top-left picture.
    const float third = 1.0f / 3;
    EXPECT_EQ(map->MapMesh.uv[0], (Vec2{0, 1}));
    EXPECT_EQ(map->MapMesh.uv[4], (Vec2{third, 2 * third}));

    map->AssignSpriteToTile({1, 1}, 4, true);  // the middle picture
    EXPECT_EQ(map->MapMesh.uv[18], (Vec2{third, 2 * third}));
    EXPECT_EQ(map->MapMesh.uv[22], (Vec2{2 * third, third}));
    EXPECT_EQ(map->MapMesh.uv[0], (Vec2{0, 1}));  // other tiles keep theirs
}

TEST_F(MeshMap, RefusesWhatWouldWriteOffTheMapOrDivideByZero) {
    EXPECT_TRUE(log.Contains("Need to attach a tilemap reference to SimpleTilemap script."));
    map->mapSizeX = map->mapSizeY = 1;
    ASSERT_TRUE(map->BuildMap());
    const auto uv = map->MapMesh.uv;
    map->AssignSpriteToTile({1, 0}, 2, true);
    map->AssignSpriteToTile({0, -1}, 2, true);
    EXPECT_EQ(map->MapMesh.uv, uv);
    EXPECT_EQ(log.Count("is not on the built map"), 2u);

    map->tileColumns = 0;
    EXPECT_FALSE(map->BuildMap());
    map->tileColumns = 3;
    map->tileWidth = 0;
    EXPECT_EQ(map->GetTileAtWorldPosition({100, 200}), std::nullopt);
}

}  // namespace
}  // namespace isle::world
