// Start-up wiring: which services stand in which scene, and the order in which they come up.
#include "app/startup.h"
#include "app/object_ui_links.h"
#include "app/tutorial_panel_presses.h"

#include "backend/in_process_backend.h"
#include "data/config/config_controller.h"
#include "data/config/config_loader.h"
#include "data/config/config_shop_records.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_offer.h"
#include "events/live_game_startup.h"
#include "frame/ui_behaviours/ui_behaviour_services.h"
#include "world/map/map_manager_links.h"
#include "data/save/data_controller.h"
#include "data/save/data_controller_wiring.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/bounded_json.h"
#include "engine/engine_components.h"
#include "engine/log.h"
#include "engine/sprite_catalog.h"
#include "engine/ui_widgets.h"
#include "sdk/clients/tovi_user.h"
#include "sdk/clients/validator_gift_code.h"
#include "sdk/core/tovi_core.h"
#include "sdk/core/tovi_time.h"
#include "frame/addressable_controller.h"
#include "frame/animation/animation_components.h"
#include "frame/animation/corner_arrows_controller.h"
#include "frame/audio_manager.h"
#include "frame/cloud_seams.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/network_manager.h"
#include "frame/popup/popup_gift_services.h"
#include "frame/scene_controller.h"
#include "frame/splash_ui_controller.h"
#include "frame/sprites/sprite_atlas_loader.h"
#include "frame/sprites/sprite_controller.h"
#include "frame/time_manager.h"
#include "quests/daily_quest_controller.h"
#include "quests/quest_components.h"
#include "quests/quest_panel.h"
#include "quests/quest_zone.h"
#include "quests/tutorial/tutorial_controller.h"
#include "quests/tutorial/tutorial_obstacle.h"
#include "quests/tutorial/tutorial_seams.h"
#include "quests/tutorial/tutorial_services.h"
#include "quests/quest_links.h"
#include "panels/panel_links.h"
#include "panels/fishing/fishing_links.h"
#include "frame/utils.h"
#include "panels/panel_startup.h"
#include "ui/dev/cheat_button.h"
#include "ui/economy/energy_panel.h"
#include "ui/fly/item_prop.h"
#include "ui/economy/resource_missing_multiple.h"
#include "ui/economy/resource_missing_single.h"
#include "panels/production/crafting_ui.h"
#include "ui/hud/ui_play.h"
#include "ui/settings/panel_motion.h"
#include "ui/ui_links.h"
#include "ui/levelup/levelup_ui.h"
#include "quests/dialog/dialog_controller.h"
#include "panels/construction/building_ui.h"
#include "panels/construction/animal_tree_tabs.h"
#include "frame/popup/popup_gift.h"
#include "frame/popup/popup_gift_info.h"
#include "world/camera_controller.h"
#include "ui/worldmap/cloud_open_scene.h"
#include "ui/worldmap/map_complete_panel.h"
#include "ui/worldmap/map_element.h"
#include "ui/worldmap/map_popup.h"
#include "ui/settings/settings_components.h"
#include "ui/settings/settings_services.h"
#include "ui/settings/setting_area.h"
#include "world/grid_build_system.h"
#include "objects/character.h"
#include "objects/character_controller.h"
#include "objects/object_components.h"
#include "objects/objects_links.h"
#include "objects/widgets/arrow_find.h"
#include "objects/widgets/move_object_ui.h"
#include "panels/construction/upgrade_bridge_ui.h"
#include "quests/quest_links.h"
#include "panels/panel_links.h"
#include "world/map/island_components.h"
#include "world/map/map_manager.h"
#include "data/config/config_source.h"
#include "frame/ui_behaviours/test_components.h"
#include "frame/ui_behaviours/button_helpers.h"
#include "frame/ui_behaviours/canvas_dynamic_adjust.h"
#include "frame/ui_behaviours/fps_display.h"
#include "frame/ui_behaviours/layout_group_helper.h"
#include "frame/ui_behaviours/rotators.h"
#include "frame/ui_behaviours/scroll_view_helper.h"
#include "frame/ui_behaviours/sprite_horizontal_layout.h"
#include "frame/ui_behaviours/sprite_replace_util.h"
#include "frame/ui_behaviours/version_text.h"
#include "frame/ui_behaviours/warp_text_controller.h"
#include "objects/mineral.h"
#include "panels/construction/construction_links.h"
#include "panels/farming/farming_links.h"
#include "ui/hud/hud_seams.h"
#include "ui/popup/notify.h"
#include "ui/popup/ui_holder.h"
#include "world/map_objects/map_object_links.h"

