// The first island frame of a returning player, drawn through the window front-end's painter into a
// picture (no display needed), and checked from its pixels against where the engine says things are.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "app/returning_save.h"
#include "app/started_island.h"
#include "app/startup.h"
#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/physics2d.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"
#include "engine/ui_widgets.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_tool.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "world/map/map_manager.h"
#include "objects/animal/animal.h"
#include "objects/character_controller.h"
#include "objects/character.h"
#include "ui/fly/item_prop.h"
#include "panels/panel_links.h"
#include "objects/crop/farm.h"
#include "objects/loot.h"
#include "objects/mineral.h"
#include "objects/widgets/move_object_ui.h"
#include "quests/dialog/dialog_controller.h"
#include "quests/quest_element.h"
#include "quests/quest_panel.h"
#include "data/config/config_wrapper_quest.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "ui/economy/resource_missing_multiple.h"
#include "ui/growth/growth_pack_panel.h"
#include "ui/worldmap/map_complete_panel.h"
#include "ui/worldmap/map_popup.h"
#include "objects/tree/tree.h"
#include "panels/fishing/fish_collection.h"
#include "panels/fishing/fish_stall_ui.h"
#include "panels/fishing/fishing_ui.h"
#include "panels/farming/planting_ui.h"
#include "panels/panel_widgets.h"
#include "panels/construction/building_ui.h"
#include "panels/construction/decoration_tab.h"
#include "panels/construction/upgrade_house_ui.h"
#include "panels/production/cooking_ui.h"
#include "panels/production/crafting_ui.h"
#include "panels/production/salvage_ui.h"
#include "panels/trade/order_board_ui.h"
#include "panels/trade/trade_boat_source.h"
#include "panels/trade/trade_boat_ui.h"
#include "data/save/data_controller.h"
#include "ui/harvest/harvest_mineral_ui.h"
#include "ui/levelup/levelup_ui.h"
#include "ui/popup/notify.h"
#include "ui/storage/inventory_ui.h"
#include "world/building_manager.h"
#include "world/map_objects/building_object.h"
#include "world/map_objects/map_object_links.h"
#include "world/touch/touch_grid_controller.h"
#include "window/draw_list_painter.h"
#include "window/picture_table.h"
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
    canvas.SavePng(ISLE_APP_TEST_OUTPUT "/first-island-placeholders.png");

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

std::vector<const DrawItem*> HudItems(const std::vector<DrawItem>& items);
// Whether `o` lies at or below `root`.
bool Below(const engine::GameObject* o, const engine::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// Whether a text a player reads is a content id or a string table key instead of words.
bool LooksLikeId(const std::string& text) {
    static const char* const prefixes[] = {"b_", "r_", "m_", "t_", "s_", "ss_", "a_", "tr_", "p_", "d_", "br_", "bs_",
                                           "q_", "name_", "desc_", "bomb_", "card_pack_"};
    for (const char* p : prefixes)
        if (text.rfind(p, 0) == 0 && text.find(' ') == std::string::npos) return true;
    return false;
}
// A string key shown as it is: an id, a key with a trailing "_" for its number, or words joined by "_".
bool LooksLikeRawKey(const std::string& text) {
    if (LooksLikeId(text)) return true;
    if (!text.empty() && text.back() == '_') return true;
    return text.find('_') != std::string::npos && text.find(' ') == std::string::npos;
}
uint32_t PackedRgba(window::Rgba c) {
    return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
}

// The returning island as the window shows it with the shipped pictures: words and not ids, a picture
// from the table on every map object and HUD button, and ground of several kinds.
TEST_F(IslandWindowTest, FirstIslandShowsPicturesNamesAndGround) {
    engine::UiScreen::SetSize({1280, 720});
    rt->Step(1.0f / 60);
    const auto& items = draw.Collect(*rt);
    window::OffscreenCanvas canvas(1280, 720, rt->assets().root() / "art", window::ShippedPictures(*rt));
    window::DrawListPainter* painter = canvas.painter();
    ASSERT_NE(painter, nullptr);
    if (!painter->hasPictures()) GTEST_SKIP() << "the colour emoji font is not installed (scripts/setup.sh)";
    canvas.Paint(items);
    canvas.SavePng(ISLE_APP_TEST_OUTPUT "/first-island-whole.png");
    auto onScreen = [](const engine::Rect& r) {
        return r.x < 1280 && r.y < 720 && r.x + r.width > 0 && r.y + r.height > 0;
    };

    std::map<uint32_t, int> groundColours;
    for (const DrawItem& d : items) {
        if (!onScreen(d.screen)) continue;
        switch (d.kind) {
            case DrawItem::Kind::Text:
                EXPECT_FALSE(LooksLikeId(window::StripRichText(d.text))) << d.object->name << " shows " << d.text;
                break;
            case DrawItem::Kind::Sprite: {
                const window::Picture* p = painter->PictureOf(d.key);
                ASSERT_NE(p, nullptr) << d.key;
                EXPECT_TRUE(p->listed) << d.object->name << " has no picture of its own for " << d.key;
                break;
            }
            case DrawItem::Kind::Tile: {
                engine::Vec2 m = Middle(d.screen);
                bool covered = false;
                for (const DrawItem& o : items)
                    if (o.kind != DrawItem::Kind::Tile && o.screen.Contains(m)) covered = true;
                if (!covered && m.x >= 0 && m.y >= 0 && m.x < 1280 && m.y < 720)
                    ++groundColours[canvas.PixelAt(int(m.x), int(m.y))];
                break;
            }
            default: break;
        }
    }
    // Every character on screen stands drawn with its own picture and its name.
    int characters = 0;
    for (objects::Character* c : rt->FindAll<objects::Character>()) {
        if (!c->gameObject().activeInHierarchy()) continue;
        const engine::Vec3 at = engine::Camera::main()->WorldToScreenPoint(c->transform().position());
        if (at.x < 0 || at.y < 0 || at.x >= 1280 || at.y >= 720) continue;
        ++characters;
        const DrawItem* drawn = nullptr;
        for (const DrawItem& d : items)
            if (d.kind == DrawItem::Kind::Sprite && Below(d.object, &c->gameObject())) drawn = &d;
        ASSERT_NE(drawn, nullptr) << c->gameObject().name << " is not drawn";
        const DrawItem* name = nullptr;
        for (const DrawItem& d : items)
            if (d.kind == DrawItem::Kind::Text && Below(d.object, &c->gameObject())) name = &d;
        ASSERT_NE(name, nullptr) << c->gameObject().name << " stands without her name";
        EXPECT_EQ(name->text, c->gameObject().name);
        EXPECT_TRUE(painter->PictureOf(drawn->key)->listed) << c->gameObject().name << " has no picture of its own";
    }
    EXPECT_GE(characters, 1);

    // Three kinds of ground at least (each row shaded in turn, so count the lighter rows' colours).
    std::map<uint32_t, int> kinds;
    for (const DrawItem& d : items)
        if (d.kind == DrawItem::Kind::Tile && onScreen(d.screen))
            for (auto rim : {window::DrawListPainter::Rim::Shore, window::DrawListPainter::Rim::Beach,
                             window::DrawListPainter::Rim::Inland})
                if (uint32_t c = PackedRgba(painter->GroundColor(d.key, rim)); groundColours.count(c)) ++kinds[c];
    EXPECT_GE(kinds.size(), 3u);

    // Each HUD button: its picture from the table, drawn in colour (more than a plate and its rim).
    int buttons = 0;
    for (const DrawItem* d : HudItems(items)) {
        if (d->kind != DrawItem::Kind::Image || !d->object->GetComponent<engine::Button>() || !onScreen(d->screen)) continue;
        ++buttons;
        const window::Picture* p = d->key.empty() ? nullptr : painter->PictureOf(d->key);
        ASSERT_NE(p, nullptr) << d->object->name << " has no picture key";
        EXPECT_TRUE(p->listed) << d->object->name << " has no picture of its own for " << d->key;
        std::map<uint32_t, int> colours;
        for (int y = int(d->screen.y); y < int(d->screen.y + d->screen.height); ++y)
            for (int x = int(d->screen.x); x < int(d->screen.x + d->screen.width); ++x) ++colours[canvas.PixelAt(x, y)];
        EXPECT_GT(colours.size(), 20u) << d->object->name;
    }
    EXPECT_GE(buttons, 4);

    // The README's picture: the same island zoomed in around its main house, as a player looks at it.
    auto* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    for (auto* b : rt->FindAll<world::BuildingObject>())
        if (b->id == "b_0_2") {
            const engine::Vec3 at = b->transform().position();
            cam->gameObject().transform().SetPosition({at.x, at.y, cam->position().z});
        }
    const float size = cam->orthographicSize;
    cam->orthographicSize = size * 0.4f;
    canvas.Paint(draw.Collect(*rt));
    cam->orthographicSize = size;
    canvas.SavePng(ISLE_APP_TEST_OUTPUT "/first-island.png");
}

// The HUD's items of a frame: the graphics below the HUD object.
std::vector<const DrawItem*> HudItems(const std::vector<DrawItem>& items) {
    std::vector<const DrawItem*> out;
    for (const DrawItem& d : items)
        for (const engine::GameObject* g = d.object; g; g = g->parent())
            if (g->name == "UIPlay") {
                out.push_back(&d);
                break;
            }
    return out;
}
const DrawItem* TextOf(const std::vector<DrawItem>& items, const std::string& name) {
    for (const DrawItem& d : items)
        if (d.kind == DrawItem::Kind::Text && d.object->name == name) return &d;
    return nullptr;
}
// Pixels of a rectangle light enough to be the counters' white letters.
int LitPixels(const window::OffscreenCanvas& canvas, const engine::Rect& r) {
    int lit = 0;
    for (int y = int(r.y); y < int(r.y + r.height); ++y)
        for (int x = int(r.x); x < int(r.x + r.width); ++x) {
            uint32_t p = canvas.PixelAt(x, y);
            if ((p >> 24 & 0xff) >= 230 && (p >> 16 & 0xff) >= 230 && (p >> 8 & 0xff) >= 230) ++lit;
        }
    return lit;
}

TEST_F(IslandWindowTest, HudCountersSitAtTheirAnchorsOnEveryScreenAndStayInside) {
    // Where each counter's rectangle has its corner: the anchor's corner of the screen plus an offset in
    // the canvas scaler's units.
    struct Counter {
        const char* name;
        engine::Vec2 anchor;  // 0 left or bottom, 1 right or top
        engine::Vec2 offset;
    } counters[] = {{"textLevel", {0, 1}, {10, -15}}, {"textExp", {0, 1}, {85, -20}},
                    {"textEnergy", {0, 1}, {310, -20}}, {"textCoin", {1, 1}, {-235, -20}},
                    {"textGem", {1, 1}, {-10, -20}}};
    // The window's default, the window turned to portrait, and a tall phone.
    const engine::Vec2 screens[] = {{1280, 720}, {720, 1280}, {1080, 2520}};
    for (engine::Vec2 size : screens) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        engine::UiScreen::SetSize(size);
        rt->Step(1.0f / 60);
        const auto& items = draw.Collect(*rt);
        const float s = rt->FindGameObject("UI")->GetComponent<engine::Canvas>()->scaleFactor();
        window::OffscreenCanvas canvas(int(size.x), int(size.y), rt->assets().root() / "art");
        canvas.Paint(items);
        canvas.SavePng(std::string(ISLE_APP_TEST_OUTPUT "/first-island-") + std::to_string(int(size.x)) + "x" +
                       std::to_string(int(size.y)) + ".png");

        for (const Counter& c : counters) {
            const DrawItem* text = TextOf(items, c.name);
            ASSERT_NE(text, nullptr) << c.name;
            const engine::Rect& r = text->screen;
            engine::Vec2 corner{c.anchor.x > 0 ? r.x + r.width : r.x, c.anchor.y > 0 ? r.y + r.height : r.y};
            EXPECT_NEAR(corner.x, c.anchor.x * size.x + c.offset.x * s, 1) << c.name;
            EXPECT_NEAR(corner.y, c.anchor.y * size.y + c.offset.y * s, 1) << c.name;
            if (canvas.hasFont()) {
                EXPECT_GT(LitPixels(canvas, r), 20) << c.name;
            }
        }
        EXPECT_EQ(TextOf(items, "textCoin")->text, std::to_string(data::DataWrapperItem::Coin()));
        EXPECT_EQ(TextOf(items, "textGem")->text, std::to_string(data::DataWrapperItem::Gem()));

        const auto hud = HudItems(items);
        EXPECT_GT(hud.size(), 10u);
        for (const DrawItem* d : hud) {
            const engine::Rect& r = d->screen;
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= size.x + 0.5f && r.y + r.height <= size.y + 0.5f)
                << d->object->name << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        }
        // No two top counters run into each other, however narrow the screen.
        for (size_t i = 0; i + 1 < std::size(counters); ++i)
            for (size_t j = i + 1; j < std::size(counters); ++j) {
                engine::Rect a = TextOf(items, counters[i].name)->screen, b = TextOf(items, counters[j].name)->screen;
                bool apart = a.x + a.width <= b.x + 0.5f || b.x + b.width <= a.x + 0.5f;
                EXPECT_TRUE(apart) << counters[i].name << " and " << counters[j].name;
            }
    }
}

