// A player who completes the home island travels on at once: the world map's button shows on the quest
// message that opens it, with no restart in between.
#include <gtest/gtest.h>

#include "app/island_game.h"
#include "app/shipped_script.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "frame/player_pref_controller.h"

namespace isle::app {
namespace {

TEST(HomeIslandComplete, ThePlayerTravelsByTheWorldMapButtonWithoutARestart) {
    // All but the island's last quest done, and the step it waits for done too.
    IslandGame game("home-complete", {.questsDone = {"q_0_19", "q_0_41"}});
    ASSERT_FALSE(game.Shown("btnMap")) << "the map opens with the island's last quest";
    auto script = ShippedScript("complete_home_island_and_travel.tap");
    ASSERT_NE(script, nullptr);
    const std::string out = RunScriptToEnd(*game.rt, *script, 300);
    EXPECT_TRUE(data::DataWrapperQuest::IsQuestCompleted("q_0_20")) << out;
    EXPECT_EQ(frame::PlayerPrefController::CurrentMap(), 1) << out;
}

}  // namespace
}  // namespace isle::app
