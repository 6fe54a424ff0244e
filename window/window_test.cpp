// The window front-end on SDL's dummy video driver and software renderer: pixels of painted frames,
// and mouse, wheel, key and window events reaching the engine as touches would.
#include "engine/bounded_json.h"
#include "engine/files.h"
#include "window/window_front_end.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <fstream>
#include <nlohmann/json.hpp>
#include <SDL_ttf.h>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/touch_camera.h"
#include "engine/touch_input_gate.h"
#include "engine/ui_widgets.h"
#include "isle/source_dir.h"
#include "window/draw_list_painter.h"
#include "window/picture_table.h"
#include "window/placeholder_art.h"

namespace isle::window {
namespace {

using engine::DrawItem;

// Packs in the order PixelAt returns, red in the top byte and alpha in the lowest, so the two
// compare directly.
uint32_t Packed(Rgba c) {
    return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
}
// White leaves a placeholder's colour unchanged, which lets the tests compare a painted pixel with
// PlaceholderColor itself.
DrawItem Item(DrawItem::Kind kind, std::string key, engine::Rect screen) {
    DrawItem d;
    d.kind = kind;
    d.key = std::move(key);
    d.screen = screen;
    d.color = engine::Color::White();
    return d;
}

TEST(PlaceholderArt, KeysGiveSteadyColoursLabelsAndSafeFiles) {
    EXPECT_EQ(PlaceholderColor("tree_1"), PlaceholderColor("tree_1"));
    EXPECT_NE(PlaceholderColor("tree_1"), PlaceholderColor("tree_2"));
    // The label column uses the default limit of 8 characters, hence "house_le". An empty file
    // column means the key was refused as a file name, though it still has a label.
    struct Case {
        const char* key;
        const char* label;
        const char* file;
    } cases[] = {
        {"Sprites/Items/wood.png", "wood", "Sprites/Items/wood.png.png"},
        {"theme_0[cloud_3]", "cloud_3", "theme_0/cloud_3.png"},
        {"house_level_12", "house_le", "house_level_12.png"},
        {"../../etc/passwd", "passwd", ""},
        {"/abs/key", "key", ""},
        {"bad;key", "bad;key", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceholderLabel(c.key), c.label) << c.key;
        EXPECT_EQ(ArtFileFor(c.key), c.file) << c.key;
    }
    // A '<' starts a tag only if a letter or '/' follows it; the space in "a < b" keeps that text
    // whole.
    EXPECT_EQ(StripRichText("<color=#ff0>12</color> / 30"), "12 / 30");
    EXPECT_EQ(StripRichText("a < b"), "a < b");
}

TEST(OffscreenCanvas, PaintsBackToFrontWithinClips) {
    // Neither an art folder nor a picture table is given, so keys are drawn as placeholders.
    OffscreenCanvas canvas(200, 200);
    // The tile fills its box only as a diamond: (100, 50) is its middle, and (2, 2) lies in the
    // box but outside the diamond.
    DrawItem ground = Item(DrawItem::Kind::Tile, "grass", {0, 0, 200, 100});
    DrawItem house = Item(DrawItem::Kind::Sprite, "house", {40, 40, 20, 20});
    DrawItem panel = Item(DrawItem::Kind::Image, "", {150, 150, 40, 40});
    panel.color = {0, 0, 0, 1};
    DrawItem clipped = Item(DrawItem::Kind::Image, "", {100, 150, 40, 40});
    clipped.color = {1, 0, 0, 1};
    // The item spans x 100 to 140 but its clip ends at 120, so of the two points checked 110 is
    // red and 130 is not.
    clipped.clip = engine::Rect{100, 150, 20, 40};
    // The order of the list is the order of painting, so the house covers the ground at (50, 50).
    canvas.Paint({ground, house, panel, clipped});

    EXPECT_EQ(canvas.PixelAt(100, 50), Packed(PlaceholderColor("grass")));  // the diamond's middle
    EXPECT_NE(canvas.PixelAt(2, 2), Packed(PlaceholderColor("grass")));     // outside the diamond: sea
    EXPECT_EQ(canvas.PixelAt(50, 50), Packed(PlaceholderColor("house")));   // in front of the ground
    EXPECT_EQ(canvas.PixelAt(170, 170), 0x000000ffu);
    EXPECT_EQ(canvas.PixelAt(110, 170), 0xff0000ffu);
    EXPECT_NE(canvas.PixelAt(130, 170), 0xff0000ffu);  // cut by its mask
}

// A still ground is kept as one picture after its second frame: the kept frames show what painting it
// afresh shows, and a ground that moves or changes colour is painted anew, not the kept one.
TEST(OffscreenCanvas, AKeptGroundShowsWhatPaintingItAfreshShows) {
    // The two tiles overlap from x 50 to 100 and y 25 to 50, so a picture kept wrongly would show
    // where they blend.
    DrawItem grass = Item(DrawItem::Kind::Tile, "grass", {0, 0, 100, 50});
    DrawItem sand = Item(DrawItem::Kind::Tile, "sand", {50, 25, 100, 50});
    sand.color = {1, 1, 1, 0.5f};  // fading: blended over the grass and the sea
    DrawItem house = Item(DrawItem::Kind::Sprite, "house", {40, 40, 20, 20});
    auto picture = [](OffscreenCanvas& c) {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) pixels.push_back(c.PixelAt(x, y));
        return pixels;
    };
    // A new canvas for each call has no earlier frame to reuse, which makes it the measure for the
    // canvas under test.
    auto fresh = [&](const std::vector<DrawItem>& items) {
        OffscreenCanvas c(200, 100);
        c.Paint(items);
        return picture(c);
    };
    OffscreenCanvas canvas(200, 100);
    const std::vector<DrawItem> still{grass, sand, house};
    // Four frames cover the first paint, the second, after which the ground is kept, and two that
    // can show the kept one.
    for (int frame = 0; frame < 4; ++frame) {
        canvas.Paint(still);
        EXPECT_EQ(picture(canvas), fresh(still)) << "frame " << frame;
    }
    // From x 50 to 80, with key, size and colour unchanged: only the position tells this ground
    // from the kept one.
    DrawItem moved = sand;
    moved.screen.x += 30;
    DrawItem darker = grass;
    darker.color = {0.5f, 0.5f, 0.5f, 1};
    // The same canvas goes on from the still frames. The first list changes a position, the second
    // then only a colour, and three frames of each let the new ground be kept in its turn.
    for (const std::vector<DrawItem>& next : {std::vector<DrawItem>{grass, moved, house}, std::vector<DrawItem>{darker, moved, house}}) {
        for (int frame = 0; frame < 3; ++frame) {
            canvas.Paint(next);
            EXPECT_EQ(picture(canvas), fresh(next)) << "frame " << frame;
        }
    }
}

TEST(OffscreenCanvas, DrawsTextInsideItsRectangle) {
    OffscreenCanvas canvas(200, 100);
    if (!canvas.hasFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    // The label's box is the left half of the canvas, so a lit pixel at x 100 or beyond means the
    // text ran out of it.
    DrawItem label = Item(DrawItem::Kind::Text, "", {0, 0, 100, 100});
    label.text = "888";
    label.fontSize = 40;
    canvas.Paint({label});
    // A pixel counts as lit when its blue byte is above 200. That works because the background's
    // blue is lower, which the count of 0 on the right also shows.
    int lit = 0, litOutside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if ((canvas.PixelAt(x, y) >> 8 & 0xff) > 200) (x < 100 ? lit : litOutside)++;
    EXPECT_GT(lit, 50);
    EXPECT_EQ(litOutside, 0);
}

// A HUD's counter stays while a timer beside it ticks through more readings than the cache holds: the
// counter is rendered once, each reading once, and the counter still draws after the cache fills.
TEST(OffscreenCanvas, ALabelIsRenderedOnceUntilItsTextChanges) {
    OffscreenCanvas canvas(200, 100);
    if (!canvas.hasFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    DrawItem counter = Item(DrawItem::Kind::Text, "", {0, 0, 100, 100});
    counter.text = "888";
    counter.fontSize = 40;
    // Stands in the right half, clear of the counter, so the pixels counted at the end belong to
    // the counter alone.
    DrawItem timer = Item(DrawItem::Kind::Text, "", {100, 0, 100, 20});
    timer.fontSize = 10;
    constexpr int READINGS = 1500;
    for (int second = 0; second < READINGS; ++second) {
        timer.text = std::to_string(second) + "s";
        canvas.Paint({counter, timer});
        canvas.Paint({counter, timer});  // the next frame of the same second
    }
    // One rendering for the counter and one for each reading make 1501 over 3000 paints. A counter
    // dropped from the cache and rendered again would raise the number.
    EXPECT_EQ(canvas.painter()->textsRendered(), size_t(1 + READINGS));
    int lit = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if ((canvas.PixelAt(x, y) >> 8 & 0xff) > 200) ++lit;
    EXPECT_GT(lit, 50);
}

// A small table: two kinds with their prefixes, the general fallback, and a few keys of their own.
constexpr const char* SMALL_TABLE = R"({
  "kinds": {
    "other": {"glyph": "❔", "style": "stand"},
    "building": {"prefixes": ["b_"], "glyph": "🏠", "tint": "#c9a46a", "style": "block"},
    "hud": {"prefixes": ["UI/HUD/"], "glyph": "🔘", "style": "icon"}
  },
  "pictures": {
    "b_0_11": {"kind": "building", "glyph": "🍳"},
    "br_0_1": {"kind": "building", "glyph": "🌉", "scale": 0.5},
    "bag": {"kind": "hud", "glyph": "🎒"},
    "broken": {"kind": "building", "tint": "red"},
    "stray": {"kind": "nowhere", "glyph": "🐙"}
  },
  "ground": {"buildable": "#7cb85a", "shore": "#c9b27a", "road": "chalk"},
  "shoreOf": ["buildable"],
  "poses": {"Walk": {"glyph": "👣"}, "Mine": {"glyph": "⛏", "tint": "#fff4dc"}, "Nap": {"tint": "#ffffff"}}
})";

TEST(PictureTable, EachKeyFindsItsOwnPictureOrItsKindsFallback) {
    // Has to exist before Parse, whose log lines for refused entries are counted below.
    engine::LogCapture log;
    PictureTable table = PictureTable::Parse(SMALL_TABLE, "small");
    EXPECT_EQ(log.Count("skipped"), 4u);  // the bad tint, the unknown kind, the bad ground colour, the pose without a glyph
    struct Case {
        const char* key;
        const char* glyph;
        const char* kind;
        bool listed;
    } cases[] = {
        {"b_0_11", "🍳", "building", true},
        {"b_0_11x2", "🍳", "building", true},           // a level of it
        {"Sprites/b_0_11.png", "🍳", "building", true},  // its file
        {"theme_0[b_0_11]", "🍳", "building", true},     // its atlas cell
        {"br_0_1_open", "🌉", "building", true},         // a state of it
        {"UI/HUD/bag", "🎒", "hud", true},
        {"b_9_9", "🏠", "building", false},  // unknown, by its prefix
        {"UI/HUD/newButton", "🔘", "hud", false},
        {"zz_1", "❔", "other", false},
        {"broken", "❔", "other", false},  // its entry was refused
    };
    // The name "broken" does not begin with the building prefix "b_", so without its entry it
    // falls to the general picture and not to the house.
    for (const Case& c : cases) {
        const Picture* p = table.Find(c.key);
        // Stops the test on null, since the lines below read through the pointer.
        ASSERT_NE(p, nullptr) << c.key;
        EXPECT_EQ(p->glyph, c.glyph) << c.key;
        EXPECT_EQ(p->kind, c.kind) << c.key;
        EXPECT_EQ(p->listed, c.listed) << c.key;
    }
    // The entry's own scale; its kind gives none.
    EXPECT_EQ(table.Find("br_0_1")->scale, 0.5f);
    EXPECT_EQ(table.Find("b_0_11")->style, PictureStyle::Block);  // the kind's, kept under the entry
    // The entry names only a kind and a glyph, so the tint comes from the building kind's
    // "#c9a46a".
    EXPECT_EQ(table.Find("b_0_11")->tint, (Rgba{0xc9, 0xa4, 0x6a, 255}));
    // Each miss is logged once, however often it is drawn.
    table.Find("zz_1");
    // The key was already looked up once in the loop, so this covers two misses.
    EXPECT_EQ(log.Count("no picture for \"zz_1\""), 1u);
    EXPECT_EQ(table.Ground("buildable"), (Rgba{0x7c, 0xb8, 0x5a, 255}));
    // "chalk" is not a colour, so the entry was dropped and the key has no ground colour rather
    // than a default one.
    EXPECT_FALSE(table.Ground("road"));
    EXPECT_TRUE(table.ShoreOf("buildable"));
    EXPECT_EQ(table.shore(), (Rgba{0xc9, 0xb2, 0x7a, 255}));
    // A pose's picture by its animator state; standing idle, or a refused pose, has none.
    ASSERT_NE(table.Pose("Walk"), nullptr);
    EXPECT_EQ(table.Pose("Walk")->glyph, "👣");
    EXPECT_EQ(table.Pose("Mine")->tint, (Rgba{0xff, 0xf4, 0xdc, 255}));
    EXPECT_EQ(table.Pose("Idle"), nullptr);
    // This pose has a tint but no glyph, and without a glyph there is nothing to show.
    EXPECT_EQ(table.Pose("Nap"), nullptr);
}

TEST(PictureTable, AnUnusableTableLeavesPlaceholdersWithOneLine) {
    // Three ways to be unusable: text that is not JSON, JSON that is not an object, and kinds
    // without the general fallback "other".
    for (const char* text : {"not json", "[1, 2]", R"({"kinds": {"building": {"glyph": "🏠"}}})"}) {
        // A new capture for each text, so the count of one line is not mixed with the texts before
        // it.
        engine::LogCapture log;
        PictureTable table = PictureTable::Parse(text, "bad");
        EXPECT_TRUE(table.empty()) << text;
        // Null, and not a house, although the third text does describe buildings: a table without
        // its general fallback is dropped whole.
        EXPECT_EQ(table.Find("b_0_11"), nullptr) << text;
        EXPECT_EQ(log.Count("drawing placeholders"), 1u) << text;
    }
}

// Every id the game shows a picture for has one of its own in the shipped table, and the emoji font
// has every glyph the table names.
TEST(PictureTable, TheShippedTableCoversEveryIconAndTheFontHasEveryGlyph) {
    engine::LogCapture log;
    PictureTable table = PictureTable::Load(ISLE_SOURCE_DIR "/content/pictures.json");
    ASSERT_FALSE(table.empty());
    const nlohmann::json icons =
        engine::ParseJsonText(engine::ReadFile(ISLE_SOURCE_DIR "/content/icon_catalog.json").value_or(""));
    // An empty or nearly empty catalogue would let the loop below pass without checking anything.
    ASSERT_GT(icons.size(), 100u);
    // ListedKey is empty when only a fallback fits, so an icon that merely draws as its kind fails
    // here.
    for (const auto& id : icons) EXPECT_FALSE(table.ListedKey(id.get<std::string>()).empty()) << id;
    EXPECT_FALSE(log.Contains("skipped"));

    // The checks above need no font and have already run; only the glyph part is skipped on a
    // machine without one.
    if (TTF_Init() != 0) GTEST_SKIP() << TTF_GetError();
    TTF_Font* font = TTF_OpenFont(DrawListPainter::EMOJI_FONT, DrawListPainter::EMOJI_SIZE);
    if (!font) GTEST_SKIP() << "the colour emoji font is not installed (scripts/setup.sh)";
    for (const std::string& glyph : table.Glyphs()) {
        // The first code point: the font's own check, since a missing glyph still renders (as a box).
        std::u32string cps;
        for (size_t i = 0; i < glyph.size();) {
            unsigned char c = glyph[i];
            // The first byte tells the length of the UTF-8 sequence: below 0x80 one byte, below
            // 0xe0 two, below 0xf0 three, otherwise four.
            size_t n = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
            // The mask keeps the first byte's payload bits, and each following byte adds six more.
            // E2 9D 94 has length 3: 0x02, then 0x9D, then 0x2754.
            uint32_t cp = n == 1 ? c : c & (0x7f >> n);
            for (size_t k = 1; k < n && i + k < glyph.size(); ++k) cp = cp << 6 | (glyph[i + k] & 0x3f);
            cps += char32_t(cp);
            i += n;
        }
        ASSERT_FALSE(cps.empty());
        // Only the first code point is asked for; those after it may be modifiers without a glyph
        // of their own.
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, cps[0])) << glyph;
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, glyph.c_str(), {255, 255, 255, 255});
        ASSERT_NE(s, nullptr) << glyph;
        // A known format puts alpha in the top byte of each 32-bit pixel, which the count below
        // reads.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        int opaque = 0;
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x)
                if ((static_cast<uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x] >> 24) > 200) ++opaque;
        // More than an eighth of the picture must be nearly opaque: over 2048 pixels for one of
        // 128 x 128. This catches a glyph the font lists but draws as almost nothing.
        EXPECT_GT(opaque, argb->w * argb->h / 8) << glyph << ": hardly drawn";
        SDL_FreeSurface(argb);
        SDL_FreeSurface(s);
    }
    // The font is closed while the library is still running; after TTF_Quit it could no longer be
    // closed properly.
    TTF_CloseFont(font);
    TTF_Quit();
}

