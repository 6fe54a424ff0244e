// Panel start-up wiring.
#include "panels/panel_startup.h"
#include "panels/object_ui_links.h"
#include "panels/tutorial_panel_presses.h"

#include "data/config/config_wrapper_building.h"
#include "panels/construction/building_ui.h"
#include "panels/construction/construction_links.h"
#include "panels/construction/energy_element.h"
#include "panels/construction/upgrade_bridge_ui.h"
#include "panels/construction/upgrade_decoration_ui.h"
#include "panels/construction/upgrade_house_ui.h"
#include "panels/farming/farming_links.h"
#include "panels/farming/harvest_crop_ui.h"
#include "panels/farming/planting_ui.h"
#include "panels/farming/sickle.h"
#include "panels/fishing/fish_stall_ui.h"
#include "panels/fishing/fishing_ui.h"
#include "panels/panel_building_services.h"
#include "panels/panel_links.h"
#include "panels/production/cooking_ui.h"
#include "panels/production/crafting_ui.h"
#include "panels/production/harvest_tool.h"
#include "panels/production/salvage_ui.h"
#include "panels/trade/not_enough_resource_popup.h"
#include "ui/economy/energy_panel.h"
#include "ui/hud/hud_seams.h"
#include "ui/hud/ui_play.h"
#include "panels/trade/order_board_ui.h"
#include "panels/trade/trade_boat_source.h"
#include "panels/trade/trade_boat_ui.h"
#include "panels/trade/trade_boat_wait_ui.h"
#include "panels/trade/sky_trade_ui.h"
#include "world/buildings/cooking_building.h"
#include "world/buildings/fishing_building.h"
#include "world/buildings/queue_building.h"
#include "world/camera_controller.h"
#include "world/map/map_manager.h"
#include "world/map_objects/building_object.h"
#include "world/map_objects/map_object_links.h"