namespace isle::app {
namespace {
using engine::GameObject;

constexpr int ANIMAL_TAB = 1;  // the build shop's animal tab

// Opens the splash once the first frame has run.
struct BootLoader : engine::Component {
    void Start() override {
        if (auto* sc = frame::SceneController::Instance()) sc->LoadScene(frame::SceneName::SPLASH, false, true);
    }
};

// What the game starts beside its scenes; it lives as long as the runtime.
struct AppServices {
    std::unique_ptr<backend::BackendServer> backend;
};

// The game's facade over the SDK, as far as the frame asks for it.
void InstallSdkFacade() {
    auto& facade = frame::ToviController::Get();
    facade.getServerTime = [](frame::ToviController::TimeSuccess ok, frame::ToviController::TimeFailure fail) {
        sdk::ToviTime::GetUTCTime(
            [ok](sdk::DateTime t) {
                if (ok) ok(t.UnixMilliseconds() / 1000);
            },
            [fail](const std::string& error) {
                if (fail) fail(error);
            });
    };
    facade.isTest = [] { return sdk::ToviCore::Instance().IsTest(); };
    facade.setUserProperty = [](int preset, const std::string& value) {
        if (preset < 0 || preset > static_cast<int>(sdk::PropertyPreset::receiveData)) {
            engine::Log::Warn("ToviController", "unknown user property " + std::to_string(preset));
            return;
        }
        sdk::ToviUser::SetUserProperties(
            std::vector<sdk::Property>{{static_cast<sdk::PropertyPreset>(preset), value}});
    };
}

// The reward popup grants through the inventory wrapper (decorations become stored instances there) and
// asks the save controller for the save.
void InstallPopupGiftData() {
    auto& popup = frame::PopupGiftServices::Get();
    popup.AddItem = [](const std::string& id, int amount) { data::DataWrapperItem::AddItem(id, amount); };
    popup.SaveData = [](bool includeMap) {
        if (auto* dc = data::DataController::Self()) dc->SaveData(includeMap);
    };
}

// The catalogue stand-in serves the icon pictures the game ships, listed in "icon_catalog".
// The multiple missing-item popup, for the animals' feeding and the crafting and salvage panels.
void InstallResourceMissingMultiple() {
    auto show = [](const std::vector<data::CountObject>& missing, std::function<void()> onBuy, std::function<void()> onAppear,
                   std::function<void()> onClose) {
        if (auto* popup = ui::ResourceMissingMultiple::Instance())
            popup->Init(missing, std::move(onBuy), std::move(onAppear), std::move(onClose));
    };
    auto& hud = panels::PanelHudLinks::Get();
    hud.ResourceMissingMultipleInit = show;
    hud.IsResourceMissingShown = ui::ResourceMissingMultiple::IsShown;
    objects::ObjectsLinks::Get().ResourceMissingMultipleInit = [show](const std::vector<data::CountObject>& missing,
                                                                      std::function<void()> onComplete) {
        show(missing, std::move(onComplete), {}, {});
    };
    ui::ResourceMissingLinks::Get().CraftingUIClose = panels::CraftingUI::CloseStatic;
}

void InstallIconPictures(engine::Runtime& rt) {
    auto text = rt.assets().Get("icon_catalog");
    auto keys = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!keys.is_array()) {
        engine::Log::Warn("isle", "the icon list is missing or unreadable; icons show empty");
        return;
    }
    auto& catalog = engine::SpriteCatalog::Current();
    for (const auto& key : keys)
        if (key.is_string()) catalog.Add("Icons/" + key.get<std::string>() + ".png");
}

// The HUD and the quest list step aside under the full-screen panels, the settings' and the buildings'.
void InstallHudHiding() {
    auto questsHide = [] {
        if (auto* list = quests::QuestPanel::Instance()) list->Hide();
    };
    auto questsShow = [] {
        if (auto* list = quests::QuestPanel::Instance()) list->Show();
    };
    auto& settings = ui::SettingsServices::Get();
    settings.QuestPanelHide = questsHide;
    settings.QuestPanelShow = questsShow;
    auto& panelQuests = panels::PanelQuestLinks::Get();
    panelQuests.QuestPanelHide = questsHide;
    panelQuests.QuestPanelShow = questsShow;
    auto& panelHud = panels::PanelHudLinks::Get();
    panelHud.UIPlayHide = [] { ui::SetUIPlayShown(false); };
    panelHud.UIPlayShow = [] { ui::SetUIPlayShown(true); };
}

// The quests and the tutorial reach the world map, the island-complete panel and the cloud cover.
void InstallWorldMapLinks() {
    auto& quests = quests::QuestLinks::Get();
    quests.PointToIsland = [](int mapId) {
        if (auto* map = ui::MapPopup::Instance()) {
            map->Show();
            map->PointToIsland(mapId);
        }
    };
    quests.MapCompletePanelShow = [] {
        if (auto* panel = ui::MapCompletePanel::Instance()) panel->Show();
    };
    auto& tutorial = quests::TutorialServices::Get();
    tutorial.IsZooming = [] {
        auto* cloud = ui::CloudOpenScene::Instance();
        return cloud && cloud->isZooming;
    };
    tutorial.AddOnZoomComplete = [](std::function<void()> onZoomComplete) {
        ui::CloudOpenScene::AddOnZoomCompleteOnce(std::move(onZoomComplete));
    };
    tutorial.CloudIn = [](std::function<void()> onCovered) {
        if (auto* cloud = ui::CloudOpenScene::Instance()) {
            cloud->In(std::move(onCovered));
        } else if (onCovered) {
            onCovered();
        }
    };
    tutorial.DisableWorldMapEntries = [] {
        for (auto* entry : engine::Runtime::Current().FindAll<ui::MapElement>(true)) {
            if (auto* button = entry->Button()) button->SetInteractable(false);
        }
    };
}

// The island's world widgets: the guide arrow and the move bar behind every caller's seam, and the
// bridge popup a locked bridge opens.
void InstallMapWidgets() {
    objects::ArrowFind::Install();
    objects::MoveObjectUI::Install();
    objects::ObjectsLinks::Get().UpgradeBridgeUIInit = [](const std::string& id, bool animate) {
        if (auto* popup = panels::UpgradeBridgeUI::Instance()) popup->Init(id, animate);
    };
    auto& panelObjects = panels::PanelObjectLinks::Get();
    panelObjects.ArrowFindShow = [](engine::GameObject* target, float offsetY) {
        if (auto* arrow = objects::ArrowFind::Instance()) arrow->Show(target, offsetY);
    };
    panelObjects.GetCharacter = [](const std::string& name) -> engine::GameObject* {
        auto* controller = objects::CharacterController::Instance();
        objects::Character* c = controller ? controller->GetCharacter(name) : nullptr;
        return c ? &c->gameObject() : nullptr;
    };
    // The panels' fly-outs go the HUD's way.
    panelObjects.SpawnFromPoint = [](const std::string& itemId, int amount, engine::Vec3 from, bool isOverlay) {
        ui::ItemProp::Spawn(itemId, amount, engine::Vec2{from.x, from.y}, isOverlay);
    };
    panelObjects.SpawnToTarget = [](const std::string& itemId, int amount, engine::GameObject* spawn,
                                    engine::GameObject* target, engine::Text* counter, std::function<void()> onComplete) {
        if (!spawn) {
            if (onComplete) onComplete();
            return;
        }
        ui::ItemProp::Spawn(itemId, amount, *spawn, target, true, counter, std::move(onComplete));
    };
    quests::QuestLinks::Get().ArrowFindShowCell = [](engine::Vec2Int cell) {
        if (auto* arrow = objects::ArrowFind::Instance()) arrow->Show(world::Cell{cell.x, cell.y});
    };
}

// The shared reward popup in the game's own shape, with the frame's sound and the map camera.
void InstallRewardPopup() {
    frame::PopupGift::AssignPrefab(&frame::PopupGift::BuildTemplate);
    auto& popup = frame::PopupGiftServices::Get();
    popup.PlaySfx = [](const std::string& clip) {
        if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>()) audio->PlaySfx(clip);
    };
    popup.WorldToOverlay = [](engine::Vec3 world) {
        auto* cam = world::CameraController::Instance();
        return cam ? cam->WorldToOverlay(world) : world;
    };
    // A panel's reward preview: the one it has just opened.
    panels::PanelFrameLinks::Get().PopupGiftInfoInit = [](const std::vector<data::CountObject>& rewards) {
        std::vector<frame::GiftReward> list;
        for (const auto& r : rewards) list.push_back({r.id, r.countValue});
        for (auto* preview : engine::Runtime::Current().FindAll<frame::PopupGiftInfo>())
            if (preview->isActiveAndEnabled()) preview->Init(list);
    };
}

