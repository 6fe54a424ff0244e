/*
 * Buys through the shop's own buttons on a real island and follows each purchase to the placement
 * bar's yes or no. The shop is opened, coins are set, a row is clicked, and time is stepped so
 * that the shop closes and the template arrives; only then is there a current object to examine.
 * Coins, recorded calls, saves and occupied cells show what a purchase cost and left behind. The
 * second half sends the message of a built plot and checks where the next one is offered.
 */
#include "panels/construction/shop_placement.h"

#include "data/config/config_wrapper_tree.h"
#include "data/wrappers/data_wrapper_building.h"
#include "panels/construction/construction_links.h"
#include "panels/construction/animal_tree_tabs.h"
#include "world/map_objects/animal.h"
#include "world/map_objects/farm.h"
#include "world/map_objects/tree.h"
#include "panels/construction/shop_island_fixture.h"

namespace isle::panels {
namespace {
using world::Cell;

struct BuyFromShop : testing::ShopIslandFixture {
    // A 2 x 2 building from (6, 3) covers x 6 to 7 and y 3 to 4, so the start cell is taken and
    // the search has to find another.
    BuyFromShop() { Building("b_0_7", {6, 3}, 2, 2); }  // stands on the screen-centre cell (7, 4)
    // Gives null both when nothing is being placed and when the object is not a building.
    world::BuildingObject* Placing() {
        auto* o = build().CurrentObject();
        return o ? dynamic_cast<world::BuildingObject*>(o) : nullptr;
    }
};

TEST_F(BuyFromShop, ABoughtBuildingIsPlacedBesideTheCentreAndPaidOnceOnConfirmOnly) {
    // The cancel comes first: it must leave calls empty and the island as it was, so the confirm
    // can run on the same fixture.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "yes" : "no");
        OpenShop();
        Coins(100);
        // Opening the island may have saved already, so only the difference counts.
        const int savesBefore = saves;
        ASSERT_NE(HouseRow("b_new"), nullptr);
        HouseRow("b_new")->button->onClick.Invoke();
        // Long enough for the shop to close and the template to arrive.
        Steps(0.6f);
        EXPECT_FALSE(BuildingUI::Instance()->IsOpen());
        world::BuildingObject* b = Placing();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(build().State, world::BuildState::Building);
        const Cell at = b->CurrentCellPos();
        // Checks the whole 2 x 2 block, not just the cell the building is anchored to.
        EXPECT_TRUE(world::IsometricPathFinding::Instance()->IsPositionEmpty(at, {2, 2})) << at.x << "," << at.y;
        EXPECT_LE(world::IsometricPathFinding::GetRadiusDistance(at, {7, 4}), 2);
        EXPECT_EQ(Coins(), 100) << "nothing is taken before the confirm";
        // Lets the camera finish its move before its position is compared.
        Steps(1.1f);
        const engine::Vec3 cam = camera->transform().position(), own = b->transform().position();
        EXPECT_NEAR(cam.x, own.x, 0.05f);
        // The camera does not centre on a bought building but comes to rest 1.5 above it.
        EXPECT_NEAR(cam.y, own.y + 1.5f, 0.05f);

        // The reference turns empty when the object is destroyed, while the plain pointer b must
        // not be used after a cancel.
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
        // 100 - 30, taken once although Yes was called twice.
        EXPECT_EQ(Coins(), 70);
        EXPECT_EQ(calls, std::vector<std::string>{"spend coin 30 buy_building_b_new"});
        EXPECT_GT(saves, savesBefore);
        EXPECT_EQ(Get("b_new"), b);
        // The building occupies the very cells it was offered on, so the confirm did not shift it.
        EXPECT_EQ(Occupied(*b), Rect(at, 2, 2));
    }
}

// Adds an animal and a tree with a table row and a template each; the template's type decides
// which kind of object arrives.
struct BuyLiving : BuyFromShop {
    BuyLiving() {
        tables->assets["Config/ConfigAnimals"] =
            R"([{"id":"a_cow","unlockLevel":1,"cost":{"id":"ss_003","count":"20"},"levelLimits":[{"level":1,"limit":2}]}])";
        tables->assets["Config/ConfigTrees"] =
            R"([{"id":"tr_1","level":1,"unlockLevel":1,"cost":15,"levelLimits":[{"level":1,"limit":3}]}])";
        Template("a_cow", world::Animal::TYPE_NAME, {{"id", "a_cow"}});
        Template("tr_1", world::Tree::TYPE_NAME, {{"id", "tr_1"}});
    }
};

TEST_F(BuyLiving, AnAnimalAndATreeArePlacedAsTheirOwnKindAndPaidOnConfirm) {
    struct Case {
        int tab;
        const char* id;
        int price;
        int sounds;  // the animal's own sound as it enters placement
    } cases[] = {{NotiController::Animal, "a_cow", 20, 1}, {NotiController::Tree, "tr_1", 15, 0}};
    int played = 0;
    // Counts only the cow's sound, so the tree's case expects 0.
    ConstructionLinks::Get().AnimalPlaySound = [&](world::Animal& a) { played += a.id == "a_cow"; };
    OpenShop();
    // The tree table is loaded by hand before the loop shows the tree tab, whose row is read from
    // it.
    configs.push_back(std::make_unique<data::ConfigWrapperTree>());
    configs.back()->LoadConfig(data::MakeFakeSource(tables));
    // Carried from case to case: 100, then 80 after the cow, then 65 after the tree.
    int coins = 100;
    Coins(coins);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        played = 0;
        BuildingUI::Instance()->Show(c.tab);
        // Stays empty if the tab has no such row, which the assertion below reports before the
        // click.
        engine::Ref<engine::Button> button;
        if (c.tab == NotiController::Animal) {
            if (auto* row = BuildingUI::Instance()->TabOf<TabAnimal>(c.tab)->Row(c.id)) button = row->button;
        } else if (auto* row = BuildingUI::Instance()->TabOf<TabTree>(c.tab)->Row(c.id)) {
            button = row->button;
        }
        ASSERT_TRUE(button);
        button->onClick.Invoke();
        Steps(0.6f);
        world::MoveableObject* o = build().CurrentObject();
        ASSERT_NE(o, nullptr);
        // The id alone would not show a wrong kind, so the component itself is looked up.
        const bool ownKind = c.tab == NotiController::Animal ? o->gameObject().GetComponent<world::Animal>() != nullptr
                                                             : o->gameObject().GetComponent<world::Tree>() != nullptr;
        EXPECT_TRUE(ownKind);
        EXPECT_EQ(played, c.sounds);
        EXPECT_EQ(Coins(), coins);
        bar().Yes();
        Steps(0.1f);
        coins -= c.price;
        EXPECT_EQ(build().State, world::BuildState::Idle);
        EXPECT_EQ(Coins(), coins);
        // After the confirm the object's origin is the cell it stands on, and the grid lists it
        // there.
        EXPECT_EQ(o->OriginPos, o->CurrentCellPos());
        EXPECT_TRUE(world::GridBuildSystem::Instance()->GetAllObjectAtTile(o->OriginPos).Contains(&o->gameObject()));
    }
}

