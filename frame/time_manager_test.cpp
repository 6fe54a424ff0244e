/*
 * Drives the clock by stepping a test runtime by hand and checks its readings, day event, popup
 * states and play-time minutes. Some tests hand a time straight to UpdateTime; others queue server
 * answers and install the facade, so that the time comes in through the fetch. Expected readings
 * lie one second past the time given, because the tick adds its first second at once. Version
 * comparison and the defaults of the player preferences are checked here too.
 */
#include "frame/time_manager.h"

#include "frame/frame_fixture.h"
#include "frame/player_pref_controller.h"

using namespace isle;
using namespace isle::frame;
using isle::frame::testing::FrameFixture;

namespace {
constexpr int64_t T = 1767225600 + 3600;  // 2026-01-01 01:00:00 UTC
}

using TimeManagerTest = FrameFixture;

TEST_F(TimeManagerTest, UpdateTimeReadsOneSecondAheadAndFollowsRealTimeAtTimeScaleZero) {
    auto* clock = AddClock();
    // Start must run before a time is handed in, because it clears isValid and HasInit again.
    rt.Step(0.016f);
    clock->UpdateTime(T);
    EXPECT_EQ(TimeManager::UnixTimeNow(), T + 1);
    EXPECT_TRUE(TimeManager::HasInit());
    EXPECT_TRUE(clock->IsValid());
    rt.time().timeScale = 0;
    rt.StepFor(10.0f, 0.05f);
    EXPECT_EQ(TimeManager::UnixTimeNow(), T + 11);
    TimeManager::State().alterTime = 7200;
    EXPECT_EQ(TimeManager::UnixTimeNow(), T + 11 + 7200);
}

TEST_F(TimeManagerTest, NewDayFiresOnceWhenTheUtcDateChanges) {
    auto* clock = AddClock();
    rt.Step(0.016f);
    int days = 0;
    int64_t heardAt = 0;
    auto token = TimeManager::SubscribeNewDayEvent([&] {
        ++days;
        heardAt = TimeManager::UnixTimeNow();
    });
    int64_t midnight = 1767225600 + 86400;
    clock->UpdateTime(midnight - 3);  // reads midnight - 2
    rt.StepFor(2.5f, 0.1f);  // reads 00:00:00 from the second second on; seen at the next check
    EXPECT_EQ(days, 0);
    // Together 3.1 seconds have passed, so the third check, at 3 seconds, has seen the new date.
    rt.StepFor(0.6f, 0.1f);
    EXPECT_EQ(days, 1);
    EXPECT_EQ(heardAt, midnight);
    rt.StepFor(30.0f, 0.5f);
    EXPECT_EQ(days, 1);
    TimeManager::UnsubscribeNewDayEvent(token);
    // Moves the reading a day ahead, so the next tick check raises the event again, this time
    // without this listener.
    TimeManager::State().alterTime = 86400;
    rt.StepFor(1.5f, 0.1f);
    EXPECT_EQ(days, 1);  // unsubscribed listeners hear nothing
}

TEST(TimeManagerAbsence, LongAbsenceInAnIslandResetsAndNowhereElse) {
    struct Case {
        const char* scene;
        int64_t gap;
        bool reset;
    } cases[] = {{"MAP_0", 18001, true}, {"MAP_0", 18000, false}, {"Splash", 18001, false}};
    for (auto& c : cases) {
        // A world per case gives each its own runtime and so its own clock state and loginTime.
        // TestBody is pure virtual in ::testing::Test and needs a body before the fixture can be
        // declared as a plain variable.
        struct World : FrameFixture {
            void TestBody() override {}
        } f;
        f.SetUp();
        f.rt.scenes().LoadScene(c.scene);
        f.InstallFacade();
        auto* clock = f.AddClock();
        f.serverAnswers.push_back(T);
        f.Frames(3);
        ASSERT_TRUE(clock->IsValid()) << c.scene;
        f.rt.Pause(true);
        int64_t pausedAt = TimeManager::UnixTimeNow();
        // For a gap of 18001 the server answers pausedAt + 18000, the tick makes it pausedAt +
        // 18001, and that is over the limit of 18000. For 18000 the gap equals the limit and the
        // scene stays.
        f.serverAnswers.push_back(pausedAt + c.gap - 1);  // the tick adds the first second at once
        f.rt.Pause(false);
        f.Frames(5);
        auto* active = f.rt.scenes().GetActiveScene();
        EXPECT_EQ(active->name() == "Reset", c.reset) << c.scene << " gap " << c.gap;
    }
}

