/*
 * Drives both energy buildings through a fixture with a clock the tests set by hand, a runtime
 * they step, and a journal of the calls that leave the building. Clock and runtime move
 * separately: `now` decides how much of a wait is left, while the steps let countdown passes and
 * delayed actions run. Most tests pick a collect stamp, build through Energy and then compare the
 * badge, the panel, the stored values and the journal.
 */
#include "world/buildings/energy_building.h"

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/input.h"
#include "world/buildings/building_kind_fixture.h"
#include "world/touch/touch_grid_controller.h"

using namespace isle;
using namespace isle::world;
using namespace isle::world::testing;

namespace {

struct EnergyKinds : BuildingKindFixture {
    EnergyKinds() {
        // Each level pays a different amount, so the sum paid tells which row was read. b_0_2 has
        // no reward, for the case without a badge.
        tables->assets["Config/ConfigBuildings"] = R"([
            {"id":"b_0_3","level":1,"reward":{"id":"ss_000","count":"20"}},
            {"id":"b_0_3","level":2,"reward":{"id":"ss_000","count":"30"}},
            {"id":"b_0_4","level":1,"reward":{"id":"ss_000","count":"5"}},
            {"id":"b_0_4","level":2,"reward":{"id":"ss_000","count":"9"}},
            {"id":"b_0_2","level":1}])";
    }
    // Both point at the texts of the building made last by Energy, so check one building before
    // making the next.
    engine::Text* countDown = nullptr;
    engine::Text* gem = nullptr;

    template <class T = EnergyBuilding>
    T* Energy(const std::string& id, int level, int64_t stamp) {
        T* b = Make<T>(id, level);
        // Stamp and children must be in place before Init, which picks badge or countdown from the
        // stamp and hides or shows the children.
        data::DataWrapperBuilding::GetBuildingState(id)->timeStampCollect = int(stamp);
        engine::GameObject* go = &b->gameObject();
        b->energyCountDownPanel = Child(go, "panel");
        countDown = Child(go, "countdown")->AddComponent<engine::Text>();
        gem = Child(go, "price")->AddComponent<engine::Text>();
        b->textCountDown = countDown;
        b->textGem = gem;
        b->buttonCollectEnergy = Child(go, "badge");
        b->iconGem = Child(go, "gem icon");
        b->Init({2, 2});
        return b;
    }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    // Solves the wait formula for the stamp: for 30 s left it gives now - 21570, and 21600 more
    // ends 30 s from now.
    int64_t StampLeaving(int64_t remaining) const { return now - EnergyBuilding::COOLDOWN_SECONDS + remaining; }
};

TEST_F(EnergyKinds, TheCountdownReadsAndPricesTheTimeLeft) {
    // The cases sit on both sides of each limit: 30 and 31 for the free skip, 60 and 61 for
    // minutes, 3600 and 3601 for hours.
    struct Case {
        int64_t remaining;
        const char* text;
        const char* price;
        bool gemIcon;
    } cases[] = {{31, "31s", "1", true},         {30, "30s", "Free", false},     {601, "10m01s", "3", true},
                 {3601, "1h00m", "13", true},    {3600, "60m00s", "12", true},   {61, "1m01s", "1", true},
                 {60, "60s", "1", true},         {21600, "6h00m", "72", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remaining);
        auto* b = Energy("b_0_3", 1, StampLeaving(c.remaining));
        EXPECT_TRUE(b->IsCountingDown());
        EXPECT_FALSE(Shown(b->buttonCollectEnergy));
        EXPECT_EQ(countDown->text, c.text);
        EXPECT_EQ(gem->text, c.price);
        EXPECT_EQ(Shown(b->iconGem), c.gemIcon);
        // The building is removed and a step run before the next case makes another with the same
        // id on the same cell.
        engine::GameObject::Destroy(&b->gameObject());
        rt.Step(0.02f);
    }
    EXPECT_EQ(EnergyBuilding::SkipPrice(30), 0);
    EXPECT_EQ(EnergyBuilding::SkipPrice(301), 2);
}

