// What the panels of a returning player's home island pay, through the whole headless start-up and the
// shared reward popup: a salvage collected from its bubble, a full page of the fish collection, the
// order board's first chest and a trade boat's send. Each reward is on the player's record once the
// popup is claimed, and only once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/finger_tap.h"
#include "app/returning_island_fixture.h"
#include "data/config/config_wrapper_item.h"
#include "data/save/data_controller.h"
#include "data/save/save_record.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_order.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_tool.h"
#include "engine/runtime.h"
#include "engine/ui_widgets.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/popup/popup_gift.h"
#include "frame/time_manager.h"
#include "panels/fishing/fish_collection.h"
#include "panels/fishing/fish_stall_ui.h"
#include "panels/trade/order_board_ui.h"
#include "panels/trade/trade_boat_source.h"
#include "panels/trade/trade_boat_ui.h"
#include "world/map/map_manager.h"
#include "world/map_objects/building_object.h"
#include "world/seams/harvest_tool.h"

namespace isle::app {
namespace {

constexpr const char* SALVAGE = "b_17";
constexpr const char* FISH_STALL = "b_0_19";
constexpr const char* ORDER_BOARD = "b_0_12";
constexpr const char* BOAT = "os_1";

struct StartedGamePays : ReturningIslandTest {
    StartedGamePays() : ReturningIslandTest("isle-pays") {}

    world::BuildingObject* Building(const std::string& id) {
        auto* map = world::MapManager::Instance();
        return map ? map->GetBuildingById(id) : nullptr;
    }
    // A building of the island, built: its tap opens its panel.
    world::BuildingObject* Built(const std::string& id) {
        data::DataWrapperBuilding::GetBuildingState(id)->level = 1;
        return Building(id);
    }
    void TapAt(engine::Vec3 world) { Tap(ScreenOf(world)); }
    // A tap on a panel's part where the player sees it.
    void Press(engine::GameObject* part) { ASSERT_TRUE(FingerTap(*rt, part)); }
    void TapCentre() { Tap({engine::Screen::Current().width / 2.0f, engine::Screen::Current().height / 2.0f}); }
    static void Send(frame::QenMessageType type) {
        frame::ManagerContainer::GetManager<frame::MessageManager>()->SendMessage(frame::Message(type));
    }