// Reachability is the characters' own path finding: a building or a source counts as reachable when
// the named character can walk next to it. Without the characters (no island) nothing is refused.
void InstallReachability() {
    world::MapObjectLinks::Get().CanMoveTo = [](int characterName, const std::vector<world::Cell>& cells) {
        auto* controller = objects::CharacterController::Instance();
        objects::Character* c = controller ? controller->GetCharacter(static_cast<data::CharacterName>(characterName)) : nullptr;
        return !c || c->CanMoveTo(cells);
    };
}

// The quest list's Go: find the source, or the build shop's animal tab with its hand.
void InstallQuestFinding() {
    auto& quests = quests::QuestLinks::Get();
    quests.FindSource = [](const std::string& id, bool isOpenFunctionPanel) {
        auto* map = world::MapManager::Instance();
        return map && map->FindSource(id, isOpenFunctionPanel);
    };
    quests.OnClickBuildingIcon = [] {
        if (auto* hud = ui::UIPlay::Instance()) hud->OnClickBuildingIcon();
    };
    quests.BuildingUIShow = [](int tab) {
        if (auto* shop = panels::BuildingUI::Instance()) shop->Show(tab);
    };
    quests.ShowHandAtAnimal = [](const std::string& animalId) {
        auto* shop = panels::BuildingUI::Existing();
        if (auto* tab = shop ? shop->TabOf<panels::TabAnimal>(ANIMAL_TAB) : nullptr) tab->ShowHandAtAnimal(animalId);
    };
    // A walk-in quest zone asks who walked in.
    quests.GetCharacterName = [](engine::GameObject& go) -> std::optional<data::CharacterName> {
        auto* c = go.GetComponentInParent<objects::Character>();
        return c ? std::optional<data::CharacterName>(c->characterName) : std::nullopt;
    };
    // The quest list stays away while the build shop or the level-up popup covers the island.
    quests.IsFullScreenShopOpen = [] {
        auto* shop = panels::BuildingUI::Existing();
        return (shop && shop->IsOpen()) || ui::LevelupUI::IsActive();
    };
}

