/*
 * Checks an obstacle's blocking, its level-up effects and its taps against the real path finder
 * and build grid. The fixture makes 2 x 2 obstacles at a chosen stored level, and its helpers ask
 * whether a cell can be walked and whether the area can be built on. Panel requests and mining
 * messages land in a journal that Take empties, so each comparison covers only what happened since
 * the last one.
 */
#include "world/buildings/obstacle.h"

#include "world/buildings/building_kind_fixture.h"

using namespace isle;
using namespace isle::world;
using namespace isle::world::testing;

namespace {

struct Obstacles : BuildingKindFixture {
    Obstacles() {
        // The row count sets the top level: b_0_50 can still rise from level 1 to 2, while b_0_52
        // is at its top at level 1.
        tables->assets["Config/ConfigBuildings"] = R"([{"id":"b_0_50","level":1},{"id":"b_0_50","level":2},
            {"id":"b_0_51","level":1},{"id":"b_0_51","level":2},{"id":"b_0_52","level":1}])";
    }
    Obstacle* Rock(const std::string& id, int level, Cell at) {
        auto* o = Make<Obstacle>(id, level);
        o->area->size = {2, 2};
        o->originSize = {2, 2};
        o->avatarHolder = Child(&o->gameObject(), "avatar");
        o->Init(at);
        return o;
    }
    // For {2, 2} this gives {2, 2}, {3, 2}, {2, 3} and {3, 3}, the footprint that Rock sets.
    static std::vector<Cell> Square(Cell at) { return {at, {at.x + 1, at.y}, {at.x, at.y + 1}, {at.x + 1, at.y + 1}}; }
    bool Walkable(Cell c) const { return IsometricPathFinding::Instance()->IsTileMoveable(c); }
    bool Free(Cell at) const { return GridBuildSystem::Instance()->CanTakeArea(GridBound{at, {2, 2}}); }
};

TEST_F(Obstacles, ItBlocksEveryCellUntilItsLevelUpClearsAPathAndItsCells) {
    auto* o = Rock("b_0_50", 0, {2, 2});
    for (Cell c : Square({2, 2})) EXPECT_FALSE(Walkable(c)) << c.x << "," << c.y;  // a 2 x 2 has no centre; all block
    EXPECT_FALSE(Free({2, 2}));
    const int before = saves;

    // The test raises the stored level itself, because LevelUp only reacts to it.
    data::DataWrapperBuilding::GetBuildingState("b_0_50")->level = 1;
    o->LevelUp();
    for (Cell c : Square({2, 2})) EXPECT_TRUE(Walkable(c)) << c.x << "," << c.y;
    EXPECT_TRUE(Free({2, 2}));
    EXPECT_EQ(services.Take(), Journal{"message 3 b_0_50"});
    EXPECT_EQ(data::AchievementCounters::GetAchievement(data::AchievementType::MiningResource, "b_0_50")->count, 1);
    EXPECT_GT(saves, before);  // the cloud reveal of the level-up saves too

    // Decided again at every load: a cleared one stays cleared.
    auto* again = Rock("b_0_50", 1, {5, 5});
    EXPECT_TRUE(Walkable({5, 5}));
    EXPECT_TRUE(Free({5, 5}));
    (void)again;
}

TEST_F(Obstacles, AVariantCountsItsLevelUpsForItsBaseBuilding) {
    auto* o = Rock("b_0_51", 0, {2, 2});
    o->isBuildingVariant = true;
    o->buildingBaseId = "b_0_49";
    o->LevelUp();
    EXPECT_EQ(services.Take(), Journal{"message 3 b_0_49"});
    EXPECT_EQ(data::AchievementCounters::GetAchievement(data::AchievementType::MiningResource, "b_0_49")->count, 1);
    EXPECT_FALSE(Walkable({2, 2}));  // still level 0
}

TEST_F(Obstacles, ATapOpensTheUpgradePanelOnceAndAtTheTopLevelCutsTheBounceSilently) {
    auto* o = Rock("b_0_50", 0, {2, 2});
    o->OnClick();
    o->OnClick();  // the panel is already open
    EXPECT_EQ(services.Take(), Journal{"UpgradeHouseUI.Init b_0_50 true"});

    // With a single row, level 1 leaves nothing to upgrade, so the tap ends in the refusal branch.
    auto* top = Rock("b_0_52", 1, {5, 5});
    top->OnClick();
    rt.StepFor(0.5f, 0.05f);
    EXPECT_EQ(top->avatarHolder->transform().localScale, (engine::Vec3{1, 1, 1}));
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(services.Take(), Journal{});
}

}  // namespace
