// Build state of an island scene.
#include "world/building_manager.h"

#include "engine/log.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "world/grid_build_system.h"

namespace isle::world {

// Keeps the current object and the build state, and finds or makes the grid's per-type parent
// objects. Both public entry points go through Enter, which stores object and state before
// sending, so a handler that reads the manager during delivery sees the new values. Without a bus
// the state still changes and only the message is lost.
void BuildingManager::Enter(MoveableObject* object, BuildState state) {
    currentObject = object;
    State = state;
    auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>();
    if (!bus) {
        engine::Log::Warn("BuildingManager", "no message bus: OnEnterMovingState not sent");
        return;
    }
    bus->SendMessage(frame::Message(frame::QenMessageType::OnEnterMovingState,
                                    object ? engine::Ref<engine::GameObject>(&object->gameObject()) : engine::Ref<engine::GameObject>()));
}

void BuildingManager::OnEnterBuildingState(MoveableObject* buildingObject) { Enter(buildingObject, BuildState::Building); }

void BuildingManager::OnEnterMovingState(MoveableObject* movingObject) { Enter(movingObject, BuildState::Moving); }

// Clears both fields together, because IsMovingState reads only State and CurrentObject reads only
// the reference. No message is sent.
void BuildingManager::StopMoving() {
    currentObject = nullptr;
    State = BuildState::Idle;
}

// Compares immediate children only, not grandchildren; the first match wins.
engine::GameObject* BuildingManager::GetDirectChild(engine::GameObject* parent, const std::string& childName) {
    if (!parent) return nullptr;
    for (const auto& child : parent->children())
        if (child->name == childName) return child.get();
    return nullptr;
}

engine::GameObject* BuildingManager::GetGridObjectParent(const std::string& typeName) {
    GridBuildSystem* grid = GridBuildSystem::Instance();
    if (!grid) {
        engine::Log::Error("BuildingManager", "GetGridObjectParent: no build grid in the scene");
        return nullptr;
    }
    engine::GameObject* gridObject = &grid->gameObject();
    // Looking before creating keeps one parent per name: a second call with "Tree" returns the
    // object the first call made.
    if (engine::GameObject* found = GetDirectChild(gridObject, typeName)) return found;
    engine::GameObject* made = engine::GameObject::Create(typeName, gridObject);
    made->transform().localPosition = {0, 0, 0};
    return made;
}

}  // namespace isle::world
