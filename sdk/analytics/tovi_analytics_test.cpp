// The loggers: common parameters, key order of the typed events, bad input, measured durations,
// the hooks, and the scene counter the core logs.
#include "sdk/analytics/tovi_analytics.h"

#include <gtest/gtest.h>

#include <thread>

#include "sdk/analytics/analytics_test_support.h"
#include "sdk/analytics/tovi_bug.h"

namespace isle::sdk {
namespace {

using testing::BootedSdk;

// Keeps the order of the parameters, so comparing the result checks their order as well as their
// presence.
std::vector<std::string> Keys(const EventItem& e) {
    std::vector<std::string> out;
    for (const auto& p : e.parameters) out.push_back(p.name);
    return out;
}
std::string Value(const EventItem& e, const std::string& key) {
    auto* p = e.Find(key);
    return p ? p->value : "<none>";
}

class Loggers : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        engine::Log::SetConsoleEnabled(true);
    }
    // Taking the events also empties the queue, so each call sees just what was logged since the
    // last one. A wrong count is recorded as a failure, and the test goes on with an empty event
    // instead of reading past the end.
    EventItem One() {
        auto events = sdk.Taken();
        EXPECT_EQ(events.size(), 1u);
        return events.empty() ? EventItem() : events.back();
    }
    // Must be declared before sdk, which is built from it: members are initialised in the order of
    // their declaration.
    std::filesystem::path folder = testing::TestFolder("loggers");
    BootedSdk sdk{folder};
};

// Covers how LogEvent merges parameters: a blank event name is refused, sdkVersion leads, utcTime
// closes, and the caller's parameters stand between them.
TEST_F(Loggers, LogEventAddsTheCommonParametersAroundTheCallers) {
    engine::LogCapture log;
    ToviAnalytics::LogEvent("  ", {{"a", "1"}});
    EXPECT_TRUE(log.Contains("eventName is null or empty!!"));
    EXPECT_TRUE(sdk.Taken().empty());

    // Four parameters come down to one of the caller's. The one with the empty name is dropped
    // with a log line, the caller's utcTime gives way to the server time, and the second "a"
    // overwrites the first, so "a" reads 3 in its original place.
    ToviAnalytics::LogEvent("mine", {{"a", "1"}, {"", "x"}, {"utcTime", "0"}, {"a", "3"}});
    EXPECT_TRUE(log.Contains("Parameter name is null or empty!!"));
    EventItem e = One();
    EXPECT_EQ(Keys(e), (std::vector<std::string>{"sdkVersion", "a", "utcTime"}));
    EXPECT_EQ(Value(e, "sdkVersion"), "1.2.4.0");
    EXPECT_EQ(Value(e, "a"), "3");
    EXPECT_EQ(Value(e, "utcTime"), std::to_string(sdk.core->GetServerUtcTime().ticks));

    // A caller's own sdkVersion takes the SDK's value's place in the caller's order.
    ToviAnalytics::LogEvent("mine", {{"b", "1"}, {"sdkVersion", "9"}});
    EXPECT_EQ(Keys(One()), (std::vector<std::string>{"b", "sdkVersion", "utcTime"}));
}