// The panels' passive hints: a hand that stays until its passive tutorial is completed (or at once
// gone when it already was, or while a tutorial runs).
void InstallPassiveHints() {
    panels::PanelQuestLinks::Get().SpawnPassiveTutorial = [](engine::GameObject* parent, int id) -> engine::GameObject* {
        if (!parent) return nullptr;
        auto* hint = engine::GameObject::Create("PassiveTutorial", parent);
        hint->SetActive(false);  // the id is in place before the hint starts
        hint->AddComponent<quests::PassiveTutorialObject>()->id = id;
        engine::GameObject::Create("hand", hint)->AddComponent<engine::Image>();
        hint->SetActive(true);
        return hint;
    };
}

// A dialog steps aside under the level-up popup and waits for its close.
void InstallLevelUpGates() {
    ui::LevelupLinks::Get().DialogControllerPopup = []() -> engine::GameObject* {
        auto* dialogs = quests::DialogController::Instance();
        return dialogs ? dialogs->Popup() : nullptr;
    };
    auto& tutorial = quests::TutorialServices::Get();
    tutorial.LevelUpPopupIsOpen = [] { return ui::LevelupUI::IsActive(); };
    tutorial.SetLevelUpPopupOnClose = [](std::function<void()> onClose) {
        if (auto* popup = ui::LevelupUI::Instance()) popup->SubscribeOnClose(std::move(onClose));
    };
}

// The cloud service is not built, so its first start is answered here at once: a device is a tester
// when the remote configuration's "test_ids" ({"ids": [...]}) lists its unique id. No remote
// configuration is reachable on this machine, so nobody is, and the developer panel hides.
void AnswerCloudStart(engine::Runtime& rt) {
    auto& cloud = frame::FirebaseServiceController::Get();
    const std::string text = cloud.remoteValue ? cloud.remoteValue("test_ids") : std::string();
    bool listed = false;
    if (text.size() > 4) {
        auto doc = engine::TryParseBoundedJson(text);
        auto ids = doc.is_object() ? doc.find("ids") : doc.end();
        if (doc.is_discarded() || !doc.is_object() || (ids != doc.end() && !ids->is_array())) {
            engine::Log::Error("FirebaseServiceController", "test_ids is not {\"ids\": [...]}: " + text);
        } else if (ids != doc.end()) {
            for (const auto& id : *ids)
                if (id.is_string() && id.get<std::string>() == rt.device().deviceUniqueIdentifier) listed = true;
        }
    }
    cloud.isTester = listed;
    cloud.hasCompleteInitFirebase = true;
}

