// Dialogs on the island's own dialog panel and tutorials, as the shipped scene has them, with dialogs in
// the tables and a string table that translates their lines.
#include "quests/dialog/dialog_controller.h"

#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/log.h"

#include "data/config/config_wrapper_dialog.h"
#include "frame/game_utils.h"
#include "frame/player_pref_controller.h"
#include "quests/quest_fixture.h"
#include "quests/tutorial/tutorial_controller.h"
#include "ui/levelup/levelup_ui.h"

namespace isle::quests {
namespace {
using frame::QenMessageType;

struct DialogFixture : testing::QuestFixture {
    DialogController* dialog = nullptr;
    TutorialController* tutorial = nullptr;
    data::ConfigWrapperDialog dialogs;
    int done = 0;

    DialogFixture() {
        RecordMessages(QenMessageType::OnShowDialog);
        RecordMessages(QenMessageType::OnCompleteDialog);
        auto& a = tables->assets;
        a["Dialog/d_a"] = R"([{"characterId":0,"dialogTranslationKey":"d_a_1"},{"characterId":0,"dialogTranslationKey":"d_a_2"},
            {"characterId":1,"dialogTranslationKey":"d_a_3","emotion":1}])";
        a["Dialog/d_hook"] = R"([{"characterId":0,"dialogTranslationKey":"d_hook_1"},{"characterId":0,"dialogTranslationKey":"d_0_15_2"}])";
        a["Dialog/d_skip"] = R"([{"characterId":0,"dialogTranslationKey":"d_skip_1"},{"characterId":0,"dialogTranslationKey":"d_daophu1_7"}])";
        std::string strings = R"({"d_a_1":"Hi","d_a_2":"There","d_a_3":"Bye","d_hook_1":"One","d_0_15_2":"Plant","d_skip_1":"S","d_daophu1_7":"T"})";
        EnglishTexts(strings);
        Start();
        dialogs.dialogJSONFiles = {"Dialog/d_a", "Dialog/d_hook", "Dialog/d_skip"};
        dialogs.LoadConfig(data::MakeFakeSource(tables));
        BuildIsland();
        dialog = DialogController::Instance();
        tutorial = TutorialController::Instance();
        rt.Step(0.01f);
    }
    std::function<void()> Count() {
        return [this] { ++done; };
    }
    bool Open() { return !DialogOnShow().empty(); }
    std::string Line() { return dialog->textDialog->text; }
    bool Played(const std::string& id) { return data::DataWrapperTutorialDialog::HasDialogPlayed(id); }
    // The player's presses on the panel and on a tutorial's hint.
    void Next() { ASSERT_TRUE(engine::ClickButton(rt, "DialogController/popup/next")); }
    void Skip() { ASSERT_TRUE(engine::ClickButton(rt, "DialogController/popup/skip")); }
    void PressHint(const std::string& tutorialId) {
        ASSERT_TRUE(engine::ClickButton(rt, "TutorialController/states/" + tutorialId + "/step1/hint")) << tutorialId;
    }
    // A tap anywhere on the screen.
    void Tap() {
        engine::Input::Current().Press({10, 10});
        rt.Step(0.01f);
        engine::Input::Current().Release({10, 10});
        rt.Step(0.01f);
    }
};

TEST_F(DialogFixture, OpensHalfASecondAfterTheBarsAndShowsOneLinePerPress) {
    dialog->Show("d_a", Count());
    rt.StepFor(0.45f);
    EXPECT_FALSE(Open());
    rt.StepFor(0.1f);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Take(), (testing::Strings{"Message 60"}));
    EXPECT_EQ(Line(), "Hi");
    auto* portrait = &dialog->imageCharacter->gameObject();
    rt.StepFor(0.6f);
    const float rest = portrait->transform().localPosition.x;
    Next();  // the same speaker grows, it does not slide
    EXPECT_EQ(Line(), "There");
    EXPECT_FLOAT_EQ(portrait->transform().localPosition.x, rest);
    Next();  // a new speaker slides in from the left
    EXPECT_EQ(Line(), "Bye");
    EXPECT_EQ(dialog->textNameCharacter->text, "Reze");
    EXPECT_FLOAT_EQ(portrait->transform().localPosition.x, rest - DialogController::SLIDE_FROM);
    Next();
    rt.StepFor(0.2f);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Played("d_a"));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Take(), (testing::Strings{"Message 24"}));
}