TEST_F(IslandWindowTest, AToastOpenedOverTheIslandIsDrawnAboveEverything) {
    engine::UiScreen::SetSize({1280, 720});
    ui::Notify::ShowText("Hello island");
    rt->StepFor(ui::Notify::APPEAR_SECONDS + 0.1f);

    const auto& items = draw.Collect(*rt);
    window::OffscreenCanvas canvas(1280, 720, rt->assets().root() / "art");
    canvas.Paint(items);
    canvas.SavePng(ISLE_APP_TEST_OUTPUT "/first-island-toast.png");

    size_t panel = items.size();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].kind == DrawItem::Kind::Image && items[i].object->name == "popup" &&
            items[i].object->GetComponentInParent<ui::Notify>(true))
            panel = i;
    ASSERT_LT(panel, items.size());
    const engine::Rect box = items[panel].screen;
    // Only the toast's own line comes after its panel; the island and the HUD lie under it.
    for (size_t i = panel + 1; i < items.size(); ++i)
        EXPECT_TRUE(items[i].object->GetComponentInParent<ui::Notify>(true)) << items[i].object->name;
    int under = 0;
    for (size_t i = 0; i < panel; ++i)
        if (items[i].screen.Contains(Middle(box))) ++under;
    EXPECT_GT(under, 0);
    // The panel's dark strip shows where the line leaves it bare.
    uint32_t p = canvas.PixelAt(int(box.x + 10), int(box.y + box.height / 2));
    EXPECT_LT(p >> 24 & 0xff, 70u);
    EXPECT_LT(p >> 16 & 0xff, 70u);
    EXPECT_LT(p >> 8 & 0xff, 70u);
    EXPECT_EQ(TextOf(items, "text")->text, "Hello island");
}

// The panels reach the HUD's fly-outs and the island's characters through the started game's links.
TEST_F(IslandWindowTest, ThePanelsFlyOutsAndCharacterLookupsReachTheGame) {
    auto flying = [&] {
        int n = 0;
        for (ui::ItemProp* p : rt->FindAll<ui::ItemProp>())
            if (p->gameObject().activeInHierarchy()) ++n;
        return n;
    };
    auto& links = panels::PanelObjectLinks::Get();
    ASSERT_TRUE(links.SpawnFromPoint && links.GetCharacter);
    const int before = flying();
    links.SpawnFromPoint("ss_003", 2, {400, 400, 0}, true);
    rt->StepFor(0.1f, 1.0f / 60);
    EXPECT_GT(flying(), before);
    engine::GameObject* amelia = links.GetCharacter("Amelia");
    ASSERT_NE(amelia, nullptr);
    EXPECT_NE(amelia->GetComponent<objects::Character>(), nullptr);
    EXPECT_EQ(links.GetCharacter("Nobody"), nullptr);
}

// The island in the window front-end on SDL's dummy video driver: a click of its mouse goes the way a
// finger's tap does, through the engine's input, the touch gate and the island's own tap router.
struct IslandClickTest : IslandWindowTest {
    std::unique_ptr<window::WindowFrontEnd> front;
    world::TouchGridController* router = nullptr;

