/*
 * Tests two kinds of bomb: the bomb resource standing on the map and the bomb a player places.
 * BombTest adds its rows to the fixture's tables and its objects to the prefab list, and both must
 * be in place before OpenWithPacks reads them. Each test then confirms a bomb and steps the
 * runtime's clock to the explosion or the refusal. Both resource-budget tests run the same
 * scenario in Explode, differing in one extra resource and the results expected. Item counts,
 * toasts and active flags are the evidence checked.
 */
#include "engine/bounded_json.h"
#include "objects/bomb/bomb.h"

#include <gtest/gtest.h>

#include "data/config/config_wrapper_level.h"
#include "objects/harvest_fixture.h"
#include "world/grid_build_system.h"

using namespace isle;
using namespace isle::objects;
using namespace isle::objects::testing;

namespace {

struct BombTest : HarvestFixture {
    static constexpr Cell AMELIA{1, 1};
    static constexpr Cell BOMB{6, 4};

    BombTest() {
        json rows = engine::ParseJsonText(tables->assets["Config/ConfigResources"]);
        // One m_01 per exploded resource lets a test count explosions through the inventory.
        rows.push_back({{"id", "r_e4"}, {"cost", {{"id", "ss_000"}, {"count", "4"}}},
                        {"rewards", json::array({{{"id", "m_01"}, {"count", "1"}}})}});
        rows.push_back({{"id", "r_e2"}, {"cost", {{"id", "ss_000"}, {"count", "2"}}},
                        {"rewards", json::array({{{"id", "m_02"}, {"count", "1"}}})}});
        rows.push_back({{"id", "r_high"}, {"cost", {{"id", "ss_000"}, {"count", "1"}}}, {"unlockLevel", 9}});
        // The map bomb charges this row's 3 ss_001, whereas the pack's gem figure of 6 is what its
        // textGemOrigin shows.
        rows.push_back({{"id", "r_bomb"}, {"cost", {{"id", "ss_001"}, {"count", "3"}}}});
        tables->assets["Config/ConfigResources"] = rows.dump();
        // Replaces the whole pack table. An id that is not in it falls back to bomb_1.
        tables->assets["Config/ConfigEnergyPacks"] =
            R"([{"id":"bomb_1","gem":8,"range":1,"energy":5},{"id":"bomb_t","gem":6,"range":2,"energy":10}])";
    }
    // The packs are loaded first because a bomb resource already has its pack resolved when the
    // island has opened.
    world::MapManager* OpenWithPacks() {
        LoadPacks();
        return Open();
    }
    // Only extends the prefab list, so it has no effect on an island that is already open.
    void AddBombResource(Cell c, const std::string& packId) {
        json o = Object("r_bomb", c, "MineralBomb", {{"id", "r_bomb"}, {"packId", packId}});
        o["children"] = json::array({{{"name", "avatar"}, {"components", json::array({{{"type", "SpriteRenderer"}}})}},
                                     {{"name", "textCountDown"}, {"components", json::array({{{"type", "Text"}}})}},
                                     {{"name", "textGemOrigin"}, {"components", json::array({{{"type", "Text"}}})}}});
        prefabs.push_back(o);
    }
    MineralBomb* BombAt(Cell c = BOMB) { return dynamic_cast<MineralBomb*>(MineralAt(c)); }
    // A harvested resource keeps its place on the map but is inactive. The cell must hold a
    // mineral in either state, since the result is dereferenced.
    bool Standing(Cell c) { return MineralAt(c)->gameObject().activeSelf(); }
    // Leaves the bomb spawned but unconfirmed; the caller confirms it with Init. With `bought`
    // false it draws on a held bomb, with true on gems.
    Bomb* SpawnBomb(bool bought) {
        rt.scenes().RegisterTemplate("bomb_t", {{"name", "bomb_t"},
                                                {"components", json::array({{{"type", "Bomb"}, {"fields", {{"id", "bomb_t"}}}}})},
                                                {"children", json::array({{{"name", "textCountDown"},
                                                                           {"components", json::array({{{"type", "Text"}}})}}})}});
        engine::GameObject* go = rt.scenes().Instantiate("bomb_t", nullptr);
        Bomb* b = go->GetComponent<Bomb>();
        b->SetSource(bought);
        b->MoveToCell(BOMB);
        b->area->position = BOMB;
        return b;
    }
    void Explode(bool secondRing, int energyBack, std::vector<bool> expected);
};

// A bomb resource of range 2 and budget 10 among three resources costing 4 in the first ring, with or
// without one costing 2 in the second; confirmed, then left 3 s of real time at half the game's speed.
void BombTest::Explode(bool secondRing, int energyBack, std::vector<bool> expected) {
    BombTest& t = *this;
    t.AddCharacter(CharacterName::Amelia, AMELIA);
    t.AddBombResource(BOMB, "bomb_t");
    // All three lie in the first ring, yet only two fit: 4 + 4 = 8, and a third would make 12
    // against a budget of 10.
    for (Cell r : {Cell{5, 3}, Cell{7, 3}, Cell{5, 5}}) t.AddMineral("r_e4", r);
    // Its cost of 1 would fit beside the 8 already used, so in the run without the second ring its
    // survival shows the level check at work, not the budget.
    t.AddMineral("r_high", {6, 3});  // level too low: never marked
    if (secondRing) t.AddMineral("r_e2", {8, 6});
    ASSERT_NE(t.OpenWithPacks(), nullptr);
    frame::ManagerContainer::GetManager<frame::MessageManager>()->AddSubscriber(frame::QenMessageType::OnActivateBomb, &t.journal);
    t.Own("ss_001", 3);
    // Starting from zero makes the final energy exactly the unused budget, and shows that the
    // exploded resources were not charged.
    t.Own("ss_000", 0);
    MineralBomb* bomb = t.BombAt();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->textGemOrigin->text, "6");

