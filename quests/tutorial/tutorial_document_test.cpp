// Tutorials and dialogs as the island scenes write them: the controller, its tutorials and steps, the
// step's helper actions and its hint button, all read from a scene document.
#include <gtest/gtest.h>

#include "data/config/config_wrapper_dialog.h"
#include "engine/engine_components.h"
#include "engine/log.h"
#include "engine/ui_widgets.h"
#include "frame/game_utils.h"
#include "quests/dialog/dialog_controller.h"
#include "quests/quest_components.h"
#include "quests/quest_fixture.h"
#include "quests/tutorial/tutorial_action_list.h"
#include "quests/tutorial/tutorial_controller.h"
#include "quests/tutorial/tutorial_elements.h"
#include "quests/tutorial/tutorial_helper.h"
#include "quests/tutorial/tutorial_services.h"

namespace isle::quests {
namespace {
using data::DataWrapperTutorialDialog;
using frame::QenMessageType;
using nlohmann::json;

// One tutorial, beside the touch-blocking canvas: a delay step whose helper records a dialog on appearing and blocks the screen on
// leaving, then a click step finished by its hint's button.
constexpr const char* SCENE = R"({"objects": [{"name": "Tutorials",
  "components": [{"type": "TutorialController", "fields": {"stateMachine": "states", "blockScreenCanvas": "block"}}],
  "children": [{"name": "states", "components": [{"type": "ChildStateMachine"}], "children": [
    {"name": "rest"},
    {"name": "tt_doc", "active": false, "components": [{"type": "ChildStateMachine", "fields": {"defaultState": 0}}],
     "children": [
       {"name": "step1", "active": false, "components": [
         {"type": "DelayTutorialElement", "fields": {"delay": 0.5}},
         {"type": "TutorialHelper", "fields": {
           "onTutorialElementAppear": [{"action": "SetCompleteDialog", "args": ["d_doc"]}],
           "onTutorialElementDisappear": [{"action": "BlockScreen", "args": [true]}]}}]},
       {"name": "step2", "active": false, "components": [
         {"type": "ClickTutorialElement", "fields": {"delay": 0.2, "content": "hint"}}],
        "children": [{"name": "hint", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]}]},
    {"name": "block", "active": false}]}]})";

// Loads whole scene documents, so field reading, lookup by path and button wiring are tested
// together with the steps. Of the two tutorial messages only the completion is recorded here,
// which is why openings do not appear in the expected calls.
struct TutorialDocument : testing::QuestFixture {
    engine::LogCapture log;
    TutorialDocument() {
        TutorialServices::Get().LogTutorial = [this](const std::string& step) { calls.push_back("Log " + step); };
        RecordMessages(QenMessageType::OnCompleteTutorial);
        Start();
    }
    // Each call replaces the text of the one asset and loads it beside the scenes already open.
    // The result is null when the document is refused, and the reason is then in `log`.
    engine::Scene* Load(const std::string& doc) {
        rt.assets().Set("scenes/doc", doc);
        return rt.scenes().LoadScene("doc", engine::LoadSceneMode::Additive);
    }
    engine::GameObject* Find(const std::string& path) { return rt.FindGameObject(path); }
};

// Runs SCENE from request to completion: step 1 lasts 0.5 s, step 2 shows its hint 0.2 s after it
// is enabled, and the press ends the tutorial. Both helper actions are checked by their effect,
// one as step 1 appears and one as it leaves.
TEST_F(TutorialDocument, ATutorialReadFromTheSceneRunsItsActionsAndEndsOnItsHintsPress) {
    ASSERT_NE(Load(SCENE), nullptr) << (log.Lines().empty() ? "" : log.Lines().back().text);
    auto* controller = TutorialController::Instance();
    ASSERT_NE(controller, nullptr);
    // The rest state is a child of the same machine but does not count as a tutorial.
    ASSERT_EQ(controller->tutorials.size(), 1u);
    rt.Step(0.01f);
    controller->Show("tt_doc");
    rt.Step(0.01f);
    EXPECT_EQ(controller->ActiveTutorial, "tt_doc");
    EXPECT_TRUE(DataWrapperTutorialDialog::HasDialogPlayed("d_doc"));  // the appear action
    // 0.6 s passes step 1's 0.5 s delay but leaves step 2 only about 0.1 s old, short of the 0.2 s
    // after which its hint appears.
    rt.StepFor(0.6f);
    EXPECT_TRUE(controller->blockScreenCanvas->activeSelf());  // step 1's leave action, through the controller
    auto* hint = engine::FindBelow(controller->gameObject(), "states/tt_doc/step2/hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->activeSelf());  // the click step shows its hint after its delay
    // Brings step 2 to about 0.35 s, past its 0.2 s.
    rt.StepFor(0.25f);
    ASSERT_TRUE(hint->activeInHierarchy());
    hint->GetComponent<engine::Button>()->Press();
    rt.Step(0.01f);
    rt.Step(0.01f);
    // The last step's log comes before the completion message, because a click step logs, sends
    // and then moves the machine, all in one coroutine.
    EXPECT_EQ(Take(), (testing::Strings{"Log tt_doc_1", "Log tt_doc_2", "Message 20 tt_doc"}));
    EXPECT_TRUE(DataWrapperTutorialDialog::HasTutorialPlayed("tt_doc"));
    EXPECT_TRUE(controller->ActiveTutorial.empty());
}

// A mistake in a step's data has to stop the load and say what is wrong, rather than surface when
// a player reaches the step. The table covers an unknown name, a string where a number belongs, a
// fraction where whole numbers belong, a missing name, and a single object in place of a list.
TEST_F(TutorialDocument, AStepWithAMisspeltOrMisusedActionOrMessageFailsTheLoadNamingIt) {
    struct Case {
        const char* fields;
        const char* expect;
    } cases[] = {
        {R"({"onTutorialElementAppear": [{"action": "FocusCamrea", "args": ["b_0_3"]}]})",
         "unknown tutorial action FocusCamrea"},
        {R"({"onTutorialElementAppear": [{"action": "ZoomCamera", "args": ["far"]}]})",
         "ZoomCamera(\"far\") does not match its arguments (f)"},
        {R"({"onTutorialElementDisappear": [{"action": "ClickMineral", "args": [[1.5, 2]]}]})",
         "ClickMineral([1.5,2]) does not match"},
        {R"({"onTutorialElementAppear": [{"args": [true]}]})", "an entry needs an \"action\" name"},
        {R"({"onTutorialElementAppear": {"action": "ShowUI"}})", "must be a list of actions"},
    };
    for (const auto& c : cases) {
        // Names the failing row in the test output, since all rows share the same checks.
        SCOPED_TRACE(c.fields);
        const std::string doc = std::string(R"({"objects": [{"name": "step", "components": [{"type": "TutorialHelper", "fields": )") +
                                c.fields + "}]}]}";
        EXPECT_EQ(Load(doc), nullptr);
        // The expected texts all differ, so a line logged for an earlier row cannot satisfy a
        // later one.
        EXPECT_TRUE(log.Contains(c.expect)) << (log.Lines().empty() ? "" : log.Lines().back().text);
    }
    // The same rule for a step's own field: ReadListener throws on a negative number, and that
    // fails the load too.
    EXPECT_EQ(Load(R"({"objects": [{"name": "step", "components": [{"type": "DelayEventTutorialElement",
                     "fields": {"listenerType": -1}}]}]})"),
              nullptr);
    EXPECT_TRUE(log.Contains("field 'listenerType' must be a message number"));
}