    void SetUp() override {
        IslandWindowTest::SetUp();
        if (HasFatalFailure()) return;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        front = std::make_unique<window::WindowFrontEnd>(*rt);
        window::WindowOptions options;
        options.vsync = false;
        ASSERT_TRUE(front->Open(options));
        router = rt->FindAll<world::TouchGridController>().at(0);
        rt->Step(1.0f / 60);
    }
    void TearDown() override {
        front.reset();
        IslandWindowTest::TearDown();
    }
    // Centres the camera on a world point and returns where the point is on the screen.
    engine::Vec3 LookAt(engine::Vec3 at) {
        auto* cam = engine::Camera::main();
        cam->gameObject().transform().SetPosition({at.x, at.y, cam->position().z});
        rt->Step(1.0f / 60);
        return cam->WorldToScreenPoint(at);
    }
    // Centres the camera on a point of the object's picture that no other tappable object covers and
    // returns where it is on the screen.
    std::optional<engine::Vec3> LookAtBare(engine::GameObject* object);
    void Mouse(Uint32 type, engine::Vec3 point) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(point.x);
        e.button.y = engine::Screen::Current().height - int(point.y);  // the window counts from the top
        front->HandleEvent(e);
        rt->Step(1.0f / 60);
    }
    void Click(engine::Vec3 point) {
        Mouse(SDL_MOUSEBUTTONDOWN, point);
        Mouse(SDL_MOUSEBUTTONUP, point);
    }
    // A press at `from`, moved by `by` over a few frames, and let go there.
    void Drag(engine::Vec3 from, engine::Vec2 by) {
        Mouse(SDL_MOUSEBUTTONDOWN, from);
        constexpr int STEPS = 8;
        for (int i = 1; i <= STEPS; ++i) {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.x = int(from.x + by.x * float(i) / STEPS);
            e.motion.y = engine::Screen::Current().height - int(from.y + by.y * float(i) / STEPS);
            front->HandleEvent(e);
            rt->Step(1.0f / 60);
        }
        Mouse(SDL_MOUSEBUTTONUP, {from.x + by.x, from.y + by.y, 0});
    }
    // The panel of a building the player built on an earlier visit, opened by a tap on it; its root
    // while it is open, else null.
    template <class Panel>
    engine::GameObject* OpenBuilt(const std::string& id);
    // A tap on a bare spot of `object`, then the root of the `Panel` it opened (null if none did).
    template <class Panel>
    engine::GameObject* TapToOpen(engine::GameObject* object);
    // The player leaves and comes back: the save is written, and the game starts again from it in a
    // window of the same size.
    void Restart() {
        front.reset();
        rt->Pause(true);
        frame::ManagerContainer::GetManager<data::DataController>()->WaitForIslandWrites();
        rt.reset();
        StartInTheWindow();
    }
    // The player's data folder holds the save of another player, and the game starts from it in a window
    // of the same size.
    void RestartFrom(const ReturningSaveOptions& save) {
        front.reset();
        rt.reset();
        fs::remove_all(data);
        ASSERT_TRUE(MakeReturningSave(data, save));
        StartInTheWindow();
    }
    void StartInTheWindow() {
        rt = StartToIsland(data);
        ASSERT_TRUE(rt);
        front = std::make_unique<window::WindowFrontEnd>(*rt);
        ASSERT_TRUE(front->Open(windowOptions));
        router = rt->FindAll<world::TouchGridController>().at(0);
        rt->Step(1.0f / 60);
    }
    window::WindowOptions windowOptions;  // the window's, as last opened
};

TEST_F(IslandClickTest, AClickAtABuildingIsTappedThroughTheIslandsRouter) {
    world::BuildingObject* house = nullptr;
    for (auto* b : rt->FindAll<world::BuildingObject>())
        if (b->id == "b_0_11") house = b;
    ASSERT_NE(house, nullptr);
    engine::GameObject* holder = house->avatarHolder.get();
    ASSERT_NE(holder, nullptr);

    engine::Vec3 point = LookAt(house->transform().position());
    Mouse(SDL_MOUSEBUTTONDOWN, point);
    ASSERT_NE(router->latestClickCollider.get(), nullptr);
    EXPECT_EQ(router->latestClickCollider->gameObject().GetComponentInParent<world::BuildingObject>(true), house);
    EXPECT_EQ(holder->transform().localScale.x, 1);  // a press alone taps nothing
    Mouse(SDL_MOUSEBUTTONUP, point);
    float tallest = 1;
    for (int i = 0; i < 30; ++i) {
        rt->Step(1.0f / 60);
        tallest = std::max(tallest, holder->transform().localScale.y);
    }
    EXPECT_GT(tallest, 1.05f);  // its bounce: the building heard the tap
}

// A click on a stone reaches the stone as the shipped tap script's tap does: it is the router's choice,
// and it bounces as a tapped stone does.
TEST_F(IslandClickTest, AClickAtAMineralIsTappedThroughTheIslandsRouter) {
    engine::GameObject* stone = rt->FindGameObject("r_001");
    ASSERT_NE(stone, nullptr);
    auto* mineral = stone->GetComponent<objects::Mineral>();
    ASSERT_NE(mineral, nullptr);
    ASSERT_NE(mineral->Avatar(), nullptr);
    const engine::Transform& avatar = mineral->Avatar()->transform();

    const engine::Vec3 point = LookAt(stone->transform().position());
    Mouse(SDL_MOUSEBUTTONDOWN, point);
    ASSERT_NE(router->latestClickCollider.get(), nullptr);
    EXPECT_EQ(router->latestClickCollider->gameObject().GetComponentInParent<objects::Mineral>(true), mineral);
    Mouse(SDL_MOUSEBUTTONUP, point);
    float tallest = 1;
    for (int i = 0; i < 30; ++i) {
        rt->Step(1.0f / 60);
        tallest = std::max(tallest, avatar.localScale.y);
    }
    EXPECT_GT(tallest, 1.05f);
}

// The round a player makes on a stone: a click opens its bubble, a click on the bubble sends Amelia to
// it, and once her strike lands the HUD's energy counter shows the spent energy.
TEST_F(IslandClickTest, AClickOnAStonesBubbleHarvestsItAndTheHudCounterMoves) {
    engine::GameObject* stone = rt->FindGameObject("r_001");
    ASSERT_NE(stone, nullptr);
    auto* mineral = stone->GetComponent<objects::Mineral>();
    ASSERT_NE(mineral, nullptr);
    data::DataWrapperItem::AddItem(objects::Mineral::ENERGY, 20);
    rt->StepFor(2);  // the counter settles on what the player has
    const engine::Text* energy = rt->FindGameObject("textEnergy")->GetComponent<engine::Text>();
    const std::string before = energy->text;
    const int energyBefore = data::DataWrapperItem::Energy();

    Click(LookAt(stone->transform().position()));
    auto* bubble = stone->GetComponentInChildren<ui::HarvestMineralUI>(true);
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(bubble->gameObject().activeInHierarchy());
    EXPECT_FALSE(mineral->isHarvesting);
    rt->StepFor(ui::HarvestMineralUI::OPEN_SECONDS);

    Click(engine::Camera::main()->WorldToScreenPoint(bubble->transform().position()));
    EXPECT_TRUE(mineral->isHarvesting);

    objects::Character* amelia = objects::CharacterController::Instance()->GetCharacter(objects::CharacterName::Amelia);
    ASSERT_NE(amelia, nullptr);
    engine::Animator* animator = amelia->anim->animator.get();
    ASSERT_NE(animator, nullptr);
    for (int i = 0; i < 60 * 30 && animator->currentState(0) != "Mine"; ++i) rt->Step(1.0f / 60);
    ASSERT_EQ(animator->currentState(0), "Mine");
    rt->StepFor(2);  // the strike lands at the clip's event
    EXPECT_FALSE(mineral->isHarvesting);
    EXPECT_EQ(data::DataWrapperItem::Energy(), energyBefore - 1);
    EXPECT_NE(energy->text, before);
    EXPECT_EQ(energy->text.substr(0, energy->text.find('/')), std::to_string(energyBefore - 1));
}

