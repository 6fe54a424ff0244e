// The delayed saver's cadence and the energy task's regeneration and catch-up.
#include <gtest/gtest.h>

#include "data/config/config_wrapper_level.h"
#include "data/save/data_controller_fixture.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/follow_controller_hook.h"
#include "frame/cloud_seams.h"
#include "frame/game_utils_analytics.h"
#include "frame/player_pref_controller.h"

namespace isle::data {
namespace {
using testing::Player;
using testing::SaveFixture;

// Reads the saved record directly, past the wrappers; -1 tells a missing entry from zero energy.
int EnergyOf(const GameData& d) {
    for (const auto& e : d.inventory)
        if (e.id == "ss_000") return e.countValue;
    return -1;
}

struct SaverFixture : SaveFixture {
    std::unique_ptr<ConfigWrapperLevel> levels;

    void TearDown() override {
        // The base shuts down first, so the level table outlives whatever the fixture still runs.
        SaveFixture::TearDown();
        levels.reset();
    }
    // A fresh runtime whose level table gives the player's level 5 a maximum of 100 energy.
    void BootWithLevels() {
        Shut();
        Boot();
        auto config = std::make_shared<FakeConfigData>();
        config->assets["Config/ConfigLevels"] =
            R"([{"level":4,"maxEnergy":90},{"level":5,"maxEnergy":100},{"level":6,"maxEnergy":110}])";
        levels = std::make_unique<ConfigWrapperLevel>();
        levels->LoadConfig(MakeFakeSource(config));
    }
    // Steps frames of `dt` until the dirty flag is cleared by a completed check; seconds taken.
    float StepUntilSaved(float limit, float dt = 0.1f) {
        // Returns roughly `limit` when the flag is not cleared, so a saver that does nothing fails
        // the caller's comparison instead of hanging the test.
        float t = 0;
        while (dc->shouldSave && t < limit) {
            rt->Step(dt);
            t += dt;
        }
        return t;
    }
    // The runtime's frame clock and the server clock advance together, one second per frame.
    void StepSeconds(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            // The server clock moves before the frame runs, so a task resumed in that frame
            // already sees the new second.
            ++frame::TimeManager::State().unixTimeNow;
            rt->Step(1.0f);
        }
    }
};

TEST_F(SaverFixture, ChangesAreWrittenAtMostEvery30SecondsOfFrameTime) {
    Plant("data.dat", Player(1));
    auto& dc = Restart();
    dc.SaveData(false);
    // The forced check restarts the 30 s interval. Five seconds then pass before the next change,
    // which leaves about 25 to wait.
    dc.CheckSaveData(true);  // the last save: now
    rt->StepFor(5, 0.1f);
    dc.SaveData(false);
    const float waited = StepUntilSaved(60);
    EXPECT_NEAR(waited, 25, 0.25);

    // Here 40 s pass with nothing dirty, so the interval is already over and the next change is
    // written in the very next frame.
    rt->StepFor(40, 0.1f);
    dc.SaveData(false);
    rt->Step(0.1f);
    EXPECT_FALSE(dc.shouldSave);
}

TEST_F(SaverFixture, PauseUploadsThenSavesAtOnceButNeverWhileVisiting) {
    Plant("data.dat", Player(1));
    auto& dc = Restart();
    std::vector<std::string> calls;
    auto& links = DataLinks::Get();
    frame::FirebaseServiceController::Get().exists = true;
    links.isFullyAuthenticated = [] { return true; };
    links.postData = [&](bool all, bool user) {
        // Records the dirty flag at the moment of the upload, which proves that the upload comes
        // before the save clears it.
        calls.push_back(std::string("post ") + (all ? "all " : "current ") + (user ? "user" : "auto") +
                        (dc.shouldSave ? " before save" : " after save"));
    };
    rt->Step(0.1f);
    dc.SaveData(false);
    rt->Pause(true);
    EXPECT_FALSE(dc.shouldSave);
    EXPECT_EQ(calls, std::vector<std::string>{"post current user before save"});
    rt->Pause(false);
    // Resuming must not upload again, so the count stays at one.
    EXPECT_EQ(calls.size(), 1u);

    bool visiting = true;
    FollowControllerHook::SetIsVisitorMode([&] { return visiting; });
    calls.clear();
    dc.gameData->exp = 77;
    dc.SaveData(false);
    rt->Pause(true);
    EXPECT_TRUE(calls.empty());
    // The pause is followed by 60 s of frames, twice the save interval, so the delayed saver gets
    // its chance to write 77 as well.
    rt->StepFor(60, 0.5f);
    GameData onDisk;
    ASSERT_TRUE(ReadBack("data.dat", onDisk));
    EXPECT_NE(onDisk.exp, 77);
}

// First case: 1000 / 90 = 11 units, the stamp moves 990 s and ends 10 s ago, leaving 80 s. Second
// case: 400 units are due but one fits; the first pass then finds the bar full and sets the stamp
// to now. The last two cases add nothing: one stamp is still ahead of the clock, the other bar is
// already over the maximum.
TEST_F(SaverFixture, EnergyCatchUpAfterAbsence) {
    struct Case {
        const char* name;
        int energy;
        int stampAgo;  // seconds before now; negative: in the future
        int expectEnergy;
        int expectStampAgo;
        int expectCoolDown;  // after the first pass
    };
    const std::vector<Case> cases = {
        {"1000 s away", 10, 1000, 21, 10, 80},
        {"10 hours away, one short of full", 99, 36000, 100, 0, 90},
        {"stamp in the future", 10, -50, 10, -50, 140},
        {"above the maximum", 120, 500, 120, 0, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameData p = Player(1);
        p.inventory = {CountObject("ss_000", c.energy)};
        p.energyAddTimeStamp = static_cast<int>(serverNow - c.stampAgo);
        Plant("data.dat", p);
        BootWithLevels();
        std::vector<std::string> earned;
        frame::CurrencyAnalytics::Get().logEarnResource = [&](const std::string& t, int n, const std::string& s) {
            earned.push_back(t + " " + std::to_string(n) + " " + s);
        };
        auto& dc = Start();
        // The maximum comes from the level 5 row of the planted table; the expected numbers above
        // depend on it.
        EXPECT_EQ(DataWrapperInfo::MaxEnergy(), 100);
        EXPECT_EQ(DataWrapperItem::Energy(), c.expectEnergy);
        EXPECT_EQ(EnergyOf(*dc.gameData), c.expectEnergy);
        EXPECT_EQ(dc.gameData->energyAddTimeStamp, serverNow - c.expectStampAgo);
        EXPECT_EQ(DataWrapperInfo::EnergyCoolDown(), c.expectCoolDown);
        EXPECT_FALSE(dc.shouldSave);  // the catch-up asks for no save
        // Cases that gain nothing are left out, since the earn hook is expected only when units
        // are added.
        if (c.expectEnergy > c.energy) {
            EXPECT_EQ(earned, std::vector<std::string>{"energy " + std::to_string(c.expectEnergy - c.energy) +
                                                       " Auto_Replenish"});
        }
    }
}

TEST_F(SaverFixture, EnergyRegeneratesOneUnitPer90Seconds) {
    GameData p = Player(1);
    p.inventory = {CountObject("ss_000", 98)};
    // A stamp equal to now means no catch-up, so the units counted below all come from the running
    // passes.
    p.energyAddTimeStamp = static_cast<int>(serverNow);
    Plant("data.dat", p);
    BootWithLevels();
    auto& links = DataLinks::Get();
    std::vector<std::string> refills;
    links.logRefillEnergy = [&](const std::string& source) { refills.push_back(source); };
    auto& dc = Start();
    // One second short of a period: no unit yet and a countdown of 1.
    StepSeconds(89);
    EXPECT_EQ(EnergyOf(*dc.gameData), 98);
    EXPECT_EQ(DataWrapperInfo::EnergyCoolDown(), 1);
    // Crosses the 90 s mark with a second to spare. The stamp moves to 90 s after the start, not
    // to the present second, so the next unit falls due at 180 s.
    StepSeconds(2);
    EXPECT_EQ(EnergyOf(*dc.gameData), 99);
    // Asked for a save without the island; more than 30 s since the last check, so it is on disk now.
    GameData onDisk;
    ASSERT_TRUE(ReadBack("data.dat", onDisk));
    EXPECT_EQ(EnergyOf(onDisk), 99);
    EXPECT_FALSE(Exists("MAP_0.dat"));
    EXPECT_EQ(refills, std::vector<std::string>{"Auto_Replenish"});
    // 181 s after the start, the second unit has filled the bar from 98 to 100.
    StepSeconds(90);
    EXPECT_EQ(EnergyOf(*dc.gameData), 100);
    // Full: the stamp follows now, so spending starts a full period.
    StepSeconds(30);
    EXPECT_EQ(dc.gameData->energyAddTimeStamp, frame::TimeManager::UnixTimeNow());
}

TEST_F(SaverFixture, LevelIsReportedOncePerDay) {
    int reports = 0;
    DataLinks::Get().trackLevel = [&] { ++reports; };
    Start();
    StepSeconds(2);
    EXPECT_EQ(reports, 1);
    // The report runs after its one-second wait, during the first of the two steps, so its stamp
    // is one second behind the clock.
    EXPECT_EQ(frame::PlayerPrefController::LogLevelTimeStamp(), frame::TimeManager::UnixTimeNow() - 1);
    Restart();
    // The same counter is used after the restart, so a total of 1 shows that the second start
    // reported nothing.
    DataLinks::Get().trackLevel = [&] { ++reports; };
    StepSeconds(2);
    EXPECT_EQ(reports, 1);  // the same day (the preference carries over)
}

}  // namespace
}  // namespace isle::data
