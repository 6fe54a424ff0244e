// The window: runs beside the engine's frame loop, draws each frame's draw list and feeds the mouse,
// wheel and keys into the engine's input as touches. Only the app links it; nothing in the game
// depends on it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/math.h"
#include "window/picture_table.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace isle::engine {
class Runtime;
}

namespace isle::window {

class DrawListPainter;

// The picture table under the content folder, as the window draws with it.
inline constexpr const char* PICTURE_TABLE = "pictures.json";
PictureTable ShippedPictures(engine::Runtime& rt);

// Frame times of the window, logged as their median every WINDOW frames.
class FrameTimes {
public:
    static constexpr size_t WINDOW = 600;
    void Add(double ms, size_t items);
    // The median of the last full run of WINDOW frames; 0 before the first.
    double lastMedian() const { return lastMedian_; }

private:
    std::vector<double> times_;
    size_t items_ = 0;
    double lastMedian_ = 0;
};

struct WindowOptions {
    int width = 1280, height = 720;
    bool portrait = false;  // 720 x 1280, as a phone held upright
    bool vsync = true;
    std::string title = "Isle";
    // The display the window must fit in; empty: the usable area of the one it opens on.
    std::optional<engine::Vec2Int> display;
};

// True for a GL renderer name (GL_RENDERER) of a driver that rasterises on the CPU.
bool IsSoftwareRasteriser(const std::string& glRenderer);
// GL_RENDERER of an SDL renderer drawing through OpenGL; empty for any other.
std::string GlRendererName(SDL_Renderer* renderer);

// The window's size: its shape kept, made smaller where the display (less room for the title bar)
// cannot hold it.
engine::Vec2Int FitWindow(engine::Vec2Int window, engine::Vec2Int display);

class WindowFrontEnd {
public:
    explicit WindowFrontEnd(engine::Runtime& rt);
    ~WindowFrontEnd();
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // Opens the window and tells the engine its screen size; false (with a log line) when SDL cannot.
    bool Open(const WindowOptions& options);
    // Feeds the window's events to the engine before a frame. Closing the window pauses the game, so it
    // saves as a pause does, and then asks it to quit; returns false from then on.
    bool PumpEvents();
    // One SDL event, as PumpEvents hands them over (tests push their own).
    void HandleEvent(const SDL_Event& e);
    // Draws the engine's current state and shows it.
    void Present();

    bool overlayShown() const { return overlay_; }
    // SDL's name of the renderer the window draws with ("software", "opengl", ...); empty when closed.
    std::string rendererName() const;
    SDL_Renderer* renderer() const { return renderer_; }
    const engine::DrawList& drawList() const { return drawList_; }
    // Wheel and +/- steps wait their turn as a two-finger pinch over three frames.
    static constexpr float PINCH_SPREAD = 80;    // half the fingers' distance, pixels
    static constexpr float PINCH_STEP = 1.25f;  // distance ratio of one zoom-in step

private:
    engine::Vec2 ToScreen(int windowX, int windowY) const;
    void Resized();
    void StepPinch();

    engine::Runtime& rt_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<DrawListPainter> painter_;
    engine::DrawList drawList_;
    int outputW_ = 0, outputH_ = 0;
    bool open_ = false, overlay_ = false, mouseHeld_ = false;
    // Zoom steps asked for (positive in, negative out) and the pinch now being played.
    int pendingZoomSteps_ = 0;
    int pinchStage_ = 0;
    float pinchFactor_ = 1;
    engine::Vec2 pinchCentre_, lastMouse_;
    uint64_t lastPresent_ = 0;
    double frameMs_ = 0, fps_ = 0;
    FrameTimes frameTimes_;
};

// Renders draw lists into a picture in memory with SDL's software renderer: no window, no display.
class OffscreenCanvas {
public:
    OffscreenCanvas(int width, int height, std::filesystem::path artRoot = {}, PictureTable pictures = {});
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    void Paint(const std::vector<engine::DrawItem>& items);
    // The pixel at (x, y) counted from the lower-left, as engine screen points are; RGBA.
    uint32_t PixelAt(int x, int y) const;
    bool SavePng(const std::filesystem::path& file) const;
    bool hasFont() const;
    // Null when SDL could not make the renderer.
    DrawListPainter* painter();

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<DrawListPainter> painter_;
    int width_, height_;
};

}  // namespace isle::window
