// The tutorial controller over a small scene document: a rest state and tutorials of each step kind.
#include "quests/tutorial/tutorial_controller.h"

#include <gtest/gtest.h>

#include "data/save/data_controller.h"
#include "data/save/data_controller_wiring.h"
#include "engine/touch_input_gate.h"
#include "engine/ui_widgets.h"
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

// Builds the controller from a JSON scene document, so a test first declares its tutorials with
// Tutorial or DelayTutorial, then calls Open, and only then requests one. Step logs and recorded
// messages land in the same `calls` list, which lets a test check their order against each other.
struct TutorialFixture : testing::QuestFixture {
    using json = nlohmann::json;
    TutorialController* controller = nullptr;
    GameObject* root = nullptr;
    json states = json::array({{{"name", "rest"}}});  // the controller's tutorials, after its rest state
    std::shared_ptr<data::DataController> saveController = std::make_shared<data::DataController>();

    TutorialFixture() {
        auto& s = TutorialServices::Get();
        s.LogTutorial = [this](const std::string& step) { calls.push_back("Log " + step); };
        RecordMessages(QenMessageType::OnCompleteTutorial);
        RecordMessages(QenMessageType::OnOpenTutorial);
        Start();
        // The game's save controller, as the start-up wires it, holding this test's player.
        data::ConnectDataController(*saveController);
        saveController->Initialize();
        // Assigned after Initialize, so that Initialize cannot replace the fixture's player.
        saveController->gameData = gameData;
        data::DataWrapperInfo::CurrentMap() = map;
        InitWrappers();
    }
    // The snapshot the save controller holds for a running tutorial.
    bool Held() const { return !saveController->gameDataBackUp.empty(); }

    // A tutorial of `steps` steps of one kind, each with a pressable hint when the kind has one.
    void Tutorial(const std::string& id, int steps, const std::string& kind, json fields = json::object()) {
        const bool pressable = kind == "ClickTutorialElement" || kind == "EventTutorialElement";
        // The path is relative to the step's own object, so the same `fields` serve every step
        // although each has its own hint.
        if (pressable) fields["content"] = "hint";
        json tutorial = {{"name", id},
                         {"active", false},
                         {"components", json::array({{{"type", "ChildStateMachine"}, {"fields", {{"defaultState", 0}}}}})},
                         {"children", json::array()}};
        // Steps and tutorial are written inactive because a step's work begins in OnEnable, which
        // has to wait until the machine reaches it.
        for (int i = 0; i < steps; ++i) {
            json step = {{"name", "step" + std::to_string(i)},
                         {"active", false},
                         {"components", json::array({{{"type", kind}, {"fields", fields}}})}};
            if (pressable)
                step["children"] = json::array({{{"name", "hint"},
                                                 {"components", json::array({{{"type", "RectTransform"}},
                                                                             {{"type", "Image"}},
                                                                             {{"type", "Button"}}})}}});
            tutorial["children"].push_back(step);
        }
        // Open copies `states` into its document, so a tutorial declared after Open would not
        // reach the scene.
        states.push_back(tutorial);
    }
    void DelayTutorial(const std::string& id, int steps, float delay) {
        Tutorial(id, steps, "DelayTutorialElement", {{"delay", delay}});
    }
    // The island's tutorial controller over these tutorials, through the scene loader.
    void Open() {
        // No `tutorials` field is given, so the controller takes its list from the children of
        // `states` past the rest entry.
        const json doc = {{"name", "TutorialController"},
                          {"components", json::array({{{"type", "TutorialController"}, {"fields", {{"stateMachine", "states"}}}}})},
                          {"children", json::array({{{"name", "states"},
                                                     {"components", json::array({{{"type", "ChildStateMachine"}}})},
                                                     {"children", states}}})}};
        root = rt.scenes().GetActiveScene()->Add(rt.scenes().BuildObject(doc, "tutorials.json", "TutorialController"));
        controller = TutorialController::Instance();
        ASSERT_NE(controller, nullptr);
        rt.Step(0.01f);
    }
    GameObject* Hint(const std::string& id) { return engine::FindUiObject(rt, "TutorialController/states/" + id + "/step0/hint"); }
    void PressHint(const std::string& id) { ASSERT_TRUE(engine::ClickButton(rt, "TutorialController/states/" + id + "/step0/hint")); }
    void Frame(float dt = 0.01f) { rt.Step(dt); }
    bool Played(const std::string& id) { return DataWrapperTutorialDialog::HasTutorialPlayed(id); }
    bool Blocked() { return engine::TouchInputGate::Current().HasBlockers(); }
};

