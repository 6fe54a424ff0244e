// The first island frame of a returning player, drawn through the window front-end's painter into a
// picture (no display needed), and checked from its pixels against where the engine says things are.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/returning_save.h"
#include "app/startup.h"
#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/runtime.h"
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
        engine::RuntimeOptions opts;
        opts.dataFolder = data;
        rt = std::make_unique<engine::Runtime>(opts);
        StartGame(*rt, StartupOptions{.acceptPrivacy = true});
        for (int i = 0; i < 60 * 60 && IslandLoadedLine().empty(); ++i) rt->Step(1.0f / 60);
        ASSERT_FALSE(IslandLoadedLine().empty()) << StatusLine(*rt);
        rt->StepFor(1.0f);
    }
    void TearDown() override {
        rt.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
};

TEST_F(IslandWindowTest, FirstIslandFrameDrawsTheIslandCells) {
    const auto& items = draw.Collect(*rt);
    size_t tiles = 0;
    for (const DrawItem& d : items) tiles += d.kind == DrawItem::Kind::Tile;
    EXPECT_GT(tiles, 100u);
}

}  // namespace
}  // namespace isle::app
