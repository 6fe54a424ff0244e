// A new player's start as the window draws it: the splash, the loading bar and the intro each show
// something from their first frame, up to the island.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <unistd.h>

#include "app/started_island.h"
#include "engine/camera.h"
#include "engine/draw_list.h"
#include "window/window_front_end.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;

// Pixels of a painted frame that differ from an empty one's, on a coarse grid.
int PaintedPixels(window::OffscreenCanvas& canvas, const std::vector<engine::DrawItem>& items, int w, int h,
                  uint32_t background) {
    canvas.Paint(items);
    int painted = 0;
    for (int y = 0; y < h; y += 20)
        for (int x = 0; x < w; x += 20) painted += canvas.PixelAt(x, y) != background ? 1 : 0;
    return painted;
}

TEST(FirstFrames, ANewPlayerSeesTheSplashTheLoadingBarAndTheIntroFromTheirFirstFrames) {
    const fs::path data = fs::temp_directory_path() / ("isle-first-frames-" + std::to_string(::getpid()));
    fs::remove_all(data);
    {
        engine::RuntimeOptions opts;
        opts.dataFolder = data;
        engine::Runtime rt(opts);
        ThreadPacing::Install(rt);
        StartGame(rt, StartupOptions{.acceptPrivacy = true});
        const auto& screen = engine::Screen::Current();
        const int w = screen.width, h = screen.height;
        window::OffscreenCanvas canvas(w, h, rt.assets().root() / "art");
        canvas.Paint({});
        const uint32_t background = canvas.PixelAt(w / 2, h / 2);
        engine::DrawList draw;
        std::set<std::string> seen;  // the scenes drawn over
        int firstPainted = -1;
        for (int frame = 0; frame < 60 * 60 && IslandLoadedLine().empty(); ++frame) {
            rt.Step(1.0f / 60);
            engine::Scene* active = rt.scenes().GetActiveScene();
            const std::string scene = active ? active->name() : "-";
            const auto& items = draw.Collect(rt);
            if (firstPainted < 0) {
                if (PaintedPixels(canvas, items, w, h, background) > 0) firstPainted = frame;
                ASSERT_LT(frame, 60) << "nothing but the background for a second; " << StatusLine(rt);
                continue;
            }
            // From then on every frame draws; each scene's first frame shows more than the background.
            ASSERT_FALSE(items.empty()) << "frame " << frame << " of " << scene << " draws nothing";
            if (!seen.insert(scene).second) continue;
            ASSERT_GT(PaintedPixels(canvas, items, w, h, background), 0)
                << "frame " << frame << " of " << scene << " shows only the background";
        }
        EXPECT_FALSE(IslandLoadedLine().empty()) << StatusLine(rt);
        for (const char* scene : {"Splash", "IntroScene"}) EXPECT_TRUE(seen.count(scene)) << scene;
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

}  // namespace
}  // namespace isle::app
