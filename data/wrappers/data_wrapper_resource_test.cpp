// Mineral harvest times and loot piles, both indexed by cell.
#include "data/wrappers/data_wrapper_resource.h"

#include "data/wrappers/data_wrapper_loot.h"
#include "data/wrappers/data_wrapper_state_fixture.h"

namespace isle::data {
namespace {

using Cell = Vector2IntSerializable;

using CellStates = testing::StartedStateWrapperFixture;

// Checks that asking twice for a mineral cell yields one shared state, and that loot is found and
// removed by its exact cell.
TEST_F(CellStates, MineralsAndLootAreIndexedByCell) {
    auto r = DataWrapperResource::GetResourceState(Cell(3, 4));
    EXPECT_EQ(r->timeStampHarvest, 0);
    now = 5000;
    DataWrapperResource::SetResourceHarvestTimestamp(Cell(3, 4));
    // `r` was fetched before the stamp, so this passes only if the setter changed that same
    // object.
    EXPECT_EQ(r->timeStampHarvest, 5000);
    EXPECT_EQ(map->resourceStates.size(), 1u);

    DataWrapperLoot::AddLoot("l_1", {CountObject("m_01", 2)}, Cell(1, 2));
    ASSERT_NE(DataWrapperLoot::GetLootAtPos(Cell(1, 2)), nullptr);
    // Swapped coordinates must miss, which shows that x and y are kept apart.
    EXPECT_EQ(DataWrapperLoot::GetLootAtPos(Cell(2, 1)), nullptr);
    DataWrapperLoot::RemoveLoot(Cell(1, 2));
    EXPECT_EQ(DataWrapperLoot::GetLootAtPos(Cell(1, 2)), nullptr);
    EXPECT_TRUE(map->loots.empty());
}

}  // namespace
}  // namespace isle::data
