// Plots, trees, animals, minerals, loot and the islands' stamps, play time and events.
#include "data/wrappers/data_wrapper_farm.h"

#include "data/wrappers/data_wrapper_map.h"
#include <climits>

#include "data/wrappers/data_wrapper_state_fixture.h"
#include "frame/cloud_seams.h"
#include "frame/time_manager.h"

namespace isle::data {
namespace {

using Strings = std::vector<std::string>;
using Cell = Vector2IntSerializable;

// Two fixtures share this code. IslandObjects starts the wrappers in SetUp and checks plots,
// trees, animals, minerals and loot through the open island. Islands only prepares its tables and
// leaves Start to each test, so that a test can put values into the save first. Times come from
// `now`, which the tests set by hand, except in the clock test, where stepped frames move time
// forward.
struct IslandObjects : testing::StateWrapperFixture {
    void SetUp() override { Start(); }
};

// Follows cows from numbering through feeding to harvest, with the inventory showing what each
// step cost or paid.
TEST_F(IslandObjects, AnimalsTakeTheFirstFreeIndexAndFeedingPaysAndCounts) {
    data.inventory = {CountObject("m_02", 5)};
    // SetUp has already started the wrappers, so they are initialised again after the inventory is
    // replaced.
    InitWrappers();
    auto a0 = DataWrapperAnimal::CreateAnimal("a_cow", Cell(1, 1));
    DataWrapperAnimal::CreateAnimal("a_cow", Cell(2, 1));
    auto a2 = DataWrapperAnimal::CreateAnimal("a_cow", Cell(3, 1));
    // Numbering is per id, so the first pig gets 0 although three cows exist.
    EXPECT_EQ(DataWrapperAnimal::CreateAnimal("a_pig", Cell(4, 1))->index, 0);
    DataWrapperAnimal::RemoveAnimal("a_cow", 1);
    // Removing an index nobody has must leave the herd unchanged.
    DataWrapperAnimal::RemoveAnimal("a_cow", 9);
    EXPECT_EQ(a2->index, 2);
    // Cows 0 and 2 remain, so the gap at 1 is filled before 3 is used.
    EXPECT_EQ(DataWrapperAnimal::CreateAnimal("a_cow", Cell(5, 1))->index, 1);

    now = 4000;
    DataWrapperAnimal::FeedAnimal("a_cow", 0);
    EXPECT_EQ(a0->timeStampFeed, 4000);
    // The order matters: payment is announced before the start of production.
    EXPECT_EQ(bus.Take(), (Strings{"OnConsumeItem m_02 1", "OnDataChange", "OnStartCrafting a_cow 1"}));
    EXPECT_EQ(Achievement(AchievementType::StartCrafting, "a_cow"), 1);
    DataWrapperAnimal::HarvestAnimal("a_cow", 0);
    EXPECT_TRUE(a0->IsHungry());
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 3);
    DataWrapperAnimal::FeedAnimal("a_cow", 7);  // no such animal
    // Five food items less one feeding leaves four, which proves that feeding the missing cow took
    // nothing.
    EXPECT_EQ(DataWrapperItem::GetItem("m_02"), 4);
}

TEST_F(IslandObjects, PlotsAreMadeOnFirstSightAndEmptiedByHarvest) {
    for (int i = 0; i < 5; ++i) DataWrapperPlant::CreateFarm(Cell(i, 0));
    DataWrapperPlant::CreateFarm(Cell(9, 9));
    // Five plots existed before this one, so its index is 5.
    EXPECT_EQ(map->farmStates.back()->index, 5);
    // Index 7 is made on request although 6 does not exist; the list then has seven entries. The
    // second request below must return the same object.
    auto seven = DataWrapperPlant::GetFarmStateByIndex(7);
    EXPECT_EQ(*seven->position, Cell(0, 0));
    EXPECT_EQ(DataWrapperPlant::GetFarmStateByIndex(7), seven);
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

// Each case gives the player level, the plots it allows and the next level allowing more. From
// level 1 the answer is 3 and not 2, so level 2 adds no plot.
TEST_F(IslandObjects, PlotAllowanceFollowsTheLevelTable) {
    struct Case {
        int level, plots, next;
    };
    for (const Case& c : {Case{1, 2, 3}, Case{3, 4, 9}, Case{9, 6, 10}}) {
        data.level = c.level;
        EXPECT_EQ(DataWrapperPlant::GetFarmLevel(), c.plots) << c.level;
        EXPECT_EQ(DataWrapperPlant::GetNextIncreaseFarmLevel(), c.next) << c.level;
    }
}

// Covers index reuse after a removal, then the switch between harvested and growing.
TEST_F(IslandObjects, TreesKeepUniqueIndexesAndTheirGrowthStamps) {
    auto t0 = DataWrapperTree::CreateTree("tr_01", Cell(0, 0));
    auto t1 = DataWrapperTree::CreateTree("tr_01", Cell(1, 0));
    EXPECT_TRUE(t0->isGrowing);
    EXPECT_EQ(t0->timeStampHarvest, 0);
    DataWrapperTree::RemoveTree("tr_01", 0);
    // Only index 1 is left, so the count of 1 collides with it and the new tree must get another
    // index.
    auto t2 = DataWrapperTree::CreateTree("tr_01", Cell(2, 0));
    EXPECT_NE(t2->index, t1->index);

    now = 3000;
    // After the removal, index 1 still means the second tree.
    DataWrapperTree::HarvestTree("tr_01", 1);
    EXPECT_FALSE(t1->isGrowing);
    EXPECT_EQ(t1->timeStampHarvest, 3000);
    now = 3600;
    DataWrapperTree::InitNewTreeTimestamp("tr_01", 1);
    EXPECT_TRUE(t1->isGrowing);
    EXPECT_EQ(t1->timeStampHarvest, 3600);

    engine::LogCapture log;
    DataWrapperTree::InitNewTreeTimestamp("tr_01", 5);
    DataWrapperTree::SetTreeTimestamp("tr_09", 0, 1, false);
    EXPECT_TRUE(log.Contains("InitNewTreeTimestamp: Could not find state for tree tr_01 index 5"));
    EXPECT_TRUE(log.Contains("SetTreeTimestamp: Could not find state for tree tr_09 index 0"));
    // The registered instance is the fixture's own object, so the static calls above ran against
    // it.
    EXPECT_EQ(DataWrapperTree::Instance(), &tree);
}

TEST_F(IslandObjects, MineralsAndLootAreIndexedByCell) {
    auto r = DataWrapperResource::GetResourceState(Cell(3, 4));
    EXPECT_EQ(r->timeStampHarvest, 0);
    now = 5000;
    DataWrapperResource::SetResourceHarvestTimestamp(Cell(3, 4));
    EXPECT_EQ(r->timeStampHarvest, 5000);
    // Two calls for the same cell share one state instead of adding another.
    EXPECT_EQ(map->resourceStates.size(), 1u);

    DataWrapperLoot::AddLoot("l_1", {CountObject("m_01", 2)}, Cell(1, 2));
    ASSERT_NE(DataWrapperLoot::GetLootAtPos(Cell(1, 2)), nullptr);
    // Swapped coordinates are a different cell, which would fail if the key ignored their order.
    EXPECT_EQ(DataWrapperLoot::GetLootAtPos(Cell(2, 1)), nullptr);
    DataWrapperLoot::RemoveLoot(Cell(1, 2));
    EXPECT_EQ(DataWrapperLoot::GetLootAtPos(Cell(1, 2)), nullptr);
    // The list must be emptied as well as the cell lookup.
    EXPECT_TRUE(map->loots.empty());
}

struct Islands : testing::StateWrapperFixture {
    // The tables are set in the constructor so that they are in place before any test calls Start.
    // They define six islands, 0 to 5.
    Islands() {
        tables->assets["Config/ConfigMapDatas"] =
            R"([{"mapId":0},{"mapId":1},{"mapId":2},{"mapId":3,"unlockLevel":4},{"mapId":4},{"mapId":5}])";
        // Dates are written day first, so island 3's event spans 1 to 30 June and gives each
        // player 10 days. Island 4 has a start that cannot be read as a date.
        tables->assets["Config/ConfigMapEventDatas"] =
            R"([{"mapId":3,"timeStart":"1/6/2024","timeEnd":"30/6/2024","timeActive":10},
                {"mapId":4,"timeStart":"soon","timeEnd":"30/6/2024"}])";
    }
};