// The gift-code panel's redeem over the SDK's validator: the gift text is a pack of parallel item
// and amount lists.
void InstallGiftCodes() {
    ui::SettingsServices::Get().RedeemGiftCode = [](const std::string& code, ui::SettingsServices::RedeemSuccess ok,
                                                   ui::SettingsServices::RedeemFailure fail) {
        sdk::ValidatorGiftCode::RedeemGiftCode(
            code,
            [ok, fail](const std::string& gift) {
                ui::GiftPack pack;
                if (!gift.empty()) {
                    auto doc = engine::TryParseBoundedJson(gift);
                    try {
                        if (!doc.is_object()) throw std::invalid_argument("not an object");
                        if (doc.contains("items")) pack.items = doc["items"].get<std::vector<std::string>>();
                        if (doc.contains("amounts")) pack.amounts = doc["amounts"].get<std::vector<int>>();
                    } catch (const std::exception&) {
                        engine::Log::Error("ToviController", "the gift of a code is not a pack: " + gift);
                        if (fail) fail(sdk::ValidatorGiftCode::SERVER_ERROR);
                        return;
                    }
                }
                if (ok) ok(pack);
            },
            [fail](const std::string& message) {
                engine::Log::Error("ToviController", message);
                if (fail) fail(message);
            });
    };
}

// The player's class (0 to 6) over the class table, read once (remote, else shipped): purchases above
// the money bounds give 6, 5 or 4, any purchase 3, else the level above the level bounds 2 or 1.
struct PlayerClassTable {
    std::optional<data::PlayerClassifyData> table;
    const data::PlayerClassifyData& Get() {
        if (!table) {
            table.emplace();
            const std::string text = frame::FirebaseServiceController::Get().RemoteOrAsset("player_classify_data",
                                                                                          "player_classify_data");
            if (!data::ReadTableObject(text, *table, "player_classify_data")) table.emplace();
        }
        return *table;
    }
};

int PlayerClassifyLevel() {
    const auto& t = engine::Runtime::Current().Get<PlayerClassTable>().Get();
    const float spend = data::DataWrapperIAP::GetTotalIAPBought();
    const auto& m = t.moneyThresholds;
    for (int i = static_cast<int>(std::min<size_t>(m.size(), 3)) - 1; i >= 0; --i)
        if (spend > static_cast<float>(m[static_cast<size_t>(i)])) return 4 + i;
    if (spend > 0) return 3;
    const int level = data::DataWrapperInfo::Level();
    const auto& l = t.levelThresholds;
    for (int i = static_cast<int>(std::min<size_t>(l.size(), 2)) - 1; i >= 0; --i)
        if (level > l[static_cast<size_t>(i)]) return 1 + i;
    return 0;
}

data::AdsSettings PlayerAdsSettings() {
    const auto& rows = engine::Runtime::Current().Get<PlayerClassTable>().Get().adsSettingsCollection;
    const size_t cls = static_cast<size_t>(PlayerClassifyLevel());
    return cls < rows.size() ? rows[cls] : data::AdsSettings{};
}

void InstallPlayerClass() {
    frame::UiBehaviourServices::Get().GetPlayerClassifyLevel = PlayerClassifyLevel;
    data::DataLinks::Get().GetPlayerClassifyLevel = PlayerClassifyLevel;
    // The ad rules of the player's class: the ad minerals' and the energy panel's quota.
    world::MapManagerLinks::Get().GetAdsSettings = PlayerAdsSettings;
    ui::EnergyPanelLinks::Get().GetAdsQuota = [](const std::string& placement) {
        const data::AdsSettings settings = PlayerAdsSettings();
        const data::AdsSetting* setting = settings.GetAdsSetting(placement);
        return setting ? setting->adsQuota : data::AdsSetting{}.adsQuota;
    };
    // What a rewarded placement pays, as the HUD asks.
    ui::AdsLinks::Get().GetAdsReward = [](const std::string& placement) { return panels::GetAdsReward(placement).intValue; };
}

// The fishing panel's calls of the island's characters: the angler faces the water, plays the
// fishing poses by name and walks to a cell.
objects::Character* CharacterNamed(const std::string& name) {
    auto* controller = objects::CharacterController::Instance();
    return controller ? controller->GetCharacter(name) : nullptr;
}

void InstallFishingCharacters() {
    auto& fishing = panels::FishingLinks::Get();
    fishing.SetFlip = [](const std::string& name, bool flip) {
        if (auto* c = CharacterNamed(name); c && flip) c->SetFlip();
    };
    fishing.PlayAnimation = [](const std::string& name, const std::string& animation) {
        auto* c = CharacterNamed(name);
        if (!c) return;
        for (int i = 0; i <= static_cast<int>(objects::PlayerAnimation::FishingEndWithoutFish); ++i) {
            const auto a = static_cast<objects::PlayerAnimation>(i);
            if (animation == objects::PlayerAnimationName(a)) return c->PlayLoopAnimation(a);
        }
        engine::Log::Warn("FishingUI", "no character animation named " + animation);
    };
    fishing.MoveTo = [](const std::string& name, engine::Vec2Int cell) {
        if (auto* c = CharacterNamed(name)) c->MoveTo(world::Cell{cell.x, cell.y}, {}, false);
    };
}

