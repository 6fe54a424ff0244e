#include "objects/supply/mineral_supply.h"

#include <gtest/gtest.h>

#include "objects/harvest_fixture.h"

using namespace isle;
using namespace isle::objects;
using namespace isle::objects::testing;

namespace {

TEST(SupplyPrices, AreComputedInSinglePrecisionInTheirOrder) {
    EXPECT_EQ(SupplyRules::QuestPrice(2.5f, 20, 3), 6);
    EXPECT_EQ(SupplyRules::QuestPrice(2.5f, 0, 3), 8);  // the full price shown beside it
    EXPECT_EQ(SupplyRules::FullPrice(5, 3), 15);
    EXPECT_EQ(SupplyRules::SalePrice(5, 3, 50), 8);
    EXPECT_EQ(SupplyRules::SalePrice(5, 3, 100), 0);
}

struct SupplyTest : HarvestFixture {
    static constexpr Cell CRATE{6, 4};
    SupplyTest() {
        json rows = json::parse(tables->assets["Config/ConfigResources"]);
        rows.push_back({{"id", "r_crate"}, {"cost", {{"id", "ss_001"}, {"count", "99"}}}, {"exp", 3},
                        {"rewards", json::array({{{"id", "m_01"}, {"count", "1"}}})}});
        tables->assets["Config/ConfigResources"] = rows.dump();
        tables->assets["Config/ConfigTools"] = R"([{"id":"t_01","gemPerOne":5,"craftTime":10,"createFrom":"b_smith"}])";
    }
    void AddCrate(Cell c, const std::string& reward, int amount, int sale) {
        json o = Object("crate", c, "MineralSupplyManual",
                        {{"id", "r_crate"}, {"rewardId", reward}, {"amount", amount}, {"sale", sale}});
        o["children"] = json::array({{{"name", "avatar"}, {"components", json::array({{{"type", "SpriteRenderer"}}})}},
                                     {{"name", "textReward"}, {"components", json::array({{{"type", "Text"}}})}},
                                     {{"name", "textOriginPrice"}, {"components", json::array({{{"type", "Text"}}})}}});
        prefabs.push_back(o);
    }
    MineralSupplyManual* Crate() { return dynamic_cast<MineralSupplyManual*>(MineralAt(CRATE)); }
};

TEST_F(SupplyTest, AFixedCrateSellsItsItemOnceAtItsDiscountAndLeavesTheDesignRowAlone) {
    AddCharacter(CharacterName::Amelia, {1, 1});
    AddCrate(CRATE, "t_01", 3, 50);
    ASSERT_NE(Open(), nullptr);
    MineralSupplyManual* crate = Crate();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->textOriginPrice->text, "15");
    EXPECT_EQ(crate->textReward->text, "3");
    EXPECT_EQ(crate->price, 8);
    EXPECT_EQ(crate->Data->cost.countValue, 8);
    EXPECT_EQ(crate->Data->exp, 3) << "copied from the design row";
    const data::ResourceData* design = data::ConfigWrapperResource::GetResourceData("r_crate");
    EXPECT_EQ(design->cost.countValue, 99);
    EXPECT_EQ(design->rewards.at(0).id, "m_01");

    Own("ss_001", 10);
    crate->OnClick();
    EXPECT_EQ(calls.back(), "bubble crate unlock ss_001 8");
    bus.Take();
    crate->CompleteHarvestResource(false);
    EXPECT_EQ(Has("ss_001"), 2);
    EXPECT_EQ(Has("t_01"), 3);
    EXPECT_EQ(Achievement(data::AchievementType::StartCrafting, "t_01"), 3);
    const auto lines = bus.Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "OnStartCrafting t_01 3"), lines.end());

    // Bought once: the next load leaves it hidden.
    Open();
    rt.Step(0.02f);
    EXPECT_FALSE(MineralAt(CRATE)->gameObject().activeSelf());
}

TEST_F(SupplyTest, ExactlyQuotaPurchasesADayAcrossRestarts) {
    Start();
    now = 10 * 86400 + 3600;
    SupplyData row;
    row.quota = 1;
    EXPECT_TRUE(SupplyRules::CheckQuota(row));
    SupplyRules::CountPurchase();
    EXPECT_FALSE(SupplyRules::CheckQuota(row));
    now += 3600 * 20;  // later the same UTC day
    EXPECT_FALSE(SupplyRules::CheckQuota(row));
    now += 3600 * 4;  // the next UTC day
    EXPECT_TRUE(SupplyRules::CheckQuota(row));
    SupplyRules::CountPurchase();
    EXPECT_EQ(frame::PlayerPrefController::SupplyPurchaseToday(), 1);
    EXPECT_FALSE(SupplyRules::CheckQuota(row));
}

}  // namespace