// tt0_1 is FIRST_TUTORIAL and starts on the next frame although tt_b was requested before it; tt_b
// has to wait until the zoom is over.
TEST_F(TutorialFixture, RequestsQueueOncePerIdAndWaitForTheZoomExceptTheFirstTutorial) {
    DelayTutorial("tt0_1", 1, 0);
    DelayTutorial("tt_b", 1, 60);
    // The island's cloud cover: the camera zooms in once the island has loaded.
    ASSERT_NE(data::testing::AddShippedSceneObject(rt, "MAP_0", "CloudOpenScene"), nullptr);
    Open();
    controller->Show("tt_b");
    controller->Show("tt0_1");
    controller->Show("tt0_1");
    // Three requests over two ids leave two entries.
    ASSERT_EQ(controller->queueTut.size(), 2u);
    Frame();
    EXPECT_EQ(controller->ActiveTutorial, "tt0_1");
    EXPECT_TRUE(Blocked());
    EXPECT_TRUE(Held());
    // With a delay of 0 the only step logs and advances on the frame after it is enabled, so five
    // frames cover the whole tutorial.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(Played("tt0_1"));
    EXPECT_TRUE(controller->ActiveTutorial.empty());
    EXPECT_FALSE(Blocked());
    // The repeated entry is dropped, not run again; tt_b is still behind the zoom.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(controller->queueTut.empty());
    Send(QenMessageType::OnDoneLoadMap);
    // The zoom ends between 3.5 and 4.0 seconds after OnDoneLoadMap: tt_b is still waiting at the
    // first mark and running at the second.
    rt.StepFor(3.5f);
    EXPECT_TRUE(controller->ActiveTutorial.empty());  // still zooming
    rt.StepFor(0.5f);
    EXPECT_EQ(controller->ActiveTutorial, "tt_b");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Message 20 tt0_1"), 1);
    // One opening each for tt0_1 and tt_b; running the repeated request again would make three.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Message 25"), 2);
}

// Follows two 1-second steps frame by frame. The request opens the tutorial on the first frame,
// the log comes one frame after a step is enabled, and the advance comes a full delay after it.
TEST_F(TutorialFixture, DelayStepsLogNextFrameAndAdvanceAfterTheDelay) {
    DelayTutorial("tt_d", 2, 1.0f);
    Open();
    controller->Show("tt_d");
    Frame();
    EXPECT_EQ(Take(), (testing::Strings{"Message 25"}));
    Frame();
    EXPECT_EQ(Take(), (testing::Strings{"Log tt_d_1"}));
    // Slightly more than the 1-second delay moves the machine to the second step; the extra frame
    // below gives that step its own log.
    rt.StepFor(1.02f);
    Frame();
    EXPECT_EQ(Take(), (testing::Strings{"Log tt_d_2"}));
    EXPECT_TRUE(Played("tt_d"));  // recorded one frame into the last step, before its message
    EXPECT_TRUE(saveController->shouldSave);
    rt.StepFor(1.0f);
    EXPECT_EQ(Take(), (testing::Strings{"Message 20 tt_d"}));
    // Finishing the last step brings the controller's machine back to the rest state at index 0.
    EXPECT_EQ(controller->stateMachine->CurrentIndex(), 0);
}

