// The workshop's queue slots as a returning player with gems uses them: built on its site, two tools
// queued by drags, and the slots' own presses tapped: the waiting one cancelled, the running one
// finished with gems, the locked slot bought open; and the time cuts of the panel's watch-ad bar and of
// the slot's clock.
#include <gtest/gtest.h>

#include <string>

#include "app/island_game.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_tool.h"
#include "frame/time_manager.h"
#include "panels/panel_links.h"
#include "panels/production/crafting_ui.h"
#include "panels/production/slot_crafting.h"

namespace isle::app {
namespace {

constexpr const char* WORKSHOP = "b_0_3";
constexpr int GEMS = 20;
// The queue's slots on the open crafting panel.
const std::string SLOTS = "UI/CraftingUI/Popup/SlotHolder/";

// The site built, the panel opened and two picks (two minutes each) dragged onto the queue.
const std::string QUEUE_TWO_PICKS =
    "wait-island\nseconds 2\n"
    "tap b_0_3\nseconds 2\ntap BtnUpgrade\nseconds 2\n"
    "tap b_0_3\nwait-object CraftingUI\nseconds 1\n"
    "drag Tool0 +0,-100 SlotCraftZone\nseconds 1\n"
    "drag Tool0 +0,-100 SlotCraftZone\nseconds 1\n";

struct WorkshopGame : IslandGame {
    // `level` above 0 is the player's; `more` is owned beside the picks' stone and wood.
    explicit WorkshopGame(const char* name, int gems, int level = 0, std::vector<std::pair<std::string, int>> more = {})
        : IslandGame(name, Save(gems, level, std::move(more))) {}
    static ReturningSaveOptions Save(int gems, int level, std::vector<std::pair<std::string, int>> more) {
        ReturningSaveOptions save{.level = level, .items = {{"m_01", 16}, {"m_02", 4}, {"ss_001", gems}}};
        save.items.insert(save.items.end(), more.begin(), more.end());
        return save;
    }
    static std::vector<std::shared_ptr<data::ToolState>> Queue() {
        return data::DataWrapperTool::GetCraftingToolsByBuildingId(WORKSHOP);
    }
    static int Now() { return static_cast<int>(frame::TimeManager::UnixTimeNow()); }
};

TEST(WorkshopSlots, APlayersTapsCancelTheWaitingPickFinishTheRunningOneWithGemsAndUnlockASlot) {
    WorkshopGame game("workshop-slots", GEMS);
    std::string out = game.Run(QUEUE_TWO_PICKS);
    ASSERT_EQ(game.Queue().size(), 2u) << out;
    const int gems = data::DataWrapperItem::Gem();
    const int stone = data::DataWrapperItem::GetItem("m_01");
    ASSERT_EQ(data::DataWrapperBuilding::GetBuildingState(WORKSHOP)->craftingLimit, 2);

    // The second pick waits for the first: its cancel gives back what it took.
    out = game.Run("tap " + SLOTS + "Slot1/BtnCancel\nseconds 1\n");
    ASSERT_EQ(game.Queue().size(), 1u) << out;
    EXPECT_EQ(data::DataWrapperItem::GetItem("m_01"), stone + 3);
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems);

    // The first runs: its finish costs a gem for its two minutes, and it is ready at once.
    ASSERT_GT(data::DataWrapperTool::RemainingSeconds(*game.Queue().front(), game.Now()), 30);
    out = game.Run("tap " + SLOTS + "Slot0/BtnComplete\nseconds 1.5\n");
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems - 1) << out;
    ASSERT_EQ(game.Queue().size(), 1u);
    EXPECT_EQ(data::DataWrapperTool::RemainingSeconds(*game.Queue().front(), game.Now()), 0);
    EXPECT_TRUE(game.Shown(SLOTS + "Slot0/ReadyIcon"));

    // The locked third slot opens for its price and takes the next pick.
    auto* panel = panels::CraftingUI::Existing();
    ASSERT_TRUE(panel && panel->IsOpen());
    const int price = panel->slot.at(2)->unlockCost;
    out = game.Run("tap " + SLOTS + "Slot2/BtnUnlock\nseconds 2\n");
    EXPECT_EQ(data::DataWrapperBuilding::GetBuildingState(WORKSHOP)->craftingLimit, 3) << out;
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems - 1 - price);
    EXPECT_FALSE(game.Shown(SLOTS + "Slot2/BtnUnlock"));
}

TEST(WorkshopSlots, AFinishWithTooFewGemsFinishesNothingAndClosesThePanel) {
    WorkshopGame game("workshop-no-gems", 0);
    std::string out = game.Run(QUEUE_TWO_PICKS);
    ASSERT_EQ(game.Queue().size(), 2u) << out;
    out = game.Run("tap " + SLOTS + "Slot0/BtnComplete\nseconds 1.5\n");
    EXPECT_GT(data::DataWrapperTool::RemainingSeconds(*game.Queue().front(), game.Now()), 30) << out;
    EXPECT_EQ(data::DataWrapperItem::Gem(), 0);
    auto* panel = panels::CraftingUI::Existing();
    EXPECT_FALSE(panel && panel->IsOpen());
}

// A clock of its own on the way (thirty minutes, longer than the ad's cut): the watch-ad bar's video
// takes its reward row's seconds off, and one clock from the bag finishes what is left.
TEST(WorkshopSlots, TheWatchAdBarCutsItsRewardsSecondsAndTheClockFinishesTheRunningPick) {
    WorkshopGame game("workshop-cuts", GEMS, 7, {{"m_03", 2}, {"m_04", 1}, {panels::SlotCrafting::CLOCK_ID, 1}});
    std::string out = game.Run("wait-island\nseconds 2\n"
                               "tap b_0_3\nseconds 2\ntap BtnUpgrade\nseconds 2\n"
                               "tap b_0_3\nwait-object CraftingUI\nseconds 1\n"
                               "drag Tool4 +0,-100 SlotCraftZone\nseconds 1\n");
    ASSERT_EQ(game.Queue().size(), 1u) << out;
    ASSERT_EQ(game.Queue().front()->id, panels::SlotCrafting::CLOCK_ID);
    const int cut = panels::GetAdsReward(panels::REDUCE_TIME_AD).intValue;
    const int before = data::DataWrapperTool::RemainingSeconds(*game.Queue().front(), game.Now());
    ASSERT_GT(before, cut + 60) << "the pick would end within the cut";

    const int start = game.Now();
    out = game.Run("wait-object UI/CraftingUI/Popup/BtnReduceTime\ntap UI/CraftingUI/Popup/BtnReduceTime\nseconds 3\n");
    const int spent = game.Now() - start;  // the seconds the player waited meanwhile
    ASSERT_EQ(game.Queue().size(), 1u) << out;
    EXPECT_NEAR(data::DataWrapperTool::RemainingSeconds(*game.Queue().front(), game.Now()), before - spent - cut, 2) << out;

    const int gems = data::DataWrapperItem::Gem();
    ASSERT_TRUE(game.Shown(SLOTS + "Slot0/BtnUseClock")) << "the clock owned is not offered";
    out = game.Run("tap " + SLOTS + "Slot0/BtnUseClock\nseconds 1.5\n");
    EXPECT_EQ(data::DataWrapperTool::RemainingSeconds(*game.Queue().front(), game.Now()), 0) << out;
    EXPECT_EQ(data::DataWrapperItem::GetItem(panels::SlotCrafting::CLOCK_ID), 0);
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems);
    EXPECT_TRUE(game.Shown(SLOTS + "Slot0/ReadyIcon"));
}

}  // namespace
}  // namespace isle::app
