/*
 * Ties the type names written in scene and template JSON to the C++ component classes through the
 * engine's ComponentRegistry. A single function makes the entries and then hands over to the map
 * tools for theirs. It has to run before a scene or template that uses these names is loaded.
 */
#include "world/map/island_components.h"

#include "engine/scene.h"
#include "world/building_manager.h"
#include "world/camera_controller.h"
#include "world/buildings/cooking_building.h"
#include "world/buildings/crafting_building.h"
#include "world/buildings/energy_building.h"
#include "world/buildings/obstacle.h"
#include "world/buildings/order_board_building.h"
#include "world/buildings/salvage_building.h"
#include "world/buildings/single_reward_building.h"
#include "world/buildings/sky_trade_building.h"
#include "world/buildings/fishing_building.h"
#include "world/buildings/fish_stall_building.h"
#include "world/buildings/storage_building.h"
#include "world/buildings/non_functional_building.h"
#include "world/buildings/wishing_building.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"
#include "world/map/cloud.h"
#include "world/map/map_manager.h"
#include "world/map_objects/arrow_move_object.h"
#include "world/map_objects/plain_building.h"
#include "world/seams/building_panel_services.h"
#include "world/seams/harvest_tool.h"
#include "world/seams/quest_services.h"
#include "world/touch/touch_grid_controller.h"
#include "world/tools/map_tool_components.h"

namespace isle::world {

// The string is the contract with the content files: a class can be renamed freely, but a changed
// string leaves the files that use the old one without a match. A new component needs its header
// above and an entry here.
void RegisterIslandComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<GridBuildSystem>("GridBuildSystem");
    ComponentRegistry::Register<IsometricPathFinding>("IsometricPathFinding");
    ComponentRegistry::Register<BuildingManager>("BuildingManager");
    ComponentRegistry::Register<CameraController>("CameraController");
    ComponentRegistry::Register<MapManager>("MapManager");
    ComponentRegistry::Register<CloudManager>("CloudManager");
    // Where a class has a TYPE_NAME, the entry takes it, so the name is kept in one place; the
    // other entries spell it out here.
    ComponentRegistry::Register<TouchGridController>(TouchGridController::TYPE_NAME);
    ComponentRegistry::Register<QuestZoneComplete>(QuestZoneComplete::TYPE_NAME);
    ComponentRegistry::Register<OrderSourceObject>(OrderSourceObject::TYPE_NAME);
    // A scene object's fields under this type name reach Cloud::ReadFields, which takes id and
    // isBuildableCloud.
    ComponentRegistry::Register<Cloud>("Cloud");
    // The name and the class differ here: files say BuildingObject and get a PlainBuilding. The
    // content check fails a shipped scene object with this type, while the test fixture uses it
    // for its buildings.
    ComponentRegistry::Register<PlainBuilding>("BuildingObject");
    // The content check keeps its own list of building kinds. A kind added here must be added
    // there too, or its templates count as carrying no kind.
    ComponentRegistry::Register<Obstacle>(Obstacle::TYPE_NAME);
    ComponentRegistry::Register<EnergyBuilding>(EnergyBuilding::TYPE_NAME);
    ComponentRegistry::Register<EnergyTradeBuilding>(EnergyTradeBuilding::TYPE_NAME);
    ComponentRegistry::Register<OrderBoardBuilding>(OrderBoardBuilding::TYPE_NAME);
    ComponentRegistry::Register<SkyTradeBuilding>(SkyTradeBuilding::TYPE_NAME);
    ComponentRegistry::Register<FishingBuilding>(FishingBuilding::TYPE_NAME);
    ComponentRegistry::Register<FishStallBuilding>(FishStallBuilding::TYPE_NAME);
    ComponentRegistry::Register<StorageBuilding>(StorageBuilding::TYPE_NAME);
    ComponentRegistry::Register<NonFunctionalBuilding>(NonFunctionalBuilding::TYPE_NAME);
    ComponentRegistry::Register<WishingBuilding>(WishingBuilding::TYPE_NAME);
    ComponentRegistry::Register<SingleRewardBuilding>(SingleRewardBuilding::TYPE_NAME);
    ComponentRegistry::Register<CookingBuilding>(CookingBuilding::TYPE_NAME);
    ComponentRegistry::Register<CraftingBuilding>(CraftingBuilding::TYPE_NAME);
    ComponentRegistry::Register<SalvageBuilding>(SalvageBuilding::TYPE_NAME);
    ComponentRegistry::Register<HarvestTool>(HarvestTool::TYPE_NAME);
    ComponentRegistry::Register<SalvageHarvestTool>(SalvageHarvestTool::TYPE_NAME);
    ComponentRegistry::Register<Animal>("Animal");
    ComponentRegistry::Register<Farm>("Farm");
    ComponentRegistry::Register<Tree>("Tree");
    ComponentRegistry::Register<Loot>("Loot");
    ComponentRegistry::Register<Decoration>("Decoration");
    ComponentRegistry::Register<Mineral>("Mineral");
    ComponentRegistry::Register<MineralAds>("MineralAds");
    ComponentRegistry::Register<Bridge>("Bridge");
    ComponentRegistry::Register<DecorArea>("DecorArea");
    ComponentRegistry::Register<ArrowMoveObject>("ArrowMoveObject");
    // A type name not found above may be registered by this call.
    RegisterMapToolComponents();
}

}  // namespace isle::world