// The hint appears 0.5 s after the step is enabled, and the step ends 0.3 s after the press.
TEST_F(TutorialFixture, ClickStepRecordsAndSendsAfterThePressDelay) {
    Tutorial("tt_c", 1, "ClickTutorialElement", {{"delay", 0.5}, {"delayAfterClick", 0.3}});
    Open();
    auto* hint = Hint("tt_c");
    controller->Show("tt_c");
    Frame();
    EXPECT_FALSE(hint->activeSelf());
    rt.StepFor(0.6f);
    EXPECT_TRUE(hint->activeSelf());
    // Empties `calls` of the opening, so the final check sees just what the press caused.
    Take();
    PressHint("tt_c");
    // Called on the step itself because the first press has already hidden the hint. Without the
    // `clicked_` guard this would start a second ending, with a second log and a second completion
    // message.
    hint->parent()->GetComponent<ClickTutorialElement>()->OnClickChangeState();  // a second finger finishes nothing more
    EXPECT_FALSE(hint->activeSelf());
    // 0.2 s is short of the 0.3 s press delay, so nothing is recorded yet; the next 0.2 s passes
    // it.
    rt.StepFor(0.2f);
    EXPECT_FALSE(Played("tt_c"));
    rt.StepFor(0.2f);
    EXPECT_EQ(Take(), (testing::Strings{"Log tt_c_1", "Message 20 tt_c"}));
    EXPECT_TRUE(Played("tt_c"));
}

// The message does not finish this kind of step: it hides the hint for `delay` seconds, and the
// press ends the step.
TEST_F(TutorialFixture, EventStepFiltersByItsParameterAndWaitsForThePress) {
    Tutorial("tt_e", 1, "EventTutorialElement",
             {{"listenerType", static_cast<int>(QenMessageType::OnReceiveItem)}, {"eventParameter", "m_10"}, {"delay", 1}});
    Open();
    auto* hint = Hint("tt_e");
    controller->Show("tt_e");
    Frame();
    // m_01 differs from the parameter m_10, so the hint stays as it was.
    Send(QenMessageType::OnReceiveItem, std::string("m_01"));
    EXPECT_TRUE(hint->activeSelf());
    Send(QenMessageType::OnReceiveItem, std::string("m_10"));
    EXPECT_FALSE(hint->activeSelf());
    rt.StepFor(1.1f);
    EXPECT_TRUE(hint->activeSelf());
    Take();
    PressHint("tt_e");
    // An event step ends one frame after its press, with no further delay.
    Frame();
    EXPECT_EQ(Take(), (testing::Strings{"Log tt_e_1", "Message 20 tt_e"}));
}

// The step counts crafts only because the running tutorial is CROP_TUTORIAL; under another id the
// first craft would finish it.
TEST_F(TutorialFixture, CropTutorialCountsToTheFourthCraftAndNeverRestartsOncePlanted) {
    Tutorial("tt0_1_11", 1, "DelayEventTutorialElement", {{"listenerType", static_cast<int>(QenMessageType::OnStartCrafting)}});
    Open();
    controller->Show("tt0_1_11");
    Frame();
    ASSERT_EQ(controller->ActiveTutorial, "tt0_1_11");
    // Three crafts bring the count to 3, one short, and two further frames show that no ending was
    // started.
    for (int i = 0; i < 3; ++i) Send(QenMessageType::OnStartCrafting, std::string("m_10"));
    Frame();
    Frame();
    EXPECT_FALSE(Played("tt0_1_11"));
    Send(QenMessageType::OnStartCrafting, std::string("m_10"));
    // The preference is written by the craft that reaches the threshold, so it goes straight to 4.
    EXPECT_EQ(rt.prefs().GetInt("count_plant"), 4);
    Frame();
    Frame();
    EXPECT_TRUE(Played("tt0_1_11"));

    // Planted before: the tutorial does not start again.
    DataWrapperTutorialDialog::RemoveCompletedTutorial("tt0_1_11");
    Frame();
    // The played record was removed above, so what refuses the start here is the stored plant
    // count.
    controller->ActivateTut("tt0_1_11");
    EXPECT_TRUE(controller->ActiveTutorial.empty());
}

