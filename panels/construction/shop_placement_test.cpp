#include "panels/construction/shop_placement.h"

#include "data/wrappers/data_wrapper_building.h"
#include "panels/construction/shop_island_fixture.h"

namespace isle::panels {
namespace {
using world::Cell;

struct BuyFromShop : testing::ShopIslandFixture {
    BuyFromShop() { Building("b_0_7", {6, 3}, 2, 2); }  // stands on the screen-centre cell (7, 4)
    world::BuildingObject* Placing() {
        auto* o = build().CurrentObject();
        return o ? dynamic_cast<world::BuildingObject*>(o) : nullptr;
    }
};

TEST_F(BuyFromShop, ABoughtBuildingIsPlacedBesideTheCentreAndPaidOnceOnConfirmOnly) {
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "yes" : "no");
        OpenShop();
        Coins(100);
        const int savesBefore = saves;
        ASSERT_NE(HouseRow("b_new"), nullptr);
        HouseRow("b_new")->button->onClick.Invoke();
        Steps(0.6f);
        EXPECT_FALSE(BuildingUI::Instance()->IsOpen());
        world::BuildingObject* b = Placing();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(build().State, world::BuildState::Building);
        const Cell at = b->CurrentCellPos();
        EXPECT_TRUE(world::IsometricPathFinding::Instance()->IsPositionEmpty(at, {2, 2})) << at.x << "," << at.y;
        EXPECT_LE(world::IsometricPathFinding::GetRadiusDistance(at, {7, 4}), 2);
        EXPECT_EQ(Coins(), 100) << "nothing is taken before the confirm";
        Steps(1.1f);
        const engine::Vec3 cam = camera->transform().position(), own = b->transform().position();
        EXPECT_NEAR(cam.x, own.x, 0.05f);
        EXPECT_NEAR(cam.y, own.y + 1.5f, 0.05f);

        const engine::Ref<engine::GameObject> alive(&b->gameObject());
        if (confirm) bar().Yes(); else bar().No();
        bar().Yes();  // the bar is gone: a second confirm pays nothing more
        Steps(0.1f);
        EXPECT_EQ(build().State, world::BuildState::Idle);
        if (!confirm) {
            EXPECT_FALSE(alive);
            EXPECT_EQ(Coins(), 100);
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(saves, savesBefore);
            continue;
        }
        EXPECT_EQ(Coins(), 70);
        EXPECT_EQ(calls, std::vector<std::string>{"spend coin 30 buy_building_b_new"});
        EXPECT_GT(saves, savesBefore);
        EXPECT_EQ(Get("b_new"), b);
        EXPECT_EQ(Occupied(*b), Rect(at, 2, 2));
    }
}

TEST_F(BuyFromShop, ShortOfCoinsTheCoinShopOpensAndNothingIsPlaced) {
    OpenShop();
    Coins(29);
    HouseRow("b_new")->button->onClick.Invoke();
    Steps(0.6f);
    EXPECT_FALSE(BuildingUI::Instance()->IsOpen());
    EXPECT_EQ(calls, std::vector<std::string>{"ShopCoinPanel"});
    EXPECT_EQ(build().State, world::BuildState::Idle);
    EXPECT_EQ(Coins(), 29);
}

TEST_F(BuyFromShop, AMissingTemplatePlacesNothingAndCostsNothing) {
    OpenShop();
    Coins(100);
    rt.scenes().templateDeliveries["b_new.prefab"].fails = true;
    HouseRow("b_new")->button->onClick.Invoke();
    Steps(0.6f);
    EXPECT_EQ(build().State, world::BuildState::Idle);
    EXPECT_EQ(Get("b_new"), nullptr);
    EXPECT_EQ(Coins(), 100);
}

}  // namespace
}  // namespace isle::panels
