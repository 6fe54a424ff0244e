#include "world/world_install.h"

#include "data/data_install.h"
#include "frame/popup/popup_gift_services.h"
#include "frame/animation/corner_arrows_controller.h"
#include "world/camera_controller.h"
#include "world/grid_build_system.h"
#include "world/map/island_components.h"
#include "world/map/map_manager_links.h"

namespace isle::world {

void InstallWorld(engine::Runtime&) {
    RegisterIslandComponents();
    // The reward popup flies from where the map camera shows a thing.
    frame::PopupGiftServices::Get().WorldToOverlay = [](engine::Vec3 at) {
        auto* cam = CameraController::Instance();
        return cam ? cam->WorldToOverlay(at) : at;
    };
    frame::GridBuildSystemLink::Get().WorldToCell = [](engine::Vec3 at) {
        auto* grid = GridBuildSystem::Instance();
        return grid ? grid->WorldToCell(at) : engine::Vec2Int{};
    };
    // The ad minerals follow the ad rules of the player's class.
    MapManagerLinks::Get().GetAdsSettings = data::PlayerAdsSettings;
}

}  // namespace isle::world
