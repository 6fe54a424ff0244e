// A building without a kind.
#include "world/map_objects/plain_building.h"

#include "engine/log.h"

namespace isle::world {

void PlainBuilding::OpenFunctionPanel(std::optional<std::string>) {
    engine::Log::Info("PlainBuilding", id + " has no function panel");
}

}  // namespace isle::world
