// Obstacle: a building that blocks its whole footprint, for paths and for building, until upgraded
// to `levelToNotBeObstacle`. Variant obstacles stand for a building and count their level-ups for
// `buildingBaseId`.
#pragma once
#include <optional>
#include <string>

#include "world/map_objects/building_object.h"

namespace isle::world {

class Obstacle : public engine::Clonable<Obstacle, BuildingObject> {
public:
    static constexpr const char* TYPE_NAME = "Obstacle";
    bool isBuildingVariant = false;
    std::string buildingBaseId;
    int levelToNotBeObstacle = 1;
    int minLevelToShowUpgradeNoti = 1;
    engine::Ref<engine::GameObject> upgradeableNoti;  // optional

    // Template fields besides the building's: the four settings, and "upgradeableNoti" by child name.
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Init(Cell cell) override;
    void SubscribeObstacle() override;
    void UnsubscribeObstacle() override;
    void OnEnable() override;
    void OnDisable() override;
    void Handle(const frame::Message& message) override;
    void OpenFunctionPanel(std::optional<std::string> idItem) override;
    void LevelUp() override;
    void OnNotOpenFunctionPanel(int rejectId) override;

    // The id its level-ups count for.
    const std::string& CountedId() const { return isBuildingVariant ? buildingBaseId : id; }

private:
    void UpdateBadge();
    std::string badgeName_;
};

}  // namespace isle::world
