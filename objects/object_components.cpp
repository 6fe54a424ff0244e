// Component type names of the map objects and characters.
#include "objects/object_components.h"

#include "engine/scene.h"
#include "objects/animal/animal.h"
#include "objects/bridge/bridge.h"
#include "objects/character_controller.h"
#include "data/config/config_wrapper_level.h"
#include "objects/bomb/bomb.h"
#include "objects/bomb/bomb_panel.h"
#include "ui/hud/hud_seams.h"
#include "objects/character_grayson.h"
#include "objects/chest/mineral_chest.h"
#include "objects/chest/open_chest_panel.h"
#include "objects/crop/farm.h"
#include "objects/decor/decor_building.h"
#include "objects/decor/decoration.h"
#include "objects/loot.h"
#include "objects/supply/mineral_supply.h"
#include "objects/mineral.h"
#include "objects/tree/tree.h"
#include "objects/widgets/arrow_find.h"
#include "objects/widgets/bird.h"
#include "objects/widgets/detail_button.h"
#include "objects/widgets/move_object_ui.h"

namespace isle::objects {

namespace {
// Besides the component types, this sets up the two panels that chests and bombs open: their
// templates are assigned as builders, and the bomb panel is also linked to the UI layer.
void RegisterChestComponents() {
    engine::ComponentRegistry::Register<MineralChest>(MineralChest::TYPE_NAME);
    OpenChestPanel::AssignPrefab(&OpenChestPanel::BuildTemplate);
    engine::ComponentRegistry::Register<Bomb>(Bomb::TYPE_NAME);
    engine::ComponentRegistry::Register<MineralBomb>(MineralBomb::TYPE_NAME);
    // One row per bomb kind of the energy packs.
    BombPanel::AssignPrefab([](engine::GameObject* parent) {
        // The ids are gathered when the builder runs, not at registration, so the rows follow the
        // energy pack table as it is at that time.
        std::vector<std::string> ids;
        // rfind with position 0 can match at the very start only, which makes it a prefix test: an
        // id such as bomb_x gets a row, x_bomb_ does not.
        for (const data::GemToEnergy& p : data::ConfigWrapperEnergyPack::GetAllEnergyPacks())
            if (p.id.rfind("bomb_", 0) == 0) ids.push_back(p.id);
        return BombPanel::BuildTemplate(parent, ids);
    });
    // The panel is looked up at each call and not captured, so the link can be set before a panel
    // exists. Until then a call does nothing.
    ui::PanelLinks::Get().BombPanelShow = [] {
        if (BombPanel* panel = BombPanel::Instance()) panel->Show();
    };
}
}  // namespace

// Components are created by these names, so a type left out here cannot be made from its name.
void RegisterObjectComponents() {
    using engine::ComponentRegistry;
    // The literal names have to match the island map's spelling exactly, or the full types would
    // not take the place of its bases.
    ComponentRegistry::Register<Mineral>("Mineral");
    ComponentRegistry::Register<MineralAds>("MineralAds");
    ComponentRegistry::Register<NonHarvestableMineral>(NonHarvestableMineral::TYPE_NAME);
    ComponentRegistry::Register<Loot>("Loot");
    ComponentRegistry::Register<MineralSupply>(MineralSupply::TYPE_NAME);
    ComponentRegistry::Register<MineralSupplyManual>(MineralSupplyManual::TYPE_NAME);
    RegisterChestComponents();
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
    ComponentRegistry::Register<DetailButton>(DetailButton::TYPE_NAME);
    ComponentRegistry::Register<ZoomByCamera>(ZoomByCamera::TYPE_NAME);
}

}  // namespace isle::objects
