// A long absence (the game left in the background past the server's reset gap) reloads the game through
// the Reset scene onto the home island, whichever island the player was on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "app/away_clock.h"
#include "app/returning_save.h"
#include "app/shipped_script.h"
#include "app/started_island.h"
#include "app/startup.h"
#include "app/tap_script.h"
#include "data/wrappers/data_wrapper_info.h"
#include "frame/player_pref_controller.h"
#include "frame/time_manager.h"
#include "world/map/map_manager.h"

namespace isle::app {
namespace {

namespace fs = std::filesystem;

struct LongAbsence : testing::Test {
    fs::path data;
    std::unique_ptr<engine::Runtime> rt;
    // The server's clock runs on in real time; the test moves it on while the game is in the background.
    std::shared_ptr<std::atomic<int64_t>> shiftMs = std::make_shared<std::atomic<int64_t>>(0);

    void SetUp() override {
        data = fs::temp_directory_path() / ("isle-absence-" + std::to_string(::getpid()));
        fs::remove_all(data);
        ASSERT_TRUE(MakeReturningSave(data, {.secondIslandOpen = true}));
        Start();
    }
    void TearDown() override {
        rt.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    void Start() {
        auto clock = ServerClockFromTimeOfDay(9 * 3600);
        rt = StartToIsland(data, {}, [clock, shift = shiftMs] { return clock() + shift->load(); });
        ASSERT_FALSE(IslandLoadedLine().empty());
    }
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

TEST_F(LongAbsence, AnAbsenceOnIslandOneReopensTheHomeIslandAsItWas) {
    const std::string home = IslandLoadedLine();
    ASSERT_EQ(home.rfind("island 0 ", 0), 0u) << home;
    ASSERT_NO_FATAL_FAILURE(Run("travel 1\n"));
    const std::string second = IslandLoadedLine();
    ASSERT_EQ(second.rfind("island 1 ", 0), 0u) << second;

    rt->Pause(true);
    shiftMs->fetch_add(int64_t{frame::TimeManager::RESET_GAP_SECONDS + 600} * 1000);
    rt->Pause(false);
    ASSERT_TRUE(StepUntil(*rt, [this] { return IslandScene() == "MAP_0" && !IslandLoadedLine().empty(); },
                          "the home island after the long absence", 60));
    rt->StepFor(1.0f);  // the scene's minerals join the registry over a few frames
    EXPECT_EQ(frame::PlayerPrefController::CurrentMap(), 0);
    EXPECT_EQ(data::DataWrapperInfo::CurrentMap()->id, 0);
    EXPECT_EQ(IslandLoadedLine(), home);
    EXPECT_EQ(rt->scenes().GetSceneByName("Reset"), nullptr);

    // And on disk: neither island took the other's objects.
    rt.reset();
    Start();
    EXPECT_EQ(IslandLoadedLine(), home);
    ASSERT_NO_FATAL_FAILURE(Run("travel 1\n"));
    EXPECT_EQ(IslandLoadedLine(), second);
}

// The same road as a player plays it: travel, six hours away with the game in the background, back on the
// home island.
TEST(LongAbsenceScript, SixHoursAwayFromIslandOneReopenTheHomeIsland) {
    const fs::path data = fs::temp_directory_path() / ("isle-away-" + std::to_string(::getpid()));
    fs::remove_all(data);
    ASSERT_TRUE(MakeReturningSave(data, {.secondIslandOpen = true}));
    {
        AwayClock away;
        auto rt = StartToIsland(
            data, [&away](engine::Runtime& r) { r.Get<AwayClock>().shiftMs = away.shiftMs; },
            away.Around(ServerClockFromTimeOfDay(9 * 3600)));
        const std::string home = IslandLoadedLine();
        auto script = ShippedScript("away_on_island_1.tap");
        ASSERT_NE(script, nullptr);
        const std::string out = RunScriptToEnd(*rt, *script, 200);
        EXPECT_NE(out.find("back after 6 hours away"), std::string::npos) << out;
        EXPECT_EQ(IslandLoadedLine(), home);
        EXPECT_EQ(frame::PlayerPrefController::CurrentMap(), 0);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

}  // namespace
}  // namespace isle::app