// The smaller calls across the subsystems that the built code answers: the toast, the HUD and its
// popup queue, the quest list's first dialog, the finder, the UI's fade, the sickle's harvest, the UI
// behaviours' sound, the side quests' table (remote, else shipped).
void InstallCrossLinks() {
    panels::PanelHudLinks::Get().NotifyShow = ui::Notify::ShowText;
    panels::PanelMapLinks::Get().FindSource = [](const std::string& id, bool isOpenFunctionPanel) {
        if (auto* map = world::MapManager::Instance()) map->FindSource(id, isOpenFunctionPanel);
    };
    panels::ConstructionLinks::Get().DialogControllerShow = [](const std::string& dialogId) {
        if (auto* dialogs = quests::DialogController::Instance()) dialogs->Show(dialogId);
    };
    auto& quests = quests::QuestLinks::Get();
    quests.HudExists = [] { return ui::UIPlay::Instance() != nullptr; };
    quests.IsAnyPriorityPopupActiveOrQueued = [] {
        auto* hud = ui::UIPlay::Instance();
        return hud && hud->IsAnyPriorityPopupActiveOrQueued();
    };
    ui::QuestPanelLinks::Get().ShowFirstQuestDialog = [] {
        if (auto* list = quests::QuestPanel::Instance()) list->ShowFirstQuestDialog();
    };
    ui::SettingsServices::Get().OnClickAddGem = [] {
        if (auto* hud = ui::UIPlay::Instance()) hud->OnClickAddGem();
    };
    world::MapObjectLinks::Get().SetUIHolderAlpha = [](float alpha) {
        auto* holder = ui::UIHolder::Instance();
        if (auto* group = holder ? holder->canvasGroup.get() : nullptr) group->alpha = alpha;
    };
    panels::FarmingLinks::Get().CompleteHarvestResource = [](world::Mineral& mineral, bool withCharacter) {
        auto* m = dynamic_cast<objects::Mineral*>(&mineral);
        if (!m) return;
        if (withCharacter) m->StartHarvestResource();
        else m->CompleteHarvestResource(false);
    };
    frame::UiBehaviourServices::Get().PlaySfx = [](const std::string& clip) {
        if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>()) audio->PlaySfx(clip);
    };
    data::DataLinks::Get().GetSideQuestData = [](int mapId) {
        return data::ConfigSource::FromCloudService().GetSideQuestData(mapId);
    };
    // The screen builders' scratch popup.
    frame::TestPopup::AssignPrefab([](engine::GameObject* parent) {
        auto* go = engine::GameObject::Create("TestPopup", parent);
        engine::GameObject::Create("image", go)->AddComponent<engine::Image>();
        go->AddComponent<frame::TestPopup>();
        return go;
    });
}

// The shared UI behaviours, under the type names scene and template documents give them.
void RegisterUiBehaviours() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<frame::ButtonAudioClick>("ButtonAudioClick");
    ComponentRegistry::Register<frame::ButtonDelayClick>("ButtonDelayClick");
    ComponentRegistry::Register<frame::ButtonOneTimeClick>("ButtonOneTimeClick");
    ComponentRegistry::Register<frame::InteractableButtonOnEnable>("InteractableButtonOnEnable");
    ComponentRegistry::Register<frame::CanvasDynamicAdjust>("CanvasDynamicAdjust");
    ComponentRegistry::Register<frame::SafeAreaExcludePanel>("SafeAreaExcludePanel");
    ComponentRegistry::Register<frame::FPSDisplay>("FPSDisplay");
    ComponentRegistry::Register<frame::LayoutGroupHelper>("LayoutGroupHelper");
    ComponentRegistry::Register<frame::LayoutGroupElementHelper>("LayoutGroupElementHelper");
    ComponentRegistry::Register<frame::CircleLoading>("CircleLoading");
    ComponentRegistry::Register<frame::Rotate>("Rotate");
    ComponentRegistry::Register<frame::ScrollViewHelper>("ScrollViewHelper");
    ComponentRegistry::Register<frame::SpriteHorizontalLayout>("SpriteHorizontalLayout");
    ComponentRegistry::Register<frame::SpriteReplaceUtil>("SpriteReplaceUtil");
    ComponentRegistry::Register<frame::VersionText>("VersionText");
    ComponentRegistry::Register<frame::WarpTextController>("WarpTextController");
    ComponentRegistry::Register<frame::Test>("Test");
    ComponentRegistry::Register<frame::NewBehaviourScript>("NewBehaviourScript");
}

struct AutoAcceptPrivacy : engine::Component {
    void Update() override {
        if (auto* n = gameObject().GetComponent<frame::NoticePopup>(); n && !n->IsValid()) n->OnClickAccept();
    }
};
}  // namespace

