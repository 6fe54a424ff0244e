// Panel start-up wiring.
#include "panels/panel_startup.h"

#include "data/config/config_wrapper_building.h"
#include "panels/farming/farming_links.h"
#include "panels/farming/harvest_crop_ui.h"
#include "panels/farming/planting_ui.h"
#include "panels/fishing/fish_stall_ui.h"
#include "panels/fishing/fishing_ui.h"
#include "panels/panel_building_services.h"
#include "panels/panel_links.h"
#include "panels/production/cooking_ui.h"
#include "panels/production/crafting_ui.h"
#include "panels/production/salvage_ui.h"
#include "panels/trade/not_enough_resource_popup.h"
#include "panels/trade/sky_trade_ui.h"
#include "world/camera_controller.h"
#include "world/map/map_manager.h"
#include "world/map_objects/building_object.h"

namespace isle::panels {
namespace {

// The kind of a building by its design row: the salvage building, a cooking building (it takes
// ingredients) or a crafting building (it makes something).
BuildingKind KindOf(const std::string& id) {
    if (id == SALVAGE_BUILDING) return BuildingKind::Salvage;
    const data::BuildingData* row = data::ConfigWrapperBuilding::GetMaxBuildingData(id);
    if (!row) return BuildingKind::Other;
    if (!row->ingredient.empty()) return BuildingKind::Cooking;
    return row->canCraft.empty() ? BuildingKind::Other : BuildingKind::Crafting;
}

PanelBuilding Describe(world::BuildingObject& b) { return {b.id, KindOf(b.id), {}, &b.gameObject()}; }

}  // namespace

void InstallPanels() {
    CraftingUI::AssignPrefab(&CraftingUI::BuildTemplate);
    CookingUI::AssignPrefab(&CookingUI::BuildTemplate);
    SalvageUI::AssignPrefab(&SalvageUI::BuildTemplate);
    NotEnoughResourcePopup::AssignPrefab(&NotEnoughResourcePopup::BuildTemplate);
    // Fishing, fish stall, sky trader and the farming tools.
    FishingUI::AssignPrefab(&FishingUI::BuildTemplate);
    FishStallUI::AssignPrefab(&FishStallUI::BuildTemplate);
    SkyTradeUI::AssignPrefab(&SkyTradeUI::BuildTemplate);
    world::BuildingPanelServices::Set(std::make_shared<PanelBuildingServices>());
    HarvestCropUI::AssignPrefab(&HarvestCropUI::BuildTemplate);
    PlantingUI::AssignPrefab(&PlantingUI::BuildTemplate);
    FarmingLinks::Get().IsZoneUnlock = [](world::Cell cell) {
        auto* m = world::MapManager::Instance();
        return m && m->IsZoneUnlock(cell);
    };
    ConnectPanelFrameLinks();
    engine::ConnectUiPointerEvents();

    auto& map = PanelMapLinks::Get();
    map.GetAllBuildingOnMap = [] {
        std::vector<PanelBuilding> out;
        if (auto* m = world::MapManager::Instance())
            for (auto* b : m->GetAllBuildingOnMap())
                if (b) out.push_back(Describe(*b));
        return out;
    };
    map.GetBuildingById = [](const std::string& id) -> std::optional<PanelBuilding> {
        auto* m = world::MapManager::Instance();
        auto* b = m ? m->GetBuildingById(id) : nullptr;
        if (!b) return std::nullopt;
        return Describe(*b);
    };
    map.CameraMoveTo = [](engine::GameObject* target, engine::Vec3 offset, float duration) {
        if (auto* cam = world::CameraController::Instance()) cam->MoveTo(target, offset, duration);
    };
    map.CameraZoom = [](float size, float duration) {
        if (auto* cam = world::CameraController::Instance()) cam->Zoom(size, duration);
    };
    map.ScreenToOverlay = [](engine::Vec2 screen) {
        auto* cam = world::CameraController::Instance();
        return cam ? cam->ScreenToOverlay({screen.x, screen.y, 0}) : engine::Vec3{screen.x, screen.y, 0};
    };
    map.WorldToOverlay = [](engine::Vec3 world) {
        auto* cam = world::CameraController::Instance();
        return cam ? cam->WorldToOverlay(world) : world;
    };
}

}  // namespace isle::panels
