// SkyTradeBuilding: the sky trader's post; opens the sky trader from the player level of its top row.
#pragma once
#include <optional>
#include <string>

#include "world/map_objects/building_object.h"

namespace isle::world {

class SkyTradeBuilding : public engine::Clonable<SkyTradeBuilding, BuildingObject> {
public:
    static constexpr const char* TYPE_NAME = "SkyTradeBuilding";
    // At or above the unlock level of the building's highest-level row; else the toast "Not unlocked".
    bool CanUnlock() const;

    void OpenFunctionPanel(std::optional<std::string> idItem) override;
};

}  // namespace isle::world
