// The frame's draw order: tiles, then world sprites by layer, order and isometric depth (sorting groups
// as one), then canvases; masks and group alpha carried to the UI items.
#include "engine/draw_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/camera.h"
#include "engine/grid_layout.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"
#include "engine/tile_layer.h"
#include "engine/ui_skin.h"
#include "engine/ui_widgets.h"

namespace isle::engine {
namespace {

struct DrawListTest : testing::Test {
    Runtime rt;
    Camera* cam = nullptr;
    DrawList draw;

    void SetUp() override {
        RegisterUiComponents();
        cam = GameObject::Create("Camera")->AddComponent<Camera>();  // size 5 on 1080 x 1920
    }

    SpriteRenderer* Sprite(const std::string& key, Vec3 at, GameObject* parent = nullptr, std::string layer = "Default",
                           int order = 0) {
        auto* go = GameObject::Create(key, parent);
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = engine::Sprite{key, {100, 100}};
        r->sortingLayerName = std::move(layer);
        r->sortingOrder = order;
        return r;
    }
    GameObject* Widget(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject* go = GameObject::Create(name, parent);
        auto* r = go->AddComponent<RectTransform>();
        r->sizeDelta = size;
        r->SetAnchoredPosition(pos);
        return go;
    }
    GameObject* MakeCanvas(const std::string& name, int order) {
        GameObject* c = GameObject::Create(name);
        c->AddComponent<RectTransform>();
        c->AddComponent<CanvasScaler>();
        c->AddComponent<Canvas>()->sortingOrder = order;
        return c;
    }
    std::vector<std::string> Keys(DrawItem::Kind kind) {
        std::vector<std::string> out;
        for (const DrawItem& d : draw.Collect(rt))
            if (d.kind == kind) out.push_back(d.kind == DrawItem::Kind::Text ? d.text : d.key);
        return out;
    }
};

TEST_F(DrawListTest, WorldSpritesSortByLayerThenOrderThenDepth) {
    Sprite("front", {0, -1, 0});
    Sprite("back", {0, 2, 0});
    Sprite("rightOfBack", {1, 2, 0});  // same row, further right: a hair in front
    Sprite("ground", {0, -3, 0}, nullptr, "Background");
    Sprite("raised", {0, 3, 0}, nullptr, "Default", 5);
    Sprite("unknownLayer", {0, 1, 0}, nullptr, "NoSuchLayer");  // sorts as Default
    Sprite("fx", {0, 4, 0}, nullptr, "Foreground");
    EXPECT_EQ(Keys(DrawItem::Kind::Sprite),
              (std::vector<std::string>{"ground", "back", "rightOfBack", "unknownLayer", "front", "raised", "fx"}));
}

// The list keeps last frame's order while it holds: a sprite that walks past another, or one that
// appears, is sorted again.
TEST_F(DrawListTest, ALaterFrameSortsAgainWhatMovedOrCame) {
    Sprite("a", {0, 2, 0});
    SpriteRenderer* walker = Sprite("walker", {0, 1, 0});
    Sprite("c", {0, -1, 0});
    EXPECT_EQ(Keys(DrawItem::Kind::Sprite), (std::vector<std::string>{"a", "walker", "c"}));
    EXPECT_EQ(Keys(DrawItem::Kind::Sprite), (std::vector<std::string>{"a", "walker", "c"}));
    walker->transform().SetPosition({0, -2, 0});
    EXPECT_EQ(Keys(DrawItem::Kind::Sprite), (std::vector<std::string>{"a", "c", "walker"}));
    walker->transform().SetPosition({0, 3, 0});
    Sprite("new", {0, 0, 0});
    EXPECT_EQ(Keys(DrawItem::Kind::Sprite), (std::vector<std::string>{"walker", "a", "new", "c"}));
}

TEST_F(DrawListTest, SortingGroupSortsItsTreeAsOneObject) {
    // The house stands behind the tree, yet its roof is high above the tree's position: without the
    // group the roof would be drawn behind the tree's trunk but the walls in front.
    auto* house = GameObject::Create("house");
    house->transform().SetPosition({0, 1, 0});
    house->AddComponent<SortingGroup>();
    Sprite("roof", {0, 3, 0}, house, "Default", 1);
    Sprite("walls", {0, 1, 0}, house, "Default", 0);
    Sprite("tree", {0, 0.5f, 0});
    Sprite("shadow", {0, 0.2f, 0}, nullptr, "Background");
    EXPECT_EQ(Keys(DrawItem::Kind::Sprite), (std::vector<std::string>{"shadow", "walls", "roof", "tree"}));

    // Raised as a whole while it is being moved.
    house->GetComponent<SortingGroup>()->sortingOrder = 20;
    EXPECT_EQ(Keys(DrawItem::Kind::Sprite), (std::vector<std::string>{"shadow", "tree", "walls", "roof"}));
}

TEST_F(DrawListTest, HiddenSpritelessAndOffScreenRenderersAreSkipped) {
    Sprite("shown", {0, 0, 0});
    Sprite("off", {0, 0, 0})->SetEnabled(false);
    Sprite("inactive", {0, 0, 0})->gameObject().SetActive(false);
    Sprite("blank", {0, 0, 0})->sprite.reset();
    // The camera sees x within ±2.8125: a sprite a unit wide is in while any of it is.
    Sprite("edge", {3.2f, 0, 0});
    Sprite("away", {3.4f, 0, 0});
    Sprite("below", {0, -5.6f, 0});
    EXPECT_EQ(Keys(DrawItem::Kind::Sprite), (std::vector<std::string>{"shown", "edge"}));
}

TEST_F(DrawListTest, SpriteBoxIsItsBoundsOnScreen) {
    auto* r = Sprite("box", {1, 0, 0});
    r->localBounds = {-0.5f, 0, 1, 2};
    auto items = draw.Collect(rt);
    ASSERT_EQ(items.size(), 1u);
    // 1920 px over 10 world units: 192 px a unit, the camera's centre at the screen's.
    Rect s = items[0].screen;
    EXPECT_FLOAT_EQ(s.x, 540 + 0.5f * 192);
    EXPECT_FLOAT_EQ(s.y, 960);
    EXPECT_FLOAT_EQ(s.width, 192);
    EXPECT_FLOAT_EQ(s.height, 384);
}

TEST_F(DrawListTest, TilesComeFirstBackRowsBeforeFrontOnes) {
    auto* grid = GameObject::Create("Grid");
    grid->AddComponent<GridLayout>();
    auto* layer = GameObject::Create("Ground", grid)->AddComponent<TileLayer>();
    auto& assets = TileAssets::Current();
    layer->SetTile({0, 0, 0}, assets.Get("sand"));
    layer->SetTile({1, 1, 0}, assets.Get("grass"));  // higher on screen: further back
    layer->SetTile({2, 0, 0}, std::make_shared<TileBase>(TileBase{"marker", ""}));  // invisible
    Sprite("house", {0, 5, 0});

    auto items = draw.Collect(rt);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].key, "grass");
    EXPECT_EQ(items[1].key, "sand");
    EXPECT_EQ(items[2].key, "house");
    // Cell (0, 0)'s diamond: bottom corner at the origin, 1 x 0.5 units.
    EXPECT_FLOAT_EQ(items[1].screen.x, 540 - 96);
    EXPECT_FLOAT_EQ(items[1].screen.y, 960);
    EXPECT_FLOAT_EQ(items[1].screen.width, 192);
    EXPECT_FLOAT_EQ(items[1].screen.height, 96);
}

