#include "objects/mineral.h"

#include <gtest/gtest.h>

#include "objects/harvest_fixture.h"

using namespace isle;
using namespace isle::objects;
using namespace isle::objects::testing;

namespace {

struct MineralHarvest : HarvestFixture {
    static constexpr Cell AMELIA{1, 1};
    static constexpr Cell STONE{6, 4};
};

}  // namespace

TEST_F(MineralHarvest, ATapToTheCompletionRunsInOrderAndPaysOnce) {
    AddCharacter(CharacterName::Amelia, AMELIA);
    AddMineral("r_stone", STONE, {{"harvestAnimation", "Mine"}});
    AddCloud("cloud_near", {8, 4});
    ASSERT_NE(Open(), nullptr);
    Own("ss_000", 10);
    Mineral* stone = MineralAt(STONE);
    ASSERT_NE(stone, nullptr);
    Character* amelia = CharacterOf(CharacterName::Amelia);
    std::vector<int> countsSeenBy3;
    journal.onMessage = [&](const frame::Message& m) {
        if (m.type == frame::QenMessageType::OnMiningResource) countsSeenBy3 = {Has("ss_000"), Has("m_01")};
    };

    journal.Take();
    stone->OnClick();
    EXPECT_EQ(calls, (std::vector<std::string>{"bubble r_stone unlock ss_000 5"}));
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"29", "0"}));
    stone->OnClickHarvest();
    EXPECT_TRUE(stone->isHarvesting);
    EXPECT_EQ(Has("ss_000"), 10);  // nothing is paid before the completion
    const int savesBefore = saves;

    ASSERT_TRUE(StepUntilPlaying(amelia, "Mine"));
    EXPECT_EQ(world::IsometricPathFinding::GetDistance(amelia->CellPos(), STONE), 1);
    amelia->anim->animator->FireEvent("start_farm");
    amelia->anim->animator->FireEvent("start_farm");  // a second event pays nothing more

    EXPECT_EQ(Has("ss_000"), 5);
    EXPECT_EQ(Has("m_01"), 2);
    // 0 is the inventory's own change message.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"0", "62 energyScore 5", "0", "3 r_stone (6,4)"}));
    EXPECT_EQ(countsSeenBy3, (std::vector<int>{5, 2}));
    EXPECT_EQ(calls.back(), "flyout m_01 2");
    EXPECT_FALSE(stone->gameObject().activeSelf());
    EXPECT_NE(map->resourceDict.at(data::Vector2IntSerializable(6, 4))->timeStampHarvest, 0);
    EXPECT_EQ(Achievement(data::AchievementType::MiningResource, "r_stone"), 1);
    EXPECT_GT(saves, savesBefore);
    rt.StepFor(2, 0.1f);
    bool cloudShown = true;
    for (world::Cloud* cloud : rt.FindAll<world::Cloud>(true))
        if (cloud->CellPos == Cell{8, 4}) cloudShown = cloud->gameObject().activeSelf();
    EXPECT_FALSE(cloudShown);
    EXPECT_FALSE(amelia->IsHarvesting());
}
