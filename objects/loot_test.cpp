/*
 * Checks how loot piles settle on the map and how they are collected, using the harvest fixture's
 * map, characters and recorded calls. Saved piles, minerals and characters are set up before
 * Open(), which brings them to life; NewPile() makes a pile at run time, which the test then
 * drops. Where a result is deferred, the test steps the runtime by hand before it looks.
 */
#include "objects/loot.h"

#include <gtest/gtest.h>

#include "objects/harvest_fixture.h"

using namespace isle;
using namespace isle::objects;
using namespace isle::objects::testing;

namespace {

struct Loots : HarvestFixture {
    Loots() { Template("l_crop", "Loot", {{"id", "l_crop"}, {"harvestAnimation", "Pick"}}); }
    Loot* NewPile() { return rt.scenes().Instantiate("l_crop")->GetComponent<Loot>(); }
    static std::vector<data::CountObject> Items(int n) { return {{"m_01", n}}; }
    void SavedPile(Cell c, int n) { map->loots.push_back(std::make_shared<data::LootState>("l_crop", Items(n), data::Vector2IntSerializable(c.x, c.y))); }
    size_t Records() const { return map->loots.size(); }
};

}  // namespace

TEST_F(Loots, ADropOnATakenCellMovesToAFreeCellWithinFive) {
    SavedPile({5, 3}, 2);
    ASSERT_NE(Open(), nullptr);
    Loot* second = NewPile();
    ASSERT_TRUE(second->Drop({5, 3}, Items(3)));
    EXPECT_NE(second->CurrentCellPos(), (Cell{5, 3}));
    EXPECT_LE(world::IsometricPathFinding::GetRadiusDistance(second->CurrentCellPos(), {5, 3}), 5);
    EXPECT_EQ(Records(), 2u);
}

TEST_F(Loots, WithNoFreeCellNearTheDropJoinsThePileThereAsOneRecord) {
    // One row of one character leaves no second cell to move to, which forces the merge.
    rows = {"0"};
    SavedPile({0, 0}, 2);
    ASSERT_NE(Open(), nullptr);
    Loot* late = NewPile();
    EXPECT_FALSE(late->Drop({0, 0}, Items(3)));
    rt.Step(0.02f);
    ASSERT_EQ(Records(), 1u);
    // The saved 2 and the late 3 add up to 5, in the record as well as on the surviving pile.
    EXPECT_EQ(map->loots[0]->items[0].countValue, 5);
    std::vector<Loot*> piles = rt.FindAll<Loot>();
    ASSERT_EQ(piles.size(), 1u);
    EXPECT_EQ(piles[0]->items[0].countValue, 5);
}

TEST_F(Loots, APileDroppedOnAMineralRemovesItAFrameLater) {
    AddMineral("r_stone", {7, 3});
    ASSERT_NE(Open(), nullptr);
    NewPile()->Drop({7, 3}, Items(1));
    // The mineral still stands right after the drop, since its removal is deferred; the two steps
    // below let it happen.
    EXPECT_TRUE(MineralAt({7, 3})->gameObject().activeSelf());
    rt.Step(0.02f);
    rt.Step(0.02f);
    EXPECT_FALSE(MineralAt({7, 3})->gameObject().activeSelf());
}

TEST_F(Loots, AmeliaCollectsAPileAtNoCostInOneSecond) {
    AddCharacter(CharacterName::Amelia, {1, 1});
    SavedPile({6, 4}, 4);
    ASSERT_NE(Open(), nullptr);
    Loot* pile = rt.FindAll<Loot>()[0];
    // With none of this currency owned, the collection can succeed only if it costs nothing.
    Own("ss_000", 0);
    pile->OnClick();
    EXPECT_EQ(calls, (std::vector<std::string>{"bubble l_crop unlock ss_004 0"}));
    pile->OnClickHarvest();
    Character* amelia = CharacterOf(CharacterName::Amelia);
    ASSERT_TRUE(StepUntilPlaying(amelia, "Pick"));
    EXPECT_EQ(Has("m_01"), 0);
    // Steps just past one second, so the payment falls inside this window.
    rt.StepFor(1.1f, 0.05f);
    EXPECT_EQ(Has("m_01"), 4);
    EXPECT_EQ(Records(), 0u);
    EXPECT_FALSE(pile->gameObject().activeSelf());
    std::vector<std::string> mined;
    for (auto& line : journal.Take())
        if (line.rfind("3 ", 0) == 0) mined.push_back(line);
    EXPECT_EQ(mined, (std::vector<std::string>{"3 l_crop"}));
    EXPECT_EQ(calls.back(), "flyout overlay m_01 4");
}
