// Authoring commands: holder children back to tiles, and the tile swap.
#include "world/tools/map_tool_helper.h"

#include <gtest/gtest.h>

#include "engine/grid_layout.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::world {
namespace {

using engine::TileBase;
using engine::TilePtr;

// Without a sprite the name serves as one, so tiles with different names do not match by sprite
// unless a test asks for it.
TilePtr T(const std::string& name, const std::string& sprite = "") {
    return std::make_shared<const TileBase>(TileBase{name, sprite.empty() ? name : sprite});
}

// A scene with one grid, a holder layer and a cloud layer. The tool gets no link to them: it has
// to find the GridBuildSystem by itself.
struct Authoring : ::testing::Test {
    engine::Runtime rt;
    engine::LogCapture log;
    engine::GameObject* gridGo = nullptr;
    engine::TileLayer* holder = nullptr;
    engine::TileLayer* cloud = nullptr;
    MapToolHelper* tool = nullptr;

    void SetUp() override {
        gridGo = engine::GameObject::Create("Grid");
        auto* layout = gridGo->AddComponent<engine::GridLayout>();
        // Square cells of size 1 make a child's position readable as its cell.
        layout->cellLayout = engine::CellLayout::Rectangle;
        layout->cellSize = {1, 1, 1};
        holder = Layer("Prefab");
        cloud = Layer("Cloud");
        auto* grid = gridGo->AddComponent<GridBuildSystem>();
        grid->prefabTileMap = holder;
        grid->cloudTileMap = cloud;
        tool = engine::GameObject::Create("MapTools")->AddComponent<MapToolHelper>();
    }
    engine::TileLayer* Layer(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetParent(gridGo);
        return go->AddComponent<engine::TileLayer>();
    }
    void Child(engine::TileLayer* layer, const std::string& name, int x, int y) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetParent(&layer->gameObject());
        // Set after SetParent, so it is relative to the layer. The half puts the child in the
        // middle of its cell, away from the edges where rounding could pick a neighbour.
        go->transform().localPosition = {x + 0.5f, y + 0.5f, 0};
    }
    static std::vector<std::string> Names(const engine::TileLayer* layer) {
        std::vector<std::string> out;
        for (const auto& c : layer->gameObject().children()) out.push_back(c->name);
        return out;
    }
    // "-" stands for an empty cell, so a missing tile can be compared as text.
    static std::string TileAt(const engine::TileLayer* layer, int x, int y) {
        const TileBase* t = layer->GetTile({x, y, 0});
        return t ? t->name : "-";
    }
};

TEST_F(Authoring, HolderChildrenOfBuildingsAndResourcesBecomeTilesAndCloudChildrenTheirs) {
    tool->tileBases = {T("b_0_2"), T("r_stone"), T("rock"), T("c_1"), T("d_bench")};
    Child(holder, "b_0_2", 0, 0);
    Child(holder, "r_stone", 2, 3);
    Child(holder, "rock", 1, 1);       // "r" and whatever follows
    Child(holder, "d_bench", 4, 0);    // decorations stay objects
    Child(holder, "b_unknown", 3, 3);  // no tile of that name: the cell is left empty
    Child(cloud, "c_1", 5, 5);
    Child(cloud, "r_stone", 6, 6);     // the cloud layer takes only its clouds
    tool->ReplacePrefabWithTile();
    // Destroyed children leave at the end of the frame, so the names below are right only after a
    // step.
    rt.Step(0.02f);

    EXPECT_EQ(Names(holder), (std::vector<std::string>{"d_bench"}));
    EXPECT_EQ(Names(cloud), (std::vector<std::string>{"r_stone"}));
    EXPECT_EQ(TileAt(holder, 0, 0), "b_0_2");
    EXPECT_EQ(TileAt(holder, 2, 3), "r_stone");
    EXPECT_EQ(TileAt(holder, 1, 1), "rock");
    EXPECT_EQ(TileAt(holder, 4, 0), "-");
    EXPECT_EQ(TileAt(holder, 3, 3), "-");
    EXPECT_EQ(TileAt(cloud, 5, 5), "c_1");
    EXPECT_EQ(TileAt(cloud, 6, 6), "-");

    // Compares pointers: the result is the listed tile itself, not an equal copy.
    EXPECT_EQ(tool->GetTileBase("rock"), tool->tileBases[2]);
    EXPECT_EQ(tool->GetTileBase("nope"), nullptr);
}

TEST_F(Authoring, ShrinkingTheLayersKeepsTheirTiles) {
    // Set and then cleared, (9, 9) gives the bounds a far cell that holds no tile, so the fit has
    // something to cut away.
    holder->SetTile({9, 9, 0}, T("r_stone"));
    holder->SetTile({9, 9, 0}, nullptr);
    holder->SetTile({1, 2, 0}, T("b_0_2"));
    tool->ReplaceTileWithPrefab();
    // Only (1, 2) still holds a tile, so the box is one cell wide and high.
    EXPECT_EQ(holder->cellBounds(), (engine::BoundsInt{{1, 2, 0}, {1, 1, 1}}));
    EXPECT_EQ(holder->tileCount(), 1u);
}

TEST_F(Authoring, TheTileSwapTakesTilesOfTheSameNameOrTheSameSprite) {
    auto* helper = gridGo->AddComponent<TileHelper>();
    helper->tilemap = holder;
    // Name and sprite differ here, so each of the first two cells below can match in just one of
    // the two ways.
    helper->currentTile = T("grass", "grass_art");
    helper->replateTile = T("sand");
    holder->SetTile({0, 0, 0}, T("grass", "old_art"));       // same name
    holder->SetTile({1, 0, 0}, T("grass_v2", "grass_art"));  // same sprite
    // Shares neither the name nor the sprite, so it has to survive the swap.
    holder->SetTile({2, 0, 0}, T("water"));
    helper->ReplaceTileWithTile();
    EXPECT_EQ(TileAt(holder, 0, 0), "sand");
    EXPECT_EQ(TileAt(holder, 1, 0), "sand");
    EXPECT_EQ(TileAt(holder, 2, 0), "water");
    // The log names the sprite of the tile that was replaced, which differs from currentTile's
    // when the match was by name.
    EXPECT_TRUE(log.Contains("TileHelper: old_art"));
    EXPECT_TRUE(log.Contains("TileHelper: grass_art"));

    // With no tile to look for, the command logs an error and returns before it reads the layer.
    helper->currentTile = nullptr;
    helper->ReplaceTileWithTile();
    EXPECT_TRUE(log.Contains("set the layer and the tile to replace"));
}

}  // namespace
}  // namespace isle::world