// Amelia is drawn with what she is doing: alone while she stands, with a walk's picture on her way to
// the stone a player sends her to, and with a pick's while she mines it.
TEST_F(IslandClickTest, ACharacterIsDrawnWithThePictureOfWhatSheIsDoing) {
    const auto pictures = window::ShippedPictures(*rt);
    engine::GameObject* stone = rt->FindGameObject("r_001");
    ASSERT_NE(stone, nullptr);
    data::DataWrapperItem::AddItem(objects::Mineral::ENERGY, 20);
    objects::Character* amelia = objects::CharacterController::Instance()->GetCharacter(objects::CharacterName::Amelia);
    ASSERT_NE(amelia, nullptr);
    engine::Animator* animator = amelia->anim->animator.get();
    ASSERT_NE(animator, nullptr);

    // Her sprite as the window paints it: the pose it is drawn with, and the pixels of its box.
    struct Seen {
        std::string pose;
        std::vector<uint32_t> pixels;
    };
    auto look = [&](const std::string& name) -> std::optional<Seen> {
        LookAt(amelia->transform().position());
        const auto& items = draw.Collect(*rt);
        const auto& screen = engine::Screen::Current();
        window::OffscreenCanvas canvas(screen.width, screen.height, rt->assets().root() / "art", pictures);
        canvas.Paint(items);
        canvas.SavePng(ISLE_APP_TEST_OUTPUT "/character-" + name + ".png");
        for (const DrawItem& d : items) {
            if (d.kind != DrawItem::Kind::Sprite || !Below(d.object, &amelia->gameObject())) continue;
            Seen seen;
            const window::Picture* pose = canvas.painter()->PoseOf(d);
            seen.pose = pose ? pose->glyph : "";
            for (int y = int(d.screen.y); y < int(d.screen.y + d.screen.height); ++y)
                for (int x = int(d.screen.x); x < int(d.screen.x + d.screen.width); ++x) seen.pixels.push_back(canvas.PixelAt(x, y));
            return seen;
        }
        return std::nullopt;
    };
    {
        window::OffscreenCanvas probe(8, 8, {}, pictures);
        if (!probe.painter()->hasPictures()) GTEST_SKIP() << "the colour emoji font is not installed (scripts/setup.sh)";
    }
    auto until = [&](const char* state) {
        for (int i = 0; i < 60 * 30 && animator->currentState(0) != state; ++i) rt->Step(1.0f / 60);
        return animator->currentState(0) == state;
    };
    ASSERT_TRUE(until("Idle"));
    const std::optional<Seen> idle = look("idle");
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->pose, "");

    Click(LookAt(stone->transform().position()));
    auto* bubble = stone->GetComponentInChildren<ui::HarvestMineralUI>(true);
    ASSERT_TRUE(bubble && bubble->gameObject().activeInHierarchy());
    rt->StepFor(ui::HarvestMineralUI::OPEN_SECONDS);
    Click(engine::Camera::main()->WorldToScreenPoint(bubble->transform().position()));
    ASSERT_TRUE(until("Walk"));
    const std::optional<Seen> walking = look("walking");
    ASSERT_TRUE(walking);
    EXPECT_EQ(walking->pose, "👣");
    ASSERT_TRUE(until("Mine"));
    const std::optional<Seen> mining = look("mining");
    ASSERT_TRUE(mining);
    EXPECT_EQ(mining->pose, "⛏");
    // Each looks different on screen, not only in the draw list.
    EXPECT_NE(idle->pixels, walking->pixels);
    EXPECT_NE(walking->pixels, mining->pixels);
}

// An open bubble takes the click before a stone drawn in front of it, as the router's bubble rule says.
TEST_F(IslandClickTest, AClickOnAnOpenBubbleOverAStoneInFrontConfirmsTheBubblesStone) {
    engine::GameObject* stone = rt->FindGameObject("r_001");
    ASSERT_NE(stone, nullptr);
    auto* mineral = stone->GetComponent<objects::Mineral>();
    data::DataWrapperItem::AddItem(objects::Mineral::ENERGY, 20);
    const engine::Vec3 at = stone->transform().position();
    Click(LookAt(at));
    auto* bubble = stone->GetComponentInChildren<ui::HarvestMineralUI>(true);
    ASSERT_TRUE(bubble && bubble->gameObject().activeInHierarchy());
    rt->StepFor(ui::HarvestMineralUI::OPEN_SECONDS);

    // Another stone stands just in front, its picture over the bubble's middle.
    objects::Mineral* front = nullptr;
    for (auto* m : rt->FindAll<objects::Mineral>())
        if (m != mineral && m->gameObject().activeInHierarchy() && m->Avatar()) front = m;
    ASSERT_NE(front, nullptr);
    front->transform().SetPosition({at.x, at.y - 0.3f, at.z});
    rt->Step(1.0f / 60);

    Click(engine::Camera::main()->WorldToScreenPoint(bubble->transform().position()));
    EXPECT_EQ(router->latestClickCollider->gameObject().GetComponentInParent<objects::Mineral>(true), mineral);
    EXPECT_TRUE(mineral->isHarvesting);
    EXPECT_FALSE(front->isHarvesting);
}

// A point of the object's picture that no other tappable object covers: the island may stand a building
// in front of part of it.
std::optional<engine::Vec3> BarePointOf(world::ITouchableGridObject& touchable) {
    const engine::Vec3 at = touchable.GetGameObject()->transform().position();
    for (float dy = 0; dy <= 0.6f; dy += 0.1f)
        for (float dx : {0.f, -0.3f, 0.3f}) {
            const engine::Vec2 p{at.x + dx, at.y + dy};
            bool bare = true, own = false;
            for (engine::Collider2D* c : engine::Physics2D::Current().OverlapPointAll(p)) {
                auto* t = c->gameObject().GetComponentInParent<world::ITouchableGridObject>(true);
                if (t == &touchable) own = true;
                else if (t) bare = false;
            }
            if (bare && own) return engine::Vec3{p.x, p.y, at.z};
        }
    return std::nullopt;
}

std::optional<engine::Vec3> IslandClickTest::LookAtBare(engine::GameObject* object) {
    auto* touchable = object ? object->GetComponent<world::ITouchableGridObject>() : nullptr;
    const std::optional<engine::Vec3> bare = touchable ? BarePointOf(*touchable) : std::nullopt;
    if (!bare) return std::nullopt;
    return LookAt(*bare);
}

// The popup's root while it is open, else null.
template <class T>
engine::GameObject* OpenPopupRoot() {
    auto* p = panels::ExistingPopup<T>();
    return p && p->IsOpen() ? &p->gameObject() : nullptr;
}

template <class Panel>
engine::GameObject* IslandClickTest::TapToOpen(engine::GameObject* object) {
    const std::optional<engine::Vec3> point = LookAtBare(object);
    if (!point) return nullptr;
    Click(*point);
    rt->StepFor(1.5f, 1.0f / 60);
    return OpenPopupRoot<Panel>();
}

template <class Panel>
engine::GameObject* IslandClickTest::OpenBuilt(const std::string& id) {
    data::DataWrapperBuilding::GetBuildingState(id)->level = std::max(1, data::DataWrapperBuilding::GetBuildingLevel(id));
    auto* building = world::MapManager::Instance()->GetBuildingById(id);
    return TapToOpen<Panel>(building ? &building->gameObject() : nullptr);
}

template <class T>
engine::GameObject* FirstOf(engine::Runtime& rt) {
    for (T* o : rt.FindAll<T>())
        if (o->gameObject().activeInHierarchy()) return &o->gameObject();
    return nullptr;
}

