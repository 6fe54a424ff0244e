// Wiring of the event pass into the started game.
#include "events/event_pass_startup.h"

#include "engine/scene.h"
#include "events/data_wrapper_event_pass.h"
#include "events/event_pass_controller.h"
#include "events/event_pass_icon.h"
#include "events/event_pass_ui.h"
#include "quests/tutorial/tutorial_panel_presses.h"
#include "ui/hud/hud_seams.h"
#include "ui/hud/ui_play.h"

namespace isle::events {
namespace {
// Hooks the event pass into the game through one call, InstallEventPass: it adds the controller to
// the manager container, hands the panel class its template builder, fills callback slots and
// subscribes to scene loads. Callers reach the pass through those slots. Each slot looks up the
// panel or the controller when it runs, so the slots can be filled before either exists and do
// nothing, or give a neutral answer, while it is absent.
EventPassController* Controller() { return EventPassController::Find(); }

void FillSeams() {
    auto& e = ui::EventLinks::Get();
    e.EventPassCanShowPopup = [] {
        auto* panel = EventPassUI::Instance();
        return panel && panel->CanShowPopup();
    };
    e.HasEventPassState = [] { return DataWrapperEventPass::GetEventPassState() != nullptr; };
    e.EventPassManagerRegistered = [] { return Controller() != nullptr; };
    // Without a saved state the list counts as empty, so true means either no state yet or no
    // daily quest drawn.
    e.ActiveDailyQuestsEmpty = [] {
        const auto* s = DataWrapperEventPass::GetEventPassState();
        return !s || s->activeDailyQuests.empty();
    };
    e.ActiveWeeklyQuestsEmpty = [] {
        const auto* s = DataWrapperEventPass::GetEventPassState();
        return !s || s->activeWeeklyQuests.empty();
    };
    e.ResetDailyQuest = [] {
        if (auto* c = Controller()) c->ResetDailyQuest();
    };
    e.ResetWeeklyQuest = [] {
        if (auto* c = Controller()) c->ResetWeeklyQuest();
    };
    e.InitQuestsManually = [] {
        if (auto* c = Controller()) c->InitQuestsManually();
    };
    auto show = [](int tab) {
        if (auto* panel = EventPassUI::Instance()) panel->Show(tab);
    };
    e.EventPassShow = show;
    auto& t = quests::TutorialPanelPresses::Get();
    t.EventPassShow = show;
    t.EventPassOnClickOpenBuyPack = [] {
        if (auto* panel = EventPassUI::Instance()) panel->OnClickOpenBuyPack();
    };
    t.EventPassBuyPassPos = []() -> std::optional<engine::Vec3> {
        auto* panel = EventPassUI::Instance();
        return panel ? panel->BuyPassPos() : std::nullopt;
    };
}

// The HUD of every island gets its event-pass component once.
struct EventPassIconInstalled {
    bool done = false;
};

void InstallIcon() {
    // The flag lives with the runtime, so a second install in the same runtime adds no second
    // scene handler.
    auto& installed = engine::Runtime::Current().Get<EventPassIconInstalled>();
    if (installed.done) return;
    installed.done = true;
    engine::Runtime::Current().scenes().sceneLoaded.Subscribe([](const std::string& name) {
        // rfind from position 0 tests the prefix alone: "MAP_2" goes on, "Login" returns.
        if (name.rfind("MAP_", 0) != 0) return;
        ui::UIPlay* hud = ui::UIPlay::Instance();
        if (engine::GameObject* icon = hud ? hud->eventPassIcon.get() : nullptr) EventPassIcon::Attach(*icon);
    });
}
}  // namespace

void InstallEventPass(frame::ManagerContainer& container) {
    container.managerGroups.push_back({{std::make_shared<EventPassController>()}});
    EventPassUI::AssignPrefab(&EventPassUI::BuildTemplate);
    FillSeams();
    InstallIcon();
}

}  // namespace isle::events
