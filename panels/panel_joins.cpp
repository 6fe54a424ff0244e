// The panels' calls of the layers below that the built code answers, and the hooks of those layers
// that the panels answer: the HUD's popups and fly-outs, the quests' shop and hints, the characters.
#include "panels/panel_startup.h"

#include "engine/runtime.h"
#include "engine/ui_widgets.h"
#include "frame/popup/popup_gift_info.h"
#include "objects/character.h"
#include "objects/character_controller.h"
#include "objects/mineral.h"
#include "objects/objects_links.h"
#include "objects/widgets/arrow_find.h"
#include "panels/construction/animal_tree_tabs.h"
#include "panels/construction/building_ui.h"
#include "panels/construction/construction_links.h"
#include "panels/construction/upgrade_bridge_ui.h"
#include "panels/farming/farming_links.h"
#include "panels/fishing/fishing_links.h"
#include "panels/panel_links.h"
#include "panels/production/crafting_ui.h"
#include "quests/dialog/dialog_controller.h"
#include "quests/quest_links.h"
#include "quests/quest_panel.h"
#include "quests/tutorial/tutorial_controller.h"
#include "quests/tutorial/tutorial_obstacle.h"
#include "ui/economy/energy_panel.h"
#include "ui/economy/missing_item_purchase.h"
#include "ui/economy/resource_missing_multiple.h"
#include "ui/fly/item_prop.h"
#include "ui/hud/hud_seams.h"
#include "ui/hud/ui_play.h"
#include "ui/levelup/levelup_ui.h"
#include "ui/popup/notify.h"
#include "ui/settings/panel_motion.h"
#include "world/map/map_manager.h"

