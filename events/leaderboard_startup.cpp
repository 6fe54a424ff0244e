// Wiring of the leaderboard events and the mailbox.
#include "events/leaderboard_startup.h"

#include "data/data_links.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "events/leaderboard_controller.h"
#include "events/leaderboard_icons.h"
#include "events/leaderboard_panels.h"
#include "events/mail_box.h"
#include "events/mail_box_scene.h"
#include "objects/objects_links.h"
#include "ui/hud/hud_seams.h"
#include "ui/hud/ui_play.h"
#include "ui/settings/setting_area.h"
#include "ui/settings/settings_services.h"

namespace isle::events {
namespace {
// Finds the running event first and then the icon registered for its score type. The result is
// null without a manager or an active event, so callers must check it.
LeaderboardIcon* ActiveEventIcon() {
    auto* c = LeaderboardController::Self();
    const EventData* active = c ? c->GetEventDataActive() : nullptr;
    return active ? LeaderBoardIconController::GetIconByScoreType(active->scoreType) : nullptr;
}

// Each callback looks up its controller when it is called and captures none. The callbacks can
// therefore be set during wiring, before a manager or a mailbox button exists.
void FillSeams() {
    data::DataLinks::Get().initLeaderboardEvent = [] {
        if (auto* c = LeaderboardController::Self()) c->Initialize();
    };
    auto& e = ui::EventLinks::Get();
    e.CheckHasEventCompleted = [](std::function<void()> onCompleted) {
        if (auto* c = LeaderboardController::Self()) c->CheckHasEventCompleted(std::move(onCompleted));
    };
    e.CheckCompleteEvent = [] {
        auto* c = LeaderboardController::Self();
        return c && c->CheckCompleteEvent();
    };
    // True while an event is active, has a board instance and has not had its tutorial marked as
    // shown. Reading c after the active check is sound, because active is non-null only when c is.
    e.LeaderboardNeedsPanel = [] {
        auto* c = LeaderboardController::Self();
        const EventData* active = c ? c->GetEventDataActive() : nullptr;
        return active && c->GetLeaderBoardInstance(active->scoreType) &&
               !DataWrapperLeaderBoard::GetHasShowTut(active->scoreType);
    };
    // The result tells the caller whether there was an icon to take the click.
    e.ClickLeaderboardIcon = [] {
        LeaderboardIcon* icon = ActiveEventIcon();
        if (!icon) return false;
        icon->OnClick();
        return true;
    };
    ui::SettingsServices::Get().MailBoxHasNotification = [] {
        auto* m = MailBoxController::Current();
        return m && m->HasNotification();
    };
    objects::ObjectsLinks::Get().MailBoxShow = [] {
        if (auto* m = MailBoxController::Current()) m->ShowMailBox();
        else engine::Log::Warn(MailBoxPanel::LOG, "there is no mailbox button to open the mailbox from");
    };
}

// Every island's HUD gets its leaderboard icon holder and the settings area's mailbox button.
struct HudPartsInstalled {
    bool done = false;
};

// The flag belongs to the current runtime, so a repeated call there adds no second scene
// subscription.
void InstallHudParts() {
    auto& installed = engine::Runtime::Current().Get<HudPartsInstalled>();
    if (installed.done) return;
    installed.done = true;
    engine::Runtime::Current().scenes().sceneLoaded.Subscribe([](const std::string& name) {
        // Matching at position 0 accepts names that begin with MAP_, not those that merely contain
        // it.
        if (name.rfind("MAP_", 0) != 0) return;
        ui::UIPlay* hud = ui::UIPlay::Instance();
        if (!hud) return;
        // A holder that already has the controller is left alone, so loading another map cannot
        // give it two. Attach makes the same check for the mailbox button.
        if (engine::GameObject* holder = hud->leaderboardIcons.get(); holder && !holder->GetComponent<LeaderBoardIconController>())
            holder->AddComponent<LeaderBoardIconController>();
        if (auto* area = hud->gameObject().GetComponentInChildren<ui::SettingArea>(true))
            if (engine::GameObject* button = engine::FindBelow(area->gameObject(), "BgSetting/MailBox"))
                MailBoxController::Attach(area->gameObject(), *button);
    });
}
}  // namespace

// The save wrapper and the manager are registered before the callbacks and HUD parts that will
// look for them later. The wrapper is held by a shared pointer inside its callback, which keeps it
// alive as long as the save controller's list holds that entry.
void InstallLeaderboardsAndMailbox(frame::ManagerContainer& container, data::DataController& saves) {
    auto wrapper = std::make_shared<DataWrapperLeaderBoard>();
    saves.dataWrappers.push_back(
        {"DataWrapperLeaderBoard", [wrapper](std::shared_ptr<data::GameData> d) { wrapper->Initialize(std::move(d)); }});
    // The manager gets a group of its own, behind the groups already in the container.
    container.managerGroups.push_back({{std::make_shared<LeaderboardController>()}});
    FillSeams();
    InstallHudParts();
    LeaderboardPanelOR::AssignPrefab(&LeaderboardPanelOR::BuildTemplate);
    LeaderboardPanelER::AssignPrefab(&LeaderboardPanelER::BuildTemplate);
    // The panel's template, and the types of the stand-alone mailbox scene's documents.
    InstallMailBoxScene();
}

}  // namespace isle::events