namespace isle::panels {
namespace {

// The kind of a building by its design row: the salvage building, a cooking building (it takes
// ingredients) or a crafting building (it makes something).
BuildingKind KindOf(const std::string& id) {
    // Tested before the design row is read, so the salvage building keeps its kind whatever its
    // row holds, or if it has none.
    if (id == SALVAGE_BUILDING) return BuildingKind::Salvage;
    const data::BuildingData* row = data::ConfigWrapperBuilding::GetMaxBuildingData(id);
    if (!row) return BuildingKind::Other;
    // Ingredients are checked before canCraft, so a row that has both counts as Cooking. A row
    // with neither is Other, the same answer as for an id without a row.
    if (!row->ingredient.empty()) return BuildingKind::Cooking;
    return row->canCraft.empty() ? BuildingKind::Other : BuildingKind::Crafting;
}

// The working sound of the buildings that have one.
std::string CraftingClip(world::BuildingObject& b) {
    // The clip is a member of three separate building classes, so each is tried in turn. A
    // building of another class gives an empty string, which PanelFrameLinks::Play and Stop skip.
    if (auto* q = dynamic_cast<world::QueueBuilding*>(&b)) return q->craftingClip;
    if (auto* c = dynamic_cast<world::CookingBuilding*>(&b)) return c->craftingClip;
    if (auto* f = dynamic_cast<world::FishingBuilding*>(&b)) return f->craftingClip;
    return {};
}

// Builds a fresh record at each call. The id, kind and clip are copies, while the drawing is a Ref
// to the live object, so code that keeps the record must check the drawing before using it.
PanelBuilding Describe(world::BuildingObject& b) { return {b.id, KindOf(b.id), CraftingClip(b), &b.gameObject()}; }

// ---- construction ----
void InstallConstruction() {
    // AssignPrefab receives the address of the builder function, so no template is built by this
    // line.
    UpgradeHouseUI::AssignPrefab(&UpgradeHouseUI::BuildTemplate);
    UpgradeBridgeUI::AssignPrefab(&UpgradeBridgeUI::BuildTemplate);
    UpgradeDecorationUI::AssignPrefab(&UpgradeDecorationUI::BuildTemplate);
    BuildingUI::AssignPrefab(&BuildingUI::BuildTemplate);
    ui::EnergyPanelLinks::Get().BuildEnergyElements = &EnergyElement::BuildRows;
    engine::ComponentRegistry::Register<NotiController>(NotiController::TYPE_NAME);
    // These hooks belong to the ui layer, which is installed earlier and reaches the building shop
    // only through them.
    auto& hud = ui::PanelLinks::Get();
    hud.BuildingUIShow = [](int tab) {
        if (auto* shop = BuildingUI::Instance()) shop->Show(tab);
    };
    // Opening goes through Instance() and asking goes through Existing(). Keep that split: the
    // question is answered false when there is no shop panel, and needs none to be there.
    hud.BuildingUIActive = [] {
        auto* shop = BuildingUI::Existing();
        return shop && shop->IsOpen();
    };
    // Without a map the count is 0, so callers need no check of their own.
    ConstructionLinks::Get().GetFarmCount = [] {
        auto* m = world::MapManager::Instance();
        return m ? m->GetFarmCount() : 0;
    };
    ConstructionLinks::Get().GetDecorationByPos = [](world::Cell cell) -> world::Decoration* {
        auto* m = world::MapManager::Instance();
        return m ? m->GetDecorationByPos(cell) : nullptr;
    };
    auto& objects = world::MapObjectLinks::Get();
    objects.UpgradeHouseUIInit = [](const std::string& id, bool animate) {
        if (auto* ui = UpgradeHouseUI::Instance()) ui->Init(id, animate);
    };
    objects.IsUpgradeHouseUIOpen = [] {
        auto* ui = UpgradeHouseUI::Existing();
        return ui && ui->IsOpen();
    };
    // The button is looked up under the salvage panel at each call and never stored, so no stale
    // pointer is left when the panel goes. If the panel or its button is absent, nothing happens
    // and onClick is dropped.
    PanelHudLinks::Get().UpgradeButtonInit = [](const std::string& id, std::function<void()> onClick) {
        auto* salvage = SalvageUI::Existing();
        auto* button = salvage ? salvage->gameObject().GetComponentInChildren<UpgradeButton>(true) : nullptr;
        if (button) button->Init(id, std::move(onClick));
    };
}

}  // namespace

// Takes no runtime argument: the panel hook structs come from Runtime::Current(), so the runtime
// being started must be the current one. It has to follow the world and ui installs, because it
// writes into hooks those layers own and registers classes under type names the world layer
// defines.
void InstallPanels() {
    CraftingUI::AssignPrefab(&CraftingUI::BuildTemplate);
    CookingUI::AssignPrefab(&CookingUI::BuildTemplate);
    SalvageUI::AssignPrefab(&SalvageUI::BuildTemplate);
    // The collect bubbles the crafting and salvage buildings carry get their looks and collect.
    engine::ComponentRegistry::Register<HarvestTool>(world::HarvestTool::TYPE_NAME);
    // Registered under the world class's type name and not its own, so objects that ask for the
    // world's component by that name get the panel's class.
    engine::ComponentRegistry::Register<SalvageHarvestTool>(world::SalvageHarvestTool::TYPE_NAME);
    NotEnoughResourcePopup::AssignPrefab(&NotEnoughResourcePopup::BuildTemplate);
    // Fishing, fish stall, sky trader and the farming tools.
    FishingUI::AssignPrefab(&FishingUI::BuildTemplate);
    FishStallUI::AssignPrefab(&FishStallUI::BuildTemplate);
    SkyTradeUI::AssignPrefab(&SkyTradeUI::BuildTemplate);
    HarvestCropUI::AssignPrefab(&HarvestCropUI::BuildTemplate);
    PlantingUI::AssignPrefab(&PlantingUI::BuildTemplate);
    InstallSickle();
    // Without a map every zone counts as locked.
    FarmingLinks::Get().IsZoneUnlock = [](world::Cell cell) {
        auto* m = world::MapManager::Instance();
        return m && m->IsZoneUnlock(cell);
    };
    ConnectPanelFrameLinks();
    PanelHudLinks::Get().OnClickAddGem = [] {
        if (auto* hud = ui::UIPlay::Instance()) hud->OnClickAddGem();
    };
    engine::ConnectUiPointerEvents();
    InstallConstruction();

    // ---- order board ----
    OrderBoardUI::AssignPrefab(&OrderBoardUI::BuildTemplate);
    TradeBoatUI::AssignPrefab(&TradeBoatUI::BuildTemplate);
    TradeBoatWaitUI::AssignPrefab(&TradeBoatWaitUI::BuildTemplate);
    // The island's order source objects get the boat's behaviour.
    engine::ComponentRegistry::Register<TradeBoatSource>(world::OrderSourceObject::TYPE_NAME);
    // Both hooks act only on a board that already exists. With none, a refresh or a close does
    // nothing, and closing does not bring the HUD back either.
    auto& board = PanelOrderBoardLinks::Get();
    board.UpdatePopupInfo = [] {
        if (auto* ui = OrderBoardUI::Existing()) ui->UpdatePopupInfo();
    };
    board.Close = [](bool showHud) {
        if (auto* ui = OrderBoardUI::Existing()) ui->Close(showHud);
    };
    // One object answers for every panel a building opens.
    world::BuildingPanelServices::Set(std::make_shared<PanelBuildingServices>());

    auto& map = PanelMapLinks::Get();
    // Returns an empty list when there is no map and skips null entries, so each record handed out
    // describes a real building.
    map.GetAllBuildingOnMap = [] {
        std::vector<PanelBuilding> out;
        if (auto* m = world::MapManager::Instance())
            for (auto* b : m->GetAllBuildingOnMap())
                if (b) out.push_back(Describe(*b));
        return out;
    };
    // The return type is spelled out because the two returns have different types, nullopt and
    // PanelBuilding, and the lambda would not compile with a deduced one.
    map.GetBuildingById = [](const std::string& id) -> std::optional<PanelBuilding> {
        auto* m = world::MapManager::Instance();
        auto* b = m ? m->GetBuildingById(id) : nullptr;
        if (!b) return std::nullopt;
        return Describe(*b);
    };
    // The camera is fetched at each call, so the hook can be set before a camera exists; until
    // then a move is ignored.
    map.CameraMoveTo = [](engine::GameObject* target, engine::Vec3 offset, float duration) {
        if (auto* cam = world::CameraController::Instance()) cam->MoveTo(target, offset, duration);
    };
    map.CameraZoom = [](float size, float duration) {
        if (auto* cam = world::CameraController::Instance()) cam->Zoom(size, duration);
    };
    // The screen point is lifted to z 0 before the conversion. Without a camera it comes back
    // unconverted: (120, 80) gives (120, 80, 0).
    map.ScreenToOverlay = [](engine::Vec2 screen) {
        auto* cam = world::CameraController::Instance();
        return cam ? cam->ScreenToOverlay({screen.x, screen.y, 0}) : engine::Vec3{screen.x, screen.y, 0};
    };
    // Without a camera the world point is returned unchanged, matching the answer PanelMapLinks
    // documents for an unset hook.
    map.WorldToOverlay = [](engine::Vec3 world) {
        auto* cam = world::CameraController::Instance();
        return cam ? cam->WorldToOverlay(world) : world;
    };
    InstallPanelJoins();
    InstallObjectUiLinks();
    InstallTutorialPanelPresses();
}

}  // namespace isle::panels
