#include "panels/construction/decoration_tab.h"

#include "data/wrappers/data_wrapper_item.h"
#include "panels/construction/shop_island_fixture.h"

namespace isle::panels {
namespace {

// d_x costs one m_01 and allows three copies; d_hi opens at level 9; d_off is not sold. The bought copy
// stands in as a movable building of the decoration's id.
struct BuyDecoration : testing::ShopIslandFixture {
    BuyDecoration() {
        tables->assets["Config/ConfigDecorations"] = R"([
            {"id":"d_x","level":1,"unlockLevel":1,"maxQuantity":3,"cost":{"id":"m_01","count":"1"}},
            {"id":"d_hi","level":1,"unlockLevel":9,"maxQuantity":3,"cost":{"id":"ss_003","count":"5"}},
            {"id":"d_off","level":1,"unlockLevel":1,"maxQuantity":3,"canBuy":false,"cost":{"id":"ss_003","count":"5"}}])";
        Template("d_x.prefab", "BuildingObject", {{"id", "d_x"}, {"size", {1, 1}}});
    }
    TabDecoration* Tab() { return BuildingUI::Instance()->TabOf<TabDecoration>(NotiController::BuyDecor); }
    DecorationElement* Row(const std::string& id) { return Tab()->Row(id); }
    bool Placing() { return build().CurrentObject() != nullptr; }
    void Buy(const std::string& id) {
        Row(id)->button->onClick.Invoke();
        Steps(0.6f);
    }
};

TEST_F(BuyDecoration, RowsShowTheirLockAndCopiesStoredCopiesCounting) {
    OpenShop(NotiController::Building);
    data::DataWrapperStorage::AddObjectToStorage("d_x", "d_x_1", 1);
    BuildingUI::Instance()->Tab(NotiController::BuyDecor);
    ASSERT_NE(Row("d_x"), nullptr);
    EXPECT_EQ(Row("d_off"), nullptr) << "not sold";
    EXPECT_EQ(Row("d_x")->textQuantity->text, "1/3");
    EXPECT_TRUE(Row("d_x")->unlockPanel->activeSelf());
    EXPECT_TRUE(Row("d_x")->button->interactable());
    EXPECT_TRUE(Row("d_hi")->lockPanel->activeSelf());
    EXPECT_FALSE(Row("d_hi")->button->interactable());
    data::DataWrapperStorage::AddObjectToStorage("d_x", "d_x_2", 1);
    data::DataWrapperStorage::AddObjectToStorage("d_x", "d_x_3", 1);
    BuildingUI::Instance()->Tab(0);
    BuildingUI::Instance()->Tab(NotiController::BuyDecor);
    EXPECT_FALSE(Row("d_x")->gameObject().activeSelf()) << "three stored copies reach the limit";
    EXPECT_TRUE(Row("d_x")->isOverLimit);
}

TEST_F(BuyDecoration, APaidConfirmBringsTheNextCopyUntilTheItemRunsOut) {
    OpenShop(NotiController::BuyDecor);
    Own("m_01", 2);
    Buy("d_x");
    EXPECT_FALSE(BuildingUI::Instance()->IsOpen());
    ASSERT_TRUE(Placing());
    EXPECT_EQ(Owned("m_01"), 2);
    bar().Yes();
    EXPECT_EQ(Owned("m_01"), 1);
    EXPECT_EQ(calls.size(), 1u) << "one spend logged";
    Steps(0.05f);
    EXPECT_FALSE(Placing()) << "the next copy comes 0.1 s later";
    Steps(0.3f);
    ASSERT_TRUE(Placing());
    bar().Yes();
    EXPECT_EQ(Owned("m_01"), 0);
    Steps(0.5f);
    EXPECT_FALSE(Placing()) << "out of the item";
}

TEST_F(BuyDecoration, ACancelCostsNothingAndEndsTheChain) {
    OpenShop(NotiController::BuyDecor);
    Own("m_01", 5);
    Buy("d_x");
    ASSERT_TRUE(Placing());
    bar().No();
    Steps(0.5f);
    EXPECT_FALSE(Placing());
    EXPECT_EQ(Owned("m_01"), 5);
    EXPECT_EQ(Tab()->currentDecorationElement.get(), nullptr);
}

TEST_F(BuyDecoration, ShortOfTheItemTheShopOfItsCurrencyOpens) {
    OpenShop(NotiController::BuyDecor);
    Own("m_01", 0);
    Buy("d_x");
    EXPECT_FALSE(BuildingUI::Instance()->IsOpen());
    EXPECT_FALSE(Placing());
    EXPECT_EQ(calls, std::vector<std::string>{"ShopPanel"}) << "not coins: the gem shop";
}

}  // namespace
}  // namespace isle::panels
