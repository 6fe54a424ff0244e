// Decoration: a placed decoration, by kind id and instance id; it registers itself with the map
// manager when placed and leaves the registry when destroyed.
#pragma once
#include <string>

#include "world/map_objects/footprint_grid_object.h"

namespace isle::world {

class Decoration : public MoveableFootprintObject {
public:
    static constexpr const char* TYPE_NAME = "Decoration";
    std::string id;
    std::string currentID;
    bool IsFlipOnStart = false;  // mirrored in the scene
    bool isUnlocked = true;      // false while the decoration's zone group is locked

    void Init(Cell cell) override;
    void DestroyGameObject() { RemoveFromGrid(); }
    // Persists the cell it was moved to, and asks for a save.
    void UpdatePosition() override;
    // The placeholder only stands on its cell; the kinds create their saved record.
    void CreateGridObject() override;
    void ReadFields(const nlohmann::json& fields) override;
    void OnDestroy() override;
};

}  // namespace isle::world
