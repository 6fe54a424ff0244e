/*
 * Opens an SDL window, turns its events into engine input and paints the engine's draw list into
 * it, or into a surface in memory. The window is opened once; each frame then pumps events, lets
 * the engine step and presents. The renderer's output size becomes the engine's screen size and
 * also scales mouse points, so both are in output pixels. Wheel and key zoom steps are only
 * counted on arrival, and each pump plays one stage of a pinch. The canvas in memory uses the same
 * painter, and its pixels can be read back.
 */
#include "window/window_front_end.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui_widgets.h"
#include "window/draw_list_painter.h"

namespace isle::window {

using engine::Input;
using engine::Vec2;

namespace {
constexpr int PINCH_FIRST = 1, PINCH_SECOND = 2;  // pointer ids beside the mouse's primary one

std::filesystem::path ArtRoot(engine::Runtime& rt) {
    return rt.assets().root() / "art";
}
}  // namespace

PictureTable ShippedPictures(engine::Runtime& rt) {
    return PictureTable::Load(rt.assets().root() / PICTURE_TABLE);
}

// Compares in lower case and by substring, since drivers add versions and vendor names around the
// word. "llvmpipe" is matched whole because GPU drivers may also mention LLVM in their names.
bool IsSoftwareRasteriser(const std::string& glRenderer) {
    std::string name = glRenderer;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // Six letters are compared, so "opengl", "opengles" and "opengles2" all pass, while "software"
    // or a closed renderer gives an empty name.
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    // The renderer's context is current once it is made.
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned GL_RENDERER = 0x1F01;
    // Looked up at run time through SDL, so the program need not link against a GL library; a
    // failed lookup gives an empty name.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GL_RENDERER) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

std::string WindowFrontEnd::rendererName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return {};
    return info.name;
}

engine::Vec2Int FitWindow(engine::Vec2Int window, engine::Vec2Int display) {
    constexpr int TITLE_BAR = 48;  // the decorations are not in the window's size
    if (window.x <= 0 || window.y <= 0) return window;
    // The tighter direction decides for both, which keeps the shape. 1280 x 720 on a 1024 x 768
    // display has 0.8 across and (768 - 48) / 720 = 1 down, so it becomes 1024 x 576.
    const float room = std::min(float(display.x) / float(window.x), float(display.y - TITLE_BAR) / float(window.y));
    if (room >= 1) return window;
    // At least one pixel each way, even when the display is lower than the title bar and the room
    // turns negative.
    return {std::max(1, int(float(window.x) * room)), std::max(1, int(float(window.y) * room))};
}

WindowFrontEnd::WindowFrontEnd(engine::Runtime& rt) : rt_(rt) {}

WindowFrontEnd::~WindowFrontEnd() {
    // Taken down in the reverse order of making: the painter draws through the renderer, and the
    // renderer belongs to the window.
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || renderer_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowFrontEnd::Open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::Log::Error("WindowFrontEnd", std::string("no window: ") + SDL_GetError());
        return false;
    }
    engine::Vec2Int size{options.portrait ? options.height : options.width,
                         options.portrait ? options.width : options.height};
    // Stays 0 x 0 when SDL cannot tell the usable area; the window then keeps the size asked for.
    engine::Vec2Int display{0, 0};
    if (options.display) {
        display = *options.display;
    } else if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        display = {usable.w, usable.h};
    }
    if (display.x > 0 && display.y > 0) size = FitWindow(size, display);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) {
        Uint32 flags = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | flags);
        // A GL driver that rasterises on the CPU draws our many small blended copies several times
        // slower than SDL's own software renderer does.
        if (renderer_) {
            // The driver's name can only be asked once a renderer exists, so the accelerated one
            // is made first and thrown away if it turns out to draw on the CPU.
            if (std::string gl = GlRendererName(renderer_); IsSoftwareRasteriser(gl)) {
                engine::Log::Info("WindowFrontEnd", "drawing in software: the GL driver is a software rasteriser (" + gl + ")");
                SDL_DestroyRenderer(renderer_);
                renderer_ = nullptr;
                // Or SDL would show the software picture through that same driver, as a texture.
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            }
        }
        // Machines without a GPU (and the dummy driver) still draw in software.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!window_ || !renderer_) {
        engine::Log::Error("WindowFrontEnd", std::string("no window: ") + SDL_GetError());
        return false;
    }
    painter_ = std::make_unique<DrawListPainter>(renderer_, ArtRoot(rt_), ShippedPictures(rt_));
    open_ = true;
    // Gives the engine its screen size before the first frame, taken from the renderer rather than
    // from the options, as the window may have been fitted or the display may be high-DPI.
    Resized();
    // The first frame's time is counted from here; left at 0 it would span the counter's whole
    // run.
    lastPresent_ = SDL_GetPerformanceCounter();
    return true;
}

