// The pack catalogue: the first tier of a product id gives the price, and a pack or a tier that is not
// there is logged and priced 0.
#include "shop/iap_pack_controller.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::shop {
namespace {

TEST(IAPPackController, TheFirstTierOfAnIdPricesItsPacksAndMissingOnesAreLogged) {
    engine::Runtime rt;
    rt.assets().Set("iap_tiers", R"([{"id":"t1","price":0.99},{"id":"t1","price":5.0},{"id":"t2","price":1.99}])");
    rt.assets().Set("iap_packs", R"({"packs":[{"name":"gem_1","id":"t1","items":["ss_001"],"amounts":[80]},
                                              {"name":"gem_1","id":"t2"},{"name":"odd","id":"t9"}]})");
    rt.assets().Set("coin_packs", R"({"packs":[{"name":"coin_1","price":10,"items":["ss_003"],"amounts":[500]}]})");
    IAPPackController catalogue;
    catalogue.Initialize();
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(catalogue.GetPackPriceByName("gem_1"), 0.99f) << "the first pack and the first tier of a name win";
    EXPECT_EQ(catalogue.GetPackByName("gem_1")->amounts, std::vector<int>{80});
    EXPECT_EQ(catalogue.GetCoinPackByName("coin_1")->price, 10);
    EXPECT_EQ(catalogue.GetPackByName("coin_1"), nullptr) << "coin packs are not store packs";
    EXPECT_EQ(catalogue.GetPackPriceByName("none"), 0);
    EXPECT_TRUE(log.Contains("No pack names none"));
    EXPECT_EQ(catalogue.GetPackPriceByName("odd"), 0);
    EXPECT_TRUE(log.Contains("No pack tier id t9"));
}

}  // namespace
}  // namespace isle::shop