TEST_F(TimeManagerTest, AFailedFetchShowsTheRetryPopupAndASuccessfulRetryHidesIt) {
    InstallFacade();
    serverAnswers.push_back(std::nullopt);
    auto* clock = AddClock();
    Frames(3);
    EXPECT_FALSE(clock->IsValid());
    EXPECT_TRUE(clock->popupVisible);
    EXPECT_TRUE(clock->buttonRetryVisible);
    EXPECT_FALSE(clock->buttonSkipVisible);
    EXPECT_EQ(clock->textTitle, "Connection Error");
    serverAnswers.push_back(T);
    clock->Reconnect();
    Frames(3);
    EXPECT_TRUE(clock->IsValid());
    EXPECT_FALSE(clock->popupVisible);
    EXPECT_EQ(timeRequests, 2);
}

TEST_F(TimeManagerTest, TheFetchWaitsForTheFacade) {
    auto* clock = AddClock();
    rt.StepFor(1.0f, 0.05f);
    EXPECT_FALSE(clock->IsValid());
    InstallFacade();
    serverAnswers.push_back(T);
    // The fetch looks for the facade every 0.1 seconds, so 0.3 is enough for it to be found and
    // answered.
    rt.StepFor(0.3f, 0.05f);
    EXPECT_TRUE(clock->IsValid());
    EXPECT_EQ(timeRequests, 1);
}

// 1.999.999 packs to 1999999, just under 2000000 for 2.0.0. The build suffix is cut off, so b3 and
// b7 compare equal. The last three rows cannot be read: they give false and cause the warning.
TEST(TimeManagerVersion, VersionsCompareByTheirThreeNumbers) {
    engine::LogCapture cap;
    struct Case {
        const char* installed;
        const char* announced;
        bool newer;
    } cases[] = {
        {"1.2.9", "1.2.10", true}, {"1.2.10", "1.2.9", false}, {"1.4.9", "1.5.0b12", true},
        {"1.4.9", "1.4.9", false}, {"1.4.9b3", "1.4.9b7", false}, {"2.0.0", "1.999.999", false},
        {"1.2", "1.3.0", false},   {"x.y.z", "1.0.0", false},    {"", "1.0.0", false},
    };
    for (auto& c : cases) EXPECT_EQ(TimeManager::HasNewerVersion(c.installed, c.announced), c.newer) << c.installed << " vs " << c.announced;
    EXPECT_TRUE(cap.Contains("cannot compare"));
}

TEST_F(TimeManagerTest, TheUpdateNoticeHoldsTheGateAndAnOptionalOneCanBeSkipped) {
    rt.assets().Set("build_version", R"({"updateType": 0, "message": "", "version": "1.4.9"})");
    std::string announced;
    // The variable announced is captured by reference, so a new value is seen by the next
    // UpdateTime without setting the hook again.
    FirebaseServiceController::Get().remoteValue = [&](const std::string& key) {
        return key == "build_version" ? announced : std::string();
    };
    auto* clock = AddClock();
    rt.Step(0.016f);

    announced = R"({"updateType": 2, "message": "", "version": "1.4.9"})";
    clock->UpdateTime(T);
    EXPECT_TRUE(clock->IsValid());
    EXPECT_FALSE(clock->popupVisible);

    announced = R"({"updateType": 2, "message": "", "version": "1.5.0"})";
    clock->UpdateTime(T);
    EXPECT_FALSE(clock->IsValid());
    EXPECT_TRUE(clock->buttonUpdateVisible);
    EXPECT_FALSE(clock->buttonSkipVisible);
    clock->OnClickSkip();
    EXPECT_FALSE(clock->IsValid());  // a forced update cannot be skipped

    announced = R"({"updateType": 1, "message": "", "version": "1.5.0b12"})";
    clock->UpdateTime(T);
    EXPECT_FALSE(clock->IsValid());
    EXPECT_TRUE(clock->buttonSkipVisible);
    clock->OnClickSkip();
    EXPECT_TRUE(clock->IsValid());
    EXPECT_FALSE(clock->popupVisible);
}

