// The move bar's stand-in and the per-runtime links of the map objects.
#include "world/map_objects/map_object_links.h"

#include "engine/runtime.h"
#include "world/building_manager.h"
#include "world/grid_build_system.h"

namespace isle::world {

MoveObjectUI::~MoveObjectUI() = default;

// Resets the buttons but keeps callbacks already added. Flip is hidden here, so its callback must
// be subscribed after Show for the button to appear.
void MoveObjectUI::Show(bool isShowInfo) {
    active_ = true;
    showInfo_ = isShowInfo;
    yesInteractable_ = true;
    flipShown_ = false;
    ++shows_;
    ListenToPreview();
}

// Assigning replaces the former subscription, so repeated calls do not pile up listeners. Without
// a grid there is no preview to wait for, and Yes stays allowed.
void MoveObjectUI::ListenToPreview() {
    GridBuildSystem* grid = GridBuildSystem::Instance();
    if (!grid) {
        preview_.Reset();
        return;
    }
    preview_ = engine::ScopedSubscription<bool>(grid->onDrawMoveTiles, [this](bool allGreen) { SetButtonYesActive(allGreen); });
}

void MoveObjectUI::SetButtonYesActive(bool isActive) { yesInteractable_ = isActive; }

// An empty action hides its button: that use offers no such choice.
void MoveObjectUI::SubscribeYesCallBack(std::function<void()> action) {
    yesShown_ = bool(action);
    if (action) yes_.push_back(std::move(action));
}

void MoveObjectUI::SubscribeNoCallBack(std::function<void()> action) {
    noShown_ = bool(action);
    if (action) no_.push_back(std::move(action));
}

void MoveObjectUI::SubscribeFlipCallBack(std::function<void()> action) {
    if (!action) return;
    flip_.push_back(std::move(action));
    flipShown_ = true;
}

// Callbacks run from a copy: one of them may show the bar again and add new ones.
void MoveObjectUI::Yes() {
    // A preview with a cell that is not green blocks confirming; the bar stays open and the
    // callbacks are kept.
    if (!active_ || !yesInteractable_) return;
    const auto callbacks = yes_;
    for (const auto& c : callbacks) c();
    Hide();
}

void MoveObjectUI::No() {
    if (!active_) return;
    const auto callbacks = no_;
    for (const auto& c : callbacks) c();
    Hide();
    // Runs last, after the cancel callbacks and Hide, and on this path alone; confirming does not
    // call it.
    if (StopCurrentBuilding) StopCurrentBuilding();
}

void MoveObjectUI::Flip() {
    if (!active_) return;
    const auto callbacks = flip_;
    for (const auto& c : callbacks) c();
}

// Closes the bar for either answer, after the callbacks have run. The preview subscription is
// dropped before StopMoving and ClearArea, so nothing the grid announces meanwhile can switch Yes
// back on.
void MoveObjectUI::Hide() {
    active_ = false;
    yesInteractable_ = false;
    flipShown_ = false;
    yes_.clear();
    no_.clear();
    flip_.clear();
    preview_.Reset();
    if (BuildingManager* m = BuildingManager::Instance()) m->StopMoving();
    if (GridBuildSystem* grid = GridBuildSystem::Instance()) grid->ClearArea();
}

MapObjectLinks::MapObjectLinks() : moveObjectUI(std::make_unique<MoveObjectUI>()) {}
MapObjectLinks::~MapObjectLinks() = default;

MapObjectLinks& MapObjectLinks::Get() { return engine::Runtime::Current().Get<MapObjectLinks>(); }

}  // namespace isle::world
