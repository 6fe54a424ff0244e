// Painting a returning player's island, as the window draws it at 1280x720, into an offscreen software
// renderer; beside it, its floor: as many blended copies of one cached texture into the same renderer.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/returning_save.h"
#include "app/started_island.h"
#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui_widgets.h"
#include "window/window_front_end.h"

namespace {

namespace fs = std::filesystem;
using namespace isle;

constexpr int WIDTH = 1280, HEIGHT = 720;

// The returning island's first frame: its game and the draw list collected from it.
struct Island {
    fs::path data;
    std::unique_ptr<engine::Runtime> rt;
    engine::DrawList draw;
    Island() : data(fs::temp_directory_path() / ("isle-paint-bench-" + std::to_string(getpid()))) {
        engine::Log::SetConsoleEnabled(false);
        fs::remove_all(data);
        if (!app::MakeReturningSave(data)) return;
        rt = app::StartToIsland(data);
        engine::UiScreen::SetSize({WIDTH, HEIGHT});
        rt->Step(1.0f / 60);
        draw.Collect(*rt);
    }
    ~Island() {
        rt.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
        engine::Log::SetConsoleEnabled(true);
    }
    bool ready() const { return rt && !app::IslandLoadedLine().empty(); }
};

void BM_Paint(benchmark::State& state) {
    Island island;
    if (!island.ready()) return state.SkipWithError("the returning island did not load");
    window::OffscreenCanvas canvas(WIDTH, HEIGHT, island.rt->assets().root() / "art", window::ShippedPictures(*island.rt));
    canvas.Paint(island.draw.items());  // the first frame renders the glyphs and labels
    for (auto _ : state) canvas.Paint(island.draw.items());
    state.counters["items"] = double(island.draw.items().size());
}
BENCHMARK(BM_Paint)->Unit(benchmark::kMillisecond);

void BM_PaintReference(benchmark::State& state) {
    Island island;
    if (!island.ready()) return state.SkipWithError("the returning island did not load");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(picture, nullptr, 0x80c08040u);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Rect> at;
    for (const engine::DrawItem& d : island.draw.items())
        at.push_back({int(d.screen.x), HEIGHT - int(d.screen.y + d.screen.height), 32, 32});
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 38, 92, 140, 255);
        SDL_RenderClear(renderer);
        for (const SDL_Rect& r : at) SDL_RenderCopy(renderer, texture, nullptr, &r);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_PaintReference)->Unit(benchmark::kMillisecond);

}  // namespace