TEST_F(TimeManagerTest, PlayTimeCountsScaledMinutes) {
    int minutes = 0;
    TimeManager::Hooks().addTotalPlayTimeMinute = [&] { ++minutes; };
    auto* clock = AddClock();
    rt.Step(0.016f);
    clock->UpdateTime(T);
    // The counter fires at 60 and 120 seconds; the 5 left over do not make a minute.
    rt.StepFor(125.0f, 0.5f);
    EXPECT_EQ(minutes, 2);
    rt.time().timeScale = 0;
    rt.StepFor(120.0f, 0.5f);
    EXPECT_EQ(minutes, 2);
}

TEST_F(TimeManagerTest, DeviceTimeModeIsOnlyForDeveloperBuilds) {
    // Set before the clock is added, because Start reads the preference.
    rt.prefs().SetInt(TimeManager::DEVICE_TIME_TESTING_KEY, 1);
    auto* clock = AddClock();
    Frames(2);
#ifdef ISLE_DEVELOPER_BUILD
    EXPECT_TRUE(clock->IsUsingDeviceTimeForTesting());
    EXPECT_EQ(TimeManager::UnixTimeNow(), rt.clock().NowSeconds() + 1);
#else
    EXPECT_FALSE(clock->IsUsingDeviceTimeForTesting());
    EXPECT_FALSE(clock->IsValid());
#endif
}

TEST(PlayerPrefControllerTest, FreshDefaultsAndBoolRules) {
    engine::Runtime rt;
    EXPECT_EQ(PlayerPrefController::PlayerName(), "Survivor");
    EXPECT_EQ(PlayerPrefController::AvatarIndex(), 1);
    EXPECT_FLOAT_EQ(PlayerPrefController::InAppProcessedPercent(), 0.7f);
    EXPECT_EQ(PlayerPrefController::SessionSinceLastSupply(), 999);
    EXPECT_EQ(PlayerPrefController::isAcceptPrivacy(), -1);
    EXPECT_EQ(PlayerPrefController::OriginalUserWhaleVisitCount(), -1);
    EXPECT_EQ(PlayerPrefController::DemandIAP(), "default");
    EXPECT_TRUE(PlayerPrefController::Notification());
    // A stored 2 reads as false, so a flag is not simply any value other than 0; the setter writes
    // 1.
    rt.prefs().SetInt(PlayerPrefController::SkipTutorial_KEY, 2);
    EXPECT_FALSE(PlayerPrefController::SkipTutorial());
    PlayerPrefController::SetSkipTutorial(true);
    EXPECT_EQ(rt.prefs().GetInt("SkipTutorial"), 1);
    PlayerPrefController::SetHasUserEditedName(true);
    PlayerPrefController::SetPlayerName("Mara");
    // The Google name wins over an edited player name, and the Facebook name set below wins over
    // both.
    PlayerPrefController::SetGoogleUserName("Mara G");
    EXPECT_EQ(PlayerPrefController::PreferredUsername(), "Mara G");
    PlayerPrefController::SetFBUserName("Mara F");
    EXPECT_EQ(PlayerPrefController::PreferredUsername(), "Mara F");
}

TEST_F(TimeManagerTest, ATimeThatArrivesAtOnceLeavesOnePlayTimeCounter) {
    int minutes = 0;
    TimeManager::Hooks().addTotalPlayTimeMinute = [&] { ++minutes; };
    // Answers inside the call, so UpdateTime runs while Start is still in RestartFetch. A second
    // counter left over from Start would bring the minutes to 4.
    ToviController::Get().getServerTime = [](ToviController::TimeSuccess ok, ToviController::TimeFailure) { ok(T); };
    auto* clock = AddClock();
    rt.Step(0.016f);
    ASSERT_TRUE(clock->IsValid());
    rt.StepFor(125.0f, 0.5f);
    EXPECT_EQ(minutes, 2);
}
