// The step actions that press panels for the player, put pointers over buttons, make order sources
// appear and collect a crafted tool.
#include <gtest/gtest.h>

#include "data/wrappers/data_wrapper_tool.h"
#include "engine/log.h"
#include "quests/quest_fixture.h"
#include "quests/tutorial/tutorial_helper.h"
#include "quests/tutorial/tutorial_panel_presses.h"
#include "world/seams/building_panel_services.h"

namespace isle::quests {
namespace {
using engine::GameObject;
using testing::Strings;

// Writes into the fixture's list through a raw pointer that is followed unchecked, so calls has to
// be set before the first BuildingUIShow. The tab number is part of the string, which is how the
// building icon (tab 0) and the animal icon (tab 1) are told apart.
struct RecordingShop : world::BuildingPanelServices {
    Strings* calls = nullptr;
    void BuildingUIShow(int tab) override { calls->push_back("BuildingUI.Show " + std::to_string(tab)); }
};

// Counts its Appear calls instead of logging them, so a test can tell which of two sources
// appeared and that a skipped call left the count as it was.
struct RecordingSource : world::OrderSourceObject {
    int appeared = 0;
    void Appear() override { ++appeared; }
};

// Replaces the panel hooks with recorders that append to calls, so a test runs a helper action and
// compares what Take() returns with the strings it expects. The recorders capture this fixture by
// pointer and may be called only while it lives.
struct ActionsFixture : testing::QuestFixture {
    engine::LogCapture log;
    // The object's name matters: the message about a missing pointer ends with "of Step".
    TutorialHelper* helper = GameObject::Create("Step")->AddComponent<TutorialHelper>();
    // The callback the helper hands over with an order, kept here so that a test decides when the
    // delivery ends.
    std::function<void()> orderDelivered;
    // An empty value stands for a button or slot that cannot be found.
    std::optional<engine::Vec3> fishingButton, cookingSlot;

