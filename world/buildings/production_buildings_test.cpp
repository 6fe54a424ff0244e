// Cooking, crafting and salvage buildings under a moved server clock.
#include "data/wrappers/data_wrapper_tool.h"
#include "engine/animator.h"
#include "frame/animation/mecanim_animation_controller.h"
#include "frame/dev/confirmed_tester.h"
#include "frame/game_utils.h"
#include "world/buildings/building_kind_fixture.h"
#include "world/buildings/cooking_building.h"
#include "world/buildings/crafting_building.h"
#include "world/buildings/salvage_building.h"

using namespace isle;
using namespace isle::world;
using namespace isle::world::testing;

namespace {

// A bubble that writes what the building asks of it.
struct RecordingBubble : HarvestTool {
    // Has to be set before the first Init or Hide, as both write through it unchecked.
    Journal* j = nullptr;
    int slot = 0;
    void Init(std::shared_ptr<data::ToolState> t) override {
        // Logged ahead of the base call, with "-" standing for a null tool.
        j->push_back("bubble " + std::to_string(slot) + " Init " + (t ? t->id : "-"));
        HarvestTool::Init(std::move(t));
    }
    void Hide() override {
        j->push_back("bubble " + std::to_string(slot) + " Hide");
        HarvestTool::Hide();
    }
};

struct Production : BuildingKindFixture {
    Production() {
        // Rows without canCraft, such as b_0_72, describe buildings that craft nothing. Each id
        // has one row, so level 1 is its top level.
        tables->assets["Config/ConfigBuildings"] = R"([{"id":"b_0_70","level":1},
            {"id":"b_0_71","level":1,"canCraft":["t_01"]},{"id":"b_0_72","level":1},{"id":"b_121","level":1,"canCraft":["t_01"]},
            {"id":"b_0_8","level":1,"canCraft":["t_01"]},{"id":"b_0_73","level":1}])";
    }
    // Gives the building a controller whose current animation the tests can query. The tests
    // attach it before Init, so that the set-up already plays on it.
    frame::MecanimAnimationController* Skin(BuildingObject* b) {
        engine::GameObject* skin = Child(&b->gameObject(), "skin");
        skin->AddComponent<engine::Animator>();
        auto* c = skin->AddComponent<frame::MecanimAnimationController>();
        b->spines = {c};
        return c;
    }
    // Bubbles are appended in order, so with an empty list at the start `slot` equals the queue
    // position. They write to the same journal as the panel services, which is why tests empty it
    // before comparing panel calls.
    std::vector<RecordingBubble*> Bubbles(QueueBuilding* b, int n) {
        std::vector<RecordingBubble*> out;
        for (int i = 0; i < n; ++i) {
            auto* bubble = Child(&b->gameObject(), "bubble" + std::to_string(i))->AddComponent<RecordingBubble>();
            bubble->j = &services.journal;
            bubble->slot = i;
            b->listHarvest.emplace_back(bubble);
            out.push_back(bubble);
        }
        return out;
    }
};

// Covers expiry at set-up and again while running, then the skin's return to idle. The 5 minutes
// are 300 s, so stamps 301 s and 299 s old fall on either side of the limit.
TEST_F(Production, CookingSlotsExpireByTheServerClockAndTheSkinFollows) {
    auto* b = Make<CookingBuilding>("b_0_70", 1);
    auto* skin = Skin(b);
    auto state = data::DataWrapperBuilding::GetBuildingState("b_0_70");
    state->cookingStates = {{15, int(now - 301)}, {9, int(now - 299)}, {7, 0}, {15, 0}};
    EXPECT_EQ(CookingBuilding::FULL_ENERGY, 15);
    b->Init({2, 2});
    EXPECT_EQ(state->cookingStates[0].currentEnergy, 0);  // 301 s after its stamp with 5 minutes: gone
    EXPECT_EQ(state->cookingStates[0].timeStampRefresh, 0);
    EXPECT_EQ(state->cookingStates[1].currentEnergy, 9);  // 299 s: stays
    EXPECT_EQ(state->cookingStates[2].currentEnergy, 7);  // no stamp: never cleared
    EXPECT_TRUE(b->Cooking());
    EXPECT_TRUE(skin->IsPlayingAnimation(BuildingObject::WORKING));
    EXPECT_EQ(b->GetIndexSlider(), 0);  // the first slot is now empty and unstamped

    // Slot 0 is full, slot 1 has a stamp, and slot 2 is the first with neither, so the index is 2.
    state->cookingStates = {{15, 0}, {3, int(now)}, {3, 0}, {15, 0}};
    EXPECT_EQ(b->GetIndexSlider(), 2);
    // Slot 1 was stamped at the old time and is now 302 s old, past the 300 s limit. Stepping a
    // little over one second gives the building's periodic check time to run.
    now += 302;
    rt.StepFor(1.05f, 0.05f);
    EXPECT_EQ(state->cookingStates[1].currentEnergy, 0);
    // One empty slot replaces all four, so nothing is left that could count as cooking.
    state->cookingStates = {{0, 0}};
    rt.StepFor(1.05f, 0.05f);
    EXPECT_FALSE(b->Cooking());
    EXPECT_TRUE(skin->IsPlayingAnimation(BuildingObject::IDLE));
}

