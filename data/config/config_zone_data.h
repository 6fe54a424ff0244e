// The zone tables of the islands ("MAPCONFIG_<mapId>"): which cells belong to which numbered zone, plus
// the island's walking layout (which zones touch, the anchor cell of each zone) shipped beside them.
#pragma once
#include <string>
#include <vector>

#include "data/save/map_object_states.h"
#include "engine/json_record.h"

namespace isle::data {

struct ZoneData {
    int zoneId = 0;
    std::vector<Vector2IntSerializable> positionsWithin;
};
ISLE_JSON_RECORD(ZoneData, zoneId, positionsWithin)

struct ZoneConfig {
    int mapId = 0;
    std::vector<ZoneData> zones;
};
ISLE_JSON_RECORD(ZoneConfig, mapId, zones)

// The zones reachable from `zoneId` (read one way only).
struct ZoneAdjancent {
    int zoneId = 0;
    std::vector<int> adjancentZones;
};
ISLE_JSON_RECORD(ZoneAdjancent, zoneId, adjancentZones)

// The island scene's zone layout, read from the same asset as ZoneConfig (whose reader skips these
// members): `pathFinderAnchors` is indexed by zone id and holds a walkable cell of that zone.
struct ZoneLayout {
    std::vector<ZoneAdjancent> zoneAdjancents;
    std::vector<Vector2IntSerializable> pathFinderAnchors;
    std::vector<int> unbuildableZones;
};
ISLE_JSON_RECORD(ZoneLayout, zoneAdjancents, pathFinderAnchors, unbuildableZones)

}  // namespace isle::data
