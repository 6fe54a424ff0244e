// The order board, storage, single reward and the panel kinds under a moved clock.
#include "data/wrappers/data_wrapper_order.h"
#include "frame/game_utils.h"
#include "world/buildings/building_kind_fixture.h"
#include "world/buildings/fishing_building.h"
#include "world/buildings/non_functional_building.h"
#include "world/buildings/order_board_building.h"
#include "world/buildings/single_reward_building.h"
#include "world/buildings/storage_building.h"

using namespace isle;
using namespace isle::world;
using namespace isle::world::testing;

namespace {

// Gives each test the same five buildings: b_0_60 and b_0_64 have one row and so stand at their
// top level from the start, b_0_61 and b_0_63 can still grow from 1 to 2, and b_0_62 has a reward
// on its second row.
struct TradeKinds : BuildingKindFixture {
    TradeKinds() {
        tables->assets["Config/ConfigBuildings"] = R"([{"id":"b_0_60","level":1},
            {"id":"b_0_61","level":1},{"id":"b_0_61","level":2},
            {"id":"b_0_62","level":1},{"id":"b_0_62","level":2,"reward":{"id":"ss_001","count":"50"}},
            {"id":"b_0_63","level":1},{"id":"b_0_63","level":2},{"id":"b_0_64","level":1}])";
    }
    void SendBus(frame::QenMessageType type) {
        frame::ManagerContainer::GetManager<frame::MessageManager>()->SendMessage(frame::Message(type));
    }
    // An order source with one order that asks for `count` of m_01.
    void Orders(const std::string& id, int count) {
        // The source holds exactly one order, so a completeCount of 1 already means that all its
        // orders are done.
        auto source = std::make_shared<data::OrderSourceState>();
        source->sourceId = id;
        data::OrderState order;
        order.requirement.push_back(data::CountObject("m_01", count));
        source->orders.push_back(order);
        map->orderSources.push_back(source);
    }
    // A null reference counts as hidden, and only the object's own active flag is read, not its
    // parents'.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(TradeKinds, TheOrderBoardSleepsBelowItsLevelAndWakesOnTheLevelUp) {
    Orders("b_0_60", 1);
    // Three of m_01 cover the order for one, so from here on the tick depends only on whether the
    // board is listening.
    data::DataWrapperItem::AddItem("m_01", 3);
    data.level = 4;
    auto* board = Make<OrderBoardBuilding>("b_0_60", 1);
    board->unlockLevel = 5;
    board->tickPopup = Child(&board->gameObject(), "tick", false);
    board->Init({2, 2});
    rt.Step(0.02f);  // it starts
    SendBus(frame::QenMessageType::OnDataChange);
    EXPECT_FALSE(Shown(board->tickPopup));  // dormant: data changes are not heard

    board->OpenFunctionPanel(std::nullopt);  // at its top level: no upgrade, the camera and the refusal
    EXPECT_EQ(toasts, std::vector<std::string>{frame::GameUtils::GetTranslateText("Not unlocked")});
    // Take also empties the journal, so each comparison covers just the calls since the last one;
    // here the refusal made none.
    EXPECT_EQ(services.Take(), Journal{});

    data.level = 5;
    SendBus(frame::QenMessageType::OnLevelUp);
    EXPECT_TRUE(Shown(board->tickPopup));  // no reload needed
    board->OpenFunctionPanel(std::nullopt);
    EXPECT_EQ(services.Take(), Journal{"OrderBoardUI.ShowStatic"});
    board->OpenFunctionPanel(std::nullopt);  // already open
    EXPECT_EQ(services.Take(), Journal{});

    // A completed order does not refresh the badge; the next data change does.
    data::DataWrapperOrder::GetOrder("b_0_60", 0)->timeStampRefresh = int(now);  // delivered, waiting for a new one
    SendBus(frame::QenMessageType::OnCompleteOrder);
    // The tick is out of date at this point: the order is already waiting for its successor, but
    // the board has not looked again.
    EXPECT_TRUE(Shown(board->tickPopup));
    SendBus(frame::QenMessageType::OnDataChange);
    EXPECT_FALSE(Shown(board->tickPopup));
}

TEST_F(TradeKinds, TheOrderBoardIsCompleteOnlyWhileItsOrdersAreAllDoneInTime) {
    Orders("b_0_60", 1);
    auto* board = Make<OrderBoardBuilding>("b_0_60", 1);
    board->Init({2, 2});
    rt.Step(0.02f);
    auto source = data::DataWrapperOrder::GetOrderSource("b_0_60");
    source->initTimeStamp = int(now);
    // The window is open but none of the one order is done yet, so time alone does not make the
    // board complete.
    EXPECT_FALSE(board->HasComplete());
    source->completeCount = 1;
    EXPECT_TRUE(board->HasComplete());
    // The clock lands exactly on the end of the lifetime, which shows that the last moment no
    // longer counts as in time.
    now += OrderBoardBuilding::ORDER_LIFETIME_SECONDS;
    EXPECT_FALSE(board->HasComplete());
}

TEST_F(TradeKinds, AnOrderBoardDestroyedBeforeTheIslandLeavesNothingBehind) {
    // Level 1 against an unlock level of 5 keeps the board dormant, the state in which it still
    // waits for a level-up when it is destroyed.
    data.level = 1;
    auto* board = Make<OrderBoardBuilding>("b_0_60", 1);
    board->unlockLevel = 5;
    board->Init({2, 2});
    rt.Step(0.02f);
    engine::GameObject::Destroy(&board->gameObject());
    // The step lets the destruction take effect before the message goes out.
    rt.Step(0.02f);
    SendBus(frame::QenMessageType::OnLevelUp);  // the bus holds no destroyed board
    rt.scenes().LoadScene("MAP_1");             // nor does the island's unloading
    // There is no value to compare: the test passes by getting through the message and the scene
    // load.
    SUCCEED();
}