void StartGame(engine::Runtime& rt, const StartupOptions& options) {
    engine::RegisterEngineComponents();
    engine::ConnectUiToTouchInput();
    frame::RegisterSceneComponents();
    frame::RegisterSplashComponents();
    frame::RegisterSpriteComponents();
    frame::RegisterAnimationComponents();
    RegisterUiBehaviours();
    world::RegisterIslandComponents();
    ui::RegisterUiComponents();
    quests::RegisterQuestComponents();
    quests::InstallQuestSeams();
    quests::InstallTutorialSeams();
    objects::RegisterObjectComponents();  // the full map objects under the island map's type names
    auto& scenes = rt.scenes();
    // Every island shows its quest list and holds its quest zones.
    scenes.sceneLoaded.Subscribe([&scenes](const std::string& name) {
        if (name.rfind("MAP_", 0) != 0) return;
        engine::Scene* island = scenes.GetSceneByName(name);
        auto id = frame::Utils::TryParseInt(name.substr(4));
        if (!island || !id) return;
        quests::BuildQuestList(*island);
        quests::BuildQuestZones(*island, *id);
        // The HUD's settings corner.
        if (auto* hud = ui::UIPlay::Instance(); hud && !hud->gameObject().GetComponentInChildren<ui::SettingArea>(true))
            ui::SettingArea::Build(&hud->gameObject());
    });
    frame::SceneController::RegisterScenes(scenes);
    ui::AssignSettingsTemplates();
    ui::RegisterCheatScene(scenes);
    data::DataWrapperInfo::InstallFrameHooks();
    InstallPopupGiftData();
    ui::InstallUiLinks();
    InstallIconPictures(rt);
    panels::InstallPanels();
    InstallWorldMapLinks();
    InstallMapWidgets();
    InstallHudHiding();
    InstallRewardPopup();
    InstallReachability();
    InstallQuestFinding();
    InstallLevelUpGates();
    InstallPassiveHints();
    InstallGiftCodes();
    InstallPlayerClass();
    InstallFishingCharacters();
    InstallCrossLinks();
    InstallObjectUiLinks();
    InstallTutorialPanelPresses();
    objects::ObjectsLinks::Get().UIPlayOnClickAddEnergy = [] {
        if (auto* hud = ui::UIPlay::Instance()) hud->OnClickAddEnergy();
    };
    objects::ObjectsLinks::Get().ResourceMissingSingleShow = [](const std::string& id, int missing,
                                                                std::function<void()> onClick) {
        if (auto* popup = ui::ResourceMissingSingle::Instance()) popup->Show(id, missing, std::move(onClick));
    };
    ui::ResourceMissingLinks::Get().FindSource = [](const std::string& id) {
        if (auto* map = world::MapManager::Instance()) map->FindSource(id, true);
    };
    InstallResourceMissingMultiple();
    panels::PanelHudLinks::Get().EnergyPanelShow = [](std::function<void()> onClose) {
        if (auto* panel = ui::EnergyPanel::Instance()) panel->Show(std::move(onClose));
    };
    panels::PanelQuestLinks::Get().ActiveTutorial = quests::TutorialController::Active;
    frame::GridBuildSystemLink::Get().WorldToCell = [](engine::Vec3 world) {
        auto* grid = world::GridBuildSystem::Instance();
        return grid ? grid->WorldToCell(world) : engine::Vec2Int{};
    };

    scenes.RegisterBuilder("Boot", [](engine::Scene& s) {
        auto* services = s.CreateRoot("Services");
        services->AddComponent<frame::SceneController>();
        s.CreateRoot("Boot")->AddComponent<BootLoader>();
    });

    bool accept = options.acceptPrivacy;
    scenes.RegisterBuilder(frame::SceneName::SPLASH, [accept](engine::Scene& s) {
        AnswerCloudStart(engine::Runtime::Current());
        auto* startup = s.CreateRoot("Startup");
        startup->SetActive(false);  // everything is in place before anything wakes
        auto* containerObj = GameObject::Create("ManagerContainer", startup);
        auto* container = containerObj->AddComponent<frame::ManagerContainer>();
        // The bus first (others subscribe while initialising), then the tables, then the save.
        auto saves = std::make_shared<data::DataController>();
        data::ConnectDataController(*saves);
        auto audio = std::make_shared<frame::AudioManager>();
        audio->defaultMusic = "bgm_title";
        container->managerGroups = {{{std::make_shared<frame::MessageManager>(), audio}},
                                    {{std::make_shared<data::ConfigController>(), std::make_shared<frame::SpriteController>()}},
                                    {{saves}},
                                    {{std::make_shared<quests::DailyQuestController>()}}};
        events::InstallShopAndEvents(*container, *saves);
        auto* clockObj = GameObject::Create("TimeManager", startup);
        clockObj->AddComponent<frame::TimeManager>();
        GameObject::Create("NetworkManager", startup)->AddComponent<frame::NetworkManager>();
        GameObject::Create("AddressableController", startup)->AddComponent<frame::AddressableController>();
        auto* noticeObj = GameObject::Create("NoticePopup", startup);
        noticeObj->AddComponent<frame::NoticePopup>();
        if (accept) noticeObj->AddComponent<AutoAcceptPrivacy>();
        auto* splash = GameObject::Create("SplashCanvas", startup)->AddComponent<frame::SplashUIController>();
        splash->playerValidationChecker = {containerObj, clockObj, noticeObj};
        startup->SetActive(true);
        if (auto* n = noticeObj->GetComponent<frame::NoticePopup>(); n && !n->IsValid()) n->ShowPopup();
    });

#ifdef ISLE_DEVELOPER_BUILD
    if (options.deviceTime) rt.prefs().SetInt(frame::TimeManager::DEVICE_TIME_TESTING_KEY, 1);
#else
    if (options.deviceTime) engine::Log::Warn("isle", "device time is a developer-build option; the server time is used");
#endif
    // The maker's servers: our substitute in-process unless the SDK settings point at one started apart.
    rt.Get<AppServices>().backend = backend::StartInProcessBackend(rt.files().root() / "backend.db");
    sdk::ToviInitialization::LoadSettings();
    InstallSdkFacade();
    if (!scenes.LoadScene("Boot")) engine::Log::Error("isle", "the first scene could not be loaded");
    sdk::ToviInitialization::OnRuntimeInitialized();
}

