#include "world/tools/map_tool_components.h"

#include "engine/scene.h"
#include "world/tools/clean_building_zone.h"

namespace isle::world {

void RegisterMapToolComponents() {
    engine::ComponentRegistry::Register<CleanBuildingZone>(CleanBuildingZone::TYPE_NAME);
}

}  // namespace isle::world