    // The rewards on show in the shared popup, by id; empty when it is closed.
    std::map<std::string, int> OnShow() {
        std::map<std::string, int> out;
        auto* popup = frame::PopupGift::Instance();
        if (popup && popup->IsOpen() && !popup->hasRewarded())
            for (const auto& r : popup->rewards()) out[r.id] += r.amount;
        return out;
    }
    static std::map<std::string, int> Owned(const std::map<std::string, int>& ids) {
        std::map<std::string, int> out;
        for (const auto& [id, n] : ids) out[id] = data::DataWrapperItem::GetItem(id);
        return out;
    }
    // The player's taps once the claim opens, until the popup closes.
    void Claim() {
        auto* popup = frame::PopupGift::Instance();
        ASSERT_NE(popup, nullptr);
        for (int i = 0; i < 4 && popup->IsOpen(); ++i) {
            rt->StepFor(frame::PopupGift::BOX_APPEAR_DELAY + frame::PopupGift::CLAIM_DELAY);
            TapCentre();
        }
        ASSERT_FALSE(popup->IsOpen());
    }
    // The popup's list is claimed and each of its items is owned that many more times, once.
    void ExpectPaid(const std::map<std::string, int>& gift) {
        ASSERT_FALSE(gift.empty()) << "no reward on show";
        const auto before = Owned(gift);
        ASSERT_NO_FATAL_FAILURE(Claim());
        auto after = Owned(gift);
        for (const auto& [id, n] : gift) EXPECT_EQ(after[id], before.at(id) + n) << id;
        TapCentre();
        rt->StepFor(1.0f);
        EXPECT_EQ(Owned(gift), after) << "paid twice";
    }
};

// Each of the shipped salvage recipes.
struct SalvagePays : StartedGamePays, testing::WithParamInterface<const char*> {};

TEST_P(SalvagePays, ASalvageCollectedFromItsBubblePaysItsRewardSet) {
    ASSERT_NO_FATAL_FAILURE(Start());
    data::DataWrapperInfo::SetLevel(9);  // the salvage yard's level
    auto* salvage = Built(SALVAGE);
    ASSERT_NE(salvage, nullptr);
    data::DataWrapperTool::CraftTool(GetParam(), SALVAGE);
    Send(frame::QenMessageType::OnAlterCrafting);
    engine::GameObject* bubbleObject = salvage->gameObject().Find("canvas/bubble0");
    ASSERT_NE(bubbleObject, nullptr);
    frame::TimeManager::State().alterTime += 16 * 60;  // the longer recipe's quarter of an hour
    rt->StepFor(1.1f);
    ASSERT_TRUE(bubbleObject->activeInHierarchy());
    TapAt(bubbleObject->transform().position());
    rt->StepFor(0.5f);
    const auto gift = OnShow();
    EXPECT_TRUE(data::DataWrapperTool::GetCraftingToolsByBuildingId(SALVAGE).empty());
    ASSERT_NO_FATAL_FAILURE(ExpectPaid(gift));
}

INSTANTIATE_TEST_SUITE_P(ShippedRecipes, SalvagePays, testing::Values("t_69", "t_70"));

TEST_F(StartedGamePays, AFullPageOfTheFishCollectionPaysItsGiftOnce) {
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* stall = Built(FISH_STALL);
    ASSERT_NE(stall, nullptr);
    // Every fish of the first page caught on this island.
    for (auto* fish : data::ConfigWrapperItem::GetAllFishDataByLevel(1))
        data::DataWrapperQuest::GetAchievement(data::AchievementType::ReceiveItem, fish->id)->count = 1;
    TapAt(stall->transform().position());
    rt->StepFor(1.0f);
    auto* ui = panels::FishStallUI::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->IsOpen());
    ui->Tab(1);
    rt->StepFor(0.5f);
    panels::TabCollection* page = nullptr;
    for (auto* p : ui->gameObject().GetComponentsInChildren<panels::TabCollection>(true))
        if (p->idCollection == "fish_1") page = p;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->giftBox);
    ASSERT_TRUE(FingerTap(*rt, page->giftBox.get()));
    const auto gift = OnShow();
    ASSERT_NO_FATAL_FAILURE(ExpectPaid(gift));
    EXPECT_FALSE(page->giftBox->activeSelf());
    EXPECT_FALSE(FingerTap(*rt, page->giftBox.get()));
    EXPECT_TRUE(OnShow().empty()) << "the page's gift is paid once";
}

// The fifth, tenth and fifteenth deliveries each open a chest of their own.
struct OrderBoardChest : StartedGamePays, testing::WithParamInterface<int> {};

TEST_P(OrderBoardChest, TheDeliveryThatFillsAChestPaysIt) {
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* board = Built(ORDER_BOARD);
    ASSERT_NE(board, nullptr);
    TapAt(board->transform().position());
    rt->StepFor(1.0f);
    auto* ui = panels::OrderBoardUI::Existing();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(panels::OrderBoardUI::IsOpen());
    auto source = data::DataWrapperOrder::GetOrderSource("os_0");
    ASSERT_NE(source, nullptr);
    ASSERT_FALSE(source->orders.empty());
    source->completeCount = GetParam() - 1;  // delivered before
    auto& order = source->orders.front();
    for (const auto& item : order.requirement) data::DataWrapperItem::AddItem(item.id, item.countValue);
    ASSERT_FALSE(ui->orderRequests.empty());
    ASSERT_NO_FATAL_FAILURE(Press(&ui->orderRequests[0]->gameObject()));
    ASSERT_NO_FATAL_FAILURE(Press(ui->popupInfo->btnGive.get()));
    rt->StepFor(4.0f);
    EXPECT_EQ(source->completeCount, GetParam());
    ASSERT_NO_FATAL_FAILURE(ExpectPaid(OnShow()));
}

INSTANTIATE_TEST_SUITE_P(FifthTenthAndFifteenth, OrderBoardChest, testing::Values(5, 10, 15));

