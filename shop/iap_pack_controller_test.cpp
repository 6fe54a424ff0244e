// The pack catalogue: the first tier of a product id gives the price, and a pack or a tier that is not
// there is logged and priced 0.
#include "shop/iap_pack_controller.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/manager_container.h"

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

// A manager of an earlier group asks a pack's price while the container starts (a payer's class at the
// splash): the catalogue reads its texts then, instead of pricing the pack 0 with an error.
struct AsksAtStart : frame::GameManager {
    float price = -1;
    void Initialize() override {
        if (auto* catalogue = IAPPackController::Get()) price = catalogue->GetPackPriceByName("gem_1");
    }
    std::type_index GetManagerType() const override { return typeid(AsksAtStart); }
};

TEST(IAPPackController, APriceAskedBeforeTheContainerReachesTheCatalogueIsReadFromItsTexts) {
    engine::Runtime rt;
    rt.assets().Set("iap_tiers", R"([{"id":"t1","price":0.99}])");
    rt.assets().Set("iap_packs", R"({"packs":[{"name":"gem_1","id":"t1","items":["ss_001"],"amounts":[80]}]})");
    rt.assets().Set("coin_packs", R"({"packs":[]})");
    auto asks = std::make_shared<AsksAtStart>();
    engine::LogCapture log;
    auto* c = engine::GameObject::Create("Managers")->AddComponent<frame::ManagerContainer>();
    c->managerGroups = {{{asks}}, {{std::make_shared<IAPPackController>()}}};
    rt.StepFor(0.1f);
    ASSERT_TRUE(c->HasInit());
    EXPECT_FLOAT_EQ(asks->price, 0.99f);
    EXPECT_FALSE(log.Contains("No pack names")) << "nothing logged as missing";
    EXPECT_EQ(IAPPackController::Get()->packs.GetPackByName("gem_1")->amounts, std::vector<int>{80}) << "read once, kept";
}

}  // namespace
}  // namespace isle::shop