// Needs no scene or runtime, as an action is checked from its name and JSON arguments alone.
// FocusCamera takes an id or a three-number position, ClickMineral exactly two whole numbers, and
// GoToMap a whole number, so 1 passes and 1.5 does not.
TEST(TutorialActions, EveryFormIsCheckedByNameAndArgumentKinds) {
    struct Case {
        const char* name;
        // The list of arguments, one element per argument; a position is therefore a list inside
        // this list. Rows without arguments use json::array(), because empty braces would make a
        // null value.
        json args;
        bool ok;
    } cases[] = {
        {"FocusCamera", {"b_0_3"}, true},        {"FocusCamera", {json::array({1.0, 2.0, 0.0})}, true},
        {"FocusCamera", {3}, false},             {"ShowUI", json::array(), true},
        {"ShowUI", {true}, false},               {"SetUIActive", {1}, false},
        {"ClickMineral", {json::array({1, 2})}, true}, {"ClickMineral", {json::array({1, 2, 3})}, false},
        {"GoToMap", {1}, true},                  {"GoToMap", {1.5}, false},
    };
    for (const auto& c : cases) {
        const TutorialAction action{c.name, c.args};
        // An empty result means the action is valid; otherwise the text is the complaint.
        EXPECT_EQ(CheckTutorialAction(action).empty(), c.ok) << DescribeTutorialAction(action);
    }
}

