// Crafting queues: back-to-back start times, finishing early, cancelling with a refund, collecting,
// sorting, and queues longer than the shown four.
#include "data/wrappers/data_wrapper_tool.h"

#include <climits>

#include "data/wrappers/data_wrapper_state_fixture.h"

namespace isle::data {
namespace {

using Strings = std::vector<std::string>;

// The tests run the crafting queue functions on a started game whose clock, records and messages
// they set and read directly. Queued puts a ToolState into the island's list without CraftTool, so
// nothing is paid or sent and each test lays out its own schedule. Starts reads a building's queue
// back through the wrapper. In the sums below t_01 takes 600 s and t_05 takes 300 s.
struct Crafting : testing::StateWrapperFixture {
    void SetUp() override { Start(); }

    // A queued item of `id` at `building` starting at `start`.
    std::shared_ptr<ToolState> Queued(const char* id, const char* building, int start) {
        auto t = std::make_shared<ToolState>(id, building);
        t->timeStampCreate = start;
        map->toolStates.push_back(t);
        return t;
    }
    std::vector<int> Starts(const std::string& building) {
        std::vector<int> out;
        for (auto& t : DataWrapperTool::GetCraftingToolsByBuildingId(building)) out.push_back(t->timeStampCreate);
        return out;
    }
};

TEST_F(Crafting, EachNewItemStartsWhenTheQueueBeforeItEnds) {
    now = 1000;
    auto first = DataWrapperTool::CraftTool("t_01", "b_smith");
    EXPECT_EQ(first->timeStampCreate, 1000);
    EXPECT_EQ(DataWrapperTool::EndTime(*first), 1600);

    // The item made above would stay in b_smith's queue until 1600 and delay the third one, so it
    // is cleared.
    map->toolStates.clear();
    Queued("t_01", "b_smith", 700);   // running, ends 1300
    Queued("t_01", "b_smith", 1300);  // waiting, 10 minutes
    Queued("t_01", "b_other", 900);   // another building's queue counts for nothing
    auto third = DataWrapperTool::CraftTool("t_01", "b_smith");
    EXPECT_EQ(third->timeStampCreate, 1900);  // 1000 + 300 + 600
    EXPECT_EQ(map->toolStates.back(), third);
}

TEST_F(Crafting, CraftingPaysTheIngredientsAndCountsTheItem) {
    // One t_01 costs 2 of m_01 and 1 of m_02. Owning no m_02 shows that CraftTool itself does not
    // stop for a missing ingredient.
    data.inventory = {CountObject("m_01", 5), CountObject("m_02", 0)};
    InitWrappers();
    DataWrapperTool::CraftTool("t_01", "b_smith");
    // The start is announced before the payment, and each ingredient sends its own OnDataChange.
    EXPECT_EQ(bus.Take(), (Strings{"OnStartCrafting t_01 1", "OnConsumeItem m_01 2", "OnDataChange",
                                   "OnConsumeItem m_02 1", "OnDataChange"}));
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 3);
    EXPECT_EQ(DataWrapperItem::GetItem("m_02"), 0);  // not owned: clamped, the caller checks first
    EXPECT_EQ(Achievement(AchievementType::StartCrafting, "t_01"), 1);
}

TEST_F(Crafting, FinishingEarlyMovesTheLaterItemsByWhatWasSaved) {
    now = 1000;
    auto running = Queued("t_01", "b_smith", 700);   // ends 1300
    auto waiting = Queued("t_01", "b_smith", 1300);  // 1300..1900
    auto last = Queued("t_05", "b_smith", 1900);     // 1900..2200
    // At 1000 the running item has 300 s left. Its start becomes 1000 - 600 = 400 so that it ends
    // now, and both later items start 300 s earlier.
    DataWrapperTool::ForceCompleteTool(running);
    EXPECT_EQ(running->timeStampCreate, 400);
    EXPECT_EQ(waiting->timeStampCreate, 1000);
    EXPECT_EQ(last->timeStampCreate, 1600);
    EXPECT_EQ(map->toolStates.back(), running);

    map->toolStates = {};
    running = Queued("t_01", "b_smith", 700);
    waiting = Queued("t_01", "b_smith", 1300);
    last = Queued("t_05", "b_smith", 1900);
    // A waiting item has used none of its time, so all of it is saved. The last item then starts
    // at 1300, just when the running one ends.
    DataWrapperTool::ForceCompleteTool(waiting);
    EXPECT_EQ(running->timeStampCreate, 700);
    EXPECT_EQ(waiting->timeStampCreate, 400);
    EXPECT_EQ(last->timeStampCreate, 1300);  // by the waiting item's whole 600 s
}

TEST_F(Crafting, CancellingInTheMiddleRefundsAndClosesTheGap) {
    data.inventory = {CountObject("m_01", 0), CountObject("m_02", 0)};
    InitWrappers();
    now = 1000;
    // The tool row names b_smith, but these were queued at b_forge: b_forge's queue is the one that moves.
    auto running = Queued("t_01", "b_forge", 700);
    auto middle = Queued("t_01", "b_forge", 1300);
    auto last = Queued("t_05", "b_forge", 1900);
    auto smith = Queued("t_01", "b_smith", 1300);
    DataWrapperTool::CancelCraftTool(middle);
    // The last item moves up by the cancelled one's 600 s, from 1900 to 1300.
    EXPECT_EQ(Starts("b_forge"), (std::vector<int>{700, 1300}));
    EXPECT_EQ(last->timeStampCreate, 1300);
    EXPECT_EQ(smith->timeStampCreate, 1300);
    EXPECT_EQ(map->toolStates.size(), 3u);
    EXPECT_EQ(bus.Take(), (Strings{"OnReceiveItem m_01 2 true", "OnDataChange", "OnReceiveItem m_02 1 true", "OnDataChange"}));
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 2);