TEST_F(StartedGamePays, ATradeBoatSentWithAFullGroupPaysTheGroupsRewards) {
    // A player who has reached the boat's level comes back: the boat is in.
    ASSERT_NO_FATAL_FAILURE(Start());
    data::DataWrapperInfo::SetLevel(12);
    rt->Pause(true);
    frame::ManagerContainer::GetManager<data::DataController>()->WaitForIslandWrites();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(data::DataWrapperInfo::Level(), 12);
    panels::TradeBoatSource* boat = nullptr;
    for (auto* s : rt->FindAll<panels::TradeBoatSource>())
        if (s->id == BOAT) boat = s;
    ASSERT_NE(boat, nullptr);
    ASSERT_TRUE(boat->sourceObject && boat->sourceObject->activeInHierarchy()) << "the boat is not in";
    auto source = data::DataWrapperOrder::GetOrderSource(BOAT);
    ASSERT_NE(source, nullptr);
    ASSERT_FALSE(source->orders.empty());
    ASSERT_FALSE(source->rewards.empty());
    for (auto& o : source->orders)
        if (o.groupID == 0) o.isCompleted = true;  // the first group delivered before
    rt->StepFor(5.0f);  // the island's opening camera move settles
    TapAt(boat->sourceObject->transform().position());
    rt->StepFor(1.0f);
    auto* ui = panels::TradeBoatUI::Existing();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(panels::TradeBoatUI::IsOpen());
    ASSERT_EQ(ui->CompleteGroups(), 1);
    ASSERT_NO_FATAL_FAILURE(Press(ui->sendButton.get()));
    rt->StepFor(0.6f);  // the confirmation grows in
    ASSERT_NO_FATAL_FAILURE(Press(ui->popupConfirmTradeBoat->Find("buttonYes")));
    rt->StepFor(0.5f);
    ASSERT_NO_FATAL_FAILURE(ExpectPaid(OnShow()));
    EXPECT_TRUE(source->isCompleted);
}

// The player leaves the game while the popup shows a reward: the leave pays it, once, and writes it
// to the player's file before the game may be killed; the claim afterwards pays nothing more.
TEST_F(StartedGamePays, ARewardOnShowWhenThePlayerLeavesIsPaidOnceAndOnTheFileAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Start());
    data::DataWrapperInfo::SetLevel(9);
    auto* salvage = Built(SALVAGE);
    ASSERT_NE(salvage, nullptr);
    data::DataWrapperTool::CraftTool("t_69", SALVAGE);
    Send(frame::QenMessageType::OnAlterCrafting);
    engine::GameObject* bubbleObject = salvage->gameObject().Find("canvas/bubble0");
    ASSERT_NE(bubbleObject, nullptr);
    frame::TimeManager::State().alterTime += 16 * 60;
    rt->StepFor(1.1f);
    TapAt(bubbleObject->transform().position());
    rt->StepFor(0.5f);
    const auto gift = OnShow();
    ASSERT_FALSE(gift.empty()) << "no reward on show";
    auto paid = Owned(gift);
    for (const auto& [id, n] : gift) paid[id] += n;

    rt->Pause(true);
    const auto onFile = [this, &gift] {
        data::GameData record;
        EXPECT_TRUE(data::SaveRecord::Read(data / data::DataController::fileName, record));
        std::map<std::string, int> out;
        for (const auto& [id, n] : gift) out[id] = 0;
        for (const auto& item : record.inventory)
            if (out.count(item.id)) out[item.id] = item.countValue;
        return out;
    };
    EXPECT_EQ(Owned(gift), paid);
    EXPECT_EQ(onFile(), paid) << "the leave's save does not hold the reward";
    rt->Pause(false);
    rt->Pause(true);  // a second leave pays nothing more
    rt->Pause(false);
    EXPECT_EQ(Owned(gift), paid);
    ASSERT_NO_FATAL_FAILURE(Claim());
    TapCentre();
    rt->StepFor(1.0f);
    EXPECT_EQ(Owned(gift), paid) << "paid again at the claim";
}

}  // namespace
}  // namespace isle::app
