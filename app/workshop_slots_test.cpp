// The workshop's queue slots as a returning player with gems uses them: built on its site, two tools
// queued by drags, and the slots' own presses tapped: the waiting one cancelled, the running one
// finished with gems, the locked slot bought open.
#include <gtest/gtest.h>

#include <string>

#include "app/island_game.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_tool.h"
#include "frame/time_manager.h"
#include "panels/production/crafting_ui.h"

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
    explicit WorkshopGame(const char* name, int gems)
        : IslandGame(name, {.items = {{"m_01", 16}, {"m_02", 4}, {"ss_001", gems}}}) {}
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

}  // namespace
}  // namespace isle::app
