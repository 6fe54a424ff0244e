#include "world/buildings/obstacle.h"

#include "engine/scene.h"

namespace isle::world {

void Obstacle::ReadFields(const nlohmann::json& fields) {
    BuildingObject::ReadFields(fields);
    engine::ReadField(fields, "isBuildingVariant", isBuildingVariant);
    engine::ReadField(fields, "buildingBaseId", buildingBaseId);
    engine::ReadField(fields, "levelToNotBeObstacle", levelToNotBeObstacle);
}

void Obstacle::OpenFunctionPanel(std::optional<std::string>) { UpgradeStep(); }

}  // namespace isle::world