// Table test of the typed loggers. Keys are compared in full and in order, values just where a
// conversion is of interest.
TEST_F(Loggers, TypedEventsWriteTheirKeysInOrder) {
    struct Case {
        std::function<void()> log;
        std::string name;
        // Lists the event's own keys; the loop adds sdkVersion in front and utcTime at the end.
        std::vector<std::string> keys;
        std::vector<std::pair<std::string, std::string>> values;
    };
    // The cases pin down conversions that differ between events. ads_log and resource_log write
    // enums as numbers (adType 2, flowType 2), while ad_impression_log and the level logs write
    // names (MREC, lose). A status with no name, such as 9, is written as its number. Durations
    // lose their fraction, so 61.9 gives 61 and not 62. The mini-game's mainLevel is the last
    // argument but the second key, and an unset pushTime is still sent, empty.
    const std::vector<Case> cases{
        {[] { ToviAnalytics::AdsLog("5", AdType::videoReward, "shop", "g", "u", AdActionType::view, ""); },
         "ads_log",
         {"targetLevel", "adType", "adWhere", "group", "subGroup", "userType", "actionType"},
         {{"adType", "2"}, {"actionType", "3"}}},
        {[] { ToviAnalytics::AdImpressionLog("5", AdPlatform::Applovin, "src", AdType::MREC, 0.25, "g", "u", "s"); },
         "ad_impression_log",
         {"targetLevel", "adPlatform", "adSource", "adType", "value", "group", "subGroup", "userType"},
         {{"adPlatform", "Applovin"}, {"adType", "MREC"}, {"value", "0.25"}}},
        {[] { ToviAnalytics::ResourceLog("3", FlowType::spend, "gem", "shop", "pack", -20, "g", "u", "s"); },
         "resource_log",
         {"targetLevel", "flowType", "currency", "source", "sourceDetail", "amount", "group", "subGroup", "userType"},
         {{"flowType", "2"}, {"amount", "-20"}}},
        {[] { ToviAnalytics::FunnelLog("tutorial", 4, "tap", "g", "s", "u"); },
         "funnel_log",
         {"funnelName", "actionName", "priority", "group", "subGroup", "userType"},
         {{"priority", "4"}}},
        {[] { ToviAnalytics::LevelLogForMiniGame("fish", "l2", LevelTrackingStatus::lose, 9, "g", "u", "s", "7"); },
         "level_log_for_mini_game",
         {"gameName", "mainLevel", "levelName", "levelStatus", "duration", "group", "subGroup", "userType"},
         {{"levelStatus", "lose"}, {"mainLevel", "7"}}},
        {[] { ToviAnalytics::NotificationLocalClickLog("c", "n", "d", "t"); },
         "notification_local_click",
         {"channelId", "notificationId", "data", "title", "pushTime", "clickTime"},
         {{"pushTime", ""}}},
        {[] { ToviAnalytics::LogUserData("profile", "{}"); }, "user_data_log", {"label", "content"}, {}},
        {[] { ToviAnalytics::TimePlayRealTimeLog(61.9f); }, "time_play_realtime_log", {"duration"}, {{"duration", "61"}}},
        {[] { ToviAnalytics::LevelLog("4", static_cast<LevelTrackingStatus>(9), 0, "g", "u", "s"); },
         "level_log",
         {"currentLevel", "levelStatus", "duration", "group", "subGroup", "userType"},
         {{"levelStatus", "9"}}},
    };
    for (const auto& c : cases) {
        c.log();
        // One() empties the queue after each case, so an event left over from an earlier case
        // cannot satisfy a later one.
        EventItem e = One();
        EXPECT_EQ(e.eventName, c.name);
        std::vector<std::string> expected{"sdkVersion"};
        expected.insert(expected.end(), c.keys.begin(), c.keys.end());
        expected.push_back("utcTime");
        EXPECT_EQ(Keys(e), expected) << c.name;
        for (const auto& [k, v] : c.values) EXPECT_EQ(Value(e, k), v) << c.name << " " << k;
    }
}

// Each call is refused before the queue: a blank task name, an empty label, an empty content, and
// 0.9 seconds, which is 0 once cut to whole seconds. The first three also leave a log line.
TEST_F(Loggers, BadInputQueuesNothing) {
    engine::LogCapture log;
    ToviAnalytics::TaskQuestLog("1", " ", 1, TaskQuestStatus::start, "g", "u", "s");
    ToviAnalytics::LogUserData("", "{}");
    ToviAnalytics::LogUserData("l", "");
    ToviAnalytics::TimePlayRealTimeLog(0.9f);
    EXPECT_TRUE(sdk.Taken().empty());
    EXPECT_TRUE(log.Contains("taskName is null or empty!!"));
    EXPECT_TRUE(log.Contains("the label is Null or Empty"));
    EXPECT_TRUE(log.Contains("the jsonContent is Null or Empty"));
}

// Items with the same name are summed into one parameter at the place of the first: a=2, b=1, a=3
// becomes a=5 followed by b=1.
TEST_F(Loggers, CountersAddUpByNameInFirstOrder) {
    ToviAnalytics::CounterLog({CounterItem("a", 2), CounterItem("b", 1), CounterItem("a", 3)}, "type", "g", "s", "u",
                              "7");
    EventItem e = One();
    EXPECT_EQ(Keys(e), (std::vector<std::string>{"sdkVersion", "counterType", "group", "subGroup", "userType",
                                                 "mainLevel", "a", "b", "utcTime"}));
    EXPECT_EQ(Value(e, "a"), "5");
    EXPECT_EQ(Value(e, "b"), "1");

    // The core counts each loaded scene.
    sdk.rt.scenes().RegisterBuilder("MAP_0", [](engine::Scene&) {});
    // This goes through the core rather than the logger: the loaded scene reaches the
    // CounterLogSceneActive hook, which logs a counter named after the scene. An empty builder
    // will do, as the name is all that is counted.
    sdk.rt.scenes().LoadScene("MAP_0");
    sdk.rt.Step(0.25f);
    e = One();
    EXPECT_EQ(Value(e, "counterType"), "scene_active");
    EXPECT_EQ(Value(e, "MAP_0"), "1");
}