// The other map objects a player taps: each takes the click through the router, and bounces as tapped.
TEST_F(IslandClickTest, AClickAtEachKindOfMapObjectReachesItThroughTheIslandsRouter) {
    struct Row {
        const char* kind;
        engine::GameObject* (*find)(engine::Runtime&);
        const char* bouncing;  // the part that bounces, below the object; empty for the object itself
    } rows[] = {{"loot pile", FirstOf<objects::Loot>, ""},
                {"tree", FirstOf<objects::Tree>, "avatarHolder"},
                {"crop plot", FirstOf<objects::Farm>, "avatarHolder"},
                {"animal", FirstOf<objects::Animal>, "avatarHolder"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        engine::GameObject* object = row.find(*rt);
        ASSERT_NE(object, nullptr);
        auto* touchable = object->GetComponent<world::ITouchableGridObject>();
        ASSERT_NE(touchable, nullptr);
        engine::GameObject* bouncing = *row.bouncing ? engine::FindBelow(*object, row.bouncing) : object;
        ASSERT_NE(bouncing, nullptr);

        const std::optional<engine::Vec3> bare = BarePointOf(*touchable);
        ASSERT_TRUE(bare) << "every point of its picture lies under another object";
        const engine::Vec3 point = LookAt(*bare);
        Mouse(SDL_MOUSEBUTTONDOWN, point);
        ASSERT_NE(router->latestClickCollider.get(), nullptr);
        EXPECT_EQ(router->latestClickCollider->gameObject().GetComponentInParent<world::ITouchableGridObject>(true),
                  touchable);
        Mouse(SDL_MOUSEBUTTONUP, point);
        float tallest = 1;
        for (int i = 0; i < 30; ++i) {
            rt->Step(1.0f / 60);
            tallest = std::max(tallest, bouncing->transform().localScale.y);
        }
        EXPECT_GT(tallest, 1.05f);
        rt->StepFor(5);  // what the tap opened closes again
        // The empty plot's planting panel waits for a seed: the player closes it.
        if (auto* planting = panels::ExistingPopup<panels::PlantingUI>(); planting && planting->IsOpen())
            planting->OnClickClose();
        rt->StepFor(1);
    }
}

// A mouse held still on a map object lifts it onto the move bar, as a held finger does; the bar's No puts
// it back where it stood.
TEST_F(IslandClickTest, AMouseHeldOnABuildingOrAPlotLiftsItAndNoPutsItBack) {
    struct Row {
        const char* kind;
        engine::GameObject* (*find)(engine::Runtime&);
    } rows[] = {{"building", FirstOf<world::BuildingObject>}, {"crop plot", FirstOf<objects::Farm>}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        engine::GameObject* object = row.find(*rt);
        ASSERT_NE(object, nullptr);
        auto* movable = object->GetComponent<world::MoveableObject>();
        auto* touchable = object->GetComponent<world::ITouchableGridObject>();
        ASSERT_NE(movable, nullptr);
        const world::Cell home = movable->CurrentCellPos();
        const std::optional<engine::Vec3> bare = BarePointOf(*touchable);
        ASSERT_TRUE(bare) << "every point of its picture lies under another object";
        const engine::Vec3 point = LookAt(*bare);
        Mouse(SDL_MOUSEBUTTONDOWN, point);
        rt->StepFor(1.5f, 1.0f / 60);
        EXPECT_EQ(world::BuildingManager::Instance()->CurrentObject(), movable);
        Mouse(SDL_MOUSEBUTTONUP, point);
        world::MapObjectLinks::Get().moveObjectUI->No();
        rt->StepFor(0.5f, 1.0f / 60);
        EXPECT_EQ(world::BuildingManager::Instance()->CurrentObject(), nullptr);
        EXPECT_EQ(movable->CurrentCellPos(), home);
        rt->StepFor(5);  // what the press opened closes again
    }
}

// The HUD's storage button takes a click in the window and opens the storage panel.
TEST_F(IslandClickTest, AClickOnTheHudsStorageButtonOpensTheStoragePanel) {
    const DrawItem* bag = nullptr;
    for (const DrawItem& d : draw.Collect(*rt))
        if (d.kind == DrawItem::Kind::Image && d.object->name == "bag") bag = &d;
    ASSERT_NE(bag, nullptr);
    ASSERT_NE(bag->object->GetComponent<engine::Button>(), nullptr);
    const engine::Vec2 m = Middle(bag->screen);

    Click({m.x, m.y, 0});
    rt->StepFor(1);
    auto* storage = ui::InventoryUI::Instance();
    ASSERT_NE(storage, nullptr);
    EXPECT_TRUE(storage->gameObject().activeInHierarchy());
}


// The bubbles over the island show what they are about in words and pictures: a stone's harvest bubble
// its energy cost, a workshop's collect bubble the tool it makes and the time left.
TEST_F(IslandClickTest, BubblesOverTheIslandShowTheirCostOrTheItemAndTheTimeLeft) {
    const auto pictures = window::ShippedPictures(*rt);

    // The stone's bubble, opened by a click.
    engine::GameObject* stone = rt->FindGameObject("r_001");
    ASSERT_NE(stone, nullptr);
    data::DataWrapperItem::AddItem(objects::Mineral::ENERGY, 20);
    Click(LookAt(stone->transform().position()));
    auto* bubble = stone->GetComponentInChildren<ui::HarvestMineralUI>(true);
    ASSERT_TRUE(bubble && bubble->gameObject().activeInHierarchy());
    rt->StepFor(ui::HarvestMineralUI::OPEN_SECONDS);

    // A tool under way in the workshop, as the crafting panel queues it.
    auto* workshop = world::MapManager::Instance()->GetBuildingById("b_0_3");
    ASSERT_NE(workshop, nullptr);
    data::DataWrapperBuilding::GetBuildingState("b_0_3")->level = 1;
    data::DataWrapperTool::CraftTool("t_01", "b_0_3");
    frame::ManagerContainer::GetManager<frame::MessageManager>()->SendMessage(
        frame::Message(frame::QenMessageType::OnAlterCrafting));
    rt->StepFor(1.1f);
    engine::GameObject* collect = workshop->gameObject().Find("canvas/bubble0");
    ASSERT_TRUE(collect && collect->activeInHierarchy());

    struct Row {
        const char* bubble;
        engine::GameObject* root;
        bool (*expected)(const std::string&);  // the words a player reads
        bool picture;                          // and a picture of its own beside them
    } rows[] = {
        {"stone", &bubble->gameObject(), [](const std::string& t) { return t == "1"; }, false},
        {"workshop", collect,
         [](const std::string& t) { return t.size() == 7 && t[2] == 'm' && t[3] == ' ' && t.back() == 's'; }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bubble);
        LookAt(row.root->transform().position());
        const std::vector<DrawItem> items = draw.Collect(*rt);
        const auto& screen = engine::Screen::Current();
        window::OffscreenCanvas canvas(screen.width, screen.height, rt->assets().root() / "art", pictures);
        window::DrawListPainter* painter = canvas.painter();
        ASSERT_NE(painter, nullptr);
        canvas.Paint(items);
        canvas.SavePng(std::string(ISLE_APP_TEST_OUTPUT "/bubble-") + row.bubble + ".png");
        const DrawItem* text = nullptr;
        const DrawItem* icon = nullptr;
        for (const DrawItem& d : items) {
            if (!Below(d.object, row.root)) continue;
            if (d.kind == DrawItem::Kind::Text) text = &d;
            if (d.kind == DrawItem::Kind::Image && !d.key.empty()) icon = &d;
        }
        ASSERT_NE(text, nullptr) << "no words are drawn";
        EXPECT_TRUE(row.expected(window::StripRichText(text->text))) << text->text;
        const engine::Vec3 at = engine::Camera::main()->WorldToScreenPoint(row.root->transform().position());
        EXPECT_LT(std::fabs(Middle(text->screen).x - at.x), 60) << "the words stand away from their bubble";
        EXPECT_GE(text->fontSize, 10) << "too small to read";
        if (canvas.hasFont()) {
            EXPECT_GT(LitPixels(canvas, text->screen), 10) << "the words hardly show";
        }
        if (!row.picture) continue;
        ASSERT_NE(icon, nullptr) << "no picture is drawn";
        if (painter->hasPictures()) {
            EXPECT_TRUE(painter->PictureOf(icon->key)->listed) << icon->key;
        }
    }
}

// Each panel a player opens on the shipped island, opened the game's way on each screen: every button
// it shows lies inside the screen, apart from the others, and stands out from what is under it; a tap
// on its close button closes it.
TEST_F(IslandClickTest, EveryPanelAPlayerOpensShowsItsButtonsInsideApartAndVisible) {
    // The screen rectangle of a drawn button below `root` named `name`, cut by the masks above it.
    auto shownButtons = [](const std::vector<DrawItem>& items, const engine::GameObject* root) {
        std::vector<std::pair<const DrawItem*, engine::Rect>> shown;
        for (const DrawItem& d : items) {
            if (d.kind != DrawItem::Kind::Image || !Below(d.object, root) || !d.object->GetComponent<engine::Button>())
                continue;
            if (d.color.a < 0.01f) continue;  // a clear screen-wide catcher: a tap anywhere, nothing to see
            engine::Rect r = d.screen;
            if (d.clip) {
                const float x0 = std::max(r.x, d.clip->x), y0 = std::max(r.y, d.clip->y);
                const float x1 = std::min(r.x + r.width, d.clip->x + d.clip->width);
                const float y1 = std::min(r.y + r.height, d.clip->y + d.clip->height);
                if (x1 - x0 < 1 || y1 - y0 < 1) continue;  // cut off: not shown
                r = {x0, y0, x1 - x0, y1 - y0};
            }
            shown.emplace_back(&d, r);
        }
        return shown;
    };
    auto tapNamed = [&](IslandClickTest& t, const engine::GameObject* root, const std::string& name) {
        const std::vector<DrawItem> items = t.draw.Collect(*t.rt);
        for (const auto& [d, r] : shownButtons(items, root))
            if (d->object->name == name) {
                const engine::Vec2 m = Middle(r);
                t.Click({m.x, m.y, 0});
                t.rt->StepFor(1.5f, 1.0f / 60);
                return true;
            }
        return false;
    };
    auto hud = [](IslandClickTest& t) { return t.rt->FindGameObject("UI"); };
    // What the player's harvests would bring: enough experience for the next level, whose popup
    // may be closed once it has stood its two seconds.
    auto levelUp = [](IslandClickTest& t) {
        data::DataWrapperInfo::AddExp(100000);
        t.rt->StepFor(ui::LevelupUI::CLOSABLE_AFTER + 0.5f, 1.0f / 60);
    };
    auto tapMiddle = [](IslandClickTest& t) {
        const auto& screen = engine::Screen::Current();
        t.Click({screen.width / 2.f, screen.height / 2.f, 0});
        t.rt->StepFor(1.5f, 1.0f / 60);
    };
    // The trade boat's panel, opened by a tap on the boat.
    auto openBoat = [](IslandClickTest& t) -> engine::GameObject* {
        auto boatIn = [&t]() -> engine::GameObject* {
            for (auto* s : t.rt->FindAll<panels::TradeBoatSource>())
                if (s->sourceObject && s->sourceObject->activeInHierarchy()) return s->sourceObject.get();
            return nullptr;
        };
        // The boat comes in for a player of its level who returns to the island (a level reached
        // while playing waits for the boat's tutorial).
        if (!boatIn()) {
            data::DataWrapperInfo::SetLevel(std::max(12, data::DataWrapperInfo::Level()));
            t.Restart();
            if (t.HasFatalFailure()) return nullptr;
            t.rt->StepFor(5, 1.0f / 60);  // the island's opening camera move settles
        }
        engine::GameObject* boat = boatIn();
        if (!boat) return nullptr;
        t.Click(t.LookAt(boat->transform().position()));
        t.rt->StepFor(1.5f, 1.0f / 60);
        return OpenPopupRoot<panels::TradeBoatUI>();
    };
    // The build shop, opened by the HUD's build button, which shows once the pig's quest is open (a
    // player past the pig, whose hints would lead the shop). The next quest's dialog comes first and
    // hides the HUD while it plays: the player skips it.
    auto openShop = [&](IslandClickTest& t) -> engine::GameObject* {
        t.RestartFrom({.level = 6, .questsDone = {"q_0_18", "q_0_19"}});
        if (t.HasFatalFailure()) return nullptr;
        for (int i = 0; i < 8; ++i) {
            auto* dialog = quests::DialogController::Instance();
            if (dialog && dialog->Popup() && dialog->Popup()->activeInHierarchy()) tapNamed(t, &dialog->gameObject(), "skip");
            t.rt->StepFor(1, 1.0f / 60);
        }
        if (!tapNamed(t, hud(t), "buildIcon")) return nullptr;
        return OpenPopupRoot<panels::BuildingUI>();
    };
    struct Row {
        const char* panel;
        std::function<engine::GameObject*(IslandClickTest&)> open;  // the panel's root
        const char* closeButton;  // null: the list stays; empty: a tap anywhere closes it
        size_t fewestButtons;
    } rows[] = {
        {"storage",
         [&](IslandClickTest& t) -> engine::GameObject* {
             if (!tapNamed(t, hud(t), "bag")) return nullptr;
             return OpenPopupRoot<ui::InventoryUI>();
         },
         "btnClose", 4},
        {"level-up",
         [&](IslandClickTest& t) -> engine::GameObject* {
             levelUp(t);
             auto* p = panels::ExistingPopup<ui::LevelupUI>();
             return p && ui::LevelupUI::IsActive() ? &p->gameObject() : nullptr;
         },
         "", 0},
        {"world map",
         [&](IslandClickTest& t) -> engine::GameObject* {
             // The HUD's map button shows from the next level on: a tap closes the level-up popup,
             // and one on the button opens the map.
             levelUp(t);
             tapMiddle(t);
             if (!tapNamed(t, hud(t), "btnMap")) return nullptr;
             t.rt->StepFor(4, 1.0f / 60);
             return OpenPopupRoot<ui::MapPopup>();
         },
         "btnClose", 3},
        {"move bar",
         [](IslandClickTest& t) -> engine::GameObject* {
             const std::optional<engine::Vec3> point = t.LookAtBare(FirstOf<world::BuildingObject>(*t.rt));
             if (!point) return nullptr;
             t.Mouse(SDL_MOUSEBUTTONDOWN, *point);
             t.rt->StepFor(1.5f, 1.0f / 60);
             t.Mouse(SDL_MOUSEBUTTONUP, *point);
             t.rt->StepFor(0.5f, 1.0f / 60);
             auto* bar = objects::MoveObjectBar::Instance();
             return bar ? &bar->gameObject() : nullptr;
         },
         "buttonNo", 3},
        {"planting",
         [](IslandClickTest& t) -> engine::GameObject* {
             return t.TapToOpen<panels::PlantingUI>(FirstOf<objects::Farm>(*t.rt));
         },
         "btnClose", 1},
        {"quest list",
         [](IslandClickTest& t) -> engine::GameObject* {
             // Always there beside the island: nothing opens it.
             t.rt->StepFor(1, 1.0f / 60);
             return t.rt->FindGameObject("QuestList");
         },
         nullptr, 1},
        {"dialog",
         [&](IslandClickTest& t) -> engine::GameObject* {
             // The quest on the list has its opening dialog still to see (each screen sees it afresh):
             // the player's tap on its entry plays it.
             auto* list = quests::QuestPanel::Instance();
             auto* dialog = quests::DialogController::Instance();
             if (!list || !dialog || list->activeElements.empty()) return nullptr;
             auto* entry = list->activeElements.front().second.get();
             auto state = entry ? data::DataWrapperQuest::GetQuestState(entry->progress->id) : nullptr;
             const auto* row = state ? data::ConfigWrapperQuest::GetQuestData(state->id) : nullptr;
             if (!row || row->dialogId.empty()) return nullptr;
             state->hasPlayDialog = false;
             auto* played = data::DataWrapperTutorialDialog::GetAllDialogs();
             played->erase(std::remove(played->begin(), played->end(), row->dialogId), played->end());
             if (!tapNamed(t, &list->gameObject(), entry->gameObject().name)) return nullptr;
             t.rt->StepFor(1, 1.0f / 60);
             return dialog->Popup() && dialog->Popup()->activeInHierarchy() ? &dialog->gameObject() : nullptr;
         },
         "skip", 1},
        {"missing items",
         [](IslandClickTest& t) -> engine::GameObject* {
             // The hungry cow's feed is not in the storage.
             objects::Animal* cow = nullptr;
             for (auto* a : t.rt->FindAll<objects::Animal>())
                 if (a->id == "a_02" && a->gameObject().activeInHierarchy()) cow = a;
             return t.TapToOpen<ui::ResourceMissingMultiple>(cow ? &cow->gameObject() : nullptr);
         },
         "btnClose", 2},
        {"growth pack",
         [&](IslandClickTest& t) -> engine::GameObject* {
             engine::GameObject* ui = hud(t);
             engine::GameObject* icon = ui ? ui->Find("UIPlay/saleCollection/growthPackIcon") : nullptr;
             if (!icon || !tapNamed(t, icon, "icon")) return nullptr;
             return OpenPopupRoot<ui::GrowthPackPanel>();
         },
         "btnClose", 2},
        {"side quest",
         [&](IslandClickTest& t) -> engine::GameObject* {
             engine::GameObject* ui = hud(t);
             engine::GameObject* offers = ui ? ui->Find("UIPlay/saleCollection") : nullptr;
             if (!offers || !tapNamed(t, offers, "sideQuestIcon0")) return nullptr;
             return t.rt->FindGameObject("UI/SideQuestPanel");
         },
         "BtnClose", 5},
        {"workshop",
         [](IslandClickTest& t) -> engine::GameObject* {
             // Built on an earlier visit: a tap on it opens its crafting panel.
             return t.OpenBuilt<panels::CraftingUI>("b_0_3");
         },
         "BtnClose", 2},  // and the locked slot's unlock
        {"kitchen site",
         [](IslandClickTest& t) -> engine::GameObject* {
             // Not yet built: a tap on its site shows what building it asks.
             auto* building = world::MapManager::Instance()->GetBuildingById("b_0_11");
             if (!building || data::DataWrapperBuilding::GetBuildingLevel("b_0_11") != 0) return nullptr;
             return t.TapToOpen<panels::UpgradeHouseUI>(&building->gameObject());
         },
         "BtnClose", 2},
        {"kitchen",
         [](IslandClickTest& t) -> engine::GameObject* { return t.OpenBuilt<panels::CookingUI>("b_0_11"); },
         "BtnClose", 4},  // three bars' skips and the close
        {"salvage yard",
         [](IslandClickTest& t) -> engine::GameObject* { return t.OpenBuilt<panels::SalvageUI>("b_17"); },
         "BtnClose", 1},
        {"order board",
         [](IslandClickTest& t) -> engine::GameObject* { return t.OpenBuilt<panels::OrderBoardUI>("b_0_12"); },
         "BtnClose", 8},
        {"fishing",
         [](IslandClickTest& t) -> engine::GameObject* { return t.OpenBuilt<panels::FishingUI>("b_0_17"); },
         "CloseButton", 5},
        {"fish stall",
         [](IslandClickTest& t) -> engine::GameObject* {
             // Two fish caught earlier wait for their sale.
             data::DataWrapperItem::AddItem("m_40", 2);
             return t.OpenBuilt<panels::FishStallUI>("b_0_19");
         },
         "BtnClose", 4},
        {"fish stall collection",
         [&](IslandClickTest& t) -> engine::GameObject* {
             data::DataWrapperItem::AddItem("m_40", 2);
             engine::GameObject* root = t.OpenBuilt<panels::FishStallUI>("b_0_19");
             if (!root || !tapNamed(t, root, "BtnInActiveCollection")) return nullptr;
             // Each fish of each page shows its picture, its name and whether it was caught.
             const std::vector<DrawItem> items = t.draw.Collect(*t.rt);
             int cells = 0;
             for (auto* cell : t.rt->FindAll<panels::FishCollectionElement>()) {
                 if (!cell->gameObject().activeInHierarchy()) continue;
                 ++cells;
                 std::vector<std::string> words;
                 bool picture = false;
                 for (const DrawItem& d : items) {
                     if (!Below(d.object, &cell->gameObject())) continue;
                     if (d.kind == DrawItem::Kind::Text) words.push_back(d.text);
                     if (d.kind == DrawItem::Kind::Image && d.object->name == "Icon" && !d.key.empty()) picture = true;
                 }
                 auto shows = [&](const std::string& key) {
                     return std::find(words.begin(), words.end(), frame::GameUtils::GetTranslateText(key)) != words.end();
                 };
                 EXPECT_TRUE(picture) << cell->Id << " has no picture";
                 EXPECT_TRUE(shows("name_" + cell->Id)) << cell->Id << " has no name";
                 EXPECT_TRUE(shows(cell->CheckUnlock() ? "fish_caught" : "fish_not_caught")) << cell->Id;
             }
             EXPECT_EQ(cells, 6);
             // A fish's tap shows what it is; a tap beside the bubble puts it away.
             auto* bubble = panels::InfoFishCollection::Instance();
             if (!bubble || !tapNamed(t, root, "Fish_m_40")) return nullptr;
             EXPECT_TRUE(bubble->popup && bubble->popup->activeInHierarchy());
             EXPECT_EQ(bubble->nameText->text, frame::GameUtils::GetTranslateText("name_m_40"));
             for (const DrawItem& d : t.draw.Collect(*t.rt))
                 if (d.kind == DrawItem::Kind::Text && d.object->name == "TextQuantity" && Below(d.object, root)) {
                     t.Click({Middle(d.screen).x, Middle(d.screen).y, 0});
                     break;
                 }
             t.rt->StepFor(1, 1.0f / 60);
             EXPECT_FALSE(bubble->popup->activeInHierarchy());
             return root;
         },
         "BtnClose", 11},  // six fish, three gift boxes, the sale tab and the close
        {"trade boat",
         [&](IslandClickTest& t) -> engine::GameObject* {
             engine::GameObject* root = openBoat(t);
             if (!root) return nullptr;
             // Each reward's number stands beside its item's own picture.
             const std::vector<DrawItem> items = t.draw.Collect(*t.rt);
             window::OffscreenCanvas probe(8, 8, {}, window::ShippedPictures(*t.rt));
             int numbers = 0;
             for (const DrawItem& d : items) {
                 if (d.kind != DrawItem::Kind::Text || !Below(d.object, root) || d.object->name.rfind("Reward", 0) != 0) continue;
                 ++numbers;
                 const DrawItem* icon = nullptr;
                 for (const DrawItem& o : items)
                     if (o.kind == DrawItem::Kind::Image && o.object->name == "RewardIcon" + d.object->name.substr(6)) icon = &o;
                 EXPECT_NE(icon, nullptr) << d.object->name << " shows " << d.text << " without a picture";
                 if (!icon) continue;
                 EXPECT_FALSE(icon->key.empty()) << d.object->name;
                 EXPECT_LT(icon->screen.x + icon->screen.width, d.screen.x + 1) << "the picture stands left of its number";
                 if (probe.painter() && probe.painter()->hasPictures()) {
                     EXPECT_TRUE(probe.painter()->PictureOf(icon->key)->listed) << icon->key;
                 }
             }
             EXPECT_GT(numbers, 0);
             return root;
         },
         "BtnClose", 4},
        {"trade boat request",
         [&](IslandClickTest& t) -> engine::GameObject* {
             // A tap on the boat's first request shows what it pays and the way to deliver it.
             auto* boat = openBoat(t) ? panels::TradeBoatUI::Existing() : nullptr;
             if (!boat || boat->orderRequestGroups.empty()) return nullptr;
             auto* group = boat->orderRequestGroups.front().get();
             if (!group || group->requestTrades.empty() || !tapNamed(t, &group->gameObject(), "Request0")) return nullptr;
             auto* bubble = boat->popupInfo.get();
             if (!bubble || !bubble->gameObject().activeInHierarchy()) return nullptr;
             // Its words and presses stand on its frame, wherever the frame's side puts it.
             const std::vector<DrawItem> items = t.draw.Collect(*t.rt);
             const DrawItem* frame = nullptr;
             for (const DrawItem& d : items)
                 if (d.object == bubble->popup.get()) frame = &d;
             EXPECT_NE(frame, nullptr);
             for (const DrawItem& d : items)
                 if (frame && d.object != frame->object && Below(d.object, &bubble->gameObject())) {
                     EXPECT_TRUE(frame->screen.Contains(Middle(d.screen))) << d.object->Path() << " stands off the bubble";
                 }
             return &bubble->gameObject();
         },
         nullptr, 1},
        {"build shop", openShop, "BtnClose", 7},  // five tabs, the close and a card at least
        {"build shop decorations",
         [&](IslandClickTest& t) -> engine::GameObject* {
             // The decorations are more than the list's window holds: the player drags it to the left,
             // from a card, and the cards beyond its right edge come in.
             engine::GameObject* root = openShop(t);
             if (!root || !tapNamed(t, root, "LayoutTabBuyDecor")) return nullptr;
             engine::GameObject* list = root->Find("All/TabBuyDecor");
             if (!list || !list->activeInHierarchy()) return nullptr;
             const auto corners = list->GetComponent<engine::RectTransform>()->GetWorldCorners();
             const engine::Rect window{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
             auto cards = [&t] {
                 std::map<const engine::GameObject*, engine::Rect> out;
                 for (const DrawItem& d : t.draw.Collect(*t.rt))
                     if (d.kind == DrawItem::Kind::Image && d.object->GetComponent<panels::DecorationElement>())
                         out[d.object] = d.screen;
                 return out;
             };
             auto within = [&](const engine::Rect& r) { return r.x >= window.x - 0.5f && r.x + r.width <= window.x + window.width + 0.5f; };
             auto tapTakenBy = [](const engine::Rect& r) -> const engine::GameObject* {
                 const auto hits = engine::UiRaycastAll(Middle(r));
                 return hits.empty() ? nullptr : hits.front();
             };
             const auto before = cards();
             const float right = window.x + window.width;
             const engine::GameObject *pressed = nullptr, *beyond = nullptr;
             for (const auto& [card, r] : before) {
                 if (within(r) && (!pressed || r.x > before.at(pressed).x)) pressed = card;
                 if (r.x + r.width > right + 0.5f && (!beyond || r.x < before.at(beyond).x)) beyond = card;
             }
             EXPECT_TRUE(pressed && beyond) << "no card wholly shown, or none beyond the right edge";
             if (!pressed || !beyond) return nullptr;
             EXPECT_NE(tapTakenBy(before.at(beyond)), beyond) << "a card out of the window takes a tap";
             const engine::Vec2 from = Middle(before.at(pressed));
             t.Drag({from.x, from.y, 0}, {-0.7f * window.width, 0});
             t.rt->StepFor(1, 1.0f / 60);
             // The drag moved the list and bought nothing.
             EXPECT_TRUE(panels::BuildingUI::Existing()->IsOpen()) << "the drag's release tapped a card";
             EXPECT_EQ(world::BuildingManager::Instance()->CurrentObject(), nullptr);
             const auto after = cards();
             if (!after.count(pressed)) return nullptr;
             EXPECT_LT(after.at(pressed).x, before.at(pressed).x - 1);
             bool cameIn = false;
             for (const auto& [card, r] : after) {
                 // A drag longer than the list's spare room stops at its end.
                 EXPECT_LE(r.x + r.width, right + 0.5f) << card->Path() << " is dragged past the list's end";
                 if (auto was = before.find(card); was != before.end() && was->second.x + was->second.width > right + 0.5f && within(r)) {
                     cameIn = true;
                     EXPECT_EQ(tapTakenBy(r), card) << card->Path() << " is shown and takes no tap";
                 }
             }
             EXPECT_TRUE(cameIn) << "no card came into the window";
             return root;
         },
         "BtnClose", 7},
        {"island complete",
         [&](IslandClickTest& t) -> engine::GameObject* {
             // A player with all but the home island's last quest done, and the step it waits for done
             // too: its dialog, played to its end, completes the quest and with it the island.
             t.RestartFrom({.questsDone = {"q_0_19", "q_0_41"}});
             if (t.HasFatalFailure()) return nullptr;
             // The dialogs of the other quests open come and hide the panels while they play: the player
             // skips them.
             for (int i = 0; i < 20; ++i) {
                 auto* dialog = quests::DialogController::Instance();
                 auto* list = quests::QuestPanel::Instance();
                 if (dialog && dialog->Popup() && dialog->Popup()->activeInHierarchy()) {
                     tapNamed(t, &dialog->gameObject(), "skip");
                 } else if (engine::GameObject* root = OpenPopupRoot<ui::MapCompletePanel>()) {
                     return root;
                 } else if (list) {
                     for (const auto& [id, entry] : list->activeElements)
                         if (entry && entry->progress && entry->progress->id == "q_0_20")
                             tapNamed(t, &list->gameObject(), entry->gameObject().name);
                 }
                 t.rt->StepFor(1, 1.0f / 60);
             }
             return nullptr;
         },
         "btnClaim", 1},
    };
    const engine::Vec2 screens[] = {{1280, 720}, {720, 1280}, {1080, 2520}};
    const auto pictures = window::ShippedPictures(*rt);
    for (const Row& row : rows) {
        for (engine::Vec2 size : screens) {
            SCOPED_TRACE(testing::Message() << row.panel << " at " << size.x << "x" << size.y);
            // A window of the screen's size, so that clicks land where the draw list says.
            front = std::make_unique<window::WindowFrontEnd>(*rt);
            window::WindowOptions options;
            options.vsync = false;
            options.width = int(size.x), options.height = int(size.y);
            options.display = engine::Vec2Int{4000, 4000};
            windowOptions = options;
            ASSERT_TRUE(front->Open(options));
            ASSERT_EQ(engine::Screen::Current().width, int(size.x));
            rt->Step(1.0f / 60);
            engine::GameObject* root = row.open(*this);
            ASSERT_NE(root, nullptr);
            ASSERT_TRUE(root->activeInHierarchy());
            const std::vector<DrawItem> items = draw.Collect(*rt);
            const auto buttons = shownButtons(items, root);
            EXPECT_GE(buttons.size(), row.fewestButtons);

            // What the screen shows with the panel's buttons and without them.
            window::OffscreenCanvas with(int(size.x), int(size.y), rt->assets().root() / "art", pictures);
            window::OffscreenCanvas without(int(size.x), int(size.y), rt->assets().root() / "art", pictures);
            with.Paint(items);
            std::vector<DrawItem> bare;
            for (const DrawItem& d : items) {
                bool onButton = false;
                for (const auto& b : buttons) onButton = onButton || Below(d.object, b.first->object);
                if (!onButton) bare.push_back(d);
            }
            without.Paint(bare);
            with.SavePng(std::string(ISLE_APP_TEST_OUTPUT "/panel-") + row.panel + "-" + std::to_string(int(size.x)) +
                         "x" + std::to_string(int(size.y)) + ".png");

            for (size_t i = 0; i < buttons.size(); ++i) {
                const engine::Rect& r = buttons[i].second;
                const std::string name = buttons[i].first->object->Path();
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= size.x + 0.5f &&
                            r.y + r.height <= size.y + 0.5f)
                    << name << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
                // A card a list's edge cuts is whole once scrolled to: its whole size counts.
                const engine::Rect& whole = buttons[i].first->screen;
                EXPECT_GE(std::min(whole.width, whole.height), 30) << name << " is too small to hit";
                for (size_t j = i + 1; j < buttons.size(); ++j) {
                    const engine::Rect& o = buttons[j].second;
                    const float w = std::min(r.x + r.width, o.x + o.width) - std::max(r.x, o.x);
                    const float h = std::min(r.y + r.height, o.y + o.height) - std::max(r.y, o.y);
                    EXPECT_FALSE(w > 0.5f && h > 0.5f) << name << " overlaps " << buttons[j].first->object->Path();
                }
                // A share of the button's pixels differs clearly from what lies under it.
                int changed = 0, seen = 0;
                for (int y = int(r.y) + 1; y < int(r.y + r.height) - 1; y += 3)
                    for (int x = int(r.x) + 1; x < int(r.x + r.width) - 1; x += 3) {
                        if (x < 0 || y < 0 || x >= int(size.x) || y >= int(size.y)) continue;
                        const uint32_t a = with.PixelAt(x, y), b = without.PixelAt(x, y);
                        int diff = 0;
                        for (int shift = 8; shift < 32; shift += 8)
                            diff += std::abs(int(a >> shift & 0xff) - int(b >> shift & 0xff));
                        ++seen;
                        if (diff > 90) ++changed;
                    }
                EXPECT_GT(changed * 10, seen) << name << " hardly shows: " << changed << " of " << seen;
            }
            // Nor do the words it shows run into each other.
            std::vector<const DrawItem*> texts;
            for (const DrawItem& d : items)
                if (d.kind == DrawItem::Kind::Text && Below(d.object, root) && !(d.clip && !d.clip->Contains(Middle(d.screen))))
                    texts.push_back(&d);
            // Each reads as words, not as a string key the table lacks.
            for (const DrawItem* d : texts) {
                const std::string words = window::StripRichText(d->text);
                EXPECT_FALSE(LooksLikeRawKey(words)) << d->object->Path() << " shows " << d->text;
            }
            for (size_t i = 0; i < texts.size(); ++i)
                for (size_t j = i + 1; j < texts.size(); ++j) {
                    const engine::Rect &a = texts[i]->screen, &b = texts[j]->screen;
                    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
                    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
                    EXPECT_FALSE(w > 2 && h > 2) << "\"" << texts[i]->text << "\" runs into \"" << texts[j]->text << "\"";
                }
            if (!row.closeButton) continue;
            if (!*row.closeButton) {
                tapMiddle(*this);
            } else {
                EXPECT_TRUE(tapNamed(*this, root, row.closeButton)) << "no " << row.closeButton << " is shown";
            }
            rt->StepFor(2, 1.0f / 60);
            EXPECT_FALSE(root->activeInHierarchy() && (!buttons.empty() || !*row.closeButton) &&
                         shownButtons(draw.Collect(*rt), root).size() == buttons.size())
                << "a tap on " << row.closeButton << " leaves the panel open";
        }
    }
}
}  // namespace
}  // namespace isle::app