TEST_F(DrawListTest, CanvasesDrawAboveTheWorldInSortingThenHierarchyOrder) {
    GameObject* popups = MakeCanvas("Popups", 10);
    GameObject* hud = MakeCanvas("Hud", 0);
    Widget("panel", popups, {0, 0}, {200, 200})->AddComponent<Image>()->sprite = engine::Sprite{"panel", {}};
    GameObject* counter = Widget("counter", hud, {0, 0}, {100, 50});
    counter->AddComponent<Image>()->sprite = engine::Sprite{"coin", {}};
    Widget("label", counter, {0, 0}, {100, 50})->AddComponent<Text>()->text = "120";
    Widget("empty", hud, {0, 0}, {100, 50})->AddComponent<Text>();
    Sprite("tree", {0, 0, 0});

    std::vector<std::string> order;
    for (const DrawItem& d : draw.Collect(rt)) order.push_back(d.kind == DrawItem::Kind::Text ? d.text : d.key);
    EXPECT_EQ(order, (std::vector<std::string>{"tree", "coin", "120", "panel"}));
}

TEST_F(DrawListTest, GroupAlphaTintAndMasksReachUiItems) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    GameObject* scroll = Widget("scroll", canvas, {0, 0}, {200, 100});
    scroll->AddComponent<RectMask2D>();
    scroll->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* row = Widget("row", scroll, {150, 0}, {200, 100})->AddComponent<Image>();
    row->color = {1, 0, 0, 1};
    row->tint = {0.5f, 1, 1, 1};
    Widget("ghost", canvas, {0, 0}, {10, 10})->AddComponent<Image>()->color = Color::Clear();

    auto items = draw.Collect(rt);
    ASSERT_EQ(items.size(), 1u);
    const DrawItem& d = items[0];
    EXPECT_FLOAT_EQ(d.color.r, 0.5f);
    EXPECT_FLOAT_EQ(d.color.a, 0.5f);
    ASSERT_TRUE(d.clip.has_value());
    EXPECT_EQ(*d.clip, (Rect{440, 910, 200, 100}));
    EXPECT_EQ(d.screen, (Rect{590, 910, 200, 100}));
}

