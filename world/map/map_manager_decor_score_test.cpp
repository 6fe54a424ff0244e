/*
 * Checks the home island's decoration score through its cost rule, its incremental updates, its
 * direct setter and its full recount. The fixture supplies a small decoration table and saved
 * decoration states, and the tests compare the stored score with the announced scores and the
 * number of saves. Home loads the island and returns before the delayed recount, so tests of
 * single updates start from a known score, while the load tests step the runtime until the recount
 * has had time to run.
 */
#include <gtest/gtest.h>

#include "data/wrappers/follow_controller_hook.h"
#include "world/map/island_fixture.h"

using namespace isle::world;
using namespace isle::world::testing;
namespace data = isle::data;
using data::Vector2IntSerializable;

namespace {

struct DecorScore : IslandFixture {
    DecorScore() {
        for (int r = 0; r < 12; ++r) rows.push_back(std::string(12, '0'));
        // The rows cover each outcome: gems, coins, a material that scores 0 and a row with no
        // cost. The second level of d_40 costs 90, so counting the wrong level would show in a
        // sum.
        tables->assets["Config/ConfigDecorations"] = R"([
            {"id":"d_40","level":1,"cost":{"id":"ss_001","count":"40"}},{"id":"d_40","level":2,"cost":{"id":"ss_001","count":"90"}},
            {"id":"d_12","level":1,"cost":{"id":"ss_001","count":"12"}},
            {"id":"d_coin","level":1,"cost":{"id":"ss_003","count":"150"}},
            {"id":"d_mat","level":1,"cost":{"id":"m_01","count":"5"}},
            {"id":"d_free","level":1}])";
        for (const char* d : {"d_40", "d_12", "d_coin", "d_mat", "d_free"}) Template(d, "Decoration", {{"id", d}});
    }
    // Adds a saved state only, with no object in the scene. States made with the default cell
    // share (5, 5) and are told apart by currentID.
    void Saved(const char* id, const char* currentID, int level, bool stored = false, Cell c = {5, 5}) {
        auto s = std::make_shared<data::DecorationState>(id, Vector2IntSerializable(c.x, c.y), currentID, false, level);
        s->isInStorage = stored;
        map->decoration.push_back(s);
    }
    // The home island's manager, before its load's recount has run.
    MapManager* Home(int storedScore) {
        Start();
        data::DataWrapperInfo::SetDecorScore(storedScore);
        MapManager* m = Load();
        // Cleared last, so a test counts its own saves and not those made by the load.
        saves = 0;
        return m;
    }
};