TEST_F(Islands, StampListsGrowToTheIslandCount) {
    // Set before Start, because starting is what extends the lists. Three old stamps are kept and
    // three zeros added for the six islands.
    data.mapInitTimeStamps = {5, 6, 7};
    Start();
    EXPECT_EQ(data.mapInitTimeStamps, (std::vector<int>{5, 6, 7, 0, 0, 0}));
    DataWrapperMap::SetMapEventTimeEnd(5, 99);
    EXPECT_EQ(data.mapEventTimeEnd, (std::vector<int>{0, 0, 0, 0, 0, 99}));
    DataWrapperMap::SetMapInitTimeStamp(4, 1234);
    EXPECT_EQ(DataWrapperMap::GetMapInitTimeStamp(4), 1234);
    engine::LogCapture log;
    // Island ids end at 5, so 6 is the first one out of range and reads as zero with a log entry.
    EXPECT_EQ(DataWrapperMap::GetMapInitTimeStamp(6), 0);
    EXPECT_TRUE(log.Contains("no island 6"));
}

// From 400 to 1000 is 600 seconds, and with the 100 already booked makes 700. A start of 0 means
// no session, and a start of 1500 lies in the future, so both leave the total at 100.
TEST_F(Islands, PlayTimeCountsOnlySessionsThatStartedInThePast) {
    Start();
    struct Case {
        int start, total, played;
    };
    for (const Case& c : {Case{400, 100, 700}, Case{0, 100, 100}, Case{1500, 100, 100}}) {
        map->currentSessionStartTime = c.start;
        map->totalPlayTime = c.total;
        now = 1000;
        EXPECT_EQ(DataWrapperMap::GetIslandTotalPlayTime(0), c.played) << c.start;
        DataWrapperMap::UpdateIslandPlayTime(0);
        EXPECT_EQ(map->totalPlayTime, c.played) << c.start;
        // Booking moves the session start to now, so the same seconds are not added twice. When
        // nothing was booked the start is left alone.
        EXPECT_EQ(map->currentSessionStartTime, c.played != c.total ? 1000 : c.start) << c.start;
    }
    // A damaged file's play time stops at the largest value instead of overflowing.
    map->currentSessionStartTime = 400;
    // Adding the 600 seconds of the session would pass INT_MAX, so the total has to be clamped.
    map->totalPlayTime = INT_MAX - 10;
    EXPECT_EQ(DataWrapperMap::GetIslandTotalPlayTime(0), INT_MAX);
    DataWrapperMap::UpdateIslandPlayTime(0);
    EXPECT_EQ(map->totalPlayTime, INT_MAX);
    DataWrapperMap::StartIslandSession(0);
    EXPECT_EQ(map->currentSessionStartTime, 1000);
    // An unknown island has no play time rather than causing a failure.
    EXPECT_EQ(DataWrapperMap::GetIslandTotalPlayTime(9), 0);
}

