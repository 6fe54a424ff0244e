// SingleRewardBuilding: pays its reward once, when it has reached its highest level; it is never lifted.
#pragma once
#include <optional>
#include <string>

#include "world/map_objects/building_object.h"

namespace isle::world {

class SingleRewardBuilding : public engine::Clonable<SingleRewardBuilding, BuildingObject> {
public:
    static constexpr const char* TYPE_NAME = "SingleRewardBuilding";
    static constexpr float HIDE_SECONDS = 0.1f;
    engine::Ref<engine::GameObject> buttonCollect;
    std::string collectClip;
    int levelToReceiveReward = 1;

    // Template fields besides the building's: "collectClip", and "buttonCollect" by child name.
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Init(Cell cell) override;
    void LevelUp() override;
    void OpenFunctionPanel(std::optional<std::string> idItem) override;
    void OnMouseDown() override {}
    void OnMouseUp() override {}
    void OnClickHarvest();

private:
    void UpdateBadge();
    std::string badgeName_;
};

}  // namespace isle::world
