// Dialogs over a small scene: a tutorial controller, the dialog panel with two portraits, dialogs in
// the tables and a string table that translates their lines.
#include "quests/dialog/dialog_controller.h"

#include <gtest/gtest.h>

#include "engine/log.h"

#include "data/config/config_wrapper_dialog.h"
#include "frame/game_utils.h"
#include "frame/player_pref_controller.h"
#include "quests/quest_fixture.h"
#include "quests/tutorial/tutorial_controller.h"
#include "quests/tutorial/tutorial_elements.h"
#include "quests/tutorial/tutorial_services.h"

namespace isle::quests {
namespace {
using engine::GameObject;
using frame::QenMessageType;

struct DialogFixture : testing::QuestFixture {
    DialogController* dialog = nullptr;
    TutorialController* tutorial = nullptr;
    data::ConfigWrapperDialog dialogs;
    bool zooming = false, levelUpOpen = false;
    std::vector<std::function<void()>> zoomHandlers;
    std::function<void()> levelUpClose;
    int done = 0;

    DialogFixture() {
        auto& s = TutorialServices::Get();
        s.IsZooming = [this] { return zooming; };
        s.AddOnZoomComplete = [this](std::function<void()> f) { zoomHandlers.push_back(std::move(f)); };
        s.LevelUpPopupIsOpen = [this] { return levelUpOpen; };
        s.SetLevelUpPopupOnClose = [this](std::function<void()> f) { levelUpClose = std::move(f); };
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

        auto* tuts = GameObject::Create("Tutorials");
        tuts->SetActive(false);
        tuts->AddComponent<engine::ChildStateMachine>();
        GameObject::Create("Rest", tuts);
        for (const char* id : {"tt_run", "tt0_1_10", "tt0_1_11", "tt0_1_7"}) {
            auto* t = GameObject::Create(id, tuts);
            t->SetActive(false);
            t->AddComponent<engine::ChildStateMachine>()->defaultState = 0;
            auto* step = GameObject::Create("s", t);
            step->SetActive(false);
            step->AddComponent<DelayTutorialElement>()->delay = 1;
        }
        tuts->SetActive(true);
        tutorial = tuts->AddComponent<TutorialController>();

        auto* go = GameObject::Create("Dialogs");
        auto* panel = GameObject::Create("Popup", go);
        panel->SetActive(false);
        go->AddComponent<DialogController>();
        dialog = DialogController::Instance();
        dialog->popup = engine::Ref<GameObject>(panel);
        dialog->textDialog = engine::Ref<engine::Text>(GameObject::Create("Text", panel)->AddComponent<engine::Text>());
        dialog->imageCharacter = engine::Ref<engine::Image>(GameObject::Create("Image", panel)->AddComponent<engine::Image>());
        dialog->textNameCharacter = engine::Ref<engine::Text>(GameObject::Create("Name", panel)->AddComponent<engine::Text>());
        dialog->posCharacter = engine::Ref<GameObject>(GameObject::Create("Pos", panel));
        dialog->characterInfos = {{{}, {}, "Mai"}, {{}, {}, "Tam"}};
        rt.Step(0.01f);
    }
    std::function<void()> Count() {
        return [this] { ++done; };
    }
    bool Open() { return dialog->popup->activeSelf(); }
    std::string Line() { return dialog->textDialog->text; }
    bool Played(const std::string& id) { return data::DataWrapperTutorialDialog::HasDialogPlayed(id); }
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
    dialog->ShowNextDialog();  // the same speaker grows, it does not slide
    EXPECT_EQ(Line(), "There");
    EXPECT_FLOAT_EQ(portrait->transform().localPosition.x, 0);
    dialog->ShowNextDialog();  // a new speaker slides in from the left
    EXPECT_EQ(Line(), "Bye");
    EXPECT_EQ(dialog->textNameCharacter->text, "Tam");
    EXPECT_FLOAT_EQ(portrait->transform().localPosition.x, -DialogController::SLIDE_FROM);
    EXPECT_EQ(dialog->currentCharID, 1);
    dialog->ShowNextDialog();
    rt.StepFor(0.2f);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Played("d_a"));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Take(), (testing::Strings{"Message 24"}));
}