// The clock books the island being played: pause and lost focus close the running session, resume
// and regained focus open one, and only a pause reports the total.
TEST_F(Islands, TheClockBooksTheCurrentIslandsPlayTimeByTheFramesTime) {
    Start();
    DataWrapperInfo::InstallFrameHooks();
    std::vector<std::pair<int, int>> logged;
    auto& cloud = frame::FirebaseServiceController::Get();
    cloud.exists = true;
    cloud.logIslandPlayTime = [&](int id, int seconds) { logged.emplace_back(id, seconds); };
    auto* clockObject = engine::GameObject::Create("Clock");
    engine::GameObject::DontDestroyOnLoad(clockObject);
    auto* clock = clockObject->AddComponent<frame::TimeManager>();
    rt.Step(0.02f);
    clock->UpdateTime(5000);
    // An existing total shows that sessions are added to it and do not replace it.
    map->totalPlayTime = 40;

    rt.Focus(true);
    EXPECT_EQ(map->currentSessionStartTime, now);
    // Steps 100 seconds in quarter-second frames: 40 plus 100 is the 140 expected after the pause.
    rt.StepFor(100, 0.25f);
    rt.Pause(true);
    EXPECT_EQ(map->totalPlayTime, 140);
    EXPECT_EQ(logged, (std::vector<std::pair<int, int>>{{0, 140}}));

    rt.Pause(false);
    EXPECT_EQ(map->currentSessionStartTime, now);
    rt.StepFor(30, 0.25f);
    // Losing focus books 30 more seconds, 140 to 170, without a report.
    rt.Focus(false);
    EXPECT_EQ(map->totalPlayTime, 170);
    EXPECT_EQ(logged.size(), 1u);  // losing focus reports nothing

    rt.Focus(true);
    rt.StepFor(20, 0.25f);
    // The report carries the island's whole total, 190, and not just the last 20 seconds.
    rt.Pause(true);
    EXPECT_EQ(map->totalPlayTime, 190);
    EXPECT_EQ(logged.back(), (std::pair<int, int>{0, 190}));

    // Another island opened: the hooks follow the current island.
    auto second = std::make_shared<MapState>();
    second->id = 1;
    data.maps.push_back(second);
    // From here the same hooks must book to island 1, which starts from zero, so ten seconds are
    // reported as 10.
    Open(second);
    rt.Pause(false);
    rt.StepFor(10, 0.25f);
    rt.Pause(true);
    EXPECT_EQ(second->totalPlayTime, 10);
    EXPECT_EQ(logged.back(), (std::pair<int, int>{1, 10}));
}