TEST(OffscreenCanvas, DrawsAKeysGlyphInItsBoxOrAPlaceholderWithoutTheFont) {
    const std::string tableText = SMALL_TABLE;
    DrawItem kitchen = Item(DrawItem::Kind::Sprite, "b_0_11", {40, 40, 80, 80});
    // Counts the different colours in a rectangle: a flat area gives 1, a shaded picture many.
    auto colours = [](const OffscreenCanvas& canvas, engine::Rect r) {
        std::set<uint32_t> seen;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) seen.insert(canvas.PixelAt(x, y));
        return seen.size();
    };
    {
        OffscreenCanvas canvas(200, 200, {}, PictureTable::Parse(tableText, "small"));
        if (!canvas.painter()->hasPictures()) GTEST_SKIP() << "the colour emoji font is not installed";
        canvas.Paint({kitchen});
        EXPECT_GT(colours(canvas, kitchen.screen), 30u);  // the pan's picture, shaded
        // This square does not touch the kitchen's box, which ends at 120, so a single colour
        // shows that nothing spilled over.
        EXPECT_EQ(colours(canvas, {150, 150, 40, 40}), 1u);  // the sea beside it
    }
    // Starts after the first canvas is done, so the lines counted below come from the painter
    // without a font.
    engine::LogCapture log;
    // The painter is built by hand here because OffscreenCanvas has no parameter for the emoji
    // font's path.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner block ends the painter's life before its renderer and surface are destroyed
        // below.
        DrawListPainter noEmoji(renderer, {}, PictureTable::Parse(tableText, "small"), "/nonexistent/emoji.ttf");
        EXPECT_FALSE(noEmoji.hasPictures());
        EXPECT_EQ(noEmoji.PictureOf("b_0_11"), nullptr);
        noEmoji.Paint({kitchen}, 200, 200);
        EXPECT_EQ(log.Count("pictures are off"), 1u);
        EXPECT_EQ(log.Count("fonts-noto-color-emoji"), 1u);
        // Today's placeholder: the key's own colour.
        const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + (200 - 1 - 45) * surface->pitch + 45 * 4;
        Rgba placeholder = PlaceholderColor("b_0_11");
        EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), placeholder);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// The window's frame times: each full run of 600 frames logs its median once, slow frames and all.
