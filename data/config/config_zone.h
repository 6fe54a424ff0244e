// Loads an island's zone table and answers which zone a cell lies in. The map manager builds its own
// cell map from the same table; this is the shared reader and the lookup the content check relies on.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "data/config/config_source.h"
#include "data/config/config_zone_data.h"

namespace isle::data {

class ConfigZone {
public:
    static constexpr const char* ZONE_ASSET_PREFIX = "MAPCONFIG_";
    static constexpr int NO_ZONE = -1;

    // "MAPCONFIG_" + the island id in decimal.
    static std::string GetZoneAssetKey(int mapId);

    // The island's table; nothing (logged) when it is not shipped or is not a JSON object. A table whose
    // mapId differs from the island is logged and still used.
    static std::optional<ZoneConfig> LoadZoneConfig(const ConfigSource& source, int mapId);
    // The layout members of the same asset; an empty layout when they are absent.
    static std::optional<ZoneLayout> LoadZoneLayout(const ConfigSource& source, int mapId);

    ConfigZone() = default;
    // Every cell of every zone in table order; a cell listed twice keeps its first zone (logged).
    explicit ConfigZone(ZoneConfig config);

    const ZoneConfig& config() const { return config_; }
    int GetZone(Vector2IntSerializable cell) const;            // NO_ZONE when the cell is in none
    const ZoneData* GetZoneData(int zoneId) const;             // the first zone with that id
    const std::map<std::pair<int, int>, int>& zones() const { return zones_; }

private:
    ZoneConfig config_;
    std::map<std::pair<int, int>, int> zones_;  // (x, y) -> zone id
};

}  // namespace isle::data