// Opening the event gives the player a personal end time, but the table's window and the island's
// level still limit it.
TEST_F(Islands, AnIslandEventRunsForThePlayerFromTheFirstCheckInsideItsWindow) {
    constexpr int DAY = 86400;
    constexpr int JUNE_1 = 1717200000;
    data.level = 4;
    Start();
    // One second before the window nothing is active, and the check must not record an end time.
    now = JUNE_1 - 1;
    EXPECT_FALSE(DataWrapperMap::IsMapEventActive(3));
    EXPECT_EQ(DataWrapperMap::GetMapEventTimeEnd(3), 0);
    // The first check inside the window falls 24 days in. Ten active days from there set the end
    // at day 34, beyond the window itself.
    now = JUNE_1 + 24 * DAY;  // 25/6
    EXPECT_TRUE(DataWrapperMap::IsMapEventActive(3));
    EXPECT_EQ(DataWrapperMap::GetMapEventTimeEnd(3), JUNE_1 + 34 * DAY);
    // The last second before 30 June still counts as inside.
    now = JUNE_1 + 29 * DAY - 1;
    EXPECT_TRUE(DataWrapperMap::IsMapEventActive(3));
    now = JUNE_1 + 29 * DAY;  // 30/6: the window closes before the player's own end
    EXPECT_FALSE(DataWrapperMap::IsMapEventActive(3));

    data.level = 3;
    // The same moment was active at level 4, so only the level can turn the result to false.
    now = JUNE_1 + 24 * DAY;
    EXPECT_FALSE(DataWrapperMap::IsMapEventActive(3));  // below the island's level
    EXPECT_FALSE(DataWrapperMap::IsMapEventActive(0));  // no event
    engine::LogCapture log;
    // An unreadable date makes the event inactive and is logged.
    EXPECT_FALSE(DataWrapperMap::IsMapEventActive(4));
    EXPECT_TRUE(log.Contains("unreadable event window"));
}

}  // namespace
}  // namespace isle::data
