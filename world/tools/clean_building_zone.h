// CleanBuildingZone: once the island has loaded, moves the movable objects that stand in a closed zone
// (`lockZones`) to the staging cells, in columns of at most 33 cells from (-86, -33) upward and to the
// right. Objects elsewhere keep their cells.
#pragma once
#include <vector>

#include "engine/ref.h"
#include "engine/task.h"
#include "world/grid_object.h"

namespace isle::world {

class MoveableObject;

class CleanBuildingZone : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "CleanBuildingZone";
    static constexpr Cell STAGING_ORIGIN{-86, -33};
    static constexpr int COLUMN_HEIGHT = 33;

    std::vector<int> lockZones;
    std::vector<engine::Ref<GridObject>> gridObjects;

    void Start() override;
    void ReadFields(const nlohmann::json& fields) override;
    // How many objects the clean-up moved.
    int movedCount() const { return moved_; }

private:
    engine::Task Clean();
    bool InLockedZone(const GridObject& object) const;
    void MoveToStaging(const std::vector<MoveableObject*>& objects);
    int moved_ = 0;
};

}  // namespace isle::world
