// CookingBuilding: cooking slots whose filled energy expires `timeRefresh` minutes after their stamp;
// the skin works while any slot holds energy.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "data/save/map_object_states.h"
#include "engine/task.h"
#include "world/map_objects/building_object.h"

namespace isle::world {

class CookingBuilding : public engine::Clonable<CookingBuilding, BuildingObject> {
public:
    static constexpr const char* TYPE_NAME = "CookingBuilding";
    static constexpr int FULL_ENERGY = 15;
    static constexpr int STAMP_FLOOR = 10000;  // stamps at or below it are none
    float offsetY = 0;
    std::string craftingClip;
    engine::Ref<engine::GameObject> canvas;
    std::shared_ptr<data::BuildingState> state;
    int timeRefresh = 5;  // minutes

    // Template fields besides the building's: "offsetY", "craftingClip", "timeRefresh", and "canvas"
    // by child name.
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Init(Cell cell) override;
    void LevelUp() override;
    void OpenFunctionPanel(std::optional<std::string> idItem) override;

    bool Cooking() const;
    int GetIndexSlider() const;
    // One pass: expired slots are emptied and the skin follows.
    void GrowCookingPass();
    engine::Task GrowCooking();

private:
    std::string canvasName_;
    engine::TaskId grow_ = 0;
};

// The canvas goes to the top centre of the first active skin's collider bounds.
void PlaceCanvasOnSkin(BuildingObject& building, engine::GameObject* canvas);

}  // namespace isle::world