std::string StatusLine(engine::Runtime& rt) {
    engine::Scene* active = rt.scenes().GetActiveScene();
    std::string line = "frame " + std::to_string(rt.time().frameCount) + ", scene " + (active ? active->name() : "-");
    std::string loaded;
    for (int i = 0; i < rt.scenes().sceneCount(); ++i) loaded += (loaded.empty() ? "" : " ") + rt.scenes().GetSceneAt(i)->name();
    line += " (loaded: " + loaded + ")";
    if (frame::TimeManager::HasInit()) line += ", server time " + std::to_string(frame::TimeManager::UnixTimeNow());
    else line += ", waiting for the server time";
    if (auto* dc = data::DataController::Self(); dc && dc->CurrentGameData())
        line += ", player level " + std::to_string(data::DataWrapperInfo::Level());
    // What the game's own back-end holds of this player once logged in.
    auto* core = sdk::ToviBehaviour::GetInstance();
    if (auto& server = rt.Get<AppServices>().backend; server && core && core->UserId) {
        auto properties = server->Users().Properties(*core->UserId);
        auto lang = properties.find("lang");
        line += ", back-end lang " + (lang != properties.end() && lang->is_string() ? lang->get<std::string>() : "-") +
                ", " + std::to_string(server->Apps().SdkVersionReports().size()) + " SDK version reports";
    }
    return line;
}

std::string HudLine() {
    ui::UIPlay* hud = ui::UIPlay::Instance();
    if (!hud || !hud->isActiveAndEnabled()) return {};
    auto shown = [](const engine::Ref<engine::Text>& t) { return t ? t->text : std::string("-"); };
    return "HUD: level " + shown(hud->textLevel) + ", experience " + shown(hud->textExp) + ", energy " +
           shown(hud->textEnergy) + ", gems " + shown(hud->textGem) + ", coins " + shown(hud->textCoin);
}

std::string QuestListLine() {
    auto* list = quests::QuestPanel::Instance();
    if (!list || list->activeElements.empty()) return {};
    std::string line = "quest list:";
    for (const auto& [id, entry] : list->activeElements)
        if (entry && entry->gameObject().activeSelf()) line += " " + id;
    return line;
}

std::string IslandLoadedLine() {
    world::MapManager* m = world::MapManager::Instance();
    if (!m || !m->HasLoadMap) return {};
    auto map = data::DataWrapperInfo::CurrentMap();
    return "island " + std::to_string(map ? map->id : -1) + " loaded: " + std::to_string(m->GetAllBuildingOnMap().size()) +
           " buildings, " + std::to_string(m->decorations.size()) + " decorations, " +
           std::to_string(m->GetAllMinerals().size()) + " minerals, " + std::to_string(m->GetFarmCount()) + " plots, " +
           std::to_string(m->trees.size()) + " trees, " + std::to_string(m->animals.size()) + " animals, " +
           std::to_string(m->bridges.size()) + " bridges";
}

}  // namespace isle::app