TEST_F(BuyFromShop, ShortOfCoinsTheCoinShopOpensAndNothingIsPlaced) {
    OpenShop();
    // One coin short of the price of 30.
    Coins(29);
    HouseRow("b_new")->button->onClick.Invoke();
    Steps(0.6f);
    EXPECT_FALSE(BuildingUI::Instance()->IsOpen());
    // The coin shop is the only call recorded, so no spend was logged.
    EXPECT_EQ(calls, std::vector<std::string>{"ShopCoinPanel"});
    EXPECT_EQ(build().State, world::BuildState::Idle);
    EXPECT_EQ(Coins(), 29);
}

TEST_F(BuyFromShop, AMissingTemplatePlacesNothingAndCostsNothing) {
    OpenShop();
    Coins(100);
    // The load ends without an object. The price step is handed to the bar only after an arrival,
    // so it is not reached.
    rt.scenes().templateDeliveries["b_new"].fails = true;
    HouseRow("b_new")->button->onClick.Invoke();
    Steps(0.6f);
    EXPECT_EQ(build().State, world::BuildState::Idle);
    EXPECT_EQ(Get("b_new"), nullptr);
    EXPECT_EQ(Coins(), 100);
}

}  // namespace
}  // namespace isle::panels

namespace isle::panels {
namespace {

// The plot chain on the building fixture's island (zone 0 is x < 10): a plot placed at (4, 4) and the
// sides of it blocked in turn.
struct ChainCase {
    // Anchor cells, each blocking one side of the plot.
    std::vector<Cell> blocked;  // 2 x 2 buildings
    std::optional<Cell> offered;  // none: near the screen centre
    int coins = 100;
    // False where no further plot may be offered.
    bool placed = true;
};
struct PlotChain : testing::ShopIslandFixture, ::testing::WithParamInterface<ChainCase> {
    PlotChain() {
        std::string rows = tables->assets["Config/ConfigBuildings"];
        // Drops the array's closing bracket so that the new rows can be appended; the added text
        // closes it again.
        rows.pop_back();
        rows += R"(,{"id":"b_0_1","level":0,"cost":50},{"id":"b_0_1","level":1,"cost":50}])";
        tables->assets["Config/ConfigBuildings"] = rows;
        Template("b_0_1", world::Farm::TYPE_NAME, {{"size", {2, 2}}});
        // Numbers the blocking buildings from b_0_7 upwards, which gives each its own id and keeps
        // clear of the plot's b_0_1.
        int n = 0;
        for (Cell c : GetParam().blocked) Building("b_0_" + std::to_string(7 + n++), c, 2, 2);
    }
};

TEST_P(PlotChain, APlacedPlotOffersTheNextOnTheFirstFreeSide) {
    OpenShop();
    ConstructionLinks::Get().GetFarmCount = [] { return 1; };
    Coins(GetParam().coins);
    BuildingUI::Instance()->Close(false);
    Steps(0.6f);
    auto* plot = engine::GameObject::Create("plot")->AddComponent<world::Farm>();
    // The neighbouring cells follow from this position and size: 4 + 2 = 6 to the right, 4 - 2 = 2
    // to the left, and the same in y.
    plot->area->position = {4, 4};
    plot->area->size = {2, 2};
    frame::ManagerContainer::GetManager<frame::MessageManager>()->SendMessage(
        frame::Message(frame::QenMessageType::OnBuildHouse, std::string("b_0_1"), 1, engine::Ref<world::Farm>(plot)));
    Steps(0.3f);
    auto* next = build().CurrentObject();
    // Works both ways: an offer must come when one is expected, and none may come when coins are
    // short.
    ASSERT_EQ(next != nullptr, GetParam().placed);
    if (!next) return;
    const Cell at = next->CurrentCellPos();
    // With all four sides taken the offer falls back to the search around the screen centre, so
    // only its distance from (7, 4) is fixed.
    if (GetParam().offered) EXPECT_EQ(at, *GetParam().offered);
    else EXPECT_LE(world::IsometricPathFinding::GetRadiusDistance(at, {7, 4}), 2) << at.x << "," << at.y;
    bar().Yes();
    Steps(0.1f);
    EXPECT_EQ(Coins(), GetParam().coins - 50) << "a chained plot carries the plot price";
}

// Each case blocks one side more than the one before, which fixes the order right, left, lower y,
// higher y. The last leaves all sides free but has 49 coins against a price of 50, so nothing is
// offered.
INSTANTIATE_TEST_SUITE_P(Sides, PlotChain,
                         ::testing::Values(ChainCase{{}, Cell{6, 4}}, ChainCase{{{6, 4}}, Cell{2, 4}},
                                           ChainCase{{{6, 4}, {2, 4}}, Cell{4, 2}},
                                           ChainCase{{{6, 4}, {2, 4}, {4, 2}}, Cell{4, 6}},
                                           ChainCase{{{6, 4}, {2, 4}, {4, 2}, {4, 6}}, std::nullopt},
                                           ChainCase{{}, std::nullopt, 49, false}));

}  // namespace
}  // namespace isle::panels
