// BuildingManager: whether the player is placing a bought object, moving a placed one, or neither, and
// which; it announces the start on the bus and keeps one parent object per kind of grid object.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/ref.h"
#include "engine/scene_singleton.h"
#include "world/grid_object.h"

namespace isle::world {

enum class BuildState : int32_t { Idle = 0, Building = 1, Moving = 2 };

// Until the bus reaches the island code: start-up points SendMessage at the message manager.
struct BuildingManagerBus {
    static constexpr int32_t ON_ENTER_MOVING_STATE = 8;
    std::function<void(int32_t messageType, engine::Ref<engine::GameObject> object)> SendMessage;
};

class BuildingManager : public engine::SceneSingleton<BuildingManager> {
public:
    BuildState State = BuildState::Idle;

    void OnRegistration() override { State = BuildState::Idle; }

    // The object being placed or moved; MoveableObject when that lands, a GridObject until then.
    void OnEnterBuildingState(GridObject* buildingObject);
    void OnEnterMovingState(GridObject* movingObject);
    void StopMoving();
    bool IsMovingState() const { return State != BuildState::Idle; }
    GridObject* CurrentObject() const { return currentObject.get(); }

    static engine::GameObject* GetDirectChild(engine::GameObject* parent, const std::string& childName);
    // The build grid's child named after the kind (T::TYPE_NAME), made at local (0, 0, 0) when missing.
    template <class T>
    engine::GameObject* GetGridObjectParent() { return GetGridObjectParent(T::TYPE_NAME); }
    engine::GameObject* GetGridObjectParent(const std::string& typeName);

private:
    void Enter(GridObject* object, BuildState state);
    engine::Ref<GridObject> currentObject;
};

}  // namespace isle::world