    bomb->OnClick();
    // The tap already marks the resources; payment and countdown wait for OnClickHarvest.
    EXPECT_EQ(bomb->range.mineralsToExplode.size(), secondRing ? 3u : 2u);
    bomb->OnClickHarvest();
    EXPECT_EQ(t.Has("ss_001"), 0) << "paid at the confirmation";
    t.rt.time().timeScale = 0.5f;
    std::vector<std::string> counts;
    // The 29 steps cover 2.9 s of real time but only 1.45 s of game time, so a countdown on the
    // scaled clock would fail the checks below.
    for (int i = 0; i < 29; ++i) {
        // Read before the step, so entry i shows the text after i tenths of a second. Entry 15 has
        // 1.5 s left and reads "2", and entry 28 has 0.2 s left and reads "1": the display rounds
        // up.
        counts.push_back(bomb->textCountDown->text);
        t.rt.Step(0.1f);
    }
    EXPECT_TRUE(t.Standing({5, 3})) << "not before 3 s of real time";
    EXPECT_EQ(counts.front(), "3");
    EXPECT_EQ(counts[15], "2");
    EXPECT_EQ(counts.back(), "1");
    // Drops the messages gathered so far, so that the lines checked below come from the explosion
    // step.
    t.journal.Take();
    // Brings real time from 2.9 to 3.05 s, just past the countdown.
    t.rt.Step(0.15f);
    std::vector<bool> standing;
    for (Cell r : {Cell{5, 3}, Cell{7, 3}, Cell{5, 5}}) standing.push_back(t.Standing(r));
    if (secondRing) standing.push_back(t.Standing({8, 6}));
    EXPECT_EQ(standing, expected);
    EXPECT_TRUE(t.Standing({6, 3}));
    EXPECT_EQ(t.Has("ss_000"), energyBack);
    EXPECT_EQ(t.Has("m_01"), 2) << "exploded resources pay their rewards";
    EXPECT_EQ(t.Has("ss_001"), 0);
    const auto lines = t.journal.Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "3 r_bomb"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "36"), lines.end());
    // The bomb outlives its explosion for a moment and goes only after a further wait in game
    // time.
    EXPECT_TRUE(bomb->gameObject().activeSelf());
    t.rt.StepFor(1.2f, 0.1f);  // 0.5 s of game time at half speed
    EXPECT_FALSE(bomb->gameObject().activeSelf());
}

// The cells {5, 3} and {5, 5} are visited before {7, 3}, which no longer fits. The 8 used out of
// 10 leaves 2.
TEST_F(BombTest, ThreeCostingFourInTheFirstRingLeaveTheThirdAndTwoEnergy) { Explode(false, 2, {false, true, false}); }