    ActionsFixture() {
        auto shop = std::make_shared<RecordingShop>();
        // Shop calls and hook presses share one list, so Take() sees both in the order they
        // happened.
        shop->calls = &calls;
        world::BuildingPanelServices::Set(shop);
        auto& p = TutorialPanelPresses::Get();
        // The name is captured by value, since the recorder runs long after this constructor has
        // returned.
        const auto press = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
        // One recorder for hooks with a single argument, whether a number or a text: 2 becomes
        // "UpgradeHouseElement 2" and "b_0_3" becomes "HouseElement.OnClick b_0_3".
        const auto pressWith = [this](std::string name) {
            return [this, name](auto arg) {
                // The branch must be chosen at compile time: std::to_string takes no string, and a
                // string cannot be joined to an int with +, so neither branch compiles for the
                // other's type.
                if constexpr (std::is_same_v<decltype(arg), int>)
                    calls.push_back(name + " " + std::to_string(arg));
                else
                    calls.push_back(name + " " + arg);
            };
        };
        p.HouseElementOnClick = pressWith("HouseElement.OnClick");
        p.HouseElementSpawnBuilding = pressWith("HouseElement.SpawnBuilding");
        p.AnimalElementSpawnAnimal = pressWith("AnimalElement.SpawnAnimal");
        p.UpgradeHouseElementClick = pressWith("UpgradeHouseElement");
        p.UpgradeDecorationElementClick = pressWith("UpgradeDecorationElement");
        p.FishingClickBaitTut = press("ClickBaitTut");
        p.FishingOnClickFishing = press("OnClickFishing");
        p.FishingContinueFishing = press("ContinueFishing");
        p.FishingStartFishingTut = press("StartFishingTut");
        p.FishingCompleteFishingTut = press("CompleteFishingTut");
        p.TradeBoatShowStatic = press("TradeBoatUI.ShowStatic");
        p.TradeBoatOnClickOrderTut = pressWith("TradeBoatUI.OnClickOrderTut");
        p.TradeBoatOnClickCompleteOrder = press("TradeBoatUI.OnClickCompleteOrder");
        p.TradeBoatOnClickSend = press("TradeBoatUI.OnClickSend");
        // Only records the click and stores the callback; nothing counts as delivered until the
        // test calls orderDelivered.
        p.OrderBoardOnClickGiveTut = [this](std::function<void()> done) {
            calls.push_back("OrderBoardUI.OnClickGiveTut");
            orderDelivered = std::move(done);
        };
        // The flag is written out as a word, so the expected string shows whether the HUD was
        // asked for.
        p.OrderBoardClose = [this](bool showUI) { calls.push_back(std::string("OrderBoardUI.Close ") + (showUI ? "true" : "false")); };
        p.SlotCraftingOnClickComplete = press("SlotCrafting.OnClickComplete");
        p.CraftingUIClose = press("CraftingUI.Close");
        p.SalvageSlotHarvestOnTut = press("SalvageSlotCrafting.HarvestOnTut");
        // Has two arguments, which pressWith cannot take, hence a recorder of its own.
        p.CookingOnClickTutCook = [this](int index, const std::string& id) {
            calls.push_back("CookingUI.OnClickTutCook " + std::to_string(index) + " " + id);
        };
        p.EventPassShow = pressWith("EventPassUI.Show");
        p.EventPassOnClickOpenBuyPack = press("EventPassUI.OnClickOpenBuyPack");
        p.VisitRandomFriendOnClickGoNowTut = press("VisitRandomFriendUI.OnClickGoNowTut");
        // Reads the member at each call, so a test can set or clear the position after
        // construction.
        p.FishingButtonPos = [this] { return fishingButton; };
        // The three fixed positions differ from one another, so a pointer moved by the wrong hook
        // fails the comparison.
        p.FishingHookPos = [] { return std::optional(engine::Vec3{1, 2, 0}); };
        p.FishingProgressPos = [] { return std::optional(engine::Vec3{3, 4, 0}); };
        p.EventPassBuyPassPos = [] { return std::optional(engine::Vec3{5, 6, 0}); };
        // Ignores the index: whether a slot exists depends on cookingSlot alone.
        p.CookingSlotPos = [this](int) { return cookingSlot; };
    }
    // Appends to the helper's contents, so the first call makes contents[0] and the second
    // contents[1].
    GameObject* Pointer() {
        auto* go = GameObject::Create("Pointer");
        helper->contents.emplace_back(go);
        return go;
    }
};

// Runs the rows on one helper. Take() also empties the list, so a row is compared only with its
// own presses and not with those of the rows before it.
TEST_F(ActionsFixture, EachPanelActionPressesItsButton) {
    struct Case {
        const char* action;
        std::function<void(TutorialHelper&)> run;
        Strings pressed;
    };
    // An empty list means that nothing may be pressed: upgrade indices 0 and 2 reach the panel,
    // while 3 and -1 are dropped by the helper. Some expected values are not passed in by the row
    // but come from the action itself, such as the tab 2 of the event pass and the id "ss_000" for
    // cooking.
    const Case cases[] = {
        {"OnClickBuildingIcon", [](auto& h) { h.OnClickBuildingIcon(); }, {"BuildingUI.Show 0"}},
        {"OnClickAnimalIcon", [](auto& h) { h.OnClickAnimalIcon(); }, {"BuildingUI.Show 1"}},
        {"ClickBuildHouse", [](auto& h) { h.ClickBuildHouse("b_0_3"); }, {"HouseElement.OnClick b_0_3"}},
        {"OnClickSpawnBuilding", [](auto& h) { h.OnClickSpawnBuilding("b_0_3"); }, {"HouseElement.SpawnBuilding b_0_3"}},
        {"OnClickSpawnAnimal", [](auto& h) { h.OnClickSpawnAnimal("a_01"); }, {"AnimalElement.SpawnAnimal a_01"}},
        {"ClickUpgrade 0", [](auto& h) { h.ClickUpgrade(0); }, {"UpgradeHouseElement 0"}},
        {"ClickUpgrade 2", [](auto& h) { h.ClickUpgrade(2); }, {"UpgradeHouseElement 2"}},
        {"ClickUpgrade 3", [](auto& h) { h.ClickUpgrade(3); }, {}},
        {"ClickUpgrade -1", [](auto& h) { h.ClickUpgrade(-1); }, {}},
        {"ClickUpgradeDecoration 1", [](auto& h) { h.ClickUpgradeDecoration(1); }, {"UpgradeDecorationElement 1"}},
        {"ClickUpgradeDecoration 3", [](auto& h) { h.ClickUpgradeDecoration(3); }, {}},
        {"ClickSelectBait", [](auto& h) { h.ClickSelectBait(); }, {"ClickBaitTut"}},
        {"ClickFishing", [](auto& h) { h.ClickFishing(); }, {"OnClickFishing"}},
        {"ClickStartFishing", [](auto& h) { h.ClickStartFishing(); }, {"ContinueFishing"}},
        {"ClickStartFishingTut", [](auto& h) { h.ClickStartFishingTut(); }, {"StartFishingTut"}},
        {"OnCompleteFishingTut", [](auto& h) { h.OnCompleteFishingTut(); }, {"CompleteFishingTut"}},
        {"OnClickTradeBoat", [](auto& h) { h.OnClickTradeBoat(); }, {"TradeBoatUI.ShowStatic"}},
        {"OnClickOrderTradeBoat", [](auto& h) { h.OnClickOrderTradeBoat(1); }, {"TradeBoatUI.OnClickOrderTut 1"}},
        {"OnClickCompleteOrderTradeBoat", [](auto& h) { h.OnClickCompleteOrderTradeBoat(); }, {"TradeBoatUI.OnClickCompleteOrder"}},
        {"OnClickSendTradeBoat", [](auto& h) { h.OnClickSendTradeBoat(); }, {"TradeBoatUI.OnClickSend"}},
        {"OnClickCompleteTool", [](auto& h) { h.OnClickCompleteTool(); }, {"SlotCrafting.OnClickComplete"}},
        {"OnClickCompleteSalvage", [](auto& h) { h.OnClickCompleteSalvage(); }, {"SalvageSlotCrafting.HarvestOnTut"}},
        {"OnClickCooking", [](auto& h) { h.OnClickCooking(2); }, {"CookingUI.OnClickTutCook 2 ss_000"}},
        {"OnClickEventPass", [](auto& h) { h.OnClickEventPass(); }, {"EventPassUI.Show 2"}},
        {"OnClickBuyPackEventPass", [](auto& h) { h.OnClickBuyPackEventPass(); }, {"EventPassUI.OnClickOpenBuyPack"}},
        {"OnClickVisitRandom", [](auto& h) { h.OnClickVisitRandom(); }, {"VisitRandomFriendUI.OnClickGoNowTut"}},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the action's name in the message says
    // which row it was.
    for (const Case& c : cases) {
        c.run(*helper);
        EXPECT_EQ(Take(), c.pressed) << c.action;
    }
}

// The click alone must not close the board. The first Take() shows just the give press, and the
// close appears only after the stored callback has run.
TEST_F(ActionsFixture, TheOrderBoardClosesWithTheHudOnlyOnceTheDeliveryCompletes) {
    helper->OnClickCompleteOrder();
    EXPECT_EQ(Take(), (Strings{"OrderBoardUI.OnClickGiveTut"}));
    // Has to be an ASSERT, since calling an empty std::function throws.
    ASSERT_TRUE(orderDelivered);
    orderDelivered();
    EXPECT_EQ(Take(), (Strings{"OrderBoardUI.Close true"}));
}

// Assigning {} empties the hooks, and the helper must test each before calling it. The four
// actions cover the different shapes: a plain press, one that takes a callback, one that takes an
// index and one that returns a position.
TEST_F(ActionsFixture, UnsetPressesDoNothing) {
    TutorialPanelPresses::Get() = {};
    helper->ClickFishing();
    helper->OnClickCompleteOrder();
    helper->ClickUpgrade(0);
    helper->SetContentToHookPos();
    EXPECT_TRUE(Take().empty());
}

// The hook, progress, pass and cooking actions move contents[0], while the fishing action moves
// the pointer at the index it is given.
TEST_F(ActionsFixture, PointersSitOnTheirButtonsWithTheirDrops) {
    GameObject* first = Pointer();
    GameObject* second = Pointer();
    const auto at = [](GameObject* g) { return g->transform().position(); };

    helper->SetContentToHookPos();
    EXPECT_EQ(at(first), (engine::Vec3{1, 2, 0}));
    helper->SetContentToProgressFishing();
    EXPECT_EQ(at(first), (engine::Vec3{3, 4, 0}));
    helper->SetContentToGoldenPassPos();
    EXPECT_EQ(at(first), (engine::Vec3{5, 6, 0}));

    // Only y is shifted, 200 - 45 = 155; the three positions above are taken over unchanged.
    cookingSlot = engine::Vec3{100, 200, 0};
    helper->SetContentToCookingPos(1);
    EXPECT_EQ(at(first), (engine::Vec3{100, 155, 0}));  // 45 below the slot
    // This reset is what makes the slot missing, because the fixture's hook does not look at the
    // index 9.
    cookingSlot.reset();
    helper->SetContentToCookingPos(9);  // no such slot: the pointer stays
    EXPECT_EQ(at(first), (engine::Vec3{100, 155, 0}));

    fishingButton = engine::Vec3{7, 8, 0};
    helper->SetContentToFishingPos(1);  // the fishing pointer is chosen by index
    EXPECT_EQ(at(second), (engine::Vec3{7, 8, 0}));
    EXPECT_EQ(at(first), (engine::Vec3{100, 155, 0}));
    // With two pointers the valid indices are 0 and 1, so 2 must be logged and not read past the
    // end.
    helper->SetContentToFishingPos(2);
    EXPECT_TRUE(log.Contains("no pointer at contents[2] of Step"));
}

// Goes through the cases in turn: null with no source in the scene, null with two sources to
// choose from, a source passed in directly, and one whose object is inactive.
TEST_F(ActionsFixture, AMissingOrderSourceIsLookedUpByIdAndAnInactiveOneIsSkipped) {
    helper->AppearOrderSource(nullptr);
    EXPECT_TRUE(log.Contains("TutorialHelper: AppearOrderSource called with null OrderSourceObject. Attempting to find by id..."));
    EXPECT_TRUE(log.Contains("TutorialHelper: Could not find OrderSourceObject. Skipping AppearOrderSource to avoid crash."));

    // Created before the wanted source, so a lookup that took the first source it met instead of
    // comparing ids would raise the wrong counter.
    auto* other = GameObject::Create("Other")->AddComponent<RecordingSource>();
    other->id = "os_2";
    auto* boat = GameObject::Create("Boat")->AddComponent<RecordingSource>();
    boat->id = "os_1";
    helper->AppearOrderSource(nullptr);
    EXPECT_TRUE(log.Contains("TutorialHelper: Found OrderSourceObject os_1 dynamically, using it instead."));
    EXPECT_EQ(boat->appeared, 1);
    EXPECT_EQ(other->appeared, 0);

    helper->AppearOrderSource(other);
    EXPECT_EQ(other->appeared, 1);
    // The count is already 1 from the direct call, so staying at 1 shows that the inactive source
    // was skipped.
    other->gameObject().SetActive(false);
    helper->AppearOrderSource(other);
    EXPECT_EQ(other->appeared, 1);
    EXPECT_TRUE(log.Contains("TutorialHelper: OrderSourceObject os_2 is not active. Skipping Appear."));
}

// Both tools belong to one building, so the test can show that a single call takes the first,
// leaves the second, sends two messages in a fixed order and saves once.
TEST_F(ActionsFixture, CollectingAToolHarvestsTheFirstOfItsBuildingClosesThePanelAndReports) {
    Start();
    auto first = std::make_shared<data::ToolState>("t_axe", "b_smith");
    auto second = std::make_shared<data::ToolState>("t_saw", "b_smith");
    map->toolStates = {first, second};
    // Notes each message's type and whether argument 0 is the expected tool. The pointer from Get
    // is tested before it is followed, so a null one is recorded as false.
    struct Recorder : frame::IMessageHandle {
        std::vector<std::pair<frame::QenMessageType, bool>> got;  // type, carries the first tool
        std::shared_ptr<data::ToolState> tool;
        void Handle(const frame::Message& m) override {
            auto* t = m.Get<std::shared_ptr<data::ToolState>>(0);
            got.emplace_back(m.type, t && *t == tool);
        }
    } recorder;
    recorder.tool = first;
    Bus().AddSubscriber(frame::QenMessageType::OnCollectToolCraft, &recorder);
    Bus().AddSubscriber(frame::QenMessageType::OnAlterCrafting, &recorder);
    // Compared as a difference, so saves made during the setup do not count.
    const int savesBefore = saves;

    helper->CollectTool("b_other");  // crafts nothing: nothing happens
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(data::DataWrapperTool::GetCraftingToolsByBuildingId("b_smith").size(), 2u);

    helper->CollectTool("b_smith");
    EXPECT_EQ(Take(), (Strings{"CraftingUI.Close"}));
    const auto left = data::DataWrapperTool::GetCraftingToolsByBuildingId("b_smith");
    // Must stop the test on an empty result, because front() on an empty vector is undefined.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), second);
    using T = frame::QenMessageType;
    // Comparing the whole vector checks the order too: the collect message with the tool comes
    // first, then the crafting change without it.
    EXPECT_EQ(recorder.got, (std::vector<std::pair<T, bool>>{{T::OnCollectToolCraft, true}, {T::OnAlterCrafting, false}}));
    EXPECT_EQ(saves, savesBefore + 1);
    // The recorder lives on this function's stack, so the bus must let go of it before the test
    // returns.
    Bus().RemoveSubscriber(T::OnCollectToolCraft, &recorder);
    Bus().RemoveSubscriber(T::OnAlterCrafting, &recorder);
}

}  // namespace
}  // namespace isle::quests
