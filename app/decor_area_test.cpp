// Island 1's square behind its gate in the started game: closed to Amelia until the player has built the
// gate to its top level, then open.
#include <gtest/gtest.h>

#include "app/island_game.h"
#include "data/wrappers/data_wrapper_decoration.h"
#include "world/map/map_manager.h"
#include "world/map_objects/decor_area.h"

namespace isle::app {
namespace {

// One level of the gate, its materials delivered from the bag.
const char* const BUILD_GATE = R"(tap d_06_101
wait-object UI/UpgradeDecorationUI/Popup/BtnUpgrade
seconds 1
tap UI/UpgradeDecorationUI/Popup/BtnUpgrade
seconds 3
)";

TEST(DecorArea, TheGateBuiltToItsTopLevelOpensTheSquareBehindItToAmelia) {
    IslandGame game("decor-area", {.secondIslandOpen = true, .items = {{"m_07", 16}, {"m_08", 4}, {"m_02", 4}}});
    // the island's first quest opens with its dialog, which the player reads through
    std::string out = game.Run("wait-island\ntravel 1\nwait-dialog d_1_01\nnext-dialog\nnext-dialog\nseconds 2\n", 60);
    auto* map = world::MapManager::Instance();
    ASSERT_NE(map, nullptr) << out;
    world::DecorArea* area = map->GetDecorAreaByZoneId(3);
    ASSERT_NE(area, nullptr) << "island 1's square has its decoration area";
    ASSERT_FALSE(area->IsUnlock());
    ASSERT_TRUE(area->gate);
    ASSERT_EQ(area->decorations.size(), 1u);
    world::Decoration* inside = area->decorations[0].get();
    ASSERT_NE(inside, nullptr);
    const world::Cell square = inside->OriginPos;
    EXPECT_FALSE(map->IsZoneUnlock(square));

    out = game.Run("tap d_05_102\nseconds 1\n");
    EXPECT_NE(out.find("toast No path leads there yet"), std::string::npos) << "the square is closed\n" << out;

    out = game.Run(BUILD_GATE, 60);
    world::Decoration* gate = area->gate.get();
    const auto level = [&] {
        return data::DataWrapperDecoration::GetDecorationLevel("d_06", "d_06_101", {gate->OriginPos.x, gate->OriginPos.y});
    };
    ASSERT_EQ(level(), 1) << out;
    EXPECT_FALSE(map->IsZoneUnlock(square)) << "a gate one level short keeps the square closed";

    out = game.Run(BUILD_GATE, 60);
    ASSERT_EQ(level(), 2) << out;
    EXPECT_TRUE(map->IsZoneUnlock(square));
    out = game.Run("tap d_05_102\nseconds 2\n");
    EXPECT_EQ(out.find("toast No path leads there yet"), std::string::npos) << out;
}

}  // namespace
}  // namespace isle::app