    engine::LogCapture log;
    DataWrapperTool::CancelCraftTool(middle);  // already gone: no second refund
    EXPECT_TRUE(bus.Take().empty());
    EXPECT_TRUE(log.Contains("is not queued"));
}

TEST_F(Crafting, ReadingALongQueueShowsFourAndDeletesNothing) {
    for (int i = 0; i < 5; ++i) Queued("t_05", "b_smith", 1000 + 300 * i);
    engine::LogCapture log;
    EXPECT_EQ(DataWrapperTool::GetCraftingToolsByBuildingId("b_smith").size(), 4u);
    EXPECT_EQ(map->toolStates.size(), 5u);
    EXPECT_TRUE(log.Contains("5 queued items"));
}

// Stamps of a damaged island file near the int limit: the times saturate instead of overflowing.
TEST_F(Crafting, StampsNearTheLimitSaturate) {
    now = 1000;
    // The start plus 600 would pass INT_MAX by 500, so the end stops at INT_MAX.
    auto late = Queued("t_01", "b_smith", INT_MAX - 100);
    EXPECT_EQ(DataWrapperTool::EndTime(*late), INT_MAX);
    EXPECT_EQ(DataWrapperTool::RemainingSeconds(*late, now), 600);
    EXPECT_EQ(DataWrapperTool::GetAllCraftingTools(), (StateList<ToolState>{late}));
    // A new item starts at now plus the time left in the queue. That is capped at the late item's
    // 600 s, so the far stamp cannot push it away.
    auto next = DataWrapperTool::CraftTool("t_01", "b_smith");
    EXPECT_EQ(next->timeStampCreate, 1600);
}

TEST_F(Crafting, CollectingGrantsOnceAndRemovesTheState) {
    auto done = Queued("t_01", "b_smith", 0);
    DataWrapperTool::HarvestTool(done);
    // The state is gone after the first call, so the second one grants nothing.
    DataWrapperTool::HarvestTool(done);
    EXPECT_EQ(DataWrapperItem::GetItem("t_01"), 1);
    EXPECT_TRUE(map->toolStates.empty());
    auto salvage = Queued("t_01", "b_smith", 0);
    // Salvaging removes the state without granting the item, so the count from above stays at 1.
    DataWrapperTool::HarvestSalvageTool(salvage);
    EXPECT_TRUE(map->toolStates.empty());
    EXPECT_EQ(DataWrapperItem::GetItem("t_01"), 1);
}

TEST_F(Crafting, SortingPutsFinishedItemsLastAndListingKeepsWhatEndsNow) {
    now = 1000;
    auto finished = Queued("t_05", "b_smith", 600);  // ended at 900
    auto instant = Queued("t_00", "b_smith", 2000);  // no craft time
    auto running = Queued("t_01", "b_smith", 900);   // ends 1500
    auto other = Queued("t_05", "b_other", 700);     // ends exactly now
    auto gone = Queued("t_05", "b_other", 699);      // ended a second ago
    // Sorting goes by time left: the instant item has none, so it joins the finished ones although
    // its stamp lies ahead. The items of b_other keep their order, even the ended one.
    DataWrapperTool::SortCraftToolByBuildingId("b_smith");
    EXPECT_EQ(map->toolStates, (StateList<ToolState>{running, other, gone, finished, instant}));

    auto crafting = DataWrapperTool::GetAllCraftingTools();
    // The listing goes by end time instead: 1000, 1500, 2000. An end equal to now is kept, while
    // those at 999 and 900 are left out.
    EXPECT_EQ(crafting, (StateList<ToolState>{other, running, instant}));
    EXPECT_EQ(DataWrapperTool::GetAllToolStatesById("t_05").size(), 3u);
}

}  // namespace
}  // namespace isle::data
