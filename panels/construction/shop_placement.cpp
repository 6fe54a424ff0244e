/*
 * Brings an object from its template into placement mode. Start loads the template asynchronously,
 * and its callback picks a cell, prepares the object, starts the placement and hands the confirm
 * step to the bar. Price makes such a confirm step, and SendToShop is the way out for a player who
 * cannot pay. Nothing here compares the balance with the price, so the caller must choose between
 * the two before Start.
 */
#include "panels/construction/shop_placement.h"

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "data/wrappers/data_wrapper_item.h"
#include "frame/game_utils.h"
#include "panels/construction/building_ui.h"
#include "panels/panel_links.h"
#include "ui/hud/hud_seams.h"
#include "world/building_manager.h"
#include "world/camera_controller.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"
#include "world/map_objects/map_object_links.h"
#include "world/map_objects/moveable_object.h"

namespace isle::panels {

world::Cell ShopPlacement::ScreenCentreCell() {
    const auto& screen = engine::Screen::Current();
    auto* cam = engine::Camera::main();
    auto* grid = world::GridBuildSystem::Instance();
    // Without a camera or a grid the result is a default Cell, not an error.
    if (!cam || !grid) return {};
    return grid->WorldToCell(cam->ScreenToWorldPoint({float(screen.width / 2), float(screen.height / 2), 0}));
}

std::function<void()> ShopPlacement::Price(std::string currencyId, int amount, std::string source, std::string group) {
    // The closure owns its strings because it runs at the confirm, long after the caller has
    // returned. Each call takes the amount again.
    return [currencyId = std::move(currencyId), amount, source = std::move(source), group = std::move(group)] {
        data::DataWrapperItem::RemoveItem(currencyId, amount);
        frame::GameUtils::LogCurrencySpend(currencyId, source, amount, group);
        // The placement saves the map object; the price must not wait for a later save.
        SaveData(true);
    };
}

void ShopPlacement::SendToShop(bool coinShop) {
    if (auto* ui = BuildingUI::Existing()) ui->Close(false);
    if (coinShop) {
        if (auto& show = ui::PanelLinks::Get().ShopCoinPanelShow) show();
    } else {
        PanelShopLinks::Get().ShowShop();
    }
}

void ShopPlacement::Start() const {
    auto* manager = world::BuildingManager::Instance();
    engine::GameObject* parent = manager ? manager->GetGridObjectParent(parentKind) : nullptr;
    // The callback may run after the caller's request is gone, so it works on a copy and not on
    // this.
    ShopPlacement self = *this;
    engine::Runtime::Current().scenes().InstantiateAsync(templateKey, parent, [self](engine::GameObject* go) {
        if (!go) {
            engine::Log::Error("BuildingUI", "template " + self.templateKey + " did not arrive; nothing was placed");
            return;
        }
        auto* object = go->GetComponent<world::MoveableObject>();
        if (!object) {
            engine::Log::Error("BuildingUI", "template " + self.templateKey + " has no movable object; nothing was placed");
            // The instance already exists under the map's parent and would stay there as a stray
            // object.
            engine::GameObject::Destroy(go);
            return;
        }
        const world::Cell start = self.startCell ? *self.startCell : ScreenCentreCell();
        world::Cell cell = start;
        auto* finder = world::IsometricPathFinding::Instance();
        // With no finder or no free block in range the object goes to the start cell even if that
        // is taken. The assignment also discards whatever a failed search left in cell.
        if (!finder || !finder->FindEmptyPosition(start, object->area->size, SEARCH_RANGE, cell)) cell = start;
        // Runs after the search, so a size changed here does not affect the chosen cell, but
        // before the object is moved and enters placement.
        if (self.beforePlacement) self.beforePlacement(*object);
        object->SetOverlay(true);
        object->MoveToCell(cell);
        object->OnStartBuilding();
        if (auto* cam = world::CameraController::Instance()) cam->MoveTo(go, self.cameraOffset, 1);
        if (self.onConfirm)
            if (auto& bar = world::MapObjectLinks::Get().moveObjectUI) bar->SubscribeYesCallBack(self.onConfirm);
    });
}

}  // namespace isle::panels
