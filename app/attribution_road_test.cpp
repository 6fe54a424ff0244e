// The attribution reports in the started game: a player watches three rewarded ads and buys the first
// gem pack with taps, and the attribution service's record in the data folder holds each ad's revenue,
// the three-ad milestone and the purchase.
#include <gtest/gtest.h>

#include "app/island_game.h"
#include "hosted/attribution/embedded_attribution.h"
#include "hosted/store/store_service.h"
#include "shop/iap_purchase_road.h"

namespace isle::app {
namespace {

std::string Value(const hosted::AttributionEvent& e, const std::string& key) {
    for (const auto& [k, v] : e.values)
        if (k == key) return v;
    return "<none>";
}

TEST(AttributionRoad, ThreeAdsAndAGemPackLeaveTheirRevenueTheMilestoneAndThePurchaseInTheRecord) {
    IslandGame game("attribution-road");
    auto script = ShippedScript("watch_three_ads_and_buy_gem_1.tap");
    ASSERT_TRUE(script);
    const std::string out = RunScriptToEnd(*game.rt, *script, 120);
    const auto file = game.data / hosted::EmbeddedAttribution::FILE_NAME;
    const auto revenues = hosted::EmbeddedAttribution::ReadRevenues(file);
    ASSERT_EQ(revenues.size(), 3u) << out;
    float sum = 0;
    for (const auto& r : revenues) {
        EXPECT_GT(r.revenue, 0);
        sum += static_cast<float>(r.revenue);
    }
    const auto events = hosted::EmbeddedAttribution::ReadEvents(file);
    const hosted::AttributionEvent* milestone = nullptr;
    const hosted::AttributionEvent* iap = nullptr;
    bool hubMilestone = false;  // the ad hub's third rewarded ad, through the game's own wiring
    for (const auto& e : events) {
        if (e.name == "ads_view_count_3") milestone = &e;
        if (e.name == "af_iap") iap = &e;
        hubMilestone = hubMilestone || e.name == "watch_reward_3";
    }
    EXPECT_TRUE(hubMilestone) << out;
    ASSERT_NE(milestone, nullptr) << out;
    EXPECT_EQ(Value(*milestone, "total_ads_watched"), "3");
    EXPECT_FLOAT_EQ(std::stof(Value(*milestone, "revenue")), sum);
    ASSERT_NE(iap, nullptr) << out;
    auto product = shop::IAPPurchaseRoad::Get().store()->GetProduct(Value(*iap, "af_content_id"));
    ASSERT_TRUE(product) << "gem_1's store id";
    EXPECT_EQ(product->id, "isle.tier_1");
    EXPECT_EQ(Value(*iap, "af_revenue"), (product->localizedPrice * hosted::Decimal{7, 1}).Format(5));
    EXPECT_EQ(Value(*iap, "af_currency"), "USD");
}

}  // namespace
}  // namespace isle::app