// tt_a's snapshot is due to be dropped SNAPSHOT_DROP_SECONDS (10 s) after it ends. tt_b starts
// about 5 s into that wait and must keep the snapshot for itself.
TEST_F(TutorialFixture, ASecondTutorialWithinTheDropDelayKeepsItsSnapshot) {
    DelayTutorial("tt_a", 1, 0);
    DelayTutorial("tt_b", 1, 60);
    Open();
    controller->Show("tt_a");
    for (int i = 0; i < 4; ++i) Frame();
    ASSERT_TRUE(Played("tt_a"));
    rt.StepFor(5);
    EXPECT_TRUE(Held());
    controller->ForceShow("tt_b");
    // About 13 s have now passed since tt_a ended, well beyond its 10 s, while tt_b's 60 s step is
    // still running.
    rt.StepFor(8);
    EXPECT_EQ(controller->ActiveTutorial, "tt_b");
    EXPECT_TRUE(Held());  // the first tutorial's drop no longer takes it
}

// A skipped tutorial may be requested again, so neither the skip nor a step's leftover wait may
// record it as played.
TEST_F(TutorialFixture, SkipLeavesTheTutorialUnplayedAndDropsItsSnapshot) {
    DelayTutorial("tt_s", 2, 5);
    Open();
    controller->Show("tt_s");
    Frame();
    Frame();
    controller->SkipTutorial();
    EXPECT_TRUE(controller->ActiveTutorial.empty());
    EXPECT_FALSE(Blocked());
    // Gone at once, without the 10 s wait that follows a tutorial played to its end.
    EXPECT_FALSE(Held());
    // Longer than the 5 s step delay, so an advance left over from the skipped step would have
    // shown itself by now.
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
    // Nothing requested tt0_1; the skip setting alone makes it read as played.
    EXPECT_TRUE(Played("tt0_1"));
    controller->Show("tt_x");
    EXPECT_TRUE(controller->queueTut.empty());
}

// The snapshot and the touch blocker live outside the controller, in the save controller and the
// touch gate, so they would outlast the scene if the controller did not give them up on its way
// out.
TEST_F(TutorialFixture, ALeavingSceneDropsTheSnapshotOfARunningTutorial) {
    DelayTutorial("tt_a", 2, 60);
    Open();
    controller->Show("tt_a");
    Frame();
    ASSERT_TRUE(Held());
    // The check waits one frame after Destroy for the removal to take effect.
    GameObject::Destroy(root);
    Frame();
    EXPECT_FALSE(Held());
    EXPECT_FALSE(Blocked());
}

// ReleaseSnapshot has to tell its own snapshot from one taken for something else, and has to
// cancel the pending drop as well as doing its work early.
TEST_F(TutorialFixture, LeavingTheIslandRightAfterATutorialReleasesItsSnapshotFirst) {
    DelayTutorial("tt_a", 1, 0);
    Open();
    saveController->gameDataBackUp = "visit";  // a snapshot no tutorial holds is not the tutorial's to drop
    TutorialController::ReleaseSnapshot();
    EXPECT_EQ(saveController->gameDataBackUp, "visit");
    controller->Show("tt_a");
    for (int i = 0; i < 4; ++i) Frame();
    ASSERT_TRUE(Played("tt_a"));
    ASSERT_TRUE(Held());  // its drop is still 10 s away
    TutorialController::ReleaseSnapshot();
    EXPECT_FALSE(Held());
    // 0 means no drop is pending, so no old timer is left to clear a snapshot taken later.
    EXPECT_EQ(controller->delayEmptyBackupDataTask, 0u);
}

}  // namespace
}  // namespace isle::quests
