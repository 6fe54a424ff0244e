// Zone table reading: a bad or missing table is logged and gives nothing, so the island opens without zones
// rather than with a half-read table.
#include "data/config/config_zone.h"

#include "data/config/config_loader.h"
#include "engine/log.h"

namespace isle::data {

namespace {
// Turns an island id into an asset key, reads that asset into a record, and builds a cell-to-zone
// map from the result. The zone list and the layout come from one asset through the same template,
// so both fail in the same way. Lookups by cell use the map, while lookups by zone id scan the
// stored table.
constexpr const char* LOG = "ConfigZone";

template <class T>
std::optional<T> LoadObject(const ConfigSource& source, int mapId) {
    std::string key = ConfigZone::GetZoneAssetKey(mapId);
    auto text = source.LoadTextAsset(key);
    if (!text) {
        engine::Log::Error(LOG, "zone table \"" + key + "\" is missing");
        return std::nullopt;
    }
    T out{};
    // A record that failed part way is dropped here, so callers see a whole table or none.
    if (!ReadTableObject(*text, out, key)) return std::nullopt;
    return out;
}
}  // namespace

std::string ConfigZone::GetZoneAssetKey(int mapId) { return ZONE_ASSET_PREFIX + std::to_string(mapId); }

std::optional<ZoneConfig> ConfigZone::LoadZoneConfig(const ConfigSource& source, int mapId) {
    auto config = LoadObject<ZoneConfig>(source, mapId);
    if (config && config->mapId != mapId)
        engine::Log::Warn(LOG, GetZoneAssetKey(mapId) + " says mapId " + std::to_string(config->mapId));
    return config;
}

std::optional<ZoneLayout> ConfigZone::LoadZoneLayout(const ConfigSource& source, int mapId) {
    return LoadObject<ZoneLayout>(source, mapId);
}

ConfigZone::ConfigZone(ZoneConfig config) : config_(std::move(config)) {
    for (const ZoneData& zone : config_.zones) {
        for (const Vector2IntSerializable& cell : zone.positionsWithin) {
            // emplace leaves an existing entry alone, so table order decides who owns a shared
            // cell. A repeat within the same zone changes nothing and is not logged.
            auto [it, added] = zones_.emplace(std::make_pair(cell.x, cell.y), zone.zoneId);
            if (!added && it->second != zone.zoneId)
                engine::Log::Warn(LOG, "island " + std::to_string(config_.mapId) + ": cell " + cell.ToString() +
                                           " of zone " + std::to_string(zone.zoneId) + " already lies in zone " +
                                           std::to_string(it->second) + "; kept there");
        }
    }
}

int ConfigZone::GetZone(Vector2IntSerializable cell) const {
    auto it = zones_.find({cell.x, cell.y});
    return it == zones_.end() ? NO_ZONE : it->second;
}

const ZoneData* ConfigZone::GetZoneData(int zoneId) const {
    // The pointer leads into config_, so it must not outlive this object.
    for (const ZoneData& zone : config_.zones)
        if (zone.zoneId == zoneId) return &zone;
    return nullptr;
}

}  // namespace isle::data