TEST_F(DialogFixture, WaitsBehindTheZoomTheLevelUpPopupAndARunningTutorial) {
    zooming = true;
    dialog->Show("d_a", Count());
    rt.StepFor(1);
    EXPECT_FALSE(Open());
    zooming = false;
    for (auto& f : std::exchange(zoomHandlers, {})) f();
    rt.StepFor(0.6f);
    EXPECT_TRUE(Open());
    dialog->OnClickSkip();
    EXPECT_EQ(done, 1);

    struct Case {
        int level;
        bool opens;
    };
    for (Case c : {Case{3, true}, Case{5, false}}) {
        SCOPED_TRACE(c.level);
        data::DataWrapperTutorialDialog::GetAllDialogs()->clear();
        data.level = c.level;
        levelUpOpen = true;
        levelUpClose = nullptr;
        done = 0;
        dialog->Show("d_a", Count());
        levelUpOpen = false;
        if (levelUpClose) levelUpClose();
        rt.StepFor(0.6f);
        EXPECT_EQ(Open(), c.opens);
        if (Open()) dialog->OnClickSkip();
        rt.StepFor(0.2f);
        // A dropped request's callback never runs, not even when a later dialog completes.
        dialog->Show("d_skip");
        rt.StepFor(0.6f);
        dialog->OnClickSkip();
        EXPECT_EQ(done, c.opens ? 1 : 0);
    }
}

TEST_F(DialogFixture, ARunningTutorialHoldsTheDialogUntilItAndTheNextHaveEnded) {
    tutorial->ForceShow("tt_run");
    dialog->Show("d_a", Count());
    rt.StepFor(0.6f);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(dialog->waitForTutFinish);
    Send(QenMessageType::OnCompleteTutorial, std::string("tt_run"));
    tutorial->ForceShow("tt0_1_7");  // the next tutorial starts before the retry frame
    rt.StepFor(0.6f);
    EXPECT_FALSE(Open());
    rt.StepFor(1.5f);  // tt0_1_7 ends
    rt.StepFor(0.6f);
    EXPECT_TRUE(Open());
}

TEST_F(DialogFixture, AForcedDialogHoldsBackTheOthersOnlyUntilItHasEnded) {
    dialog->ForceShow("d_a", Count());
    dialog->Show("d_skip");  // dropped: the forced dialog comes first
    rt.StepFor(0.6f);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Line(), "Hi");
    dialog->OnClickSkip();
    rt.StepFor(0.2f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Played("d_skip"));
    dialog->Show("d_skip", Count());
    rt.StepFor(0.6f);
    EXPECT_TRUE(Open());
    EXPECT_EQ(dialog->CurrentDialogId, "d_skip");
}

TEST_F(DialogFixture, HookLinesRequestTheirTutorialsAndSkipRequestsNone) {
    dialog->Show("d_hook", Count());
    rt.StepFor(0.6f);
    dialog->ShowNextDialog();
    rt.Step(0.01f);
    EXPECT_FALSE(Open());  // hidden for the tutorial before the line, the line already written
    EXPECT_EQ(Line(), "Plant");
    rt.Step(0.01f);
    EXPECT_EQ(tutorial->ActiveTutorial, "tt0_1_10");
    rt.StepFor(1.5f);
    dialog->ShowNextDialog();
    rt.StepFor(0.1f);
    EXPECT_TRUE(Played("d_hook"));
    EXPECT_EQ(tutorial->ActiveTutorial, "tt0_1_11");  // after the dialog whose last line it is
    rt.StepFor(1.5f);

    dialog->Show("d_skip");
    rt.StepFor(0.6f);
    ASSERT_TRUE(Open());
    dialog->OnClickSkip();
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
    dialog->ShowNextDialog();
    rt.Step(0.01f);
    EXPECT_TRUE(Open());
    EXPECT_EQ(Line(), "Plant");
    EXPECT_TRUE(log.Contains("goes on without tt0_1_10"));
    EXPECT_TRUE(tutorial->queueTut.empty());
    dialog->ShowNextDialog();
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