TEST_F(EnergyKinds, TheWaitEndsByTheServerClockAndShowsTheBadge) {
    auto* b = Energy("b_0_3", 1, StampLeaving(2));
    EXPECT_FALSE(Shown(b->buttonCollectEnergy));
    // The wait is now exactly over, but the next pass still works with the 2 s read earlier. It
    // reads 0 at its end, and the pass after that shows the badge.
    now += 2;
    rt.StepFor(1.1f, 0.1f);  // the pass that sees the wait over comes a second after the clock moved
    EXPECT_FALSE(Shown(b->buttonCollectEnergy));
    rt.StepFor(1, 0.1f);
    EXPECT_FALSE(b->IsCountingDown());
    EXPECT_TRUE(Shown(b->buttonCollectEnergy));
    EXPECT_FALSE(Shown(b->energyCountDownPanel));

    // A building without a reward shows no badge at all.
    auto* bare = Energy("b_0_2", 1, 0);
    EXPECT_FALSE(Shown(bare->buttonCollectEnergy));
}

TEST_F(EnergyKinds, ACollectPaysInTheGamesOrderAndStartsTheSixHours) {
    // A stamp of 0 means the wait ended long ago, so the badge is up right after Init.
    auto* b = Energy("b_0_3", 2, 0);
    ASSERT_TRUE(Shown(b->buttonCollectEnergy));
    const int energy = data::DataWrapperItem::Energy();
    const int savesBefore = saves;
    b->OpenFunctionPanel(std::nullopt);
    const Journal calls = services.Take();
    // The journal is compared by position, so swapping the log, the fly-out and the message would
    // fail here.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "earn energy b_0_3 30 Ingame");
    EXPECT_EQ(calls[1].rfind("Spawn ss_000 30 at ", 0), 0u) << calls[1];  // an overlay point
    EXPECT_EQ(calls[2], "message 3 b_0_3");
    EXPECT_EQ(data::DataWrapperItem::Energy(), energy + 30);
    EXPECT_EQ(b->state->timeStampCollect, now);
    EXPECT_EQ(rt.prefs().GetInt("b_0_3TimeStampCollect"), now);
    EXPECT_EQ(rt.prefs().GetInt("b_0_3Unlock"), 1);
    EXPECT_EQ(data::AchievementCounters::GetAchievement(data::AchievementType::MiningResource, "b_0_3")->count, 1);
    EXPECT_EQ(saves, savesBefore + 1);
    EXPECT_TRUE(Shown(b->buttonCollectEnergy));  // hidden 0.1 s later
    rt.StepFor(0.15f, 0.05f);
    EXPECT_FALSE(Shown(b->buttonCollectEnergy));
    // The clock has not moved since the collect, so the restarted countdown shows the full 21600
    // s.
    EXPECT_EQ(countDown->text, "6h00m");
}

TEST_F(EnergyKinds, TapsDuringTheCooldownShowThePanelForThreeSecondsOnce) {
    auto* b = Energy("b_0_3", 1, StampLeaving(600));
    b->OpenFunctionPanel(std::nullopt);
    EXPECT_TRUE(Shown(b->energyCountDownPanel));
    rt.StepFor(2, 0.1f);
    b->OpenFunctionPanel(std::nullopt);  // a second tap does not restart the 3 s
    EXPECT_TRUE(Shown(b->energyCountDownPanel));
    // That makes 3.1 s since the first tap. Had the second tap restarted the time, the panel would
    // stay up until 5 s.
    rt.StepFor(1.1f, 0.1f);
    EXPECT_FALSE(Shown(b->energyCountDownPanel));
    EXPECT_EQ(services.Take(), Journal{});  // nothing paid
}

TEST_F(EnergyKinds, TheSkipChargesGemsOrOpensTheGemShopAndIsFreeAtThirtySeconds) {
    // 601 s cost (601 + 299) / 300 = 3 gems, so a balance of 2 is one short and nothing may
    // change.
    auto* b = Energy("b_0_3", 1, StampLeaving(601));
    data::DataWrapperItem::SetGem(2);
    b->OnClickComplete();
    EXPECT_EQ(services.Take(), Journal{"OnClickAddGem"});
    EXPECT_EQ(frame::PlayerPrefController::DemandIAP(), "finish_time");
    EXPECT_TRUE(b->IsCountingDown());
    EXPECT_EQ(data::DataWrapperItem::Gem(), 2);

    data::DataWrapperItem::SetGem(5);
    b->OpenFunctionPanel(std::nullopt);  // the countdown panel is up when the skip is pressed
    // Empties the journal, so the next comparison sees only what the skip itself causes.
    services.Take();
    b->OnClickComplete();
    EXPECT_EQ(services.Take(), Journal{"spend gem reduce_time_b_0_3 3 EnergyBuilding"});
    EXPECT_EQ(data::DataWrapperItem::Gem(), 2);
    EXPECT_FALSE(b->IsCountingDown());
    EXPECT_EQ(b->state->timeStampCollect, 0);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(rt.prefs().GetInt("b_0_3TimeStampCollect", -1), 0);
    EXPECT_TRUE(Shown(b->buttonCollectEnergy));
    rt.StepFor(0.15f, 0.05f);
    EXPECT_FALSE(Shown(b->energyCountDownPanel));  // 0.1 s after the skip, though its tasks stopped

    // 30 s is the last value that is free: no spending is logged and the 2 gems stay.
    auto* free = Energy("b_0_4", 1, StampLeaving(30));
    free->OnClickComplete();
    EXPECT_EQ(services.Take(), Journal{});
    EXPECT_EQ(data::DataWrapperItem::Gem(), 2);
    EXPECT_FALSE(free->IsCountingDown());
}

