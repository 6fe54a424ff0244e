// Islands and their timed events. MaxMap, the number of island rows, is the island count everywhere:
// island ids run from 0 to MaxMap - 1.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "data/config/base_config_wrapper.h"
#include "data/config/config_quest_data.h"

namespace isle::data {

class ConfigWrapperMap : public ConfigWrapperInstance<ConfigWrapperMap> {
public:
    void LoadConfig(const ConfigSource& source) override;

    static int MaxMap();
    static const MapData* GetMapDataById(int mapId);
    static const MapEventData* GetMapEventDataById(int mapId);
    static const MapData* GetMapDataByFinalQuest(const std::string& questId);
    // "island_<id>" of the islands opening at that level; islands 6 to 9 are never listed.
    static std::vector<std::string> GetMapUnlockByLevel(int level);
    static const std::vector<MapData>& GetAllMapData();

private:
    std::vector<MapData> mapDatas;
    std::vector<MapEventData> mapEventDatas;
    std::unordered_map<int, const MapData*> maps;
    std::unordered_map<int, const MapEventData*> mapEvents;
    int maxMap = 0;
};

}  // namespace isle::data
