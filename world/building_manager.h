// BuildingManager: whether the player is placing a bought object, moving a placed one, or neither, and
// which; it announces the start on the bus and keeps one parent object per kind of grid object.
#pragma once
#include <cstdint>
#include <string>

#include "engine/ref.h"
#include "engine/scene_singleton.h"
#include "world/map_objects/moveable_object.h"

namespace isle::world {

enum class BuildState : int32_t { Idle = 0, Building = 1, Moving = 2 };

class BuildingManager : public engine::SceneSingleton<BuildingManager> {
public:
    BuildState State = BuildState::Idle;

    void OnRegistration() override { State = BuildState::Idle; }

    // The object being placed or moved. Both send OnEnterMovingState with the object's scene object
    // (an engine::Ref<engine::GameObject>).
    void OnEnterBuildingState(MoveableObject* buildingObject);
    void OnEnterMovingState(MoveableObject* movingObject);
    void StopMoving();
    bool IsMovingState() const { return State != BuildState::Idle; }
    MoveableObject* CurrentObject() const { return currentObject.get(); }

    static engine::GameObject* GetDirectChild(engine::GameObject* parent, const std::string& childName);
    // The build grid's child named after the kind (T::TYPE_NAME), made at local (0, 0, 0) when missing.
    template <class T>
    engine::GameObject* GetGridObjectParent() { return GetGridObjectParent(T::TYPE_NAME); }
    engine::GameObject* GetGridObjectParent(const std::string& typeName);

private:
    void Enter(MoveableObject* object, BuildState state);
    engine::Ref<MoveableObject> currentObject;
};

}  // namespace isle::world