// With the skin on, what names no look of its own takes one: plates by their part, labels a colour that
// reads on what lies under them, or a band over a picture or the world. What names its own look keeps it
// where it reads.
TEST_F(DrawListTest, TheSkinGivesPlatesTheirPartAndLabelsAColourThatReads) {
    UiSkin& skin = rt.Get<UiSkin>();
    skin.enabled = true;
    skin.closePicture = "theme_close";
    GameObject* canvas = MakeCanvas("Canvas", 0);
    auto image = [&](const std::string& name, GameObject* parent, Vec2 at, Vec2 size) {
        return Widget(name, parent, at, size)->AddComponent<Image>();
    };
    auto label = [&](const std::string& name, GameObject* parent, std::string words, Color color = Color::White()) {
        auto* t = Widget(name, parent, {0, 0}, {80, 30})->AddComponent<Text>();
        t->text = std::move(words);
        t->color = color;
        return t;
    };
    image("dim", canvas, {0, 0}, {1080, 1920});
    Image* panel = image("panel", canvas, {0, 0}, {600, 600});
    image("card", &panel->gameObject(), {0, 150}, {300, 200});
    Image* buy = image("btnBuy", &panel->gameObject(), {0, -200}, {200, 80});
    buy->gameObject().AddComponent<Button>();
    image("btnClose", &panel->gameObject(), {260, 260}, {60, 60})->gameObject().AddComponent<Button>();
    image("barFill", &panel->gameObject(), {0, -100}, {300, 20});
    label("price", &buy->gameObject(), "120");
    // A designer's dark label on what now is a dark plate, and a bright one that reads there.
    label("dark", &panel->gameObject(), "dark", {0.1f, 0.1f, 0.1f, 1});
    label("gold", &panel->gameObject(), "gold", {1, 0.85f, 0.2f, 1});
    // A plate of its own colour keeps it, and a dark label on it reads.
    Image* note = image("note", canvas, {400, 700}, {200, 100});
    note->color = {0.95f, 0.9f, 0.8f, 1};
    label("onNote", &note->gameObject(), "note", {0.1f, 0.1f, 0.1f, 1});
    Image* coin = image("coin", canvas, {-400, 800}, {100, 100});
    coin->sprite = engine::Sprite{"coin", {}};
    label("count", &coin->gameObject(), "300");

    std::map<std::string, DrawItem> by;
    for (const DrawItem& d : draw.Collect(rt)) by[d.object->name] = d;
    auto same = [](Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.03f; };
    EXPECT_TRUE(same(by["dim"].color, skin.dim));
    EXPECT_FLOAT_EQ(by["dim"].color.a, skin.dim.a);
    EXPECT_TRUE(same(by["panel"].color, skin.plate));
    EXPECT_TRUE(same(by["card"].color, skin.innerPlate)) << "a plate on a plate stands apart from it";
    EXPECT_TRUE(same(by["btnBuy"].color, skin.button));
    EXPECT_EQ(by["btnClose"].key, "theme_close");
    EXPECT_TRUE(same(by["barFill"].color, skin.fill));
    EXPECT_TRUE(same(by["note"].color, note->color));
    EXPECT_FALSE(by["price"].backing);
    EXPECT_GE(Contrast(by["price"].color, skin.button), 3);
    EXPECT_GE(Contrast(by["dark"].color, skin.plate), 3) << "an unreadable label takes one that reads";
    EXPECT_TRUE(same(by["gold"].color, {1, 0.85f, 0.2f, 1})) << "a label that reads keeps its colour";
    EXPECT_TRUE(same(by["onNote"].color, {0.1f, 0.1f, 0.1f, 1}));
    ASSERT_TRUE(by["count"].backing) << "a label on a picture gets a band";
    EXPECT_GE(Contrast(by["count"].color, Over(*by["count"].backing, Color::White())), 3);

    // Off, nothing is changed.
    skin.enabled = false;
    for (const DrawItem& d : draw.Collect(rt)) by[d.object->name] = d;
    EXPECT_TRUE(same(by["panel"].color, Color::White()));
    EXPECT_FALSE(by["count"].backing);
}

}  // namespace
}  // namespace isle::engine