TEST(FrameTimes, EachSixHundredFramesLogTheirMedian) {
    engine::LogCapture log;
    FrameTimes times;
    // Adds 599 frames, one short of a full run: 200 of 40 ms and 399 of 10 ms.
    for (size_t i = 0; i + 1 < FrameTimes::WINDOW; ++i) times.Add(i % 3 == 0 ? 40.0 : 10.0, 1500);
    EXPECT_EQ(log.Count("median frame"), 0u);
    EXPECT_EQ(times.lastMedian(), 0);
    times.Add(500.0, 1500);  // one stall does not move a median
    // Sorted, the 10 ms frames fill places 0 to 398, so the middle at 300 is one of them. A mean
    // would give about 20.8.
    EXPECT_EQ(log.Count("median frame 10.0 ms over 600 frames (1500 items a frame)"), 1u);
    EXPECT_EQ(times.lastMedian(), 10.0);
    // A second full run must show only its own frames; times left over from the first would bring
    // its line too early.
    for (size_t i = 0; i < FrameTimes::WINDOW; ++i) times.Add(16.5, 1400);
    EXPECT_EQ(log.Count("median frame"), 2u);
    // Exact comparison works because a median is one of the times added, not a computed value.
    EXPECT_EQ(times.lastMedian(), 16.5);
}

