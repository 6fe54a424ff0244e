// Farm plots and the plot allowance.
#include "data/wrappers/data_wrapper_plant.h"

#include "data/wrappers/data_wrapper_state_fixture.h"

namespace isle::data {
namespace {

using Cell = Vector2IntSerializable;

using Plots = testing::StartedStateWrapperFixture;

// Follows one plot from its first lookup through planting, harvest and a move. Holding on to the
// returned pointer shows that each call changes the same stored object.
TEST_F(Plots, PlotsAreMadeOnFirstSightAndEmptiedByHarvest) {
    for (int i = 0; i < 5; ++i) DataWrapperPlant::CreateFarm(Cell(i, 0));
    DataWrapperPlant::CreateFarm(Cell(9, 9));
    EXPECT_EQ(map->farmStates.back()->index, 5);
    auto seven = DataWrapperPlant::GetFarmStateByIndex(7);
    EXPECT_EQ(*seven->position, Cell(0, 0));
    EXPECT_EQ(DataWrapperPlant::GetFarmStateByIndex(7), seven);
    // Six plots were created and the first lookup of index 7 added one. The second lookup found it
    // and added none.
    EXPECT_EQ(map->farmStates.size(), 7u);

    now = 2500;
    DataWrapperPlant::CreatePlant("p_corn", 7);
    EXPECT_EQ(seven->plantId, "p_corn");
    EXPECT_EQ(seven->timeStampPlant, 2500);
    DataWrapperPlant::HarvestPlant(7);
    EXPECT_TRUE(seven->plantId.empty());
    EXPECT_FALSE(seven->IsPlanting());
    DataWrapperPlant::UpdateFarmPosition(7, Cell(4, 4));
    EXPECT_EQ(*seven->position, Cell(4, 4));
}

// Checks levels on both sides of a rise, so the search must skip levels with an equal allowance:
// from level 3 with 4 plots it goes on to 9.
TEST_F(Plots, PlotAllowanceFollowsTheLevelTable) {
    struct Case {
        int level, plots, next;
    };
    for (const Case& c : {Case{1, 2, 3}, Case{3, 4, 9}, Case{9, 6, 10}}) {
        data.level = c.level;
        EXPECT_EQ(DataWrapperPlant::GetFarmLevel(), c.plots) << c.level;
        EXPECT_EQ(DataWrapperPlant::GetNextIncreaseFarmLevel(), c.next) << c.level;
    }
}

}  // namespace
}  // namespace isle::data
