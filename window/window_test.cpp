// The window front-end on SDL's dummy video driver and software renderer: pixels of painted frames,
// and mouse, wheel, key and window events reaching the engine as touches would.
#include "window/window_front_end.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/touch_camera.h"
#include "engine/touch_input_gate.h"
#include "engine/ui_widgets.h"
#include "window/placeholder_art.h"

namespace isle::window {
namespace {

using engine::DrawItem;

uint32_t Packed(Rgba c) {
    return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
}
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
    EXPECT_EQ(StripRichText("<color=#ff0>12</color> / 30"), "12 / 30");
    EXPECT_EQ(StripRichText("a < b"), "a < b");
}

TEST(OffscreenCanvas, PaintsBackToFrontWithinClips) {
    OffscreenCanvas canvas(200, 200);
    DrawItem ground = Item(DrawItem::Kind::Tile, "grass", {0, 0, 200, 100});
    DrawItem house = Item(DrawItem::Kind::Sprite, "house", {40, 40, 20, 20});
    DrawItem panel = Item(DrawItem::Kind::Image, "", {150, 150, 40, 40});
    panel.color = {0, 0, 0, 1};
    DrawItem clipped = Item(DrawItem::Kind::Image, "", {100, 150, 40, 40});
    clipped.color = {1, 0, 0, 1};
    clipped.clip = engine::Rect{100, 150, 20, 40};
    canvas.Paint({ground, house, panel, clipped});

    EXPECT_EQ(canvas.PixelAt(100, 50), Packed(PlaceholderColor("grass")));  // the diamond's middle
    EXPECT_NE(canvas.PixelAt(2, 2), Packed(PlaceholderColor("grass")));     // outside the diamond: sea
    EXPECT_EQ(canvas.PixelAt(50, 50), Packed(PlaceholderColor("house")));   // in front of the ground
    EXPECT_EQ(canvas.PixelAt(170, 170), 0x000000ffu);
    EXPECT_EQ(canvas.PixelAt(110, 170), 0xff0000ffu);
    EXPECT_NE(canvas.PixelAt(130, 170), 0xff0000ffu);  // cut by its mask
}

TEST(OffscreenCanvas, DrawsTextInsideItsRectangle) {
    OffscreenCanvas canvas(200, 100);
    if (!canvas.hasFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    DrawItem label = Item(DrawItem::Kind::Text, "", {0, 0, 100, 100});
    label.text = "888";
    label.fontSize = 40;
    canvas.Paint({label});
    int lit = 0, litOutside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if ((canvas.PixelAt(x, y) >> 8 & 0xff) > 200) (x < 100 ? lit : litOutside)++;
    EXPECT_GT(lit, 50);
    EXPECT_EQ(litOutside, 0);
}

// Counts taps on its collider by the touch layer's click rule, as the island's tap route does.
struct TapProbe : engine::Component {
    int taps = 0;
    void Update() override {
        auto& gate = engine::TouchInputGate::Current();
        if (!gate.IsPointerUp() || !gate.IsClick()) return;
        for (auto* hit : gate.GetAll2DHits())
            if (&hit->gameObject() == &gameObject()) ++taps;
    }
};

struct WindowTest : testing::Test {
    engine::Runtime rt;
    std::unique_ptr<WindowFrontEnd> front;
    engine::Camera* cam = nullptr;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::RegisterUiComponents();
        auto* camObject = GameObject("Main Camera");
        camObject->tag = "MainCamera";
        cam = camObject->AddComponent<engine::Camera>();
        camObject->AddComponent<engine::PanZoomCamera>();
        front = std::make_unique<WindowFrontEnd>(rt);
        WindowOptions options;
        options.vsync = false;
        options.display = engine::Vec2Int{1920, 1080};
        ASSERT_TRUE(front->Open(options));
        rt.Step(1.f / 60);
    }
    static engine::GameObject* GameObject(const std::string& name) { return engine::GameObject::Create(name); }
    void Push(SDL_Event e) { front->HandleEvent(e); }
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
    EXPECT_LE(screen.height, 720);
    EXPECT_LE(screen.width, 1280);
    EXPECT_GT(screen.height, 600);  // no smaller than it must be
    EXPECT_NEAR(float(screen.width) / float(screen.height), 720.f / 1280.f, 0.01f);
    // A display that holds it leaves it as it is, either way round.
    EXPECT_EQ(FitWindow({720, 1280}, {2560, 1440}), (engine::Vec2Int{720, 1280}));
    EXPECT_EQ(FitWindow({1280, 720}, {1920, 1080}), (engine::Vec2Int{1280, 720}));
    EXPECT_EQ(FitWindow({1280, 720}, {1024, 768}), (engine::Vec2Int{1024, 576}));
}

TEST_F(WindowTest, AClickTapsTheObjectUnderItAndADragMovesTheCameraInstead) {
    auto* target = GameObject("Building");
    auto* box = target->AddComponent<engine::BoxCollider2D>();
    box->size = {1, 1};
    auto* probe = target->AddComponent<TapProbe>();
    Frame();
    // The camera's centre is the window's centre.
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, 640, 360);
    Frame();
    EXPECT_EQ(probe->taps, 1);

    engine::Vec3 before = cam->gameObject().transform().position();
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    Frame();
    for (int x = 620; x >= 440; x -= 20) {
        Mouse(SDL_MOUSEMOTION, x, 360);
        Frame();
    }
    Mouse(SDL_MOUSEBUTTONUP, 440, 360);
    Frame();
    EXPECT_GT(cam->gameObject().transform().position().x, before.x + 1);  // dragged left: the view goes right
    EXPECT_EQ(probe->taps, 1);
}

TEST_F(WindowTest, WheelAndKeysZoomAsAPinchDoes) {
    float size = cam->orthographicSize;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    Push(wheel);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_NEAR(cam->orthographicSize, size / WindowFrontEnd::PINCH_STEP, 1e-4);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_MINUS;
    Push(key);
    Push(key);
    for (int i = 0; i < 8; ++i) Frame();
    EXPECT_NEAR(cam->orthographicSize, size * WindowFrontEnd::PINCH_STEP, 1e-4);
    EXPECT_TRUE(engine::Input::Current().heldPointers().empty());
}

TEST_F(WindowTest, F3TogglesTheOverlayAndClosingPausesThenQuits) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F3;
    Push(key);
    Frame();
    EXPECT_TRUE(front->overlayShown());

    std::vector<std::string> heard;
    rt.applicationPaused.Subscribe([&](bool paused) { heard.push_back(paused ? "pause" : "resume"); });
    rt.applicationQuitting.Subscribe([&] { heard.push_back("quit"); });
    SDL_Event close{};
    close.type = SDL_QUIT;
    Push(close);
    EXPECT_FALSE(front->PumpEvents());
    EXPECT_TRUE(rt.quitRequested());
    EXPECT_EQ(heard, (std::vector<std::string>{"pause", "quit"}));
}

}  // namespace
}  // namespace isle::window
