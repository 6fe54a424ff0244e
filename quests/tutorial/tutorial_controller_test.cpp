// The tutorial controller over a small scene: a rest state and tutorials of each step kind.
#include "quests/tutorial/tutorial_controller.h"

#include <gtest/gtest.h>

#include "engine/touch_input_gate.h"
#include "frame/dev/confirmed_tester.h"
#include "frame/player_pref_controller.h"
#include "quests/quest_fixture.h"
#include "quests/tutorial/tutorial_elements.h"
#include "quests/tutorial/tutorial_services.h"

namespace isle::quests {
namespace {
using data::DataWrapperTutorialDialog;
using engine::GameObject;
using frame::QenMessageType;

struct TutorialFixture : testing::QuestFixture {
    TutorialController* controller = nullptr;
    GameObject* root = nullptr;
    bool zooming = false;
    std::vector<std::function<void()>> zoomHandlers;
    std::string snapshot;  // what the save controller holds

    TutorialFixture() {
        auto& s = TutorialServices::Get();
        s.IsZooming = [this] { return zooming; };
        s.AddOnZoomComplete = [this](std::function<void()> f) { zoomHandlers.push_back(std::move(f)); };
        s.LogTutorial = [this](const std::string& step) { calls.push_back("Log " + step); };
        s.SaveBackUp = [this] { snapshot = "held"; };
        s.ClearDataBackUp = [this] { snapshot.clear(); };
        RecordMessages(QenMessageType::OnCompleteTutorial);
        RecordMessages(QenMessageType::OnOpenTutorial);
        Start();
        root = GameObject::Create("Tutorials");
        root->SetActive(false);
        root->AddComponent<engine::ChildStateMachine>();
        GameObject::Create("Rest", root);
    }

    // A tutorial of `steps` steps made by `make` (which adds the step's kind).
    template <class Make>
    GameObject* Tutorial(const std::string& id, int steps, Make make) {
        auto* tut = GameObject::Create(id, root);
        tut->SetActive(false);
        tut->AddComponent<engine::ChildStateMachine>()->defaultState = 0;
        for (int i = 0; i < steps; ++i) {
            auto* step = GameObject::Create("step" + std::to_string(i), tut);
            step->SetActive(false);
            make(step);
        }
        return tut;
    }
    GameObject* DelayTutorial(const std::string& id, int steps, float delay) {
        return Tutorial(id, steps, [delay](GameObject* s) { s->AddComponent<DelayTutorialElement>()->delay = delay; });
    }
    void Open() {
        root->SetActive(true);
        controller = root->AddComponent<TutorialController>();
        rt.Step(0.01f);
    }
    void Frame(float dt = 0.01f) { rt.Step(dt); }
    bool Played(const std::string& id) { return DataWrapperTutorialDialog::HasTutorialPlayed(id); }
    bool Blocked() { return engine::TouchInputGate::Current().HasBlockers(); }
};

TEST_F(TutorialFixture, RequestsQueueOncePerIdAndWaitForTheZoomExceptTheFirstTutorial) {
    DelayTutorial("tt0_1", 1, 0);
    DelayTutorial("tt_b", 1, 0);
    Open();
    zooming = true;
    controller->Show("tt_b");
    controller->Show("tt0_1");
    controller->Show("tt0_1");
    ASSERT_EQ(controller->queueTut.size(), 2u);
    Frame();
    EXPECT_EQ(controller->ActiveTutorial, "tt0_1");
    EXPECT_TRUE(Blocked());
    EXPECT_EQ(snapshot, "held");
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(Played("tt0_1"));
    EXPECT_TRUE(controller->ActiveTutorial.empty());
    EXPECT_FALSE(Blocked());
    // The repeated entry is dropped, not run again; tt_b is still behind the zoom.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(controller->queueTut.empty());
    zooming = false;
    for (auto& f : std::exchange(zoomHandlers, {})) f();
    Frame();
    EXPECT_EQ(controller->ActiveTutorial, "tt_b");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Message 20 tt0_1"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Message 25"), 2);
}

TEST_F(TutorialFixture, DelayStepsLogNextFrameAndAdvanceAfterTheDelay) {
    DelayTutorial("tt_d", 2, 1.0f);
    Open();
    controller->Show("tt_d");
    Frame();
    EXPECT_EQ(Take(), (testing::Strings{"Message 25"}));
    Frame();
    EXPECT_EQ(Take(), (testing::Strings{"Log tt_d_1"}));
    rt.StepFor(1.02f);
    Frame();
    EXPECT_EQ(Take(), (testing::Strings{"Log tt_d_2"}));
    EXPECT_TRUE(Played("tt_d"));  // recorded one frame into the last step, before its message
    EXPECT_GE(saves, 1);
    rt.StepFor(1.0f);
    EXPECT_EQ(Take(), (testing::Strings{"Message 20 tt_d"}));
    EXPECT_EQ(controller->stateMachine->CurrentIndex(), 0);
}

TEST_F(TutorialFixture, ClickStepRecordsAndSendsAfterThePressDelay) {
    auto* hint = GameObject::Create("Hint");
    ClickTutorialElement* click = nullptr;
    Tutorial("tt_c", 1, [&](GameObject* s) {
        click = s->AddComponent<ClickTutorialElement>();
        click->delay = 0.5f;
        click->delayAfterClick = 0.3f;
        click->content = engine::Ref<GameObject>(hint);
    });
    Open();
    controller->Show("tt_c");
    Frame();
    EXPECT_FALSE(hint->activeSelf());
    rt.StepFor(0.6f);
    EXPECT_TRUE(hint->activeSelf());
    Take();
    click->OnClickChangeState();
    click->OnClickChangeState();  // a double press finishes once
    EXPECT_FALSE(hint->activeSelf());
    rt.StepFor(0.2f);
    EXPECT_FALSE(Played("tt_c"));
    rt.StepFor(0.2f);
    EXPECT_EQ(Take(), (testing::Strings{"Log tt_c_1", "Message 20 tt_c"}));
    EXPECT_TRUE(Played("tt_c"));
}