TEST_F(EnergyKinds, TheTradeBuildingPaysFromTheLevelOneRowAndFallsBackToLevelZero) {
    // Starts at level 2, whose row pays 9, yet 5 is expected, because the level falls to 0 before
    // the reward is read.
    auto* b = Energy<EnergyTradeBuilding>("b_0_4", 2, 0);
    EXPECT_TRUE(Shown(b->buttonCollectEnergy));
    const int energy = data::DataWrapperItem::Energy();
    b->OpenFunctionPanel(std::nullopt);
    const Journal calls = services.Take();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "earn energy b_0_4 5 Ingame");
    EXPECT_EQ(data::DataWrapperItem::Energy(), energy + 5);
    EXPECT_EQ(data::DataWrapperBuilding::GetBuildingLevel("b_0_4"), 0);
    EXPECT_EQ(data::AchievementCounters::GetAchievement(data::AchievementType::BuildHouse, "b_0_4")->count, 0);
    rt.StepFor(0.15f, 0.05f);
    EXPECT_FALSE(Shown(b->buttonCollectEnergy));

    // Bought again: the stored collect time clears and the badge shows at once.
    data::DataWrapperBuilding::GetBuildingState("b_0_4")->level = 1;
    // The test sets the level by hand above, since this LevelUp only clears the wait and runs Init
    // again.
    b->LevelUp();
    EXPECT_EQ(rt.prefs().GetInt("b_0_4TimeStampCollect", -1), 0);
    EXPECT_FALSE(b->IsCountingDown());
    EXPECT_TRUE(Shown(b->buttonCollectEnergy));
}

TEST_F(EnergyKinds, AFlippedTradeBuildingTakesItsFlippedCells) {
    auto* b = Make<EnergyTradeBuilding>("b_0_4", 1);
    data::DataWrapperBuilding::GetBuildingState("b_0_4")->isFlip = true;
    b->originSize = {2, 3};
    b->area->size = {2, 3};
    b->Init({1, 1});
    EXPECT_EQ(b->area->size, (engine::Vec2Int{3, 2}));
    GridBuildSystem* grid = GridBuildSystem::Instance();
    // From (1, 1) the flipped 3 by 2 footprint covers x 1 to 3 and y 1 to 2, so (3, 2) is taken.
    // Unflipped, 2 by 3 would cover (1, 3) instead.
    EXPECT_FALSE(grid->CanTakeArea(GridBound{{3, 2}, {1, 1}}));  // a cell of the flipped footprint
    EXPECT_TRUE(grid->CanTakeArea(GridBound{{1, 3}, {1, 1}}));   // one the unflipped one would take
}

TEST_F(EnergyKinds, ATapOnTheIslandReachesTheBuildingThroughTheRouter) {
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    cam->AddComponent<engine::Camera>();
    engine::GameObject::Create("TouchGridController")->AddComponent<TouchGridController>();
    auto* b = Energy("b_0_3", 1, 0);
    // Moved to the origin after Init, so the 2 by 2 hit box lies under the press point.
    b->transform().SetPosition({0, 0, 0});
    Child(&b->gameObject(), "hit box")->AddComponent<engine::BoxCollider2D>()->size = {2, 2};
    rt.Step(0.02f);
    const double t = rt.time().unscaledTime + 1;
    // Press and release get a step each and lie 0.05 s apart at the same point, so the router sees
    // a short tap and not a drag.
    engine::Input::Current().Press({540, 960}, t);
    rt.Step(0.02f);
    engine::Input::Current().Release({540, 960}, t + 0.05);
    rt.Step(0.02f);
    const Journal calls = services.Take();
    ASSERT_FALSE(calls.empty());
    // Only the first call is compared: the level 1 payout of 20 is enough to show that the tap
    // arrived.
    EXPECT_EQ(calls.front(), "earn energy b_0_3 20 Ingame");
}

}  // namespace