// The dialog panel as the scenes write it: the controller finds its parts by name and its next button
// moves the lines on.
TEST_F(TutorialDocument, ADialogPanelFromTheSceneShowsItsLinesThroughItsNextButton) {
    // The dialog's lines and their English texts must be in place before LoadConfig reads the
    // files named in dialogJSONFiles.
    tables->assets["Dialog/d_doc"] =
        R"([{"characterId": 1, "dialogTranslationKey": "dlg_doc_1", "emotion": 0},
            {"characterId": 0, "dialogTranslationKey": "dlg_doc_2", "emotion": 0}])";
    EnglishTexts(R"({"dlg_doc_1":"Hello.","dlg_doc_2":"Hi."})");
    data::ConfigWrapperDialog dialogs;
    dialogs.dialogJSONFiles = {"Dialog/d_doc"};
    dialogs.LoadConfig(data::MakeFakeSource(tables));
    ASSERT_NE(Load(R"({"objects": [{"name": "Dialog", "components": [{"type": "DialogController",
        "fields": {"nextDialogClip": "sfx_next", "characterInfos": [{"name": "Amelia"}, {"name": "Reze"}]}}],
      "children": [{"name": "bg", "active": false}, {"name": "topBar"}, {"name": "botBar"},
        {"name": "popup", "active": false, "children": [
          {"name": "imageCharacter", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
          {"name": "textNameCharacter", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"name": "textDialog", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"name": "next", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]}]})"),
              nullptr);
    auto* dialog = DialogController::Instance();
    ASSERT_NE(dialog, nullptr);
    rt.Step(0.01f);
    // Captured by reference, so it has to stay alive until the dialog has closed.
    bool done = false;
    dialog->Show("d_doc", [&] { done = true; });
    // Gives the panel time to open before its contents are read.
    rt.StepFor(0.6f);
    ASSERT_TRUE(dialog->popup && dialog->popup->activeSelf());
    EXPECT_EQ(dialog->textDialog->text, "Hello.");
    // characterId picks from characterInfos counting from 0: the first line has id 1, which is
    // Reze, and the second has id 0, which is Amelia.
    EXPECT_EQ(dialog->textNameCharacter->text, "Reze");
    auto* next = Find("next")->GetComponent<engine::Button>();
    next->Press();
    EXPECT_EQ(dialog->textDialog->text, "Hi.");
    EXPECT_EQ(dialog->textNameCharacter->text, "Amelia");
    // No line is left after the second, so this press closes the panel; the callback and the
    // played record are checked 0.2 s later.
    next->Press();
    rt.StepFor(0.2f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(dialog->popup->activeSelf());
    EXPECT_TRUE(DataWrapperTutorialDialog::HasDialogPlayed("d_doc"));
}

}  // namespace
}  // namespace isle::quests