TEST_F(Production, ATapOnCookingWhileItsPanelIsOpenDoesNothingNotEvenTheAdGate) {
    int adChecks = 0;
    // Counts how often the gate asks about an ad; answering false lets the tap go on to the panel.
    MapObjectLinks::Get().IsAdFullActive = [&] { return ++adChecks, false; };
    auto* b = Make<CookingBuilding>("b_0_70", 1);
    b->Init({2, 2});
    b->OpenFunctionPanel(std::nullopt);
    EXPECT_EQ(services.Take(), Journal{"CookingUI.Init b_0_70"});
    EXPECT_EQ(adChecks, 1);
    b->OpenFunctionPanel(std::nullopt);
    EXPECT_EQ(services.Take(), Journal{});
    // Still 1 after the second tap: the open-panel test comes before the gate.
    EXPECT_EQ(adChecks, 1);
}

// Follows two queue entries through binding, finishing and a message-driven rebind. Two entries
// for four bubbles give two Init and two Hide calls each time SortSlot runs.
TEST_F(Production, TwoQueuedToolsBindTheFirstTwoOfFourBubblesAndAFinishedOneRebinds) {
    data::DataWrapperTool::CraftTool("t_01", "b_0_71");  // 10 minutes
    now += 60;
    data::DataWrapperTool::CraftTool("t_05", "b_0_71");  // 5 minutes
    auto* b = Make<CraftingBuilding>("b_0_71", 1);
    auto* skin = Skin(b);
    auto bubbles = Bubbles(b, 4);
    b->Init({2, 2});
    Journal calls = services.Take();
    ASSERT_GE(calls.size(), 4u);
    // Only the first four entries are compared, because later passes may add more to the journal.
    EXPECT_EQ(Journal(calls.begin(), calls.begin() + 4),
              (Journal{"bubble 0 Init t_01", "bubble 1 Init t_05", "bubble 2 Hide", "bubble 3 Hide"}));
    EXPECT_TRUE(b->isCrafting);
    EXPECT_TRUE(skin->IsPlayingAnimation(BuildingObject::WORKING));

    // The clock is now 660 s past the first craft call. The 600 s tool is done, and so is the 300
    // s one queued at 60, so no bubble sets isCrafting back to true.
    now += 10 * 60;  // the first is done: the queue is resorted and rebound within the pass
    rt.StepFor(1.05f, 0.05f);
    calls = services.Take();
    ASSERT_GE(calls.size(), 4u);
    // rfind with position 0 matches only at the start of the string, so this accepts whichever
    // tool is bound to bubble 0.
    EXPECT_EQ(calls[0].rfind("bubble 0 Init", 0), 0u);
    EXPECT_FALSE(b->isCrafting);
    EXPECT_TRUE(skin->IsPlayingAnimation(BuildingObject::IDLE));

    // No time is stepped after the message, so the four entries come from its handler alone and
    // not from the one-second task.
    frame::ManagerContainer::GetManager<frame::MessageManager>()->SendMessage(frame::Message(frame::QenMessageType::OnAlterCrafting));
    calls = services.Take();
    EXPECT_EQ(calls.size(), 4u);  // every bubble rebound once more
    (void)bubbles;
}

TEST_F(Production, CraftingKindsRules) {
    // b_121 keeps its own animation.
    data::DataWrapperTool::CraftTool("t_01", "b_121");
    auto* keeper = Make<CraftingBuilding>("b_121", 1);
    auto* skin = Skin(keeper);
    Bubbles(keeper, 1);
    keeper->Init({2, 2});
    // The entry is unfinished and isCrafting says so; only the skin is left out of it.
    EXPECT_TRUE(keeper->isCrafting);
    EXPECT_TRUE(skin->IsPlayingAnimation(BuildingObject::IDLE));  // the set-up's, not Working

    // A level whose row crafts nothing opens the upgrade step.
    auto* idle = Make<CraftingBuilding>("b_0_72", 1);
    idle->Init({5, 2});
    // Drops what the set-up wrote, so the next comparison sees the tap alone.
    services.Take();
    idle->OpenFunctionPanel(std::nullopt);
    EXPECT_EQ(services.Take(), Journal{});  // at its top level on island 0: the refusal toast
    EXPECT_EQ(toasts, std::vector<std::string>{frame::GameUtils::GetTranslateText("Coming Soon")});
    auto* works = Make<CraftingBuilding>("b_0_71", 1);
    works->Init({5, 5});
    works->OpenFunctionPanel(std::string("t_01"));
    // The item id given to the call is handed on to the panel next to the building id.
    EXPECT_EQ(services.Take(), Journal{"CraftingUI.Init b_0_71 t_01"});

    // Placing the tutorial's workshop blocks the screen unless tutorials were skipped.
    auto* first = Make<CraftingBuilding>("b_0_8", 0);
    first->CreateGridObject();
    EXPECT_EQ(services.Take(), Journal{"BlockScreen true"});
    frame::BecomeConfirmedTester();
    frame::PlayerPrefController::SetSkipTutorial(true);
    auto* again = Make<CraftingBuilding>("b_0_8", 0);
    again->CreateGridObject();
    EXPECT_EQ(services.Take(), Journal{});
}

// The same object is tapped at both levels with no new Init between, which shows that the level is
// looked up at each tap.
TEST_F(Production, SalvageOpensItsPanelWhenBuiltAndTheUpgradeStepAtLevelZero) {
    auto* b = Make<SalvageBuilding>("b_0_73", 0);
    b->Init({2, 2});
    b->OpenFunctionPanel(std::nullopt);
    EXPECT_EQ(services.Take(), Journal{"UpgradeHouseUI.Init b_0_73 true"});
    data::DataWrapperBuilding::GetBuildingState("b_0_73")->level = 1;
    b->OpenFunctionPanel(std::nullopt);
    EXPECT_EQ(services.Take(), Journal{"SalvageUI.Init b_0_73"});
}

}  // namespace
