/*
 * Connects the hooks that other layers call to the tutorial controller, the dialog controller, the
 * quest panel and the save controller. One install call fills the link tables, and later calls
 * travel through them without the callers knowing these classes. Hooks that need a live object
 * look it up at each call, so the install can run before the scene holds one, and a replaced
 * controller is picked up. When the object is absent, commands do nothing, while dialog requests
 * still report completion.
 */
#include "quests/tutorial/tutorial_seams.h"

#include <memory>

#include "data/save/data_controller.h"
#include "objects/objects_links.h"
#include "quests/dialog/dialog_controller.h"
#include "quests/quest_links.h"
#include "quests/quest_panel.h"
#include "quests/tutorial/tutorial_controller.h"
#include "quests/tutorial/tutorial_services.h"
#include "ui/dev/cheat_services.h"
#include "ui/hud/hud_seams.h"
#include "world/seams/quest_services.h"

namespace isle::quests {
namespace {

void ShowTutorial(const std::string& id) {
    if (auto* c = TutorialController::Instance()) c->Show(id);
}

void BlockScreen(bool block) {
    if (auto* c = TutorialController::Instance()) c->BlockScreen(block);
}

struct IslandQuestServices : world::QuestServices {
    // The namespace prefix is needed: a plain BlockScreen here would name this member and call
    // itself without end.
    void BlockScreen(bool isBlock) override { quests::BlockScreen(isBlock); }
    void PointAtFirstQuest() override {
        if (auto* panel = QuestPanel::Instance()) panel->PointAtFirstQuest();
    }
};

}  // namespace

void InstallTutorialSeams() {
    auto& services = TutorialServices::Get();
    // The three save hooks capture nothing and ask for the save controller when run, so no pointer
    // to it is kept.
    services.SaveBackUp = [] {
        if (auto* dc = data::DataController::Self()) dc->SaveBackUp();
    };
    services.ClearDataBackUp = [] {
        if (auto* dc = data::DataController::Self()) dc->ClearDataBackUp();
    };
    services.EndDataBackUp = [] {
        if (auto* dc = data::DataController::Self()) dc->EndDataBackUp();
    };

    auto& quests = QuestLinks::Get();
    quests.TutorialShow = ShowTutorial;
    quests.BlockScreen = BlockScreen;

    ui::TutorialLinks::Get().ActiveTutorial = TutorialController::Active;
    auto& objects = objects::ObjectsLinks::Get();
    objects.TutorialControllerActiveTutorial = TutorialController::Active;
    objects.TutorialControllerShow = ShowTutorial;
    world::QuestServices::Set(std::make_shared<IslandQuestServices>());
    auto& cheats = ui::CheatServices::Get();
    cheats.SkipTutorial = [] {
        if (auto* c = TutorialController::Instance()) c->SkipTutorial();
    };

    // Without a dialog controller in the scene a request completes at once, so no caller waits forever.
    const auto show = [](const std::string& id, std::function<void()> done) {
        // The callback goes down exactly one path, either moved into the controller, which then
        // has charge of it, or called here. An empty callback is skipped, as calling an empty
        // std::function throws.
        if (auto* d = DialogController::Instance())
            d->Show(id, std::move(done));
        else if (done)
            done();
    };
    quests.HasDialogTranslation = DialogController::HasDialogTranslation;
    quests.DialogShow = show;
    objects.DialogControllerShow = show;
    // A forced request keeps the same promise as a normal one: with no controller, its callback
    // still runs.
    objects.DialogControllerForceShow = [](const std::string& id, std::function<void()> done) {
        if (auto* d = DialogController::Instance())
            d->ForceShow(id, std::move(done));
        else if (done)
            done();
    };
    objects.DialogControllerCurrentDialogId = [] {
        auto* d = DialogController::Instance();
        // With no controller there is no current dialog, and the answer is an empty string.
        return d ? d->CurrentDialogId : std::string();
    };
    // This hook has an extra wait flag to hand on to Show, so the two-argument version above
    // cannot serve it.
    ui::TutorialLinks::Get().DialogShow = [](const std::string& id, std::function<void()> done, bool wait) {
        auto* d = DialogController::Instance();
        if (!d) {
            if (done) done();
            return;
        }
        d->Show(id, std::move(done), wait);
    };
    cheats.OnClickSkip = [] {
        if (auto* d = DialogController::Instance()) d->OnClickSkip();
    };
}

}  // namespace isle::quests
