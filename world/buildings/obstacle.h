// Obstacle: a building that blocks its whole footprint until upgraded to `levelToNotBeObstacle`.
// Variant obstacles share one `buildingBaseId`, whose level-ups they count.
#pragma once
#include <string>

#include "world/map_objects/building_object.h"

namespace isle::world {

class Obstacle : public engine::Clonable<Obstacle, BuildingObject> {
public:
    static constexpr const char* TYPE_NAME = "Obstacle";
    bool isBuildingVariant = false;
    std::string buildingBaseId;
    int levelToNotBeObstacle = 1;

    void ReadFields(const nlohmann::json& fields) override;
    void OpenFunctionPanel(std::optional<std::string> idItem) override;
};

}  // namespace isle::world