// Counts taps on its collider by the touch layer's click rule, as the island's tap route does.
struct TapProbe : engine::Component {
    int taps = 0;
    void Update() override {
        auto& gate = engine::TouchInputGate::Current();
        // A press that became a drag also ends with the pointer up; IsClick is what keeps it from
        // being counted.
        if (!gate.IsPointerUp() || !gate.IsClick()) return;
        for (auto* hit : gate.GetAll2DHits())
            if (&hit->gameObject() == &gameObject()) ++taps;
    }
};

// The front end holds a reference to the runtime. Declared after it, front is destroyed first,
// while the runtime still exists.
struct WindowTest : testing::Test {
    engine::Runtime rt;
    std::unique_ptr<WindowFrontEnd> front;
    engine::Camera* cam = nullptr;

    void SetUp() override {
        // SDL reads the variable when its video part starts, so it must be set before Open.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::RegisterUiComponents();
        auto* camObject = GameObject("Main Camera");
        camObject->tag = "MainCamera";
        cam = camObject->AddComponent<engine::Camera>();
        camObject->AddComponent<engine::PanZoomCamera>();
        front = std::make_unique<WindowFrontEnd>(rt);
        WindowOptions options;
        // Frames then do not wait for a display's refresh.
        options.vsync = false;
        // A fixed display, large enough to leave the 1280 x 720 window at full size, so that the
        // pixel positions in the tests hold on any machine.
        options.display = engine::Vec2Int{1920, 1080};
        ASSERT_TRUE(front->Open(options));
        rt.Step(1.f / 60);
    }
    static engine::GameObject* GameObject(const std::string& name) { return engine::GameObject::Create(name); }
    // Goes straight to the handler and past SDL's queue, so the effect is there when the call
    // returns.
    void Push(SDL_Event e) { front->HandleEvent(e); }
    // Takes window points, counted from the top-left. SDL_Event is a union, so motion and button
    // events must each be filled through their own member.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x, e.button.y = y;
        }
        Push(e);
    }
    // Events come before the step and painting after it, so what was pushed is seen by this step
    // and its result is painted in the same frame. A pinch moves on by one stage per call.
    void Frame() {
        front->PumpEvents();
        rt.Step(1.f / 60);
        front->Present();
    }
};

