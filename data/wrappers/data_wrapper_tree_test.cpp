// Trees and their growth stamps.
#include "data/wrappers/data_wrapper_tree.h"

#include "data/wrappers/data_wrapper_state_fixture.h"

namespace isle::data {
namespace {

using Cell = Vector2IntSerializable;

using Trees = testing::StartedStateWrapperFixture;

// One tree id goes through creation, removal, harvest and regrowth. The pointer t1 stays valid
// after the other tree is removed and shows each later change, since it points to the island's own
// record. Stamps follow the clock that the test sets in now.
TEST_F(Trees, TreesKeepUniqueIndexesAndTheirGrowthStamps) {
    auto t0 = DataWrapperTree::CreateTree("tr_01", Cell(0, 0));
    auto t1 = DataWrapperTree::CreateTree("tr_01", Cell(1, 0));
    EXPECT_TRUE(t0->isGrowing);
    EXPECT_EQ(t0->timeStampHarvest, 0);
    DataWrapperTree::RemoveTree("tr_01", 0);
    // Only index 1 is left, so the count 1 is taken and the new tree gets 0.
    auto t2 = DataWrapperTree::CreateTree("tr_01", Cell(2, 0));
    EXPECT_NE(t2->index, t1->index);

    now = 3000;
    DataWrapperTree::HarvestTree("tr_01", 1);
    EXPECT_FALSE(t1->isGrowing);
    EXPECT_EQ(t1->timeStampHarvest, 3000);
    now = 3600;
    DataWrapperTree::InitNewTreeTimestamp("tr_01", 1);
    EXPECT_TRUE(t1->isGrowing);
    EXPECT_EQ(t1->timeStampHarvest, 3600);

    engine::LogCapture log;
    // Neither tree exists, so both calls only log.
    DataWrapperTree::InitNewTreeTimestamp("tr_01", 5);
    DataWrapperTree::SetTreeTimestamp("tr_09", 0, 1, false);
    EXPECT_TRUE(log.Contains("InitNewTreeTimestamp: Could not find state for tree tr_01 index 5"));
    EXPECT_TRUE(log.Contains("SetTreeTimestamp: Could not find state for tree tr_09 index 0"));
    EXPECT_EQ(DataWrapperTree::Instance(), &tree);
}

}  // namespace
}  // namespace isle::data
