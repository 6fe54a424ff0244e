/*
 * Drives the decoration tab and the decoration storage tab through the real shop, placement bar
 * and saved data. A test typically opens the shop, sets the owned items, clicks a row and steps
 * time until the placement stands, then answers yes or no on the bar. The checks cover what was
 * paid, what is on the map, what is saved and whether another copy follows. Time has to be stepped
 * by hand, as both the first placement and the repeats come with a delay.
 */
#include "panels/construction/decoration_tab.h"

#include "data/wrappers/data_wrapper_decoration.h"
#include "data/wrappers/data_wrapper_item.h"
#include "objects/objects_install.h"
#include "objects/decor/decoration.h"
#include "objects/object_components.h"
#include "panels/construction/shop_island_fixture.h"
#include "world/map/map_manager.h"

namespace isle::panels {
namespace {

// d_x costs one m_01 and allows three copies; d_hi opens at level 9; d_off is not sold; d_lv, built up
// to level 2, is only ever taken out of storage.
struct BuyDecoration : testing::ShopIslandFixture {
    // The table is replaced in the constructor, which the test framework runs before SetUp, so the
    // configs load these rows.
    BuyDecoration() {
        objects::InstallObjects(rt);
        tables->assets["Config/ConfigDecorations"] = R"([
            {"id":"d_x","level":1,"unlockLevel":1,"maxQuantity":3,"cost":{"id":"m_01","count":"1"}},
            {"id":"d_hi","level":1,"unlockLevel":9,"maxQuantity":3,"cost":{"id":"ss_003","count":"5"}},
            {"id":"d_off","level":1,"unlockLevel":1,"maxQuantity":3,"canBuy":false,"cost":{"id":"ss_003","count":"5"}},
            {"id":"d_lv","level":1,"unlockLevel":1,"maxQuantity":3,"canBuy":false},{"id":"d_lv","level":2}])";
        // Templates exist for just the two kinds that get placed; d_hi and d_off serve as table
        // rows only.
        Template("d_x", "Decoration", {{"id", "d_x"}, {"size", {1, 1}}});
        Template("d_lv", "Decoration", {{"id", "d_lv"}, {"size", {1, 1}}});
    }
    // Null both when nothing is being placed and when the placed object is not a decoration.
    objects::Decoration* Placed() { return dynamic_cast<objects::Decoration*>(build().CurrentObject()); }
    static std::shared_ptr<data::DecorationState> State(const std::string& currentID) {
        return data::DataWrapperDecoration::GetDecorationStateByCurrentID(currentID);
    }
    TabDecoration* Tab() { return BuildingUI::Instance()->TabOf<TabDecoration>(NotiController::BuyDecor); }
    DecorationElement* Row(const std::string& id) { return Tab()->Row(id); }
    bool Placing() { return build().CurrentObject() != nullptr; }
    // Goes through the button's event, so the listener wired in Build is covered too. The 0.6 s
    // leave time for the shop to close and the copy to appear.
    void Buy(const std::string& id) {
        Row(id)->button->onClick.Invoke();
        Steps(0.6f);
    }
};

TEST_F(BuyDecoration, RowsShowTheirLockAndCopiesStoredCopiesCounting) {
    OpenShop(NotiController::Building);
    // Stored before the decoration tab is shown, because rows count their copies when the tab is
    // enabled: one stored and none placed gives "1/3".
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
    // Leaving the tab and coming back enables it again; without that the row would still show the
    // old count.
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
    // Bringing a copy into placement charges nothing; the price is taken by the confirm below.
    EXPECT_EQ(Owned("m_01"), 2);
    bar().Yes();
    EXPECT_EQ(Owned("m_01"), 1);
    EXPECT_EQ(calls.size(), 1u) << "one spend logged";
    // Half of the 0.1 s repeat delay, so the next copy must not be there yet. The longer step that
    // follows takes the total to 0.35 s.
    Steps(0.05f);
    EXPECT_FALSE(Placing()) << "the next copy comes 0.1 s later";
    Steps(0.3f);
    ASSERT_TRUE(Placing());
    bar().Yes();
    EXPECT_EQ(Owned("m_01"), 0);
    // Well past the repeat delay, so a copy that was still scheduled would have appeared.
    Steps(0.5f);
    EXPECT_FALSE(Placing()) << "out of the item";
}

TEST_F(BuyDecoration, ACancelCostsNothingAndEndsTheChain) {
    OpenShop(NotiController::BuyDecor);
    Own("m_01", 5);
    Buy("d_x");
    ASSERT_TRUE(Placing());
    bar().No();
    // The wait gives a chain that had survived the cancel time to bring another copy.
    Steps(0.5f);
    EXPECT_FALSE(Placing());
    EXPECT_EQ(Owned("m_01"), 5);
    // The bar's stop hook has cleared the current row, which is what ends the chain.
    EXPECT_EQ(Tab()->currentDecorationElement.get(), nullptr);
}