TEST_F(WindowTest, OpeningSetsTheScreenAndAResizeChangesIt) {
    EXPECT_EQ(engine::Screen::Current().width, 1280);
    EXPECT_EQ(engine::Screen::Current().height, 720);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // The event carries no size here, its data being zero. The new screen size can only come from
    // asking the renderer again.
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    SDL_Window* w = SDL_GetWindowFromID(1);
    if (w) SDL_SetWindowSize(w, 720, 1280);
    Push(e);
    EXPECT_EQ(engine::Screen::Current().width, 720);
    EXPECT_EQ(engine::Screen::Current().height, 1280);
}

TEST(WindowSize, APortraitWindowKeepsThePhonesShapeInsideA720PixelDisplay) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::Runtime rt;
    WindowFrontEnd front(rt);
    WindowOptions options;
    options.vsync = false;
    options.portrait = true;
    options.display = engine::Vec2Int{1280, 720};
    ASSERT_TRUE(front.Open(options));
    const auto& screen = engine::Screen::Current();
    // The display leaves 720 - 48 = 672 pixels of height, so the factor is 672 / 1280 = 0.525 and
    // the window about 378 x 672.
    EXPECT_LE(screen.height, 720);
    EXPECT_LE(screen.width, 1280);
    EXPECT_GT(screen.height, 600);  // no smaller than it must be
    // Some tolerance is needed because both sides are cut to whole pixels.
    EXPECT_NEAR(float(screen.width) / float(screen.height), 720.f / 1280.f, 0.01f);
    // A display that holds it leaves it as it is, either way round.
    EXPECT_EQ(FitWindow({720, 1280}, {2560, 1440}), (engine::Vec2Int{720, 1280}));
    EXPECT_EQ(FitWindow({1280, 720}, {1920, 1080}), (engine::Vec2Int{1280, 720}));
    // Here the width decides: 1024 / 1280 = 0.8, while the height just fits, as 768 - 48 = 720.
    EXPECT_EQ(FitWindow({1280, 720}, {1024, 768}), (engine::Vec2Int{1024, 576}));
}

