// A tool made in the workshop of a returning player's home island and collected from its bubble over the
// building by a tap at the bubble's screen point, through the whole headless start-up; a second start
// from the same data folder finds the tool owned.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/returning_save.h"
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

struct CraftingRoundTrip : testing::Test {
    fs::path data;
    std::unique_ptr<engine::Runtime> rt;

    void SetUp() override {
        data = fs::temp_directory_path() / ("isle-crafting-" + std::to_string(::getpid()));
        fs::remove_all(data);
        ASSERT_TRUE(MakeReturningSave(data));
    }
    void TearDown() override {
        rt.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    void Start() {
        rt.reset();  // one game at a time
        rt = StartToIsland(data);
        ASSERT_FALSE(IslandLoadedLine().empty());
    }
    void TapAt(engine::Vec3 world) {
        engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        const double t = rt->time().unscaledTime;
        engine::Input::Current().Press({s.x, s.y}, t);
        rt->Step(1.0f / 60);
        engine::Input::Current().Release({s.x, s.y}, t + 0.05);
        rt->Step(1.0f / 60);
    }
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
