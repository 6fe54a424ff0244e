/*
 * Ties each tool component's class to its own TYPE_NAME in the component registry, so that scene
 * data can name it by that string. A component added to these tools needs its line here as well.
 */
#include "world/tools/map_tool_components.h"

#include "engine/scene.h"
#include "world/tools/clean_building_zone.h"
#include "world/tools/map_tool_helper.h"
#include "world/tools/music_zone.h"
#include "world/tools/simple_tilemap.h"

namespace isle::world {

void RegisterMapToolComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<CleanBuildingZone>(CleanBuildingZone::TYPE_NAME);
    ComponentRegistry::Register<MapToolHelper>(MapToolHelper::TYPE_NAME);
    ComponentRegistry::Register<TileHelper>(TileHelper::TYPE_NAME);
    ComponentRegistry::Register<SimpleTilemap>(SimpleTilemap::TYPE_NAME);
    ComponentRegistry::Register<MusicZone>(MusicZone::TYPE_NAME);
    // BackgroundHolder has no header of its own; it is declared next to MusicZone.
    ComponentRegistry::Register<BackgroundHolder>(BackgroundHolder::TYPE_NAME);
}

}  // namespace isle::world
