// Order draws against the tier's gem range, their fallbacks and toasts, the trade boat's groups and
// rewards, renewal and order state.
#include "data/wrappers/data_wrapper_order.h"

#include <map>
#include <set>

#include "data/wrappers/data_wrapper_state_fixture.h"
#include "engine/text_format.h"

namespace isle::data {
namespace {

using Strings = std::vector<std::string>;

// Writes small item and tier tables as JSON text and lets the real config code read them. A test
// calls Items before Tier, because Tier copies listItems into its text, and Start after both.
struct Orders : testing::StateWrapperFixture {
    // Materials by id: gem value and unlock level.
    void Items(const std::vector<std::tuple<std::string, int, int>>& items) {
        std::string rows = "[", list = "[";
        for (auto& [id, gem, unlock] : items) {
            // The text starts as a lone bracket, so a length above 1 means a row is already there
            // and a comma is due.
            rows += (rows.size() > 1 ? "," : "") + std::string(R"({"id":")") + id + R"(","gemPerOne":)" +
                    std::to_string(gem) + R"(,"unlockLevel":)" + std::to_string(unlock) + "}";
            list += (list.size() > 1 ? "," : "") + std::string("\"") + id + "\"";
        }
        tables->assets["Config/ConfigMaterials"] = rows + "]";
        listItems = list + "]";
    }
    // Writes one level 1 row for both the board and the boat, overwriting both texts. A test that
    // wants them to differ must change one after this call.
    void Tier(int min, int max, int minItem, int maxItem, int slots = 3) {
        std::string tier = R"({"listItem":)" + listItems + R"(,"orderBoardDatas":[{"level":1,"slots":)" +
                           std::to_string(slots) + R"(,"gemPerOrderRange":[)" + std::to_string(min) + "," +
                           std::to_string(max) + R"(],"minItem":)" + std::to_string(minItem) + R"(,"maxItem":)" +
                           std::to_string(maxItem) + "}]}";
        tables->assets["Config/ConfigOrdersBoard"] = tier;
        tables->assets["Config/ConfigTradeBoat"] = tier;
    }
    // Dereferences the lookup unchecked, so a tier row for data.level must be loaded first.
    const OrderBoardData& Board() { return *ConfigWrapperOrder::GetOrderBoardDataByLevel(data.level); }
    // Gem value of a whole order, each unit price times its count: m_40 x3 gives 120.
    static float Sum(const OrderState& o) {
        float sum = 0;
        for (auto& l : o.requirement) sum += ConfigWrapperItem::GetItemCost(l.id) * static_cast<float>(l.countValue);
        return sum;
    }
    std::string listItems = "[]";
};

// With one item of 40 gems and a maximum of 150, the count can be 1, 2 or 3, worth 40, 80 or 120.
// Only 3 reaches the minimum of 100, so the other two must raise the shortfall toast.
TEST_F(Orders, ASingleCandidateIsDrawnOnceWithinTheRangeLeft) {
    Items({{"m_40", 40, 0}});
    Tier(100, 150, 1, 5);
    Start();
    std::map<int, int> seen;
    for (int seed = 1; seed <= 60; ++seed) {
        // Seeding anew in each round makes a failing round repeatable by its seed alone.
        rt.random().Seed(static_cast<uint64_t>(seed));
        toasts.clear();
        OrderState o = DataWrapperOrder::GenerateRandomOrder(Board(), 2);
        EXPECT_EQ(o.id, "or2");
        EXPECT_EQ(o.index, 2);
        EXPECT_EQ(o.charID, -1);
        ASSERT_EQ(o.requirement.size(), 1u);
        int count = o.requirement[0].countValue;
        ++seen[count];
        ASSERT_GE(count, 1);
        ASSERT_LE(count, 3);  // min(5, floor(150 / 40))
        if (count < 3)
            EXPECT_EQ(toasts, (Strings{"Order does not meet minimum gem requirement: " + std::to_string(40 * count) + "/100"}));
        else
            EXPECT_TRUE(toasts.empty());
    }
    // All three counts must turn up over the sixty seeds, which shows that the draw neither sticks
    // to the largest count nor leaves it out.
    EXPECT_EQ(seen.size(), 3u);
}

// Walks down the fallbacks: first two units of an unlocked item, then m_01. How far it goes
// depends on whether any item fits the range by its unit price and on what is excluded.
TEST_F(Orders, WithoutCandidatesTheFallbacksTakeOver) {
    Items({{"m_40", 40, 0}, {"m_200", 200, 0}, {"m_late", 5, 50}});
    // The smallest count of 4 already makes m_40 worth 160, above 150, although a single unit fits
    // and keeps it a candidate.
    Tier(100, 150, 4, 5);  // 40 fits at most 3 times: no draw succeeds
    Start();
    engine::LogCapture log;
    std::set<std::string> picked;
    for (int seed = 1; seed <= 30; ++seed) {
        rt.random().Seed(static_cast<uint64_t>(seed));
        toasts.clear();
        OrderState o = DataWrapperOrder::GenerateRandomOrder(Board(), 0);
        ASSERT_EQ(o.requirement.size(), 1u);
        EXPECT_EQ(o.requirement[0].countValue, 2);
        picked.insert(o.requirement[0].id);
        // A failed draw reports 0 as its value, not the worth of the fallback order that replaces
        // it.
        EXPECT_EQ(toasts, (Strings{"Order does not meet minimum gem requirement: 0/100"}));
    }
    EXPECT_EQ(picked, (std::set<std::string>{"m_40", "m_200"}));  // never the locked one
    // At 400 gems this order is far above the maximum, so the fallback checks the unlock level but
    // not the range.
    EXPECT_TRUE(log.Contains("Fallback order created: m_200 x2 (level 1)"));

    // Nothing fits the tier at all: one unit of the last-resort item.
    Tier(1, 3, 1, 5);
    // Even the cheapest unlocked item costs 40 against a maximum of 3, so there is no candidate to
    // draw or fall back on. The tables are loaded again because the tier text has changed.
    Start();
    toasts.clear();
    OrderState none = DataWrapperOrder::GenerateRandomOrder(Board(), 4);
    EXPECT_EQ(none.requirement, (std::vector<CountObject>{CountObject("m_01", 1)}));
    EXPECT_EQ(toasts, (Strings{"Cannot create order: No available items for level 1"}));
    toasts.clear();
    // The exclusion toast comes first, then the full list is tried and proves empty too. The
    // last-resort item is handed out even though the caller excluded it.
    OrderState boat = DataWrapperOrder::GenerateRandomOrderWithExclusion(Board(), 5, {"m_01"});
    EXPECT_EQ(boat.requirement, (std::vector<CountObject>{CountObject("m_01", 1)}));
    EXPECT_EQ(toasts, (Strings{"No available items after exclusion. Using all possible items.",
                               "Cannot create order: No available items for level 1"}));

    // Every candidate excluded and the fallback barred from them too.
    Tier(100, 150, 4, 5);
    Start();
    toasts.clear();
    log.Clear();
    // Excluding both unlocked items empties the pool, so the full list is used again, where 4 x 40
    // still overshoots. The fallback may not use the excluded ids either, which leaves m_01, here
    // with a count of 2 instead of 1.
    OrderState last = DataWrapperOrder::GenerateRandomOrderWithExclusion(Board(), 1, {"m_40", "m_200"});
    EXPECT_EQ(last.requirement, (std::vector<CountObject>{CountObject("m_01", 2)}));
    EXPECT_EQ(toasts, (Strings{"No available items after exclusion. Using all possible items."}));
    EXPECT_TRUE(log.Contains("Ultimate fallback: m_01 x2 (level 1)"));
    EXPECT_TRUE(log.Contains("Order does not meet minimum gem requirement: 0/100"));  // logged, no toast
}

// Checks the rules on many mixed draws: no item twice, each count from 2 to 4, the sum never above
// 150, and a toast exactly when the sum is below 100.
TEST_F(Orders, ThousandSeededDrawsStayUnderTheMaximumAndReportEveryShortfall) {
    Items({{"m_1", 1, 3}, {"m_3", 3, 3}, {"m_10", 10, 3}, {"m_40", 40, 3}, {"m_60", 60, 3},
           {"m_100", 100, 0}, {"m_120", 120, 0}, {"m_200", 200, 0}});
    Tier(100, 150, 2, 4);
    Start();
    rt.random().Seed(20261227);
    engine::LogCapture log;
    int fallbacks = 0, outside = 0;
    for (int i = 0; i < 1000; ++i) {
        // The levels run 1, 2, 3, 4 and repeat. At 1 and 2 the cheapest open item costs 100, so
        // the required two units make 200 and overshoot 150.
        data.level = 1 + i % 4;  // below level 3 only the large items are open: every draw fails
        toasts.clear();
        log.Clear();
        OrderState o = DataWrapperOrder::GenerateRandomOrder(Board(), i % 5);
        ASSERT_FALSE(o.requirement.empty());
        // The log is cleared in each round, so this line can only come from the current draw.
        bool fallback = log.Contains("Fallback order created");
        float sum = Sum(o);
        if (fallback) {
            ++fallbacks;
            ASSERT_EQ(o.requirement.size(), 1u);
            EXPECT_EQ(o.requirement[0].countValue, 2);
            EXPECT_EQ(toasts, (Strings{"Order does not meet minimum gem requirement: 0/100"}));
            // Two units of 100, 120 or 200 gems make 200, 240 or 400, all beyond the maximum.
            if (sum > 150) ++outside;
            continue;
        }
        std::set<std::string> ids;
        for (auto& l : o.requirement) {
            EXPECT_TRUE(ids.insert(l.id).second) << "an item drawn twice";
            EXPECT_GE(l.countValue, 2);
            EXPECT_LE(l.countValue, 4);
        }
        ASSERT_LE(sum, 150.0f) << i;
        if (sum < 100) {
            EXPECT_EQ(toasts, (Strings{engine::TextFormat::Format("Order does not meet minimum gem requirement: {0}/100", sum)}));
        } else {
            EXPECT_TRUE(toasts.empty()) << i;
        }
    }
    // Two of the four levels fail, which is 500 of 1000 rounds. The exact number also shows that
    // no draw at level 3 or 4 ended in the fallback.
    EXPECT_EQ(fallbacks, 500);
    EXPECT_GT(outside, 0);  // the fallback ignores the range
}

// With one unit per item and a maximum of 30, an order holds at most two items, since the three
// cheapest already make 33. A group therefore uses at most six of the ten items, and exclusion
// cannot empty the pool.
TEST_F(Orders, TheTradeBoatFillsThreeGroupsWithoutRepeatsAndTwoRewardsPerRow) {
    Items({{"m_a", 10, 0}, {"m_b", 11, 0}, {"m_c", 12, 0}, {"m_d", 13, 0}, {"m_e", 14, 0}, {"m_f", 15, 0},
           {"m_g", 16, 0}, {"m_h", 17, 0}, {"m_i", 18, 0}, {"m_j", 19, 0}});
    Tier(20, 30, 1, 1);
    tables->assets["Config/ConfigTradeBoatRewards"] = R"([
        {"id":"tb_0","rewards":[{"id":"ss_003","count":"10"},{"id":"ss_001","count":"2"},{"id":"m_a","count":"5"}]},
        {"id":"tb_1","rewards":[{"id":"ss_000","count":"7"}]}])";
    // Marks the boat's tutorial as done, otherwise fixed orders would take the first slots.
    data.tutorials = {"tt_tradeboat1"};
    Start();
    now = 5000;
    DataWrapperOrder::RenewOrderSource("os_1");
    auto boat = DataWrapperOrder::GetOrderSource("os_1");
    ASSERT_TRUE(boat);
    ASSERT_EQ(boat->orders.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(boat->orders[i].id, "or" + std::to_string(i));
        EXPECT_EQ(boat->orders[i].groupID, i / 3);
    }
    for (int g = 0; g < 3; ++g) {
        // The set starts empty for each group because an item may return in another group, only
        // not within the same one.
        std::set<std::string> used;
        for (int j = 0; j < 3; ++j)
            for (auto& l : boat->orders[g * 3 + j].requirement) EXPECT_TRUE(used.insert(l.id).second) << l.id;
    }
    // The first row offers three rewards and gives two different ones, the second has just one to
    // give, so the total is three.
    ASSERT_EQ(boat->rewards.size(), 3u);
    EXPECT_NE(boat->rewards[0].id, boat->rewards[1].id);
    EXPECT_EQ(boat->rewards[2], CountObject("ss_000", 7));
    EXPECT_EQ(boat->timeCompleted, 5000 + 64800);
}

// Until their tutorials are done, the board's first slot and the boat's first two hold fixed
// orders, and the slots after them are drawn as usual.
TEST_F(Orders, TutorialOrdersStandInTheFirstSlotsUntilTheTutorialIsDone) {
    Items({{"m_01", 1, 99}, {"m_02", 2, 99}, {"m_40", 40, 0}});  // the fixed orders ignore unlocking
    Tier(30, 50, 1, 1);
    Start();
    DataWrapperOrder::RenewOrder("os_0");
    DataWrapperOrder::RenewOrder("os_0");
    auto board = DataWrapperOrder::GetOrderSource("os_0");
    ASSERT_EQ(board->orders.size(), 2u);
    // m_35 is not in this test's item table, so the fixed order does not depend on the item being
    // listed.
    EXPECT_EQ(board->orders[0].requirement, (std::vector<CountObject>{CountObject("m_35", 4)}));
    EXPECT_EQ(board->orders[1].id, "or1");
    // The only possible draw: m_01 and m_02 are locked, and one m_40 fits the range of 30 to 50.
    EXPECT_EQ(board->orders[1].requirement, (std::vector<CountObject>{CountObject("m_40", 1)}));

    DataWrapperOrder::RenewOrderSource("os_1");
    auto boat = DataWrapperOrder::GetOrderSource("os_1");
    EXPECT_EQ(boat->orders[0].requirement, (std::vector<CountObject>{CountObject("m_01", 2)}));
    EXPECT_EQ(boat->orders[1].requirement, (std::vector<CountObject>{CountObject("m_02", 2)}));
    EXPECT_EQ(boat->orders[2].requirement, (std::vector<CountObject>{CountObject("m_40", 1)}));
}

// Renewal must reuse the source object, since callers may hold the shared pointer, and must clear
// its orders, claims, completed flag and count.
TEST_F(Orders, RenewalKeepsTheSourceAndResetsItsProgress) {
    Items({{"m_40", 40, 0}});
    Tier(30, 50, 1, 1);
    data.tutorials = {"tt0_1_12"};
    Start();
    DataWrapperOrder::RenewOrder("os_0");
    auto board = DataWrapperOrder::GetOrderSource("os_0");
    board->claimed = {"x"};
    board->isCompleted = true;
    DataWrapperOrder::CompleteOrder("os_0", 0);
    DataWrapperOrder::CompleteGoldenOrder("os_0");
    // The ordinary and the golden completion each add one to the same counter.
    EXPECT_EQ(board->completeCount, 2);
    EXPECT_TRUE(board->orders[0].isCompleted);
    now = 7000;
    DataWrapperOrder::RenewOrderSource("os_0");
    EXPECT_EQ(DataWrapperOrder::GetOrderSource("os_0"), board);
    EXPECT_TRUE(board->orders.empty());
    EXPECT_TRUE(board->claimed.empty());
    EXPECT_FALSE(board->isCompleted);
    EXPECT_EQ(board->completeCount, 0);
    EXPECT_EQ(board->initTimeStamp, 7000);
    // Renewing must not add a second source under the same id.
    EXPECT_EQ(map->orderSources.size(), 1u);
}

// The only possible order is one m_40 and the player owns exactly one, so the first check passes
// and each later refusal has a cause set up by the test.
TEST_F(Orders, DeliveringNeedsTheItemsAndASettledSlot) {
    Items({{"m_40", 40, 0}});
    Tier(30, 50, 1, 1);
    data.tutorials = {"tt0_1_12"};
    data.inventory = {CountObject("m_40", 1)};
    Start();
    DataWrapperOrder::RenewOrder("os_0");
    EXPECT_TRUE(DataWrapperOrder::CanCompleteOrder("os_0", 0));
    now = 4321;
    OrderState fresh = DataWrapperOrder::ResetOrderByIndex("os_0", 0, true);
    EXPECT_EQ(fresh.timeStampRefresh, 4321);
    // The item is still in the inventory here, so the refusal comes from the new refresh stamp.
    EXPECT_FALSE(DataWrapperOrder::CanCompleteOrder("os_0", 0));
    DataWrapperOrder::ResetOrderByIndex("os_0", 0, false);
    DataWrapperItem::RemoveItem("m_40", 1);
    EXPECT_FALSE(DataWrapperOrder::CanCompleteOrder("os_0", 0));
    // An unknown slot or source gives a plain false.
    EXPECT_FALSE(DataWrapperOrder::CanCompleteOrder("os_0", 9));
    EXPECT_FALSE(DataWrapperOrder::CanCompleteOrder("os_9", 0));
}

TEST_F(Orders, MissingIslandOrTiersAreLoggedAndMakeNothing) {
    Items({{"m_40", 40, 0}});
    Tier(30, 50, 1, 1);
    // Has to follow Tier, which would write a valid boat table over it.
    tables->assets["Config/ConfigTradeBoat"] = R"({"orderBoardDatas":[]})";
    Start();
    engine::LogCapture log;
    DataWrapperOrder::RenewOrderSource("os_1");  // falls back to the board's tier
    EXPECT_TRUE(log.Contains("GetTradeBoatDataByLevel null"));
    // The board's three slots are used for each of the three groups, giving nine orders.
    EXPECT_EQ(DataWrapperOrder::GetOrderSource("os_1")->orders.size(), 9u);

    tables->assets["Config/ConfigOrdersBoard"] = R"({"orderBoardDatas":[]})";
    Start();
    DataWrapperOrder::RenewOrderSource("os_1");
    EXPECT_TRUE(log.Contains("Không có config Order"));
    // With no tier in either table the source still exists but stays without orders.
    EXPECT_TRUE(DataWrapperOrder::GetOrderSource("os_1")->orders.empty());

    DataWrapperInfo::CurrentMap() = nullptr;
    DataWrapperOrder::RenewOrderSource("os_0");
    EXPECT_TRUE(log.Contains("CurrentMap hoặc orderSources null"));
}

// An entry with the open island's id is replaced, and a missing one is appended. The lists compare
// shared pointers, so the open island object itself must be stored, not a copy.
TEST_F(Orders, SyncPutsTheOpenIslandIntoTheSavedList) {
    Start();
    auto stale = std::make_shared<MapState>();
    stale->id = 0;
    auto other = std::make_shared<MapState>();
    other->id = 1;
    data.maps = {other, stale};
    DataWrapperOrder::SyncCurrentMapToGameData();
    EXPECT_EQ(data.maps, (std::vector<std::shared_ptr<MapState>>{other, map}));
    data.maps = {other};
    DataWrapperOrder::SyncCurrentMapToGameData();
    EXPECT_EQ(data.maps, (std::vector<std::shared_ptr<MapState>>{other, map}));
}

// Repeated because the count is drawn at random: a rate of 0 must never win, so {0, 100} has to
// give 2 every time.
TEST_F(Orders, ItemCountsFollowTheRates) {
    Start();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(DataWrapperOrder::GetRandomItemCount({0, 100}), 2);
        EXPECT_EQ(DataWrapperOrder::GetRandomItemCount({0, 0}), 1);
        EXPECT_EQ(DataWrapperOrder::GetRandomItemCount({}), 1);
    }
    EXPECT_TRUE(DataWrapperOrder::GetUnlockOrders().empty());
}

}  // namespace
}  // namespace isle::data