// Uses the overloads without a duration argument, which measure the time between a start and a
// later status for the same level or task.
TEST_F(Loggers, MeasuredFormsTimeLevelsAndTasks) {
    ToviAnalytics::LevelLog("3", LevelTrackingStatus::win, "g", "u", "s");
    EXPECT_EQ(Value(One(), "duration"), "0");  // never started
    ToviAnalytics::LevelLog("3", LevelTrackingStatus::start, "g", "u", "s");
    // Play advances the runtime's time, so the expected durations are exact and need no real
    // waiting.
    sdk.Play(12);
    ToviAnalytics::LevelLog("3", LevelTrackingStatus::win, "g", "u", "s");
    auto events = sdk.Taken();
    // The start event is queued too, with duration 0. The win that follows reports the 12 seconds
    // played.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Value(events[0], "duration"), "0");
    EXPECT_EQ(Value(events[1], "duration"), "12");

    ToviAnalytics::TaskQuestLog("1", "t", 2, TaskQuestStatus::start, "g", "u", "s");
    sdk.Play(3);
    // candone reads the timer without ending it. It gives 3 here and 5 after two more seconds, and
    // done still reads 5. After done the timer is gone, so the last candone gives 0.
    ToviAnalytics::TaskQuestLog("1", "t", 2, TaskQuestStatus::candone, "g", "u", "s");
    sdk.Play(2);
    ToviAnalytics::TaskQuestLog("1", "t", 2, TaskQuestStatus::candone, "g", "u", "s");
    ToviAnalytics::TaskQuestLog("1", "t", 2, TaskQuestStatus::done, "g", "u", "s");
    ToviAnalytics::TaskQuestLog("1", "t", 2, TaskQuestStatus::candone, "g", "u", "s");
    std::vector<std::string> durations;
    for (const auto& ev : sdk.Taken()) durations.push_back(Value(ev, "duration"));
    EXPECT_EQ(durations, (std::vector<std::string>{"0", "3", "5", "5", "0"}));
}

// The recorded queue count of 0 shows that subscribers run before the event is queued. If they ran
// after it, the first entry would end in 1.
TEST_F(Loggers, HooksSeeTheStepBeforeItIsQueued) {
    std::vector<std::string> seen;
    auto token = ToviAnalytics::OnMainLevelLog().Subscribe([&](std::string level, LevelTrackingStatus status) {
        seen.push_back(level + ":" + ToString(status) + ":" +
                       std::to_string(AnalyticsStatics::Current().Queue()->Count()));
    });
    ToviAnalytics::OnAdimpressionLog().Subscribe([&](std::string level, std::string type) {
        seen.push_back(level + ":" + type);
    });
    ToviAnalytics::LevelLog("2", LevelTrackingStatus::quit, 5, "g", "u", "s");
    ToviAnalytics::AdImpressionLog("2", "max", "src", "banner", 1.5, "g", "u", "s");
    // The level event that follows must leave no third entry in seen, which proves that the token
    // removes exactly this subscription.
    ToviAnalytics::OnMainLevelLog().Unsubscribe(token);
    ToviAnalytics::LevelLog("2", LevelTrackingStatus::quit, 5, "g", "u", "s");
    EXPECT_EQ(seen, (std::vector<std::string>{"2:quit:0", "2:banner"}));
}

// Each runtime keeps its own queue, so a thread that runs none has nowhere to put an event.
TEST_F(Loggers, AThreadOutsideEveryRuntimeIsRefusedWithALogLine) {
    engine::LogCapture log;
    std::thread worker([] { ToviAnalytics::LogEvent("from_worker", {{"a", "1"}}); });
    // The log and the queue are read only after the join, when the worker can no longer write to
    // either.
    worker.join();
    EXPECT_TRUE(log.Contains("no runtime on this thread; event not queued: from_worker"));
    EXPECT_TRUE(sdk.Taken().empty());
}

// The reserved channels accept their arguments but run neither callback and send no request. Only
// their addresses can be checked, built from the game domain and a fixed path.
TEST_F(Loggers, ReservedReportsDoNothing) {
    bool called = false;
    ToviBug::Log("Error Load Data", "bad file", {}, [&] { called = true; }, [&] { called = true; });
    ToviErrorLog::Log("scene", "message", "stack", LogType::Error);
    EXPECT_FALSE(called);
    EXPECT_EQ(sdk.web->Count(), 0u);
    EXPECT_EQ(ToviBug::LogBugUrl(), "http://127.0.0.1:9/api/bugs/log");
    EXPECT_EQ(ToviErrorLog::LogErrorUrl(), "http://127.0.0.1:9/api/log/error");
}

}  // namespace
}  // namespace isle::sdk
