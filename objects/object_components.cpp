// Component type names of the map objects and characters.
#include "objects/object_components.h"

#include "engine/scene.h"
#include "objects/animal/animal.h"
#include "objects/bridge/bridge.h"
#include "objects/character_controller.h"
#include "objects/character_grayson.h"
#include "objects/crop/farm.h"
#include "objects/decor/decor_building.h"
#include "objects/decor/decoration.h"
#include "objects/loot.h"
#include "objects/mineral.h"
#include "objects/tree/tree.h"
#include "objects/widgets/arrow_find.h"
#include "objects/widgets/bird.h"
#include "objects/widgets/move_object_ui.h"

namespace isle::objects {

void RegisterObjectComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Mineral>("Mineral");
    ComponentRegistry::Register<MineralAds>("MineralAds");
    ComponentRegistry::Register<NonHarvestableMineral>(NonHarvestableMineral::TYPE_NAME);
    ComponentRegistry::Register<Loot>("Loot");
    ComponentRegistry::Register<Decoration>(Decoration::TYPE_NAME);
    ComponentRegistry::Register<DecorBuilding>(DecorBuilding::TYPE_NAME);
    ComponentRegistry::Register<Character>(Character::TYPE_NAME);
    ComponentRegistry::Register<CharacterGrayson>(CharacterGrayson::TYPE_NAME);
    ComponentRegistry::Register<CharacterController>(CharacterController::TYPE_NAME);
    ComponentRegistry::Register<Farm>(Farm::TYPE_NAME);
    ComponentRegistry::Register<Tree>(Tree::TYPE_NAME);
    ComponentRegistry::Register<Animal>(Animal::TYPE_NAME);
    ComponentRegistry::Register<Bridge>(Bridge::TYPE_NAME);
    ComponentRegistry::Register<ArrowFind>(ArrowFind::TYPE_NAME);
    ComponentRegistry::Register<MoveObjectBar>(MoveObjectBar::TYPE_NAME);
    ComponentRegistry::Register<Bird>(Bird::TYPE_NAME);
    ComponentRegistry::Register<ZoomByCamera>(ZoomByCamera::TYPE_NAME);
}

}  // namespace isle::objects
