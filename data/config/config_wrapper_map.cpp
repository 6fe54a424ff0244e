// Island, sky-trader and dialog tables.
#include "data/config/config_wrapper_map.h"

#include "data/config/config_loader.h"

namespace isle::data {
namespace {
const std::vector<MapData> NO_MAPS;
const std::vector<SkyTraderItemData> NO_ITEMS;
}  // namespace

void ConfigWrapperMap::LoadConfig(const ConfigSource& source) {
    SetInstance();
    mapDatas = LoadTable<MapData>(source, "ConfigMapDatas");
    mapEventDatas = LoadTable<MapEventData>(source, "ConfigMapEventDatas");
    maps.clear();
    for (const MapData& m : mapDatas) maps[m.mapId] = &m;
    mapEvents.clear();
    for (const MapEventData& e : mapEventDatas) mapEvents[e.mapId] = &e;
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
    for (const MapData& m : GetAllMapData())
        if (m.unlockLevel == level && (m.mapId < 6 || m.mapId == 10)) ids.push_back("island_" + std::to_string(m.mapId));
    return ids;
}

const std::vector<MapData>& ConfigWrapperMap::GetAllMapData() { return Instance() ? Instance()->mapDatas : NO_MAPS; }

void ConfigWrapperSkyTrader::LoadConfig(const ConfigSource& source) {
    SetInstance();
    skyTraderData = {};
    auto text = source.GetSkyTraderData();
    if (!text) {
        engine::Log::Error(CONFIG_LOG, "table \"Config/ConfigSkyTrader\" is missing");
        return;
    }
    if (!ReadTableObject(*text, skyTraderData, "table \"Config/ConfigSkyTrader\"")) skyTraderData = {};
}

const std::vector<SkyTraderItemData>& ConfigWrapperSkyTrader::GetSkyTraderData() {
    return Instance() ? Instance()->skyTraderData.items : NO_ITEMS;
}

void ConfigWrapperDialog::LoadConfig(const ConfigSource& source) {
    SetInstance();
    dialogDataJSON.clear();
    for (const std::string& key : dialogJSONFiles) {
        std::string name = key.substr(key.find_last_of('/') + 1);
        auto text = source.LoadTextAsset(key);
        if (!text) {
            engine::Log::Error(CONFIG_LOG, "dialog \"" + key + "\" is missing");
            continue;
        }
        dialogDataJSON[name] = ReadTableArray<DialogData>(*text, "dialog \"" + key + "\"");
    }
}

const std::vector<DialogData>& ConfigWrapperDialog::GetDialogById(const std::string& id) {
    static const std::vector<DialogData> EMPTY_DIALOG{DialogData::Empty()};
    if (Instance()) {
        auto it = Instance()->dialogDataJSON.find(id);
        if (it != Instance()->dialogDataJSON.end()) return it->second;
    }
    return EMPTY_DIALOG;
}

bool ConfigWrapperDialog::HasDialog(const std::string& id) {
    return Instance() && Instance()->dialogDataJSON.count(id) != 0;
}

}  // namespace isle::data