TEST_F(DialogFixture, WaitsBehindTheCloudsZoomTheLevelUpPopupAndARunningTutorial) {
    // The island's cloud cover: closed until the island has loaded, then it parts while the camera zooms.
    ASSERT_NE(data::testing::AddShippedSceneObject(rt, "MAP_0", "CloudOpenScene"), nullptr);
    rt.Step(0.01f);
    dialog->Show("d_a", Count());
    rt.StepFor(1);
    EXPECT_FALSE(Open());
    Send(QenMessageType::OnDoneLoadMap);
    rt.StepFor(3.5f);
    EXPECT_FALSE(Open());  // still zooming
    rt.StepFor(1);
    ASSERT_TRUE(Open());
    Skip();
    EXPECT_EQ(done, 1);

    // Under the level-up popup a dialog waits for its close at a low level and is dropped above.
    struct Case {
        int level;
        bool opens;
    };
    for (Case c : {Case{3, true}, Case{5, false}}) {
        SCOPED_TRACE(c.level);
        data::DataWrapperTutorialDialog::GetAllDialogs()->clear();
        data.level = c.level;
        done = 0;
        Send(QenMessageType::OnLevelUp, c.level);
        rt.Step(0.01f);
        ASSERT_TRUE(ui::LevelupUI::IsActive());
        dialog->Show("d_a", Count());
        rt.StepFor(2.1f);
        EXPECT_FALSE(Open());
        Tap();  // closes the popup
        rt.StepFor(0.6f);
        EXPECT_FALSE(ui::LevelupUI::IsActive());
        rt.StepFor(0.6f);
        EXPECT_EQ(Open(), c.opens);
        if (Open()) Skip();
        rt.StepFor(0.2f);
        // A dropped request's callback never runs, not even when a later dialog completes.
        dialog->Show("d_skip");
        rt.StepFor(0.6f);
        Skip();
        EXPECT_EQ(done, c.opens ? 1 : 0);
    }
}

TEST_F(DialogFixture, ARunningTutorialHoldsTheDialogUntilItAndTheNextHaveEnded) {
    tutorial->ForceShow("tt_energy");
    dialog->Show("d_a", Count());
    rt.StepFor(0.6f);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(dialog->waitForTutFinish);
    PressHint("tt_energy");
    for (int i = 0; i < 200 && !tutorial->ActiveTutorial.empty(); ++i) rt.Step(0.01f);
    ASSERT_TRUE(tutorial->ActiveTutorial.empty());
    tutorial->ForceShow("tt0_1_7");  // the next tutorial starts before the retry frame
    rt.StepFor(0.6f);
    EXPECT_FALSE(Open());
    PressHint("tt0_1_7");
    rt.StepFor(1.5f);
    EXPECT_TRUE(Open());
}

TEST_F(DialogFixture, AForcedDialogHoldsBackTheOthersOnlyUntilItHasEnded) {
    dialog->ForceShow("d_a", Count());
    dialog->Show("d_skip");  // dropped: the forced dialog comes first
    rt.StepFor(0.6f);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Line(), "Hi");
    Skip();
    rt.StepFor(0.2f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Played("d_skip"));
    dialog->Show("d_skip", Count());
    rt.StepFor(0.6f);
    EXPECT_EQ(DialogOnShow(), "d_skip");
}

TEST_F(DialogFixture, HookLinesRequestTheirTutorialsAndSkipRequestsNone) {
    dialog->Show("d_hook", Count());
    rt.StepFor(0.6f);
    Next();
    rt.Step(0.01f);
    EXPECT_FALSE(Open());  // hidden for the tutorial before the line, the line already written
    EXPECT_EQ(Line(), "Plant");
    rt.Step(0.01f);
    EXPECT_EQ(tutorial->ActiveTutorial, "tt0_1_10");
    rt.StepFor(1.5f);
    EXPECT_TRUE(Open());  // the tutorial brings the panel back
    Next();
    rt.StepFor(0.1f);
    EXPECT_TRUE(Played("d_hook"));
    EXPECT_EQ(tutorial->ActiveTutorial, "tt0_1_11");  // after the dialog whose last line it is
    rt.StepFor(0.6f);
    PressHint("tt0_1_11");
    rt.StepFor(1.5f);
    ASSERT_TRUE(tutorial->ActiveTutorial.empty());

    dialog->Show("d_skip");
    rt.StepFor(0.6f);
    ASSERT_TRUE(Open());
    Skip();
    rt.StepFor(0.1f);
    EXPECT_TRUE(Played("d_skip"));
    EXPECT_TRUE(tutorial->ActiveTutorial.empty());
    EXPECT_TRUE(tutorial->queueTut.empty());
}

// Only the hook's tutorial brings the hidden panel back; one that will not run leaves the line on screen.
TEST_F(DialogFixture, AHookLineWhoseTutorialWillNotRunStaysOnScreen) {
    data::DataWrapperTutorialDialog::CompleteTutorial("tt0_1_10");  // played before the dialog was cut off
    engine::LogCapture log;
    dialog->Show("d_hook", Count());
    rt.StepFor(0.6f);
    Next();
    rt.Step(0.01f);
    EXPECT_TRUE(Open());
    EXPECT_EQ(Line(), "Plant");
    EXPECT_TRUE(log.Contains("goes on without tt0_1_10"));
    EXPECT_TRUE(tutorial->queueTut.empty());
    Next();
    rt.StepFor(0.2f);
    EXPECT_TRUE(Played("d_hook"));
    EXPECT_EQ(done, 1);
}

TEST_F(DialogFixture, PlayedAndUntranslatedDialogsCompleteAtOnce) {
    data::DataWrapperTutorialDialog::CompleteDialog("d_a");
    for (const char* id : {"d_a", "d_missing", ""}) {
        SCOPED_TRACE(id);
        done = 0;
        dialog->Show(id, Count());
        EXPECT_EQ(done, 1);
        EXPECT_EQ(Take(), (testing::Strings{"Message 24"}));
        rt.StepFor(0.6f);
        EXPECT_FALSE(Open());
    }
}

}  // namespace
}  // namespace isle::quests
