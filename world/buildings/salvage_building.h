// SalvageBuilding: a timed queue of salvage jobs with one collect bubble per entry.
#pragma once
#include <optional>
#include <string>

#include "world/buildings/queue_building.h"

namespace isle::world {

class SalvageBuilding : public engine::Clonable<SalvageBuilding, QueueBuilding> {
public:
    static constexpr const char* TYPE_NAME = "SalvageBuilding";

    void Init(Cell cell) override;
    void OpenFunctionPanel(std::optional<std::string> idItem) override;
};

}  // namespace isle::world
