/*
 * Reserves a rectangle of cells for as long as an obstacle is enabled, and removes passive hints
 * that are no longer wanted. The obstacle registers with the build grid and, if there is one, the
 * path finder, under its game object as owner, and gives back the same rectangle when disabled. A
 * hint checks on start whether it should exist at all, then waits for the message that its
 * tutorial is complete.
 */
#include "quests/tutorial/tutorial_obstacle.h"

#include <cmath>
#include <vector>

#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/scene.h"
#include "quests/message_values.h"
#include "quests/quest_links.h"
#include "quests/tutorial/tutorial_controller.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"

namespace isle::quests {

using frame::QenMessageType;

namespace {
// The far edges are left out: origin (5,5) with size (2,3) gives x 5 to 6 and y 5 to 7, six cells.
// A zero or negative side gives an empty list.
std::vector<world::Cell> Cells(engine::Vec2Int origin, engine::Vec2Int size) {
    std::vector<world::Cell> cells;
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y) cells.push_back({origin.x + x, origin.y + y});
    return cells;
}
}  // namespace

void TutorialObstacle::ReadFields(const nlohmann::json& fields) {
    engine::Vec2 s{static_cast<float>(size.x), static_cast<float>(size.y)};
    engine::ReadField(fields, "size", s);
    // Rounds to the nearest whole cell, since a plain cast would cut 1.9999 down to 1.
    size = {static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
}

void TutorialObstacle::OnEnable() {
    auto* grid = world::GridBuildSystem::Instance();
    if (!grid || registered_) return;
    // The cell is remembered because the object may move while enabled, and release must name the
    // cells that were taken. The size is read again at release, so it must not change in between.
    origin_ = grid->WorldToCell(gameObject().transform().position());
    grid->SubscribeOccupiedTiles(world::GridBound{origin_, size}, &gameObject());
    if (auto* finder = world::IsometricPathFinding::Instance()) finder->SubscribeObstacle(Cells(origin_, size), &gameObject());
    registered_ = true;
}

void TutorialObstacle::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    if (auto* grid = world::GridBuildSystem::Instance()) grid->UnsubscribeOccupiedTiles(world::GridBound{origin_, size}, &gameObject());
    if (auto* finder = world::IsometricPathFinding::Instance()) finder->UnsubscribeObstacle(Cells(origin_, size), &gameObject());
}

void PassiveTutorialObject::ReadFields(const nlohmann::json& fields) { engine::ReadField(fields, "id", id); }

void PassiveTutorialObject::Start() {
    // A hint also goes away when another tutorial is active at this moment, even if its own is not
    // yet completed.
    if (data::DataWrapperTutorialDialog::IsPassiveTutorialCompleted(id) || !TutorialController::Active().empty()) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    SetSubscribed(subscribed_, true, QenMessageType::OnCompletePassiveTutorial, this);
}

void PassiveTutorialObject::Handle(const frame::Message& message) {
    // The message's first value is the finished tutorial's id, so hints with other ids stay.
    if (MessageInt(message, 0) == id) engine::GameObject::Destroy(&gameObject());
}

void PassiveTutorialObject::OnDisable() { SetSubscribed(subscribed_, false, QenMessageType::OnCompletePassiveTutorial, this); }

}  // namespace isle::quests
