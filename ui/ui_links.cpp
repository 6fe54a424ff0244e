/*
 * Connects the UI's panels and fly-outs to the code that names or calls them. RegisterUiComponents
 * ties type names to classes, which must be done before a scene or template that uses them is
 * loaded. InstallUiLinks then fills the hooks and services of the data, frame and world layers, so
 * those layers open panels without depending on UI classes. Most links fetch the panel when called
 * and do nothing if there is none.
 */
#include "ui/ui_links.h"

#include "ui/dev/cheat_button.h"
#include "ui/settings/settings_components.h"

#include "engine/scene.h"
#include "frame/popup/popup_gift_services.h"
#include "ui/economy/energy_panel.h"
#include "ui/economy/resource_missing_multiple.h"
#include "ui/economy/resource_missing_single.h"
#include "ui/fly/item_prop.h"
#include "ui/growth/growth_pack_controller.h"
#include "ui/growth/growth_pack_panel.h"
#include "ui/harvest/harvest_mineral_ui.h"
#include "ui/hud/hud_seams.h"
#include "ui/hud/ui_play.h"
#include "ui/levelup/levelup_ui.h"
#include "ui/popup/notify.h"
#include "ui/popup/ui_holder.h"
#include "ui/worldmap/cloud_open_scene.h"
#include "ui/worldmap/map_complete_panel.h"
#include "ui/worldmap/map_popup.h"
#include "ui/storage/inventory_ui.h"
#include "world/seams/hud_services.h"
#include "world/seams/map_object_services.h"

namespace isle::ui {
namespace {

// `onClose` is handed on to the panel; when there is no panel it is dropped without being called.
void ShowEnergyPanel(std::function<void()> onClose) {
    if (auto* panel = EnergyPanel::Instance()) panel->Show(std::move(onClose));
}

// Serves both the HUD's link and the island's service, so the two ways into the storage behave
// alike.
void ShowInventory() {
    if (auto* panel = InventoryUI::Instance()) panel->Show();
}

// The storage panel's parts, named by its template.
void RegisterStorageComponents() {
    using engine::ComponentRegistry;
    // The string is what templates write for the type, so renaming it here breaks each document
    // that still uses the old name.
    ComponentRegistry::Register<InventoryUI>("InventoryUI");
    ComponentRegistry::Register<InfoInventory>("InfoInventory");
    ComponentRegistry::Register<ExchangeExpButton>("ExchangeExpButton");
    ComponentRegistry::Register<EleInventoryUI>("EleInventoryUI");
    ComponentRegistry::Register<TabResourceInventory>("TabResourceInventory");
    ComponentRegistry::Register<TabSpecialInventory>("TabSpecialInventory");
    ComponentRegistry::Register<TabToolInventory>("TabToolInventory");
}

// The growth fund's HUD icon and its panel, named by the HUD and the panel's template.
void RegisterGrowthPackComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<GrowthPackController>("GrowthPackController");
    ComponentRegistry::Register<GrowthPackPanel>("GrowthPackPanel");
    ComponentRegistry::Register<GrowthPackElement>("GrowthPackElement");
}

// The island's calls of the HUD's panels that exist so far.
class UiHudServices : public world::HudServices {
public:
    // The island passes no callback, so nothing is told when the panel closes.
    void EnergyPanelShow() override { ShowEnergyPanel({}); }
    void MapPopupPointToIsland(int mapId) override {
        // Calls only PointToIsland; Show is a separate link, set in InstallWorldMapLinks.
        if (auto* map = MapPopup::Instance()) map->PointToIsland(mapId);
    }
    void InventoryUIShow() override { ShowInventory(); }
};

// The island's fly-outs (the energy building's, a single reward's) are the HUD's own.
struct UiItemProp : world::ItemProp {
    void Spawn(const std::string& id, int amount, engine::GameObject* spawn, bool isOverlay) override {
        // The ui:: prefix is needed: inside this struct a plain ItemProp means the base class
        // world::ItemProp, not the HUD's fly-out. Without a spawn object there is no position to
        // start from, so nothing flies.
        if (spawn) ui::ItemProp::Spawn(id, amount, *spawn, isOverlay);
    }
    void Spawn(const std::string& id, int amount, engine::Vec2 at, bool isOverlay) override {
        ui::ItemProp::Spawn(id, amount, at, isOverlay);
    }
};

// Sets the two map links, each of which asks for the popup anew, so a popup replaced with its
// scene is not kept by pointer.
void InstallWorldMapLinks() {
    auto& panels = PanelLinks::Get();
    panels.MapPopupShow = [] {
        if (auto* map = MapPopup::Instance()) map->Show();
    };
    panels.MapPopupOnClickHome = [] {
        if (auto* map = MapPopup::Instance()) map->OnClickHome();
    };
}

}  // namespace