TEST(DecorScoreOfCost, GemsCountTheirAmountCoinsAHundredthRoundedUpAndTheRestNothing) {
    // The coin cases sit around the rounding step: 100 gives 1 and 101 gives 2. Negative and zero
    // amounts and an empty id must all give 0.
    struct Case {
        const char* id;
        int amount;
        int score;
    } cases[] = {{"ss_003", 150, 2}, {"ss_003", 100, 1}, {"ss_003", 1, 1},   {"ss_003", 101, 2}, {"ss_001", 7, 7},
                 {"m_01", 5, 0},     {"ss_001", -3, 0},  {"ss_003", -150, 0}, {"ss_001", 0, 0},   {"", 5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MapManager::CalculateDecorationScoreFromCost(data::CountObject(c.id, c.amount)), c.score)
            << c.id << " x " << c.amount;
}

TEST_F(DecorScore, PlacingAndStoringADecorationAddsAndTakesBackItsCostSavingAndAnnouncingEach) {
    MapManager* m = Home(10);
    ASSERT_NE(m, nullptr);
    // 10 + 40 = 50, and the call below takes the same 40 back to reach 10.
    m->UpdateDecorScoreIncremental("d_40", 1, "d_40_001", false, true);
    EXPECT_EQ(data::DataWrapperInfo::DecorScore(), 50);
    EXPECT_EQ(decorScores, (std::vector<int>{50}));
    EXPECT_EQ(saves, 1);
    m->UpdateDecorScoreIncremental("d_40", 1, "d_40_001", false, false);
    EXPECT_EQ(data::DataWrapperInfo::DecorScore(), 10);
    EXPECT_EQ(decorScores, (std::vector<int>{50, 10}));
    EXPECT_EQ(saves, 2);
}

TEST_F(DecorScore, OffTheHomeIslandOrOffLevelOneOrWithoutACostNothingChanges) {
    // Each row breaks one condition of the update, so each must leave the 10 untouched, with no
    // save and no message.
    struct Case {
        int mapId;
        const char* id;
        int level;
        bool inStorage;
        bool adding;
    } cases[] = {
        {2, "d_40", 1, false, true},   // another island
        {0, "d_40", 2, false, false},  // a level-2 decoration put away
        {0, "d_40", 0, false, true},   // not built yet
        {0, "d_40", 1, true, true},    // already in storage
        {0, "d_none", 1, false, true}, // no row
        {0, "d_free", 1, false, true}, // a row without a cost
    };
    MapManager* m = Home(10);
    ASSERT_NE(m, nullptr);
    for (const auto& c : cases) {
        // The map id is changed after the load, so the update must read it at the time of the
        // call.
        map->id = c.mapId;
        m->UpdateDecorScoreIncremental(c.id, c.level, std::string(c.id) + "_001", c.inStorage, c.adding);
        EXPECT_EQ(data::DataWrapperInfo::DecorScore(), 10) << c.id << " level " << c.level;
    }
    EXPECT_TRUE(decorScores.empty());
    EXPECT_EQ(saves, 0);
}

TEST_F(DecorScore, AChangeNeverGoesBelowZeroAndAZeroChangeIsStillSavedAndAnnounced) {
    // 5 - 12 is held at 0, the material adds 0 to 10, and 150 coins add 2 to make 12.
    struct Case {
        int stored;
        const char* id;
        bool adding;
        int after;
    } cases[] = {{5, "d_12", false, 0}, {10, "d_mat", true, 10}, {10, "d_coin", true, 12}};
    MapManager* m = Home(0);
    ASSERT_NE(m, nullptr);
    for (const auto& c : cases) {
        data::DataWrapperInfo::SetDecorScore(c.stored);
        decorScores.clear();
        saves = 0;
        m->UpdateDecorScoreIncremental(c.id, 1, std::string(c.id) + "_001", false, c.adding);
        EXPECT_EQ(data::DataWrapperInfo::DecorScore(), c.after) << c.id;
        EXPECT_EQ(decorScores, (std::vector<int>{c.after})) << c.id;
        EXPECT_EQ(saves, 1) << c.id;
    }
}

TEST_F(DecorScore, AGivenScoreIsStoredOnlyOnTheHomeIslandAndOnlyWhenItDiffers) {
    MapManager* m = Home(10);
    ASSERT_NE(m, nullptr);
    // The same value on the home island is dropped, so the message list stays empty.
    m->UpdateDecorScoreWithValue(10);
    EXPECT_TRUE(decorScores.empty());
    map->id = 1;
    // 30 differs from the stored 10, so here only the island id can stop it.
    m->UpdateDecorScoreWithValue(30);
    isle::engine::LogCapture log;
    m->UpdateDecorScore();
    EXPECT_TRUE(log.Contains("MapManager: Skipping decorScore update - not on Map_0 (current map: 1)"));
    EXPECT_TRUE(decorScores.empty());
    EXPECT_EQ(saves, 0);
    map->id = 0;
    m->UpdateDecorScoreWithValue(30);
    EXPECT_EQ(data::DataWrapperInfo::DecorScore(), 30);
    EXPECT_EQ(decorScores, (std::vector<int>{30}));
    EXPECT_EQ(saves, 1);
}

TEST_F(DecorScore, TheHomeIslandsLoadRecountsItsBuiltDecorationsAndTheFullRecountAgrees) {
    // These three stand in the scene, while the states saved below without an object belong to
    // decorations that count by their saved state alone.
    AddDecoration("d_40", "d_40_scene", {1, 1});  // saved at level 1: counts
    AddDecoration("d_12", "d_12_scene", {2, 1});  // never saved: a new level-0 state, left out
    AddDecoration("d_coin", "d_coin_scene", {3, 1});
    Saved("d_40", "d_40_scene", 1, false, {1, 1});
    Saved("d_coin", "d_coin_scene", 0, false, {3, 1});  // saved at level 0: left out
    Saved("d_12", "d_12_001", 1);                       // 12
    Saved("d_coin", "d_coin_001", 1);                   // 2
    Saved("d_40", "d_40_002", 2);                       // level 2: nothing
    Saved("d_40", "d_40_003", 1, true);                 // stored: nothing
    Saved("d_mat", "d_mat_001", 1);                     // a material cost: 0
    MapManager* m = Home(7);
    ASSERT_NE(m, nullptr);
    // Steps past the delay after which the load's recount runs.
    rt.StepFor(1.2f, 0.05f);
    // Holds the two scene decorations at level 0, the same ones that the sum leaves out.
    EXPECT_EQ(m->originalDecorations, (std::set<std::string>{"d_12_scene", "d_coin_scene"}));
    // 40 for d_40_scene, 12 for d_12_001 and 2 for d_coin_001.
    EXPECT_EQ(m->totalDecorScore, 54);
    EXPECT_EQ(data::DataWrapperInfo::DecorScore(), 54);
    // The stored 7 differs from 54, so the recount saves and announces exactly once.
    EXPECT_EQ(decorScores, (std::vector<int>{54}));
    EXPECT_EQ(saves, 1);

    isle::engine::LogCapture log;
    EXPECT_EQ(m->CalculateDecorScore(), 54);
    EXPECT_TRUE(log.Contains("MapManager: CalculateDecorScore: 54"));
    m->UpdateDecorScore();
    EXPECT_EQ(decorScores.size(), 1u);  // unchanged: nothing sent

    // Built on to level 2, a decoration drops out at the next recount.
    data::DataWrapperDecoration::GetDecorationStateOnMap("d_40", "d_40_scene", Vector2IntSerializable(1, 1), false)->level = 2;
    m->UpdateDecorScore();
    // 54 less the 40 of d_40_scene. The 90 that its second level costs is not added.
    EXPECT_EQ(data::DataWrapperInfo::DecorScore(), 14);
    EXPECT_EQ(decorScores, (std::vector<int>{54, 14}));
}

TEST_F(DecorScore, AVisitOrAnotherIslandLeavesTheStoredScoreAlone) {
    Saved("d_12", "d_12_001", 1);
    // Each pass breaks one condition: first a visit on map 0, then the player's own map 3.
    for (bool visiting : {true, false}) {
        data::FollowControllerHook::SetIsVisitorMode([visiting] { return visiting; });
        map->id = visiting ? 0 : 3;
        ASSERT_NE(Home(7), nullptr);
        rt.StepFor(1.2f, 0.05f);
        EXPECT_EQ(data::DataWrapperInfo::DecorScore(), 7) << visiting;
        EXPECT_TRUE(decorScores.empty()) << visiting;
    }
    // The hook is set through a static call and would outlast this test, leaving later tests with
    // its answer.
    data::FollowControllerHook::SetIsVisitorMode(nullptr);
}

}  // namespace
