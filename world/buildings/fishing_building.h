// FishingBuilding: the fishing spot; once built a tap sends Amelia to `fishingPos` and opens fishing.
#pragma once
#include <optional>
#include <string>

#include "world/map_objects/building_object.h"

namespace isle::world {

class FishingBuilding : public engine::Clonable<FishingBuilding, BuildingObject> {
public:
    static constexpr const char* TYPE_NAME = "FishingBuilding";
    std::string craftingClip;
    engine::Ref<engine::GameObject> fishingPos;
    bool isCrafting = false;

    // Template fields besides the building's: "craftingClip", and "fishingPos" by child name.
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Init(Cell cell) override;
    void OnEnable() override;
    void OnDisable() override;
    void Handle(const frame::Message& message) override;
    void OpenFunctionPanel(std::optional<std::string> idItem) override;

private:
    std::string fishingPosName_;
};

}  // namespace isle::world
