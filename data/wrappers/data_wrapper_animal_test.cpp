// Animals: numbering, feeding and harvesting.
#include "data/wrappers/data_wrapper_animal.h"

#include "data/wrappers/data_wrapper_state_fixture.h"

namespace isle::data {
namespace {

using Strings = std::vector<std::string>;
using Cell = Vector2IntSerializable;

using Animals = testing::StartedStateWrapperFixture;

TEST_F(Animals, AnimalsTakeTheFirstFreeIndexAndFeedingPaysAndCounts) {
    data.inventory = {CountObject("m_02", 5)};
    InitWrappers();
    auto a0 = DataWrapperAnimal::CreateAnimal("a_cow", Cell(1, 1));
    DataWrapperAnimal::CreateAnimal("a_cow", Cell(2, 1));
    auto a2 = DataWrapperAnimal::CreateAnimal("a_cow", Cell(3, 1));
    // A different id starts again at 0.
    EXPECT_EQ(DataWrapperAnimal::CreateAnimal("a_pig", Cell(4, 1))->index, 0);
    // Index 1 exists and leaves a gap between 0 and 2; index 9 matches nothing and must be
    // ignored.
    DataWrapperAnimal::RemoveAnimal("a_cow", 1);
    DataWrapperAnimal::RemoveAnimal("a_cow", 9);
    EXPECT_EQ(a2->index, 2);
    // The gap is filled rather than 3 being handed out.
    EXPECT_EQ(DataWrapperAnimal::CreateAnimal("a_cow", Cell(5, 1))->index, 1);

    now = 4000;
    DataWrapperAnimal::FeedAnimal("a_cow", 0);
    EXPECT_EQ(a0->timeStampFeed, 4000);
    // The payment announces itself before the feeding does, so the order of steps inside
    // FeedAnimal is part of this check.
    EXPECT_EQ(bus.Take(), (Strings{"OnConsumeItem m_02 1", "OnDataChange", "OnStartCrafting a_cow 1"}));
    EXPECT_EQ(Achievement(AchievementType::StartCrafting, "a_cow"), 1);
    DataWrapperAnimal::HarvestAnimal("a_cow", 0);
    EXPECT_TRUE(a0->IsHungry());
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 3);
    DataWrapperAnimal::FeedAnimal("a_cow", 7);  // no such animal
    // 5 less the one paid by the first feeding: the call for a missing animal took nothing.
    EXPECT_EQ(DataWrapperItem::GetItem("m_02"), 4);
}

}  // namespace
}  // namespace isle::data
