// The world map's travel from the home island to island 1 and back, through the tap script's travel
// step (the taps on the HUD's map button and the island's entry) on a returning player's save with
// island 1 open.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "app/returning_save.h"
#include "app/started_island.h"
#include "app/startup.h"
#include "app/tap_script.h"
#include "data/wrappers/data_wrapper_info.h"
#include "engine/runtime.h"
#include "frame/player_pref_controller.h"
#include "world/map/map_manager.h"

namespace isle::app {
namespace {

namespace fs = std::filesystem;

struct IslandTravel : testing::Test {
    fs::path data;
    std::unique_ptr<engine::Runtime> rt;

    void SetUp() override {
        data = fs::temp_directory_path() / ("isle-travel-" + std::to_string(::getpid()));
        fs::remove_all(data);
        ASSERT_TRUE(MakeReturningSave(data, {.secondIslandOpen = true}));
        rt = StartToIsland(data);
        ASSERT_FALSE(IslandLoadedLine().empty());
    }
    void TearDown() override {
        rt.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    // Runs the script to its end within two minutes of frames.
    void Run(const std::string& text) {
        std::string error;
        auto script = TapScript::Parse(text, error);
        ASSERT_NE(script, nullptr) << error;
        ASSERT_TRUE(RunScript(*rt, *script, 120));
        ASSERT_FALSE(script->failed());
    }
    std::string IslandScene() {
        auto* map = world::MapManager::Instance();
        return map && map->gameObject().scene() ? map->gameObject().scene()->name() : std::string();
    }
};

TEST_F(IslandTravel, TheWorldMapTakesThePlayerToIslandOneAndBackWithTheHomeIslandAsItWas) {
    const std::string home = IslandLoadedLine();
    ASSERT_EQ(home.rfind("island 0 ", 0), 0u) << home;

    ASSERT_NO_FATAL_FAILURE(Run("travel 1\n"));
    EXPECT_EQ(frame::PlayerPrefController::CurrentMap(), 1);
    EXPECT_EQ(data::DataWrapperInfo::CurrentMap()->id, 1);
    EXPECT_EQ(IslandScene(), "MAP_1");

    ASSERT_NO_FATAL_FAILURE(Run("travel 0\n"));
    EXPECT_EQ(frame::PlayerPrefController::CurrentMap(), 0);
    EXPECT_EQ(IslandScene(), "MAP_0");
    rt->StepFor(1.0f);  // the scene's minerals join the registry over a few frames
    EXPECT_EQ(IslandLoadedLine(), home);
    // And on disk: a new start from the same folder finds the home island as it was.
    rt.reset();
    rt = StartToIsland(data);
    EXPECT_EQ(IslandLoadedLine(), home);
}

TEST_F(IslandTravel, ATravelToALockedOrUnknownIslandFailsTheScriptAndStaysHome) {
    for (const char* text : {"travel 2\n", "travel 42\n", "travel x\n"}) {
        SCOPED_TRACE(text);
        std::string error;
        auto script = TapScript::Parse(text, error);
        ASSERT_NE(script, nullptr) << error;
        ::testing::internal::CaptureStdout();
        const bool ended = RunScript(*rt, *script, 10);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(ended) << out;
        EXPECT_TRUE(script->failed()) << out;
        rt->StepFor(3.0f);
        EXPECT_EQ(frame::PlayerPrefController::CurrentMap(), 0);
        EXPECT_EQ(IslandScene(), "MAP_0");
    }
}

}  // namespace
}  // namespace isle::app
