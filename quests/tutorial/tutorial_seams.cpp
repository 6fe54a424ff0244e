#include "quests/tutorial/tutorial_seams.h"

#include <memory>

#include "data/save/data_controller.h"
#include "objects/objects_links.h"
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
    void BlockScreen(bool isBlock) override { quests::BlockScreen(isBlock); }
    void PointAtFirstQuest() override {
        if (auto* panel = QuestPanel::Instance()) panel->PointAtFirstQuest();
    }
};

}  // namespace

void InstallTutorialSeams() {
    auto& services = TutorialServices::Get();
    services.SaveBackUp = [] {
        if (auto* dc = data::DataController::Self()) dc->SaveBackUp();
    };
    services.ClearDataBackUp = [] {
        if (auto* dc = data::DataController::Self()) dc->ClearDataBackUp();
    };

    auto& quests = QuestLinks::Get();
    quests.TutorialShow = ShowTutorial;
    quests.BlockScreen = BlockScreen;

    ui::TutorialLinks::Get().ActiveTutorial = TutorialController::Active;
    auto& objects = objects::ObjectsLinks::Get();
    objects.TutorialControllerActiveTutorial = TutorialController::Active;
    objects.TutorialControllerShow = ShowTutorial;
    world::QuestServices::Set(std::make_shared<IslandQuestServices>());
    ui::CheatServices::Get().SkipTutorial = [] {
        if (auto* c = TutorialController::Instance()) c->SkipTutorial();
    };
}

}  // namespace isle::quests
