// Banks, bought packs, growth-pack claims and the wishing tree.
#include "data/wrappers/data_wrapper_offer.h"

#include "data/wrappers/data_wrapper_state_fixture.h"

namespace isle::data {
namespace {

// Runs the offer wrappers on a started fixture whose pack table, prices, player class and save
// counter stand behind the data links. Tests change those tables between calls to show which
// values are stored in the record and which are looked up again.
struct Offers : testing::StateWrapperFixture {
    void SetUp() override { Start(); }
};

TEST_F(Offers, EachBankTakesItsTargetFromItsPackOnceAndAsksForASave) {
    // The second amount, 5, is there to show that only the first becomes the target.
    packs["energy_bank"] = {"energy_bank", {300, 5}};
    packs["piggy_bank"] = {"piggy_bank", {1200}};
    EXPECT_EQ(DataWrapperEnergyBank::GetPiggyTarget(), 300);
    EXPECT_EQ(DataWrapperPiggy::GetPiggyTarget(), 1200);
    // One request for each of the two target reads.
    EXPECT_EQ(saves, 2);
    packs["energy_bank"].amounts = {999};
    EXPECT_EQ(DataWrapperEnergyBank::GetPiggyTarget(), 300);  // a target, once set, stays

    // One below the target is not full; reaching 300 exactly is.
    DataWrapperEnergyBank::SetPiggyProgress(299);
    EXPECT_FALSE(DataWrapperEnergyBank::HasPiggyMax());
    DataWrapperEnergyBank::SetPiggyProgress(300);
    EXPECT_TRUE(DataWrapperEnergyBank::HasPiggyMax());
    // The energy bank's progress must not reach the other bank's record.
    EXPECT_EQ(data.piggyBankState.progress, 0);
    DataWrapperPiggy::SetPiggyFullTimeStamp(11);
    DataWrapperPiggy::SetPiggyHideTimeStamp(12);
    DataWrapperPiggy::SetHasShowTut(true);
    EXPECT_EQ(data.piggyBankState.fullTimeStamp, 11);
    EXPECT_EQ(DataWrapperPiggy::GetPiggyHideTimeStamp(), 12);
    EXPECT_TRUE(DataWrapperPiggy::HasShowTut());
    EXPECT_FALSE(DataWrapperEnergyBank::HasShowTut());
}

TEST_F(Offers, ABankWithoutItsPackKeepsWaitingForIt) {
    engine::LogCapture log;
    EXPECT_EQ(DataWrapperPiggy::GetPiggyTarget(), 0);
    EXPECT_TRUE(log.Contains("no catalogue pack piggy_bank"));
    // The failed read left the target at 0, so the pack is picked up as soon as it exists.
    packs["piggy_bank"] = {"piggy_bank", {50}};
    EXPECT_EQ(DataWrapperPiggy::GetPiggyTarget(), 50);
}

TEST_F(Offers, BoughtPacksAddUpTheirPricesAndTheClassGatesRemoveAds) {
    prices = {{"starter", 4.99f}, {"coins_s", 0.99f}};
    EXPECT_FALSE(DataWrapperIAP::HasBoughtIAP());
    // "starter" counts twice and "gone", which has no price, adds nothing: 4.99 + 0.99 + 4.99 =
    // 10.97.
    for (const char* p : {"starter", "coins_s", "starter", "gone"}) DataWrapperIAP::BuyIAP(p);
    EXPECT_TRUE(DataWrapperIAP::HasBoughtPack("coins_s"));
    EXPECT_FALSE(DataWrapperIAP::HasBoughtPack("vip"));
    EXPECT_NEAR(DataWrapperIAP::GetTotalIAPBought(), 10.97f, 1e-4f);
    // Classes 3 and 4 sit on either side of the limit.
    for (auto [level, can] : {std::pair{3, false}, {4, true}, {6, true}}) {
        classify = level;
        EXPECT_EQ(DataWrapperIAP::CanRemoveAd(), can) << level;
    }
}

TEST_F(Offers, GrowthClaimsAndWishingTreeFlagsAreRecorded) {
    DataWrapperGrowthPack::ClaimPack(2);
    // The same index again is stored as a second claim, so the total is 2.
    DataWrapperGrowthPack::ClaimPack(2);
    EXPECT_EQ(DataWrapperGrowthPack::TotalPackClaimed(), 2);
    EXPECT_TRUE(DataWrapperGrowthPack::HasClaimedPack(2));
    EXPECT_FALSE(DataWrapperGrowthPack::HasClaimedPack(1));

    DataWrapperWishingTree::InitWishingTree();
    // Still a single request: the two claims above asked for none.
    EXPECT_EQ(saves, 1);
    DataWrapperWishingTree::SetHasWatchAds(true);
    EXPECT_TRUE(data.wishingTreeState.hasWatchAds);
    EXPECT_FALSE(DataWrapperWishingTree::HasShowTut());
}

}  // namespace
}  // namespace isle::data
