// The islands' stamp lists, play time by session and the player's own run of each island's event.
#include "data/wrappers/data_wrapper_map.h"

#include <climits>

#include "data/wrappers/data_wrapper_state_fixture.h"
#include "frame/cloud_seams.h"
#include "frame/time_manager.h"

namespace isle::data {
namespace {

// Checks the island wrapper against a small configuration of six islands and two events, written
// in the constructor so that it is in place before a test calls Start. Tests edit the fixture's
// record and clock directly, then compare the wrapper's answers with the fields left in the
// record. The hook test instead drives focus, pause and frame steps through the runtime and
// collects the reported totals in a list.
struct Islands : testing::StateWrapperFixture {
    Islands() {
        tables->assets["Config/ConfigMapDatas"] =
            R"([{"mapId":0},{"mapId":1},{"mapId":2},{"mapId":3,"unlockLevel":4},{"mapId":4},{"mapId":5}])";
        // Island 3 has a readable window; the start "soon" on island 4 leads to the branch that
        // logs and returns false.
        tables->assets["Config/ConfigMapEventDatas"] =
            R"([{"mapId":3,"timeStart":"1/6/2024","timeEnd":"30/6/2024","timeActive":10},
                {"mapId":4,"timeStart":"soon","timeEnd":"30/6/2024"}])";
    }
};

TEST_F(Islands, StampListsGrowToTheIslandCount) {
    // Set before Start, so the test shows that existing stamps survive the extension and only
    // zeros are appended.
    data.mapInitTimeStamps = {5, 6, 7};
    Start();
    EXPECT_EQ(data.mapInitTimeStamps, (std::vector<int>{5, 6, 7, 0, 0, 0}));
    // Initialize extends only the other list, so this setter has to grow its own before writing
    // entry 5.
    DataWrapperMap::SetMapEventTimeEnd(5, 99);
    EXPECT_EQ(data.mapEventTimeEnd, (std::vector<int>{0, 0, 0, 0, 0, 99}));
    DataWrapperMap::SetMapInitTimeStamp(4, 1234);
    EXPECT_EQ(DataWrapperMap::GetMapInitTimeStamp(4), 1234);
    engine::LogCapture log;
    // Six islands have ids 0 to 5, so 6 is the first id out of range.
    EXPECT_EQ(DataWrapperMap::GetMapInitTimeStamp(6), 0);
    EXPECT_TRUE(log.Contains("no island 6"));
}

TEST_F(Islands, PlayTimeCountsOnlySessionsThatStartedInThePast) {
    Start();
    struct Case {
        int start, total, played;
    };
    // With the clock at 1000, a start of 400 adds 600 seconds; 0 means no session and 1500 lies in
    // the future, so both add nothing.
    for (const Case& c : {Case{400, 100, 700}, Case{0, 100, 100}, Case{1500, 100, 100}}) {
        map->currentSessionStartTime = c.start;
        map->totalPlayTime = c.total;
        now = 1000;
        EXPECT_EQ(DataWrapperMap::GetIslandTotalPlayTime(0), c.played) << c.start;
        DataWrapperMap::UpdateIslandPlayTime(0);
        EXPECT_EQ(map->totalPlayTime, c.played) << c.start;
        // The start moves to the clock's time only when seconds were booked.
        EXPECT_EQ(map->currentSessionStartTime, c.played != c.total ? 1000 : c.start) << c.start;
    }
    // A damaged file's play time stops at the largest value instead of overflowing.
    map->currentSessionStartTime = 400;
    // The session is again 600 seconds long, but only 10 more fit into an int.
    map->totalPlayTime = INT_MAX - 10;
    EXPECT_EQ(DataWrapperMap::GetIslandTotalPlayTime(0), INT_MAX);
    DataWrapperMap::UpdateIslandPlayTime(0);
    EXPECT_EQ(map->totalPlayTime, INT_MAX);
    DataWrapperMap::StartIslandSession(0);
    EXPECT_EQ(map->currentSessionStartTime, 1000);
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
    // A total that is not 0 shows that the pause reports the whole play time, 40 + 100, and not
    // just the session.
    map->totalPlayTime = 40;

    rt.Focus(true);
    EXPECT_EQ(map->currentSessionStartTime, now);
    rt.StepFor(100, 0.25f);
    rt.Pause(true);
    EXPECT_EQ(map->totalPlayTime, 140);
    EXPECT_EQ(logged, (std::vector<std::pair<int, int>>{{0, 140}}));

    rt.Pause(false);
    EXPECT_EQ(map->currentSessionStartTime, now);
    rt.StepFor(30, 0.25f);
    // Books the 30 seconds since the resume, 140 + 30, without a new report.
    rt.Focus(false);
    EXPECT_EQ(map->totalPlayTime, 170);
    EXPECT_EQ(logged.size(), 1u);  // losing focus reports nothing

    rt.Focus(true);
    rt.StepFor(20, 0.25f);
    rt.Pause(true);
    EXPECT_EQ(map->totalPlayTime, 190);
    EXPECT_EQ(logged.back(), (std::pair<int, int>{0, 190}));

    // Another island opened: the hooks follow the current island.
    auto second = std::make_shared<MapState>();
    // Only the 10 seconds after the switch may land here; the first island's 190 must not carry
    // over.
    second->id = 1;
    data.maps.push_back(second);
    Open(second);
    rt.Pause(false);
    rt.StepFor(10, 0.25f);
    rt.Pause(true);
    EXPECT_EQ(second->totalPlayTime, 10);
    EXPECT_EQ(logged.back(), (std::pair<int, int>{1, 10}));
}

TEST_F(Islands, AnIslandEventRunsForThePlayerFromTheFirstCheckInsideItsWindow) {
    constexpr int DAY = 86400;
    // Midnight UTC at the start of 1 June 2024, when island 3's window opens.
    constexpr int JUNE_1 = 1717200000;
    data.level = 4;
    Start();
    now = JUNE_1 - 1;
    EXPECT_FALSE(DataWrapperMap::IsMapEventActive(3));
    // A check before the window must leave the stamp at 0, or the player's days would start
    // running early.
    EXPECT_EQ(DataWrapperMap::GetMapEventTimeEnd(3), 0);
    now = JUNE_1 + 24 * DAY;  // 25/6
    EXPECT_TRUE(DataWrapperMap::IsMapEventActive(3));
    // The first successful check falls on day 24 and the event lasts 10 days, hence day 34.
    EXPECT_EQ(DataWrapperMap::GetMapEventTimeEnd(3), JUNE_1 + 34 * DAY);
    now = JUNE_1 + 29 * DAY - 1;
    EXPECT_TRUE(DataWrapperMap::IsMapEventActive(3));
    now = JUNE_1 + 29 * DAY;  // 30/6: the window closes before the player's own end
    EXPECT_FALSE(DataWrapperMap::IsMapEventActive(3));

    data.level = 3;
    // The time is back inside both the window and the player's run, so only the level can make the
    // check fail.
    now = JUNE_1 + 24 * DAY;
    EXPECT_FALSE(DataWrapperMap::IsMapEventActive(3));  // below the island's level
    EXPECT_FALSE(DataWrapperMap::IsMapEventActive(0));  // no event
    engine::LogCapture log;
    EXPECT_FALSE(DataWrapperMap::IsMapEventActive(4));
    EXPECT_TRUE(log.Contains("unreadable event window"));
}

}  // namespace
}  // namespace isle::data