TEST_F(TradeKinds, StorageOpensTheInventoryOnlyWhileItsUpgradePanelIsOpen) {
    auto* storage = Make<StorageBuilding>("b_0_61", 1);
    storage->Init({2, 2});
    // The first tap finds no build panel open and opens one; that open panel is what turns the
    // second tap into the inventory.
    storage->OpenFunctionPanel(std::nullopt);
    EXPECT_EQ(services.Take(), Journal{"UpgradeHouseUI.Init b_0_61 true"});
    storage->OpenFunctionPanel(std::nullopt);
    EXPECT_EQ(services.Take(), Journal{"InventoryUI.Show"});

    // Without clearing the open panels the next storage would show the inventory and never reach
    // its upgrade check.
    services.panels->open.clear();
    auto* top = Make<StorageBuilding>("b_0_64", 1);  // at its top level on island 0
    top->Init({5, 5});
    top->OpenFunctionPanel(std::nullopt);
    EXPECT_EQ(services.Take(), Journal{});
    // The list holds one toast for the whole test, so the two earlier taps raised none.
    EXPECT_EQ(toasts, std::vector<std::string>{frame::GameUtils::GetTranslateText("Coming Soon")});

    auto* deco = Make<NonFunctionalBuilding>("b_0_63", 1);
    deco->Init({5, 2});
    deco->OpenFunctionPanel(std::nullopt);
    // The second tap finds the panel open already and adds no call, hence the single journal entry
    // below.
    deco->OpenFunctionPanel(std::nullopt);
    EXPECT_EQ(services.Take(), Journal{"UpgradeHouseUI.Init b_0_63 true"});
}

TEST_F(TradeKinds, ASingleRewardPaysOnceAtItsTopLevelAndIsNeverLifted) {
    auto* b = Make<SingleRewardBuilding>("b_0_62", 1);
    b->buttonCollect = Child(&b->gameObject(), "badge");
    b->Init({2, 2});
    // The field starts at 1; after Init it holds 2, the level of the building's highest row.
    EXPECT_EQ(b->levelToReceiveReward, 2);
    EXPECT_FALSE(Shown(b->buttonCollect));
    b->OpenFunctionPanel(std::nullopt);  // below its reward level: the upgrade step
    EXPECT_EQ(services.Take(), Journal{"UpgradeHouseUI.Init b_0_62 true"});

    // The saved level is raised by hand before LevelUp runs, because the badge is judged by the
    // saved state.
    data::DataWrapperBuilding::GetBuildingState("b_0_62")->level = 2;
    b->LevelUp();
    EXPECT_TRUE(Shown(b->buttonCollect));
    const int gems = data::DataWrapperItem::Gem();
    b->OpenFunctionPanel(std::nullopt);
    const Journal calls = services.Take();
    // Stops the test here if the count is off, since the lines below index the journal.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "earn gem b_0_62 50 Harvest_Building");
    // A match at position 0 makes this a prefix test, so the spawn position is left open.
    EXPECT_EQ(calls[1].rfind("Spawn ss_001 50 at ", 0), 0u);
    EXPECT_EQ(calls[2], "message 3 b_0_62");
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + 50);
    EXPECT_EQ(data::DataWrapperBuilding::GetBuildingState("b_0_62")->timeStampCollect, now);
    // Three steps of 0.05 s reach 0.15 s, past the 0.1 s of HIDE_SECONDS, so the badge has had
    // time to go.
    rt.StepFor(0.15f, 0.05f);
    EXPECT_FALSE(Shown(b->buttonCollect));
    b->OpenFunctionPanel(std::nullopt);
    EXPECT_EQ(services.Take(), Journal{});
    // The balance is still only 50 above the starting amount: the second tap paid nothing.
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + 50);

    // Set up again with its stamp: no badge.
    auto* again = Make<SingleRewardBuilding>("b_0_62", 2);
    // The stamp must be in place before Init, which decides whether the badge shows.
    data::DataWrapperBuilding::GetBuildingState("b_0_62")->timeStampCollect = int(now);
    again->buttonCollect = Child(&again->gameObject(), "badge");
    again->Init({5, 5});
    EXPECT_FALSE(Shown(again->buttonCollect));
}

// Both taps together leave two journal entries, one for the walk and one for the panel, so the
// second tap adds neither.
TEST_F(TradeKinds, FishingSendsAmeliaToTheSpotAndOpensItsPanelOnce) {
    auto* b = Make<FishingBuilding>("b_0_61", 1);
    b->fishingPos = Child(&b->gameObject(), "spot");
    b->fishingPos->transform().localPosition = {1, 2, 0};
    b->Init({2, 2});
    b->OpenFunctionPanel(std::nullopt);
    b->OpenFunctionPanel(std::nullopt);
    const Journal calls = services.Take();
    ASSERT_EQ(calls.size(), 2u);
    // Only the start of the entry is compared; what follows it is not checked.
    EXPECT_EQ(calls[0].rfind("Fishing ", 0), 0u);
    EXPECT_EQ(calls[1], "FishingUI.Init b_0_61");
}

}  // namespace