TEST_F(BuyDecoration, ShortOfTheItemTheShopOfItsCurrencyOpens) {
    OpenShop(NotiController::BuyDecor);
    // d_x costs one m_01, so owning none makes the click take the shop branch instead of a
    // placement.
    Own("m_01", 0);
    Buy("d_x");
    EXPECT_FALSE(BuildingUI::Instance()->IsOpen());
    EXPECT_FALSE(Placing());
    EXPECT_EQ(calls, std::vector<std::string>{"ShopPanel"}) << "not coins: the gem shop";
}

TEST_F(BuyDecoration, ABoughtCopyConfirmedIsADecorationOnTheMapWithItsSavedState) {
    OpenShop(NotiController::BuyDecor);
    Own("m_01", 1);
    Buy("d_x");
    objects::Decoration* d = Placed();
    ASSERT_NE(d, nullptr);
    // Copied now, as the saved state is looked up by this instance id before and after the
    // confirm.
    const std::string instance = d->currentID;
    EXPECT_EQ(State(instance), nullptr) << "not saved while it is only shown where it would stand";
    // The object already carries a state while it is being placed, although the saved data has
    // none for it yet.
    ASSERT_NE(d->state, nullptr);
    EXPECT_EQ(d->state->level, 1) << "the kind's highest level";
    bar().Yes();
    // One frame passes before the saved state is read.
    rt.Step(DT);
    ASSERT_NE(State(instance), nullptr);
    EXPECT_EQ(State(instance)->level, 1);
    EXPECT_FALSE(State(instance)->isInStorage);
    // The saved position must map to the cell where the object stands, not merely be present.
    EXPECT_EQ(world::ToCell(State(instance)->position), d->CurrentCellPos());
    EXPECT_EQ(world::MapManager::Instance()->GetAllDecorOnMapById("d_x"), std::vector<world::Decoration*>{d});
    EXPECT_EQ(Owned("m_01"), 0);
}

TEST_F(BuyDecoration, AStorageRowPlacesTheStoredInstanceAtItsLevelAndOnlyAConfirmTakesItOut) {
    OpenShop(NotiController::Building);
    // Creates a placed instance at level 2 and then puts it away, which leaves one stored copy
    // with its own saved state. Level 2 shows that the stored level is kept through the placement.
    data::DataWrapperDecoration::CreateNewDecorationState("d_lv", "d_lv_001", {0, 0}, false, 2);
    data::DataWrapperDecoration::PutDecorationAway("d_lv", "d_lv_001", {0, 0});
    // The cancel has to come first: it must leave the stored copy untouched for the second pass,
    // whose confirm uses it up.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "yes" : "no");
        BuildingUI::Instance()->Show(NotiController::DecorStorage);
        auto* tab = BuildingUI::Instance()->TabOf<TabStorage>(NotiController::DecorStorage);
        ASSERT_FALSE(tab->elements.empty());
        tab->elements[0]->OnClick();
        Steps(0.6f);
        EXPECT_FALSE(BuildingUI::Instance()->IsOpen());
        objects::Decoration* d = Placed();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->currentID, "d_lv_001");
        if (confirm) bar().Yes(); else bar().No();
        Steps(0.3f);
        // Read again in each pass, after the answer on the bar has taken effect.
        const data::StoreObject& stored = data::DataWrapperStorage::GetObjectInStorage("d_lv");
        ASSERT_NE(State("d_lv_001"), nullptr) << "a cancel keeps the stored state";
        EXPECT_EQ(State("d_lv_001")->level, 2);
        EXPECT_EQ(State("d_lv_001")->isInStorage, !confirm);
        EXPECT_EQ(stored.countValue, confirm ? 0 : 1);
        EXPECT_EQ(stored.currentIDs.size(), confirm ? 0u : 1u);
        // The cancelled object must have left the map as well as the placement.
        EXPECT_EQ(world::MapManager::Instance()->GetAllDecorOnMapById("d_lv").size(), confirm ? 1u : 0u);
        // A copy from storage does not start the repeat that a bought one does.
        EXPECT_FALSE(Placing()) << "one copy only";
    }
}

TEST_F(BuyDecoration, AStoredEntryWithoutAnInstancePlacesNothing) {
    OpenShop(NotiController::Building);
    data::DataWrapperStorage::AddObjectToStorage("d_lv", "", 1);
    BuildingUI::Instance()->Tab(NotiController::DecorStorage);
    auto* tab = BuildingUI::Instance()->TabOf<TabStorage>(NotiController::DecorStorage);
    ASSERT_FALSE(tab->elements.empty());
    tab->elements[0]->OnClick();
    Steps(0.6f);
    EXPECT_FALSE(Placing());
    // The refused click must not use up the stored entry.
    EXPECT_EQ(data::DataWrapperStorage::GetObjectInStorage("d_lv").countValue, 1);
}

}  // namespace
}  // namespace isle::panels