void WindowFrontEnd::Resized() {
    // The output is in pixels and can be larger than the window's own size on a high-DPI display.
    // An output of zero width or height leaves the engine's last screen size in place.
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    if (outputW_ > 0 && outputH_ > 0)
        engine::UiScreen::SetSize({static_cast<float>(outputW_), static_cast<float>(outputH_)});
}

Vec2 WindowFrontEnd::ToScreen(int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // With a 1280 x 720 window and a 2560 x 1440 output both scales are 2, so the window point
    // (640, 100) becomes (1280, 1240) on the screen.
    float sx = ww > 0 ? float(outputW_) / float(ww) : 1, sy = wh > 0 ? float(outputH_) / float(wh) : 1;
    // SDL counts from the top-left, the engine from the lower-left.
    return {float(x) * sx, float(outputH_) - float(y) * sy};
}

bool WindowFrontEnd::PumpEvents() {
    if (!open_) return false;
    SDL_Event e;
    while (open_ && SDL_PollEvent(&e)) HandleEvent(e);
    // Once per pump and after the events, so a zoom step that just arrived can start its pinch in
    // this frame.
    if (open_) StepPinch();
    return open_;
}

void WindowFrontEnd::HandleEvent(const SDL_Event& e) {
    // SDL can report one closing as both a window close and a quit; the second finds the window
    // closed and does not pause or quit again.
    if (!open_) return;
    Input& input = Input::Of(rt_);
    switch (e.type) {
        case SDL_QUIT:
            open_ = false;
            // Pause comes before Quit, so listeners that save on a pause run before those that
            // hear the quit.
            rt_.Pause(true);
            rt_.Quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                open_ = false;
                rt_.Pause(true);
                rt_.Quit();
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                Resized();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Kept for every button and every motion, since a later zoom step uses it as the
            // centre of its pinch.
            lastMouse_ = ToScreen(e.button.x, e.button.y);
            if (e.button.button == SDL_BUTTON_LEFT && !mouseHeld_) {
                mouseHeld_ = true;
                input.Press(lastMouse_);
            }
            break;
        case SDL_MOUSEMOTION:
            lastMouse_ = ToScreen(e.motion.x, e.motion.y);
            if (mouseHeld_) input.Move(lastMouse_);
            break;
        case SDL_MOUSEBUTTONUP:
            lastMouse_ = ToScreen(e.button.x, e.button.y);
            // Only a release whose press was passed on reaches the engine, so presses and releases
            // stay paired.
            if (e.button.button == SDL_BUTTON_LEFT && mouseHeld_) {
                mouseHeld_ = false;
                input.Release(lastMouse_);
            }
            break;
        case SDL_MOUSEWHEEL:
            // One event counts as one step whatever its size; steps in opposite directions cancel
            // while they wait.
            pendingZoomSteps_ += e.wheel.y > 0 ? 1 : (e.wheel.y < 0 ? -1 : 0);
            break;
        case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
                case SDLK_F3: overlay_ = !overlay_; break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER: Input::Of(rt_).PressKey(Input::Key::Return); break;
                case SDLK_PLUS:
                case SDLK_EQUALS:
                case SDLK_KP_PLUS: ++pendingZoomSteps_; break;
                case SDLK_MINUS:
                case SDLK_KP_MINUS: --pendingZoomSteps_; break;
                default: break;
            }
            break;
        default: break;
    }
}

// A zoom step is a real pinch for the engine: two fingers land, move apart (or together) on the next
// frame, and lift on the one after, so the camera's own pinch rule and limits apply.
void WindowFrontEnd::StepPinch() {
    Input& input = Input::Of(rt_);
    Vec2 spread{PINCH_SPREAD, 0};
    switch (pinchStage_) {
        case 0:
            // A pinch does not start during a drag, as the held mouse is already a finger to the
            // engine. The steps stay counted until the button is up.
            if (pendingZoomSteps_ == 0 || mouseHeld_) return;
            // Zooming in spreads the fingers from 80 to 100 pixels off the centre, zooming out
            // draws them in to 64.
            pinchFactor_ = pendingZoomSteps_ > 0 ? PINCH_STEP : 1 / PINCH_STEP;
            pendingZoomSteps_ += pendingZoomSteps_ > 0 ? -1 : 1;
            // Fixed for the whole pinch, so moving the mouse meanwhile does not shift the fingers.
            pinchCentre_ = lastMouse_;
            input.Press(pinchCentre_ - spread, -1, PINCH_FIRST);
            input.Press(pinchCentre_ + spread, -1, PINCH_SECOND);
            pinchStage_ = 1;
            break;
        case 1:
            input.Move(pinchCentre_ - spread * pinchFactor_, -1, PINCH_FIRST);
            input.Move(pinchCentre_ + spread * pinchFactor_, -1, PINCH_SECOND);
            pinchStage_ = 2;
            break;
        default:
            // Lifts at the points of the last move, so the release adds no movement of its own.
            input.Release(pinchCentre_ - spread * pinchFactor_, -1, PINCH_FIRST);
            input.Release(pinchCentre_ + spread * pinchFactor_, -1, PINCH_SECOND);
            pinchStage_ = 0;
            break;
    }
}