TEST_F(TutorialFixture, EventStepFiltersByItsParameterAndWaitsForThePress) {
    auto* hint = GameObject::Create("Hint");
    EventTutorialElement* step = nullptr;
    Tutorial("tt_e", 1, [&](GameObject* s) {
        step = s->AddComponent<EventTutorialElement>();
        step->content = engine::Ref<GameObject>(hint);
        step->listenerType = QenMessageType::OnReceiveItem;
        step->eventParameter = "m_10";
        step->delay = 1;
    });
    Open();
    controller->Show("tt_e");
    Frame();
    Send(QenMessageType::OnReceiveItem, std::string("m_01"));
    EXPECT_TRUE(hint->activeSelf());
    Send(QenMessageType::OnReceiveItem, std::string("m_10"));
    EXPECT_FALSE(hint->activeSelf());
    rt.StepFor(1.1f);
    EXPECT_TRUE(hint->activeSelf());
    Take();
    step->OnClickChangeState();
    Frame();
    EXPECT_EQ(Take(), (testing::Strings{"Log tt_e_1", "Message 20 tt_e"}));
}

TEST_F(TutorialFixture, CropTutorialCountsToTheFourthCraftAndNeverRestartsOncePlanted) {
    Tutorial("tt0_1_11", 1, [](GameObject* s) {
        s->AddComponent<DelayEventTutorialElement>()->listenerType = QenMessageType::OnStartCrafting;
    });
    Open();
    controller->Show("tt0_1_11");
    Frame();
    ASSERT_EQ(controller->ActiveTutorial, "tt0_1_11");
    for (int i = 0; i < 3; ++i) Send(QenMessageType::OnStartCrafting, std::string("m_10"));
    Frame();
    Frame();
    EXPECT_FALSE(Played("tt0_1_11"));
    Send(QenMessageType::OnStartCrafting, std::string("m_10"));
    EXPECT_EQ(rt.prefs().GetInt("count_plant"), 4);
    Frame();
    Frame();
    EXPECT_TRUE(Played("tt0_1_11"));

    // Planted before: the tutorial does not start again.
    DataWrapperTutorialDialog::RemoveCompletedTutorial("tt0_1_11");
    Frame();
    controller->ActivateTut("tt0_1_11");
    EXPECT_TRUE(controller->ActiveTutorial.empty());
}

TEST_F(TutorialFixture, ASecondTutorialWithinTheDropDelayKeepsItsSnapshot) {
    DelayTutorial("tt_a", 1, 0);
    DelayTutorial("tt_b", 1, 60);
    Open();
    controller->Show("tt_a");
    for (int i = 0; i < 4; ++i) Frame();
    ASSERT_TRUE(Played("tt_a"));
    rt.StepFor(5);
    EXPECT_EQ(snapshot, "held");
    controller->ForceShow("tt_b");
    rt.StepFor(8);
    EXPECT_EQ(controller->ActiveTutorial, "tt_b");
    EXPECT_EQ(snapshot, "held");  // the first tutorial's drop no longer takes it
}

TEST_F(TutorialFixture, SkipLeavesTheTutorialUnplayedAndDropsItsSnapshot) {
    DelayTutorial("tt_s", 2, 5);
    Open();
    controller->Show("tt_s");
    Frame();
    Frame();
    controller->SkipTutorial();
    EXPECT_TRUE(controller->ActiveTutorial.empty());
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(snapshot.empty());
    rt.StepFor(6);
    EXPECT_FALSE(Played("tt_s"));
    controller->Show("tt_s");
    EXPECT_EQ(controller->queueTut.size(), 1u);
}

TEST_F(TutorialFixture, SkippedTutorialsCountAsPlayedAndNeverQueue) {
    frame::BecomeConfirmedTester();
    frame::PlayerPrefController::SetSkipTutorial(true);
    DelayTutorial("tt0_1", 1, 0);
    Open();
    EXPECT_TRUE(Played("tt0_1"));
    controller->Show("tt_x");
    EXPECT_TRUE(controller->queueTut.empty());
}

TEST_F(TutorialFixture, ALeavingSceneDropsTheSnapshotOfARunningTutorial) {
    DelayTutorial("tt_a", 2, 60);
    Open();
    controller->Show("tt_a");
    Frame();
    ASSERT_EQ(snapshot, "held");
    GameObject::Destroy(root);
    Frame();
    EXPECT_TRUE(snapshot.empty());
    EXPECT_FALSE(Blocked());
}

TEST_F(TutorialFixture, LeavingTheIslandRightAfterATutorialReleasesItsSnapshotFirst) {
    DelayTutorial("tt_a", 1, 0);
    Open();
    snapshot = "visit";  // a snapshot no tutorial holds is not the tutorial's to drop
    TutorialController::ReleaseSnapshot();
    EXPECT_EQ(snapshot, "visit");
    controller->Show("tt_a");
    for (int i = 0; i < 4; ++i) Frame();
    ASSERT_TRUE(Played("tt_a"));
    ASSERT_EQ(snapshot, "held");  // its drop is still 10 s away
    TutorialController::ReleaseSnapshot();
    EXPECT_TRUE(snapshot.empty());
    EXPECT_EQ(controller->delayEmptyBackupDataTask, 0u);
}

}  // namespace
}  // namespace isle::quests
