/*
 * Connects the quests to the rest of the game at start-up. InstallQuests registers component types
 * and seams, subscribes to scene loading so that island scenes get their quest list and zones, and
 * then fills tables of std::function hooks. A call through such a hook looks up its target panel
 * or manager at that moment. Nothing here keeps a pointer to a panel, so a target that does not
 * exist yet, or has gone, is met by a null check rather than a stale address.
 */
#include "quests/quests_install.h"

#include "engine/ui_widgets.h"
#include "frame/utils.h"
#include "objects/character.h"
#include "objects/widgets/arrow_find.h"
#include "quests/dialog/dialog_controller.h"
#include "quests/quest_components.h"
#include "quests/quest_links.h"
#include "quests/quest_panel.h"
#include "quests/quest_zone.h"
#include "quests/tutorial/tutorial_seams.h"
#include "quests/tutorial/tutorial_services.h"
#include "ui/hud/hud_seams.h"
#include "ui/hud/ui_play.h"
#include "ui/levelup/levelup_ui.h"
#include "ui/settings/settings_services.h"
#include "ui/worldmap/cloud_open_scene.h"
#include "ui/worldmap/map_complete_panel.h"
#include "ui/worldmap/map_element.h"
#include "ui/worldmap/map_popup.h"
#include "world/map/map_manager.h"

namespace isle::quests {
namespace {

// The quests and the tutorial reach the world map, the island-complete panel and the cloud cover.
void InstallWorldMapLinks() {
    auto& quests = QuestLinks::Get();
    quests.PointToIsland = [](int mapId) {
        // The map is opened before it is pointed, and with no popup instance the request is
        // dropped.
        if (auto* map = ui::MapPopup::Instance()) {
            map->Show();
            map->PointToIsland(mapId);
        }
    };
    quests.MapCompletePanelShow = [] {
        if (auto* panel = ui::MapCompletePanel::Instance()) panel->Show();
    };
    auto& tutorial = TutorialServices::Get();
    tutorial.IsZooming = [] {
        auto* cloud = ui::CloudOpenScene::Instance();
        // With no cloud scene the answer is false, so a caller does not wait for a zoom that
        // cannot end.
        return cloud && cloud->isZooming;
    };
    tutorial.AddOnZoomComplete = [](std::function<void()> onZoomComplete) {
        ui::CloudOpenScene::AddOnZoomCompleteOnce(std::move(onZoomComplete));
    };
    tutorial.CloudIn = [](std::function<void()> onCovered) {
        if (auto* cloud = ui::CloudOpenScene::Instance()) {
            cloud->In(std::move(onCovered));
        } else if (onCovered) {
            // Without a cloud there is nothing to wait for, so the callback runs at once; dropping
            // it would leave the caller waiting for a cover that never comes.
            onCovered();
        }
    };
    tutorial.DisableWorldMapEntries = [] {
        for (auto* entry : engine::Runtime::Current().FindAll<ui::MapElement>(true)) {
            if (auto* button = entry->Button()) button->SetInteractable(false);
        }
    };
}

// A dialog steps aside under the level-up popup and waits for its close.
void InstallLevelUpGates() {
    ui::LevelupLinks::Get().DialogControllerPopup = []() -> engine::GameObject* {
        auto* dialogs = DialogController::Instance();
        return dialogs ? dialogs->Popup() : nullptr;
    };
    auto& tutorial = TutorialServices::Get();
    tutorial.LevelUpPopupIsOpen = [] { return ui::LevelupUI::IsActive(); };
    tutorial.SetLevelUpPopupOnClose = [](std::function<void()> onClose) {
        // With no popup instance there is no close to wait for, and onClose is dropped uncalled,
        // unlike the callback of CloudIn.
        if (auto* popup = ui::LevelupUI::Instance()) popup->SubscribeOnClose(std::move(onClose));
    };
}

// The quest list's calls of the HUD and the island: its popup queue, the finder, the guide arrow, and
// who walked into a quest zone.
void InstallQuestListLinks() {
    auto& quests = QuestLinks::Get();
    quests.HudExists = [] { return ui::UIPlay::Instance() != nullptr; };
    quests.IsAnyPriorityPopupActiveOrQueued = [] {
        auto* hud = ui::UIPlay::Instance();
        return hud && hud->IsAnyPriorityPopupActiveOrQueued();
    };
    quests.FindSource = [](const std::string& id, bool isOpenFunctionPanel) {
        auto* map = world::MapManager::Instance();
        return map && map->FindSource(id, isOpenFunctionPanel);
    };
    quests.OnClickBuildingIcon = [] {
        if (auto* hud = ui::UIPlay::Instance()) hud->OnClickBuildingIcon();
    };
    quests.ArrowFindShowCell = [](engine::Vec2Int cell) {
        if (auto* arrow = objects::ArrowFind::Instance()) arrow->Show(world::Cell{cell.x, cell.y});
    };
    quests.GetCharacterName = [](engine::GameObject& go) -> std::optional<data::CharacterName> {
        auto* c = go.GetComponentInParent<objects::Character>();
        // The character may sit on a parent of the object that was passed in. An empty optional
        // tells the caller that something other than a character walked in.
        return c ? std::optional<data::CharacterName>(c->characterName) : std::nullopt;
    };
    ui::QuestPanelLinks::Get().ShowFirstQuestDialog = [] {
        if (auto* list = QuestPanel::Instance()) list->ShowFirstQuestDialog();
    };
    // The quest list steps aside under the settings.
    auto& settings = ui::SettingsServices::Get();
    settings.QuestPanelHide = [] {
        if (auto* list = QuestPanel::Instance()) list->Hide();
    };
    settings.QuestPanelShow = [] {
        if (auto* list = QuestPanel::Instance()) list->Show();
    };
}

}  // namespace

void InstallQuests(engine::Runtime& rt) {
    RegisterQuestComponents();
    InstallQuestSeams();
    InstallTutorialSeams();
    // The subscription below captures this reference, so the scene manager must outlive it.
    auto& scenes = rt.scenes();
    // Every island shows its quest list and holds its quest zones.
    scenes.sceneLoaded.Subscribe([&scenes](const std::string& name) {
        // Matches the prefix at position 0: MAP_12 passes and gives id 12 from the text after the
        // first four characters, while a scene such as MAP_x yields no number and gets neither
        // list nor zones.
        if (name.rfind("MAP_", 0) != 0) return;
        engine::Scene* island = scenes.GetSceneByName(name);
        auto id = frame::Utils::TryParseInt(name.substr(4));
        if (!island || !id) return;
        BuildQuestList(*island);
        BuildQuestZones(*island, *id);
    });
    InstallWorldMapLinks();
    InstallLevelUpGates();
    InstallQuestListLinks();
}

}  // namespace isle::quests
