/*
 * Turns a named child into the fishing spot, shows the working skin from set-up on, and opens the
 * fishing panel. ReadFields keeps only the child's name and Awake resolves it, so the fields have
 * to be read before Awake runs. OpenFunctionPanel then uses the spot to send the character fishing
 * before it passes the building id to the panel.
 */
#include "world/buildings/fishing_building.h"

#include "data/wrappers/data_wrapper_building.h"
#include "engine/scene.h"
#include "world/buildings/building_kind_steps.h"
#include "world/seams/building_panel_services.h"
#include "world/seams/map_object_services.h"

namespace isle::world {

void FishingBuilding::ReadFields(const nlohmann::json& fields) {
    BuildingObject::ReadFields(fields);
    engine::ReadField(fields, "craftingClip", craftingClip);
    engine::ReadField(fields, "fishingPos", fishingPosName_);
}

void FishingBuilding::Awake() {
    BuildingObject::Awake();
    if (engine::GameObject* go = NamedChild(gameObject(), fishingPosName_)) fishingPos = go;
}

void FishingBuilding::Init(Cell cell) {
    BuildingObject::Init(cell);
    isCrafting = false;
    // WORKING plays although isCrafting is false: this skin does not follow any queue.
    PlaySkin(*this, WORKING);
}

// It listens to queue changes as the production buildings do, and ignores them.
void FishingBuilding::OnEnable() {
    BuildingObject::OnEnable();
    Listen(this, {frame::QenMessageType::OnAlterCrafting}, true);
}

void FishingBuilding::OnDisable() {
    BuildingObject::OnDisable();
    Listen(this, {frame::QenMessageType::OnAlterCrafting}, false);
}

void FishingBuilding::Handle(const frame::Message& message) {
    if (message.type != frame::QenMessageType::OnAlterCrafting) BuildingObject::Handle(message);
}

void FishingBuilding::OpenFunctionPanel(std::optional<std::string>) {
    auto& panels = BuildingPanelServices::Get();
    if (panels.FishingUIIsOpen()) return;
    ShowAdGate();
    if (data::DataWrapperBuilding::GetBuildingLevel(id) == 0) {
        UpgradeStep();
        return;
    }
    engine::GameObject* holder = arrowFindHolder.get();
    FocusCamera(holder ? *holder : gameObject(), engine::Vec3{0.6f, -1, 0}, 4.0f);
    // Without the character the panel still opens, and without a resolved spot she fishes at the
    // building's own position.
    if (Character* amelia = CharacterController::Get().GetCharacter(int(CharacterName::Amelia)))
        amelia->Fishing(fishingPos ? fishingPos->transform().position() : transform().position());
    panels.FishingUIInit(id);
}

}  // namespace isle::world
