/*
 * Keeps the cooking slots in the building's saved state and shows on the skin whether one still
 * holds energy. Init fetches that state and starts a loop that clears expired slots once a second
 * and then picks the skin. The canvas is placed again after Init and after LevelUp, since it hangs
 * on the collider of the current skin. A tap leads to the cooking panel, or to the upgrade step at
 * level 0.
 */
#include "world/buildings/cooking_building.h"

#include "data/wrappers/data_wrapper_building.h"
#include "engine/collider.h"
#include "engine/scene.h"
#include "frame/animation/mecanim_animation_controller.h"
#include "frame/time_manager.h"
#include "world/buildings/building_kind_steps.h"
#include "world/seams/building_panel_services.h"

namespace isle::world {

void PlaceCanvasOnSkin(BuildingObject& building, engine::GameObject* canvas) {
    if (!canvas) return;
    auto* skin = building.gameObject().GetComponentInChildren<frame::MecanimAnimationController>();
    auto* collider = skin ? skin->gameObject().GetComponent<engine::Collider2D>() : nullptr;
    if (!collider) return;
    // x and y are the low corner of the bounds, so x 1, y 2, width 4, height 3 puts the canvas at
    // (3, 5).
    const engine::Rect b = collider->bounds();
    canvas->transform().SetPosition({b.x + b.width / 2, b.y + b.height, skin->transform().position().z});
}

void CookingBuilding::ReadFields(const nlohmann::json& fields) {
    BuildingObject::ReadFields(fields);
    engine::ReadField(fields, "offsetY", offsetY);
    engine::ReadField(fields, "craftingClip", craftingClip);
    engine::ReadField(fields, "timeRefresh", timeRefresh);
    engine::ReadField(fields, "canvas", canvasName_);
}

void CookingBuilding::Awake() {
    BuildingObject::Awake();
    if (engine::GameObject* go = NamedChild(gameObject(), canvasName_)) canvas = go;
}

void CookingBuilding::Init(Cell cell) {
    BuildingObject::Init(cell);
    state = data::DataWrapperBuilding::GetBuildingState(id);
    // A repeated Init replaces the running loop, so two never clear the same slots side by side.
    StopCoroutine(grow_);
    grow_ = StartCoroutine(GrowCooking());
    PlaceCanvasOnSkin(*this, canvas.get());
}

void CookingBuilding::LevelUp() {
    BuildingObject::LevelUp();
    PlaceCanvasOnSkin(*this, canvas.get());
}

bool CookingBuilding::Cooking() const {
    if (!state) return false;
    for (const auto& slot : state->cookingStates)
        if (slot.currentEnergy > 0) return true;
    return false;
}

// Counts the leading slots that are full or stamped and stops at the first that is neither.
// Energies 15, 7, 15 without stamps give 1: the last full slot is not reached.
int CookingBuilding::GetIndexSlider() const {
    int n = 0;
    if (state)
        for (const auto& slot : state->cookingStates) {
            if (slot.currentEnergy != FULL_ENERGY && slot.timeStampRefresh == 0) break;
            ++n;
        }
    return n;
}

void CookingBuilding::GrowCookingPass() {
    const int64_t now = frame::TimeManager::UnixTimeNow();
    if (state)
        for (auto& slot : state->cookingStates) {
            // Widened before the multiplication so the sum cannot overflow an int. With 5 minutes,
            // a stamp of 1000000 ends at 1000300 and is cleared from 1000301 on.
            const int64_t end = int64_t(slot.timeStampRefresh) + int64_t(timeRefresh) * 60;
            // An unstamped slot ends at 300 with the default 5 minutes, which is under the floor,
            // so it keeps its energy.
            if (end > STAMP_FLOOR && end < now) slot = data::CookingState{};
        }
    PlaySkin(*this, Cooking() ? WORKING : IDLE);
}

engine::Task CookingBuilding::GrowCooking() {
    while (true) {
        GrowCookingPass();
        co_await engine::WaitRealtime{1};
    }
}

void CookingBuilding::OpenFunctionPanel(std::optional<std::string>) {
    auto& panels = BuildingPanelServices::Get();
    if (panels.CookingUIIsOpen()) return;
    ShowAdGate();
    if (data::DataWrapperBuilding::GetBuildingLevel(id) == 0) {
        UpgradeStep();
        return;
    }
    FocusCamera(SortingGroupChild(*this), engine::Vec3{0, offsetY, 0}, 4.0f);
    panels.CookingUIInit(id);
}

}  // namespace isle::world
