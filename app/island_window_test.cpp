// The first island frame of a returning player, drawn through the window front-end's painter into a
// picture (no display needed), and checked from its pixels against where the engine says things are.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/returning_save.h"
#include "app/started_island.h"
#include "app/startup.h"
#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"
#include "window/placeholder_art.h"
#include "window/window_front_end.h"

namespace isle::app {
namespace {

namespace fs = std::filesystem;
using engine::DrawItem;

struct IslandWindowTest : testing::Test {
    fs::path data;
    std::unique_ptr<engine::Runtime> rt;
    engine::DrawList draw;

    void SetUp() override {
        data = fs::temp_directory_path() / ("isle-window-" + std::to_string(::getpid()));
        fs::remove_all(data);
        ASSERT_TRUE(MakeReturningSave(data));
        rt = StartToIsland(data);
        ASSERT_FALSE(IslandLoadedLine().empty());
    }
    void TearDown() override {
        rt.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
};

const DrawItem* ItemOf(const std::vector<DrawItem>& items, const std::string& key) {
    for (const DrawItem& d : items)
        if (d.key == key) return &d;
    return nullptr;
}
engine::Vec2 Middle(const engine::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}
uint32_t Packed(window::Rgba c) {
    return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
}

TEST_F(IslandWindowTest, FirstIslandFrameShowsGroundAndObjectsInFrontOfTheOnesBehind) {
    // A rock one row in front of the cooking house, so that the two placeholders overlap.
    const DrawItem* first = ItemOf(draw.Collect(*rt), "b_0_11");
    ASSERT_NE(first, nullptr);
    engine::Vec3 at = first->object->transform().position();
    // The camera looks near the house, as a player would scroll to it.
    auto* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    cam->gameObject().transform().SetPosition({at.x + 1.5f, at.y, cam->position().z});
    auto* rock = engine::GameObject::Create("front rock");
    rock->transform().SetPosition({at.x, at.y - 0.25f, 0});
    auto* r = rock->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite{"front_rock", {}};
    r->localBounds = {-0.3f, -0.2f, 0.6f, 0.5f};
    rt->Step(1.0f / 60);

    const auto& items = draw.Collect(*rt);
    auto& screen = engine::Screen::Current();
    window::OffscreenCanvas canvas(screen.width, screen.height, rt->assets().root() / "art");
    canvas.Paint(items);
    canvas.SavePng(ISLE_APP_TEST_OUTPUT "/first-island.png");

    // The ground: a cell of the island that nothing stands on, at its screen point.
    const DrawItem* ground = nullptr;
    for (const DrawItem& d : items) {
        if (d.kind != DrawItem::Kind::Tile) continue;
        engine::Vec2 m = Middle(d.screen);
        if (m.x < 0 || m.y < 0 || m.x >= screen.width || m.y >= screen.height) continue;
        bool covered = false;
        for (const DrawItem& o : items)
            if (o.kind != DrawItem::Kind::Tile && o.screen.Contains(m)) covered = true;
        if (!covered) {
            ground = &d;
            break;
        }
    }
    ASSERT_NE(ground, nullptr);
    engine::Vec2 g = Middle(ground->screen);
    EXPECT_EQ(canvas.PixelAt(int(g.x), int(g.y)), Packed(window::PlaceholderColor(ground->key)));

    // The house's placeholder stands over its cell; the rock in front covers its lower part.
    const DrawItem* houseItem = ItemOf(items, "b_0_11");
    const DrawItem* rockItem = ItemOf(items, "front_rock");
    ASSERT_NE(houseItem, nullptr);
    ASSERT_NE(rockItem, nullptr);
    EXPECT_LT(houseItem, rockItem);  // drawn first: further back
    engine::Vec3 cell = cam->WorldToScreenPoint(at);
    EXPECT_TRUE(houseItem->screen.Contains({cell.x, cell.y}));
    engine::Vec2 top{Middle(houseItem->screen).x, houseItem->screen.y + houseItem->screen.height - 4};
    EXPECT_EQ(canvas.PixelAt(int(top.x), int(top.y)), Packed(window::PlaceholderColor("b_0_11")));
    engine::Vec2 overlap = Middle(rockItem->screen);
    ASSERT_TRUE(houseItem->screen.Contains(overlap));
    EXPECT_EQ(canvas.PixelAt(int(overlap.x), int(overlap.y)), Packed(window::PlaceholderColor("front_rock")));
}

}  // namespace
}  // namespace isle::app
