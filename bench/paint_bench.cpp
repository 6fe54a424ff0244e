// The window's whole frame on a returning player's island, as `isle --window` runs it: events pumped,
// the game stepped, the draw list collected and sorted, painted and presented, through the renderer the
// window picks (on the display in DISPLAY, else SDL's dummy driver). Beside it, only its floor: on the
// same window's renderer, a clear, one blended copy of a cached texture of each drawn item's size, and
// the present; no step, no collecting. The argument is the window's height (1280x720, 1920x1080).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/returning_save.h"
#include "app/startup.h"
#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "window/window_front_end.h"

namespace {

namespace fs = std::filesystem;
using namespace isle;

constexpr float FRAME = 1.0f / 60;

engine::Vec2Int SizeOf(const benchmark::State& state) {
    const int height = int(state.range(0));
    return {height * 16 / 9, height};
}

// The returning island in a window opened before the game starts, as the game opens it, shown once.
struct WindowedIsland {
    fs::path data;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<window::WindowFrontEnd> front;
    explicit WindowedIsland(engine::Vec2Int size)
        : data(fs::temp_directory_path() / ("isle-paint-bench-" + std::to_string(getpid()))) {
        engine::Log::SetConsoleEnabled(false);
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
        fs::remove_all(data);
        if (!app::MakeReturningSave(data)) return;
        engine::RuntimeOptions opts;
        opts.dataFolder = data;
        rt = std::make_unique<engine::Runtime>(opts);
        front = std::make_unique<window::WindowFrontEnd>(*rt);
        window::WindowOptions options;
        options.width = size.x, options.height = size.y;
        options.vsync = false;
        options.display = engine::Vec2Int{size.x * 2, size.y * 2};
        if (!front->Open(options)) {
            front.reset();
            return;
        }
        app::StartupOptions startup;
        startup.acceptPrivacy = true;
        app::StartGame(*rt, startup);
        // As the game's loop runs: no frame waits for the threads' work.
        for (int frame = 0; frame < 60 * 60 && app::IslandLoadedLine().empty(); ++frame) Frame();
        for (int frame = 0; frame < 60; ++frame) Frame();
    }
    ~WindowedIsland() {
        front.reset();
        rt.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
        engine::Log::SetConsoleEnabled(true);
    }
    bool ready() const { return rt && front && !app::IslandLoadedLine().empty(); }
    void Frame() {
        if (!front) return;
        front->PumpEvents();
        rt->Step(FRAME);
        front->Present();
    }
    void Describe(benchmark::State& state) const {
        state.counters["items"] = double(front->drawList().items().size());
        state.SetLabel(front->rendererName());
    }
};

void BM_Paint(benchmark::State& state) {
    WindowedIsland island(SizeOf(state));
    if (!island.ready()) return state.SkipWithError("the returning island did not stand in a window");
    for (auto _ : state) island.Frame();
    island.Describe(state);
}
BENCHMARK(BM_Paint)->Arg(720)->Arg(1080)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaintReference(benchmark::State& state) {
    WindowedIsland island(SizeOf(state));
    if (!island.ready()) return state.SkipWithError("the returning island did not stand in a window");
    SDL_Renderer* renderer = island.front->renderer();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    // One texture per size drawn, made before the clock runs.
    std::map<std::pair<int, int>, SDL_Texture*> textures;
    std::vector<std::pair<SDL_Texture*, SDL_Rect>> copies;
    for (const engine::DrawItem& d : island.front->drawList().items()) {
        const int w = std::max(1, int(d.screen.width)), h = std::max(1, int(d.screen.height));
        SDL_Texture*& texture = textures[{w, h}];
        if (!texture) {
            SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_FillRect(picture, nullptr, 0x80c08040u);
            texture = SDL_CreateTextureFromSurface(renderer, picture);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(picture);
        }
        copies.push_back({texture, {int(d.screen.x), height - int(d.screen.y + d.screen.height), w, h}});
    }
    for (auto _ : state) {
        island.front->PumpEvents();
        SDL_SetRenderDrawColor(renderer, 38, 92, 140, 255);
        SDL_RenderClear(renderer);
        for (const auto& [texture, at] : copies) SDL_RenderCopy(renderer, texture, nullptr, &at);
        SDL_RenderPresent(renderer);
    }
    for (auto& [_, texture] : textures) SDL_DestroyTexture(texture);
    island.Describe(state);
}
BENCHMARK(BM_PaintReference)->Arg(720)->Arg(1080)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