void WindowFrontEnd::Present() {
    if (!open_) return;
    const auto& items = drawList_.Collect(rt_);
    painter_->Paint(items, outputW_, outputH_);
    // Taken after painting but before showing, so a frame's time runs from one such point to the
    // next and includes the previous frame's wait for the display.
    uint64_t now = SDL_GetPerformanceCounter();
    double ms = double(now - lastPresent_) * 1000.0 / double(SDL_GetPerformanceFrequency());
    lastPresent_ = now;
    frameTimes_.Add(ms, items.size());
    // A running average that starts at the first frame's time; one 36 ms frame after a steady 16
    // gives 14.4 + 3.6 = 18.
    frameMs_ = frameMs_ == 0 ? ms : frameMs_ * 0.9 + ms * 0.1;
    fps_ = frameMs_ > 0 ? 1000.0 / frameMs_ : 0;
    if (overlay_) {
        char line[96];
        std::snprintf(line, sizeof line, "%.0f fps  %.1f ms  %zu items", fps_, frameMs_, items.size());
        painter_->PaintOverlay(line);
    }
    SDL_RenderPresent(renderer_);
}

// ---- OffscreenCanvas ----------------------------------------------------------------------------

OffscreenCanvas::OffscreenCanvas(int width, int height, std::filesystem::path artRoot, PictureTable pictures)
    : width_(width), height_(height) {
    // RGBA32 puts the bytes in memory as r, g, b, a on any machine, which PixelAt relies on.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // Also reached when the surface failed. The painter then stays null, and the other methods
    // check for that or for the surface.
    if (!renderer_) {
        engine::Log::Error("OffscreenCanvas", std::string("no software renderer: ") + SDL_GetError());
        return;
    }
    painter_ = std::make_unique<DrawListPainter>(renderer_, std::move(artRoot), std::move(pictures));
}

OffscreenCanvas::~OffscreenCanvas() {
    // The renderer draws into the surface, so the surface goes last.
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenCanvas::hasFont() const {
    return painter_ && painter_->hasFont();
}

DrawListPainter* OffscreenCanvas::painter() {
    return painter_.get();
}

// ---- FrameTimes ---------------------------------------------------------------------------------

void FrameTimes::Add(double ms, size_t items) {
    times_.push_back(ms);
    items_ += items;
    if (times_.size() < WINDOW) return;
    std::vector<double> sorted = times_;
    // Puts only the middle element in its place, which is cheaper than a full sort. With 600 times
    // it is index 300, the upper of the two middle ones.
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    lastMedian_ = sorted[sorted.size() / 2];
    char line[128];
    std::snprintf(line, sizeof line, "median frame %.1f ms over %zu frames (%zu items a frame)", lastMedian_,
                  times_.size(), items_ / times_.size());
    engine::Log::Info("WindowFrontEnd", line);
    // The next run starts from nothing; lastMedian_ keeps its value until that run is full.
    times_.clear();
    items_ = 0;
}

void OffscreenCanvas::Paint(const std::vector<engine::DrawItem>& items) {
    if (!painter_) return;
    painter_->Paint(items, width_, height_);
    // SDL may hold back draw commands until they are presented, so the surface can be read only
    // after this.
    SDL_RenderPresent(renderer_);
}

uint32_t OffscreenCanvas::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Rows are stored from the top: in a canvas 200 high, y = 0 is row 199. The step between rows
    // is the pitch, which may be more than width * 4. Points outside gave 0 above.
    int row = height_ - 1 - y;
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + row * surface_->pitch + x * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool OffscreenCanvas::SavePng(const std::filesystem::path& file) const {
    return surface_ && IMG_SavePNG(surface_, file.c_str()) == 0;
}

}  // namespace isle::window
