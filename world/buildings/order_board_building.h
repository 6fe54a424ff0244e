// OrderBoardBuilding: the order board. Dormant below its `unlockLevel` (it only listens for level-ups
// and completed quests); then its tick badge shows while an order can be delivered.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "data/save/map_object_states.h"
#include "world/map_objects/building_object.h"

namespace isle::world {

class OrderBoardBuilding : public engine::Clonable<OrderBoardBuilding, BuildingObject> {
public:
    static constexpr const char* TYPE_NAME = "OrderBoardBuilding";
    static constexpr int ORDER_LIFETIME_SECONDS = 21600;
    engine::Ref<engine::GameObject> tickPopup;
    int unlockLevel = 0;
    std::shared_ptr<data::OrderSourceState> orderSourceState;

    // Template fields besides the building's: "unlockLevel" and "tickPopup" by child name.
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Handle(const frame::Message& message) override;
    void OpenFunctionPanel(std::optional<std::string> idItem) override;

    void CheckTickIcon();
    // At or above unlockLevel; else the toast "Not unlocked".
    bool CanUnlock() const;
    bool HasComplete() const;
    void OnClickInactiveSource() {}

private:
    void Wake();
    std::string tickName_;
};

}  // namespace isle::world
