// Island and island-event tables.
#include "data/config/config_wrapper_map.h"

#include "data/config/config_loader.h"

namespace isle::data {
namespace {
// Loads the island and island-event tables and answers lookups by island id, final quest or unlock
// level. The row vectors own the data, while the id maps point into them and are rebuilt on each
// load. With no instance, the getters give null, 0 or an empty list.
const std::vector<MapData> NO_MAPS;
}  // namespace

void ConfigWrapperMap::LoadConfig(const ConfigSource& source) {
    SetInstance();
    mapDatas = LoadTable<MapData>(source, "ConfigMapDatas");
    mapEventDatas = LoadTable<MapEventData>(source, "ConfigMapEventDatas");
    maps.clear();
    // A repeated mapId keeps the pointer to its last row, though both rows still count towards
    // maxMap.
    for (const MapData& m : mapDatas) maps[m.mapId] = &m;
    mapEvents.clear();
    for (const MapEventData& e : mapEventDatas) mapEvents[e.mapId] = &e;
    // Taken from the row count, not the highest id: rows 0 and 2 give 2, so the check below tries
    // ids 0 and 1 and logs 1. Loading still completes.
    maxMap = static_cast<int>(mapDatas.size());
    // Every per-island array is sized by the row count, so the ids must be exactly 0 .. MaxMap - 1.
    for (int id = 0; id < maxMap; ++id)
        if (!maps.count(id))
            engine::Log::Error(CONFIG_LOG, "table \"Config/ConfigMapDatas\" has no row for island " + std::to_string(id) +
                                               " of " + std::to_string(maxMap));
}

int ConfigWrapperMap::MaxMap() { return Instance() ? Instance()->maxMap : 0; }

const MapData* ConfigWrapperMap::GetMapDataById(int mapId) {
    if (!Instance()) return nullptr;
    auto it = Instance()->maps.find(mapId);
    return it == Instance()->maps.end() ? nullptr : it->second;
}

const MapEventData* ConfigWrapperMap::GetMapEventDataById(int mapId) {
    if (!Instance()) return nullptr;
    auto it = Instance()->mapEvents.find(mapId);
    return it == Instance()->mapEvents.end() ? nullptr : it->second;
}

const MapData* ConfigWrapperMap::GetMapDataByFinalQuest(const std::string& questId) {
    for (const MapData& m : GetAllMapData())
        if (m.finalQuest == questId) return &m;
    return nullptr;
}

std::vector<std::string> ConfigWrapperMap::GetMapUnlockByLevel(int level) {
    std::vector<std::string> ids;
    // The level must match exactly, so islands opened at earlier levels are not repeated. Names
    // come out in table order.
    for (const MapData& m : GetAllMapData())
        if (m.unlockLevel == level && (m.mapId < 6 || m.mapId == 10)) ids.push_back("island_" + std::to_string(m.mapId));
    return ids;
}

const std::vector<MapData>& ConfigWrapperMap::GetAllMapData() { return Instance() ? Instance()->mapDatas : NO_MAPS; }

}  // namespace isle::data