// Skipping {7, 3} does not end the search: the resource costing 2 on the next ring still brings
// the sum from 8 to exactly 10.
TEST_F(BombTest, OneCostingTwoInTheSecondRingFillsTheBudget) { Explode(true, 0, {false, true, false, false}); }

TEST_F(BombTest, ABombResourceWithoutItsGemsRefusesAndAnUnknownPackFallsBack) {
    AddCharacter(CharacterName::Amelia, AMELIA);
    AddBombResource(BOMB, "bomb_missing");
    ASSERT_NE(OpenWithPacks(), nullptr);
    MineralBomb* bomb = BombAt();
    EXPECT_EQ(bomb->pack.id, "bomb_1");
    // One short of the row's cost of 3, so the refusal must leave both gems untouched.
    Own("ss_001", 2);
    bomb->OnClick();
    bomb->OnClickHarvest();
    EXPECT_FALSE(bomb->hasActivate);
    EXPECT_EQ(Toast(), "Not enough item");
    EXPECT_EQ(calls.back(), "gem shop");
    EXPECT_EQ(Has("ss_001"), 2);
}

TEST_F(BombTest, APlacedBombIsPaidInFullOrNotAtAll) {
    AddCharacter(CharacterName::Amelia, AMELIA);
    for (Cell r : {Cell{5, 3}, Cell{7, 3}}) AddMineral("r_e4", r);
    ASSERT_NE(OpenWithPacks(), nullptr);
    Own("ss_000", 0);

    // One held bomb, used twice: the second placement finds nothing left to take.
    Own("bomb_t", 1);
    Bomb* first = SpawnBomb(false);
    EXPECT_EQ(HeldBombs::Available("bomb_t"), 0);
    // Spawning is not refused although nothing is available any more; the refusal comes at Init.
    Bomb* second = SpawnBomb(false);
    first->DrawExplodeRange(false);
    EXPECT_EQ(first->range.mineralsToExplode.size(), 2u);
    first->Init(BOMB);
    EXPECT_TRUE(first->IsExploding);
    // The held bomb is used up at the confirmation, before the countdown has run.
    EXPECT_EQ(Has("bomb_t"), 0);
    second->Init(BOMB);
    EXPECT_FALSE(second->IsExploding);
    // Refused after the placement put it down: it goes, and its cell with it.
    const world::GridBound spot({9, 6}, {1, 1});
    second->area->position = spot.position;
    second->SubscribeOccupiedTiles();
    EXPECT_FALSE(world::GridBuildSystem::Instance()->CanTakeArea(spot));
    rt.Step(0.02f);
    EXPECT_TRUE(world::GridBuildSystem::Instance()->CanTakeArea(spot));
    // Runs out the 3 s countdown of the first bomb. Its two resources cost 8 of the budget of 10,
    // hence the 2 energy below.
    rt.StepFor(3.1f, 0.1f);
    EXPECT_FALSE(Standing({5, 3}));
    EXPECT_EQ(Has("ss_000"), 2);

    // A bought bomb checks the gems at the confirmation, not at the spawn.
    Own("ss_001", 6);
    Bomb* bought = SpawnBomb(true);
    // Takes the gems below the pack's price of 6 between spawn and confirmation, so a check made
    // only at the spawn would let this bomb through.
    Own("ss_001", 5);
    // Clears any earlier toast, so that the text read below belongs to this refusal.
    DismissToast();
    bought->Init(BOMB);
    EXPECT_FALSE(bought->IsExploding);
    EXPECT_EQ(Has("ss_001"), 5);
    EXPECT_EQ(Toast(), "Not enough item");
    Own("ss_001", 6);
    Bomb* paid = SpawnBomb(true);
    paid->Init(BOMB);
    EXPECT_TRUE(paid->IsExploding);
    EXPECT_EQ(Has("ss_001"), 0);
    rt.StepFor(4, 0.1f);
    // The entry itself must be gone, not merely be down to zero.
    EXPECT_EQ(HeldBombs::Get().reserved.count("bomb_t"), 0u) << "every promise is let go";
}

}  // namespace