TEST(WindowRenderer, GlDriversThatRasteriseOnTheCpuAreToldFromGpus) {
    struct Case {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"GDI Generic Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"", false},  // not a GL renderer
    };
    // The AMD name contains "LLVM" and must still count as a GPU, while the mixed-case names show
    // that case is ignored.
    for (const auto& c : cases) EXPECT_EQ(IsSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

TEST_F(WindowTest, TheDummyDriverDrawsWithSdlsSoftwareRenderer) {
    // Open asks for an accelerated renderer first; this name shows that the software one is what
    // the window ended up with.
    EXPECT_EQ(front->rendererName(), "software");
    // The name does not begin with "opengl", so GL is not asked at all.
    EXPECT_EQ(GlRendererName(front->renderer()), "");
}

TEST_F(WindowTest, AClickTapsTheObjectUnderItAndADragMovesTheCameraInstead) {
    auto* target = GameObject("Building");
    auto* box = target->AddComponent<engine::BoxCollider2D>();
    box->size = {1, 1};
    auto* probe = target->AddComponent<TapProbe>();
    Frame();
    // The camera's centre is the window's centre.
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    // A frame between press and release lets the engine see them in separate steps, as with a real
    // click.
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, 640, 360);
    Frame();
    EXPECT_EQ(probe->taps, 1);

    engine::Vec3 before = cam->gameObject().transform().position();
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    Frame();
    // Ten moves of 20 pixels, 200 in all, each with its own frame so that the camera can follow
    // step by step.
    for (int x = 620; x >= 440; x -= 20) {
        Mouse(SDL_MOUSEMOTION, x, 360);
        Frame();
    }
    // Released where the last move ended, so the release itself does not drag any further.
    Mouse(SDL_MOUSEBUTTONUP, 440, 360);
    Frame();
    EXPECT_GT(cam->gameObject().transform().position().x, before.x + 1);  // dragged left: the view goes right
    // Still the one tap of the click above: the end of the drag added none.
    EXPECT_EQ(probe->taps, 1);
}

TEST_F(WindowTest, WheelAndKeysZoomAsAPinchDoes) {
    float size = cam->orthographicSize;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    Push(wheel);
    // A pinch takes three frames to land, move and lift; the fourth shows that nothing more
    // happens afterwards.
    for (int i = 0; i < 4; ++i) Frame();
    // Fingers 1.25 times as far apart show a view 1.25 times smaller, so zooming in divides the
    // camera's size.
    EXPECT_NEAR(cam->orthographicSize, size / WindowFrontEnd::PINCH_STEP, 1e-4);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_MINUS;
    Push(key);
    Push(key);
    // Two steps wait in turn and take three frames each, so six of the eight are needed.
    for (int i = 0; i < 8; ++i) Frame();
    // From size / 1.25, two steps out multiply by 1.25 twice and end at size * 1.25.
    EXPECT_NEAR(cam->orthographicSize, size * WindowFrontEnd::PINCH_STEP, 1e-4);
    // Both fingers must have lifted; one left held would take part in the next touch.
    EXPECT_TRUE(engine::Input::Current().heldPointers().empty());
}

TEST_F(WindowTest, ReturnIsDownForTheFrameAfterItsPressOnly) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    Push(key);
    Frame();
    // The key was pushed before the frame, so it is down in that frame's step, and the next step
    // clears it without any key-up event.
    EXPECT_TRUE(engine::Input::Current().GetKeyDown(engine::Input::Key::Return));
    Frame();
    EXPECT_FALSE(engine::Input::Current().GetKeyDown(engine::Input::Key::Return));
}

TEST_F(WindowTest, F3TogglesTheOverlayAndClosingPausesThenQuits) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F3;
    Push(key);
    Frame();
    EXPECT_TRUE(front->overlayShown());

    // Collects both signals in one list, so their order can be checked as well as their number.
    std::vector<std::string> heard;
    rt.applicationPaused.Subscribe([&](bool paused) { heard.push_back(paused ? "pause" : "resume"); });
    rt.applicationQuitting.Subscribe([&] { heard.push_back("quit"); });
    SDL_Event close{};
    close.type = SDL_QUIT;
    Push(close);
    // The window was already closed by the event pushed above, so this call returns at once and
    // sends no second pause or quit.
    EXPECT_FALSE(front->PumpEvents());
    EXPECT_TRUE(rt.quitRequested());
    EXPECT_EQ(heard, (std::vector<std::string>{"pause", "quit"}));
}

}  // namespace
}  // namespace isle::window
