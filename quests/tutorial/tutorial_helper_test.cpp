// The step actions: the hand loop's timing and the focus action's refusal of unknown ids.
#include "quests/tutorial/tutorial_helper.h"

#include "data/wrappers/data_wrapper_tutorial_dialog.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/touch_input_gate.h"
#include "data/wrappers/data_wrapper_item.h"
#include "frame/player_pref_controller.h"
#include "quests/quest_fixture.h"
#include "quests/tutorial/tutorial_services.h"
#include "ui/worldmap/map_element.h"
#include "ui/worldmap/map_popup.h"

namespace isle::quests {
namespace {
using engine::GameObject;

// Gives each test a fresh step object and a hand object with a skeleton whose recorded calls can
// be read back. A test builds hands with Hand, passes them to Helper, then moves time on through
// the runtime and looks at the hand, the log or the saved preferences.
struct HelperFixture : testing::QuestFixture {
    engine::LogCapture log;
    GameObject* step = GameObject::Create("Step");
    GameObject* hand = GameObject::Create("Hand");
    engine::SkeletonGraphic* skeleton = hand->AddComponent<engine::SkeletonGraphic>();
    // Each position gets a holder object of its own, in path order. An empty list gives a hand
    // with nowhere to go, and one entry gives the too-short path that the helper refuses.
    TutorialHand Hand(std::vector<engine::Vec3> at) {
        TutorialHand h{engine::Ref<GameObject>(hand), {}};
        for (auto p : at) {
            auto* holder = GameObject::Create("Pos");
            holder->transform().SetPosition(p);
            h.positionHolders.emplace_back(holder);
        }
        return h;
    }
    TutorialHelper* Helper(TutorialHand h) {
        // The step is off while the helper gets its hands, so switching it on is what first shows
        // the helper, with its fields already filled.
        step->SetActive(false);
        auto* helper = step->AddComponent<TutorialHelper>();
        helper->tutorialHands = {std::move(h)};
        step->SetActive(true);
        return helper;
    }
};

// The expected times follow from a speed of 700 units a second: 700 units along x take 700 / 700 =
// 1 s, and 350 along y take 350 / 700 = 0.5 s.
TEST_F(HelperFixture, AHandPressesGlidesAtSevenHundredAndThrowsThenStartsOver) {
    skeleton->animations = {"press", "idle", "throw"};
    Helper(Hand({{0, 0, 0}, {700, 0, 0}, {700, 350, 0}}));
    rt.Step(0.01f);  // hidden for a frame
    rt.Step(0.01f);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_EQ(skeleton->calls.back(), "SetAnimation(0,press,false)");
    // The hand stays on the first position while the press plays, so x is still 0 after this wait.
    rt.StepFor(0.83f);
    EXPECT_FLOAT_EQ(hand->transform().position().x, 0);
    rt.StepFor(1.0f);  // 1 s to the second position
    EXPECT_NEAR(hand->transform().position().x, 700, 1);
    rt.StepFor(0.5f);  // 0.5 s to the third
    EXPECT_NEAR(hand->transform().position().y, 350, 1);
    EXPECT_EQ(skeleton->calls.back(), "SetAnimation(0,throw,false)");
    // Once the throw has had its time, the loop is back at the first position with a new press.
    rt.StepFor(1.52f);
    EXPECT_EQ(skeleton->calls.back(), "SetAnimation(0,press,false)");
    EXPECT_FLOAT_EQ(hand->transform().position().x, 0);
}

// A path needs two positions. With one, the hand keeps its own x of 5 instead of jumping to the
// holder's 100, and the log tells why.
TEST_F(HelperFixture, AHandWithOnePositionLogsAndStaysStill) {
    hand->transform().SetPosition({5, 5, 0});
    Helper(Hand({{100, 100, 0}}));
    rt.StepFor(3);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_FLOAT_EQ(hand->transform().position().x, 5);
    EXPECT_TRUE(log.Contains("positionHolders phải có ít nhất 2 vị trí."));
}

TEST_F(HelperFixture, TheStepsAppearListRunsWhenItShowsAndItsDisappearListWhenItGoes) {
    Start();
    step->SetActive(false);
    auto* helper = step->AddComponent<TutorialHelper>();
    helper->tutorialHands = {Hand({{0, 0, 0}, {1, 0, 0}})};
    helper->onTutorialElementAppear = {{"SetCompleteDialog", {"d_appear"}}};
    helper->onTutorialElementDisappear = {{"SetCompleteDialog", {"d_gone"}}};
    using data::DataWrapperTutorialDialog;
    // Activation has to run the appear list alone. The d_gone check before the step is switched
    // off would catch a disappear list that ran too early.
    step->SetActive(true);
    EXPECT_TRUE(DataWrapperTutorialDialog::HasDialogPlayed("d_appear"));
    EXPECT_FALSE(DataWrapperTutorialDialog::HasDialogPlayed("d_gone"));
    step->SetActive(false);
    EXPECT_TRUE(DataWrapperTutorialDialog::HasDialogPlayed("d_gone"));
}

TEST_F(HelperFixture, FocusOnAnUnknownPrefixLogsAndNeitherMovesNorBlocks) {
    auto* helper = Helper({});
    helper->FocusCamera(std::string("x_9"));
    EXPECT_TRUE(log.Contains("TutorialHelper is trying to focus on x_9, which is not quite right."));
    EXPECT_FALSE(engine::TouchInputGate::Current().HasBlockers());
}

TEST_F(HelperFixture, TheWhaleTapStartsTheVisitAllowanceOnlyWhenUnset) {
    int taps = 0;
    TutorialServices::Get().OnWhaleClicked = [&] { ++taps; };
    auto* helper = Helper({});
    using frame::PlayerPrefController;
    struct Case {
        int before, after, resetDay;
    };
    // Five seconds into day 3: 259205 / 86400 gives 3 whole days, the reset day expected when the
    // allowance starts.
    now = 86400 * 3 + 5;
    for (Case c : {Case{-1, 5, 3}, Case{2, 2, 0}}) {
        SCOPED_TRACE(c.before);
        // Clears the count and the reset day left by the case before. Otherwise the second case,
        // which expects day 0, would read the first one's 3.
        rt.prefs().DeleteAll();
        // A before of -1 means no count is stored at all, which differs from a stored 0.
        if (c.before >= 0) PlayerPrefController::SetOriginalUserWhaleVisitCount(c.before);
        helper->ClickWhale();
        EXPECT_EQ(PlayerPrefController::OriginalUserWhaleVisitCount(), c.after);
        EXPECT_EQ(PlayerPrefController::OriginalUserWhaleLastResetDay(), c.resetDay);
    }
    EXPECT_EQ(taps, 2);
}

// The top-up fills a shortage and never takes items away: 3 and 0 become 8, while 8 and 9 stay.
// The b_smith row shows that another building's stock of 3 is left alone.
TEST_F(HelperFixture, TheWorkshopIsToppedUpToEightBeforeItsTap) {
    Start();
    struct Case {
        const char* building;
        int held, after;
    } cases[] = {{"b_2", 3, 8}, {"b_2", 9, 9}, {"b_2", 8, 8}, {"b_2", 0, 8}, {"b_smith", 3, 3}};
    for (const auto& c : cases) {
        // AddItem takes a difference, so the wanted count minus the present one sets the stock
        // exactly. After the first case leaves 8, the second adds 1 to hold 9, and the third adds
        // -1 to get back to 8.
        data::DataWrapperItem::AddItem("m_10", c.held - data::DataWrapperItem::GetItem("m_10"));
        TutorialHelper::TopUpForBuilding(c.building);
        EXPECT_EQ(data::DataWrapperItem::GetItem("m_10"), c.after) << c.building << " " << c.held;
    }
}

TEST_F(HelperFixture, AnIslandChangeWaitsForTheCloudCover) {
    Start();
    ASSERT_NO_FATAL_FAILURE(BuildIsland());
    ASSERT_NE(data::testing::AddShippedSceneObject(rt, "MAP_0", "CloudOpenScene"), nullptr);
    auto* map = ui::MapPopup::Instance();
    ASSERT_NE(map, nullptr);
    map->Show();
    rt.StepFor(0.5f);
    std::vector<engine::Ref<ui::MapElement>> entries;
    for (auto* e : rt.FindAll<ui::MapElement>(true)) entries.emplace_back(e);
    ASSERT_FALSE(entries.empty());
    auto interactable = [&] {
        int n = 0;
        for (auto& e : entries) n += e && e->Button() && e->Button()->IsInteractable();
        return n;
    };
    const int before = interactable();
    // With no tappable entry at the start, the final count of 0 would prove nothing.
    ASSERT_GT(before, 0);
    auto* helper = Helper(Hand({{0, 0, 0}, {1, 0, 0}}));
    helper->GoToMap(1);
    rt.StepFor(1.2f);  // the clouds are closing
    EXPECT_NE(frame::PlayerPrefController::CurrentMap(), 1);
    EXPECT_EQ(interactable(), before);
    // The cover closes between 1.2 s and 1.4 s after the request. The map number and the entries
    // must both change in that window, not before.
    rt.StepFor(0.2f);
    EXPECT_EQ(frame::PlayerPrefController::CurrentMap(), 1);
    EXPECT_EQ(interactable(), 0);  // no second tap travels while the island changes
}

}  // namespace
}  // namespace isle::quests