// InstallUi calls this first, ahead of everything that builds templates or loads scenes. A new
// component that a document names needs its line here or in one of the helpers called below.
void RegisterUiComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<UIHolder>("UIHolder");
    ComponentRegistry::Register<UIPlay>("UIPlay");
    ComponentRegistry::Register<Notify>("Notify");
    ComponentRegistry::Register<ItemProp>("ItemProp");
    ComponentRegistry::Register<HarvestMineralUI>("HarvestMineralUI");
    ComponentRegistry::Register<LevelupUI>("LevelupUI");
    ComponentRegistry::Register<RewardItemElement>("RewardItemElement");
    ComponentRegistry::Register<UnlockItemElement>("UnlockItemElement");
    ComponentRegistry::Register<MapPopup>("MapPopup");
    ComponentRegistry::Register<MapElement>("MapElement");
    ComponentRegistry::Register<MapTab>("MapTab");
    ComponentRegistry::Register<MapCompletePanel>("MapCompletePanel");
    ComponentRegistry::Register<CloudOpenScene>("CloudOpenScene");
    ComponentRegistry::Register<ResourceMissingMultiple>("ResourceMissingMultiple");
    ComponentRegistry::Register<ResourceMissingElement>("ResourceMissingElement");
    RegisterStorageComponents();
    RegisterGrowthPackComponents();
    // The island scenes carry the developer panel and the settings family beside the HUD.
    RegisterCheatComponents();
    RegisterSettingsComponents();
}

void InstallUiLinks() {
    Notify::LinkDataLayer();
    // This panel and the next are built in code, so their prefab is a builder function and not a
    // template document.
    EnergyPanel::AssignPrefab(&EnergyPanel::BuildTemplate);
    ResourceMissingSingle::AssignPrefab(&ResourceMissingSingle::BuildTemplate);
    auto& panels = PanelLinks::Get();
    // Wrapped in a lambda so that the state is read at each call and not once at the start.
    panels.LevelupUIActive = [] { return LevelupUI::IsActive(); };
    panels.EnergyPanelShow = [] { ShowEnergyPanel({}); };
    panels.InventoryUIShow = ShowInventory;
    // The service objects hold no state of their own, and the shared pointer passes their
    // ownership to the world layer.
    world::HudServices::Set(std::make_shared<UiHudServices>());
    world::ItemProp::Set(std::make_shared<UiItemProp>());
    InstallWorldMapLinks();
    auto& gift = frame::PopupGiftServices::Get();
    // Reward popups in the frame layer get the same fly-outs as the island, from an object here
    // and from a point below.
    gift.SpawnFromTransform = [](const std::string& id, int amount, engine::GameObject& spawn, bool isOverlay) {
        ItemProp::Spawn(id, amount, spawn, isOverlay);
    };
    gift.SpawnFromPoint = [](const std::string& id, int amount, engine::Vec2 spawnPos, bool isOverlay) {
        ItemProp::Spawn(id, amount, spawnPos, isOverlay);
    };
}

}  // namespace isle::ui
