// A tool made in the workshop of a returning player's home island and collected from its bubble over the
// building by a tap at the bubble's screen point, through the whole headless start-up; a second start
// from the same data folder finds the tool owned.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/returning_island_fixture.h"
#include "app/started_island.h"
#include "app/startup.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_tool.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/time_manager.h"
#include "world/map/map_manager.h"
#include "world/seams/building_panel_services.h"
#include "world/seams/harvest_tool.h"

namespace isle::app {
namespace {

namespace fs = std::filesystem;

constexpr const char* WORKSHOP = "b_0_3";
constexpr const char* TOOL = "t_01";  // two minutes

struct CraftingRoundTrip : ReturningIslandTest {
    CraftingRoundTrip() : ReturningIslandTest("isle-crafting") {}

    void TapAt(engine::Vec3 world) { Tap(ScreenOf(world)); }
    int Owned() { return data::DataWrapperItem::GetItem(TOOL); }
};

TEST_F(CraftingRoundTrip, AToolQueuedPastItsEndIsCollectedFromTheBubbleAndOwnedAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* map = world::MapManager::Instance();
    ASSERT_NE(map, nullptr);
    auto* workshop = map->GetBuildingById(WORKSHOP);
    ASSERT_NE(workshop, nullptr);
    data::DataWrapperBuilding::GetBuildingState(WORKSHOP)->level = 1;
    const int before = Owned();
    data::DataWrapperTool::CraftTool(TOOL, WORKSHOP);
    frame::ManagerContainer::GetManager<frame::MessageManager>()->SendMessage(frame::Message(frame::QenMessageType::OnAlterCrafting));

    engine::GameObject* bubbleObject = workshop->gameObject().Find("canvas/bubble0");
    ASSERT_NE(bubbleObject, nullptr);
    auto* bubble = bubbleObject->GetComponent<world::HarvestTool>();
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(bubble->ToolState(), nullptr);
    rt->StepFor(1.1f);
    EXPECT_TRUE(bubble->gameObject().activeInHierarchy());  // counting down
    TapAt(bubble->transform().position());
    EXPECT_EQ(Owned(), before);  // not finished yet: the tap does nothing, and opens no panel either
    EXPECT_FALSE(world::BuildingPanelServices::Get().CraftingUIIsOpen());

    frame::TimeManager::State().alterTime += 2 * 60;
    rt->StepFor(1.1f);
    TapAt(bubble->transform().position());
    EXPECT_EQ(Owned(), before + 1);
    EXPECT_TRUE(data::DataWrapperTool::GetCraftingToolsByBuildingId(WORKSHOP).empty());
    EXPECT_FALSE(world::BuildingPanelServices::Get().CraftingUIIsOpen());
    rt->StepFor(0.5f);
    EXPECT_FALSE(bubble->gameObject().activeSelf());  // rebound to nothing
    rt->Pause(true);  // the player leaves the game: the requested save is written
    frame::ManagerContainer::GetManager<data::DataController>()->WaitForIslandWrites();

    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(Owned(), before + 1);
}

}  // namespace
}  // namespace isle::app