namespace isle::panels {
namespace {

constexpr int ANIMAL_TAB = 1;  // the build shop's animal tab

// The HUD's popups: the toast, the energy panel, and the multiple missing-item popup for the animals'
// feeding and the crafting and salvage panels.
void InstallHudPopups() {
    auto show = [](const std::vector<data::CountObject>& missing, std::function<void()> onBuy, std::function<void()> onAppear,
                   std::function<void()> onClose) {
        if (auto* popup = ui::ResourceMissingMultiple::Instance())
            popup->Init(missing, std::move(onBuy), std::move(onAppear), std::move(onClose));
    };
    auto& hud = PanelHudLinks::Get();
    hud.ResourceMissingMultipleInit = show;
    hud.IsResourceMissingShown = ui::ResourceMissingMultiple::IsShown;
    objects::ObjectsLinks::Get().ResourceMissingMultipleInit = [show](const std::vector<data::CountObject>& missing,
                                                                      std::function<void()> onComplete) {
        show(missing, std::move(onComplete), {}, {});
    };
    ui::ResourceMissingLinks::Get().CraftingUIClose = CraftingUI::CloseStatic;
    hud.NotifyShow = ui::Notify::ShowText;
    hud.EnergyPanelShow = [](std::function<void()> onClose) {
        if (auto* panel = ui::EnergyPanel::Instance()) panel->Show(std::move(onClose));
    };
    // The HUD and the quest list step aside under the full-screen panels.
    hud.UIPlayHide = [] { ui::SetUIPlayShown(false); };
    hud.UIPlayShow = [] { ui::SetUIPlayShown(true); };
    auto& quests = PanelQuestLinks::Get();
    quests.QuestPanelHide = [] {
        if (auto* list = quests::QuestPanel::Instance()) list->Hide();
    };
    quests.QuestPanelShow = [] {
        if (auto* list = quests::QuestPanel::Instance()) list->Show();
    };
    // A panel's reward preview: the one it has just opened.
    PanelFrameLinks::Get().PopupGiftInfoInit = [](const std::vector<data::CountObject>& rewards) {
        std::vector<frame::GiftReward> list;
        for (const auto& r : rewards) list.push_back({r.id, r.countValue});
        for (auto* preview : engine::Runtime::Current().FindAll<frame::PopupGiftInfo>())
            if (preview->isActiveAndEnabled()) preview->Init(list);
    };
    // What a rewarded placement pays, as the HUD asks.
    ui::AdsLinks::Get().GetAdsReward = [](const std::string& placement) { return GetAdsReward(placement).intValue; };
}

objects::Character* CharacterNamed(const std::string& name) {
    auto* controller = objects::CharacterController::Instance();
    return controller ? controller->GetCharacter(name) : nullptr;
}

// The island's world widgets and characters as the panels reach them: the guide arrow, the bridge
// popup a locked bridge opens, the fly-outs, the sickle's harvest, and the angler who faces the water,
// plays the fishing poses by name and walks to a cell.
void InstallIslandLinks() {
    objects::ObjectsLinks::Get().UpgradeBridgeUIInit = [](const std::string& id, bool animate) {
        if (auto* popup = UpgradeBridgeUI::Instance()) popup->Init(id, animate);
    };
    auto& panelObjects = PanelObjectLinks::Get();
    panelObjects.ArrowFindShow = [](engine::GameObject* target, float offsetY) {
        if (auto* arrow = objects::ArrowFind::Instance()) arrow->Show(target, offsetY);
    };
    panelObjects.GetCharacter = [](const std::string& name) -> engine::GameObject* {
        objects::Character* c = CharacterNamed(name);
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
    PanelMapLinks::Get().FindSource = [](const std::string& id, bool isOpenFunctionPanel) {
        if (auto* map = world::MapManager::Instance()) map->FindSource(id, isOpenFunctionPanel);
    };
    FarmingLinks::Get().CompleteHarvestResource = [](world::Mineral& mineral, bool withCharacter) {
        auto* m = dynamic_cast<objects::Mineral*>(&mineral);
        if (!m) return;
        if (withCharacter) m->StartHarvestResource();
        else m->CompleteHarvestResource(false);
    };
    auto& fishing = FishingLinks::Get();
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

// The quests' calls of the build shop, and the panels' calls of the quests: the dialogs, the running
// tutorial, and the passive hints, a hand that stays until its passive tutorial is completed (or at once
// gone when it already was, or while a tutorial runs).
void InstallQuestLinks() {
    auto& quests = quests::QuestLinks::Get();
    quests.BuildingUIShow = [](int tab) {
        if (auto* shop = BuildingUI::Instance()) shop->Show(tab);
    };
    quests.ShowHandAtAnimal = [](const std::string& animalId) {
        auto* shop = BuildingUI::Existing();
        if (auto* tab = shop ? shop->TabOf<TabAnimal>(ANIMAL_TAB) : nullptr) tab->ShowHandAtAnimal(animalId);
    };
    // The quest list stays away while the build shop or the level-up popup covers the island.
    quests.IsFullScreenShopOpen = [] {
        auto* shop = BuildingUI::Existing();
        return (shop && shop->IsOpen()) || ui::LevelupUI::IsActive();
    };
    ConstructionLinks::Get().DialogControllerShow = [](const std::string& dialogId) {
        if (auto* dialogs = quests::DialogController::Instance()) dialogs->Show(dialogId);
    };
    auto& panelQuests = PanelQuestLinks::Get();
    panelQuests.ActiveTutorial = quests::TutorialController::Active;
    panelQuests.SpawnPassiveTutorial = [](engine::GameObject* parent, int id) -> engine::GameObject* {
        if (!parent) return nullptr;
        auto* hint = engine::GameObject::Create("PassiveTutorial", parent);
        hint->SetActive(false);  // the id is in place before the hint starts
        hint->AddComponent<quests::PassiveTutorialObject>()->id = id;
        engine::GameObject::Create("hand", hint)->AddComponent<engine::Image>();
        hint->SetActive(true);
        return hint;
    };
}

}  // namespace

void InstallPanelJoins() {
    InstallHudPopups();
    InstallIslandLinks();
    InstallQuestLinks();
}

}  // namespace isle::panels
