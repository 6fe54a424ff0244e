// Zone queries of the island. Inconsistent island data answers the closed, empty or sentinel value,
// logged, rather than failing.
#include "data/config/config_wrapper_map.h"
#include "data/wrappers/data_wrapper_bridge.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_decoration.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/log.h"
#include "frame/player_pref_controller.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"
#include "world/map/map_manager.h"

namespace isle::world {
namespace {
constexpr const char* CLS = "MapManager";
}

// A cell outside the island and a cell without a zone give the same answer, NO_ZONE.
int MapManager::GetZone(Cell cell) const {
    auto it = zones.find(cell);
    return it == zones.end() ? NO_ZONE : it->second;
}

// emplace keeps an existing entry, so a cell that already has a zone cannot be moved to another
// one this way.
void MapManager::AddPosToZone(Cell cell, int zoneId) { zones.emplace(cell, zoneId); }

// The first source found decides alone: a locked bridge keeps the zone closed even if its
// decoration area is open. Without a current map, island 0 is assumed.
bool MapManager::IsZoneUnlock(Cell cell) const {
    const int zone = GetZone(cell);
    if (zone == NO_ZONE) return false;
    auto map = data::DataWrapperInfo::CurrentMap();
    const int mapId = map ? map->id : 0;
    // Zone 3 of island 0 is looked up as br_0_3.
    if (auto bridge = data::DataWrapperBridge::GetBridgeState("br_" + std::to_string(mapId) + "_" + std::to_string(zone)))
        return bridge->isUnlocked;
    if (DecorArea* area = GetDecorAreaByZoneId(zone)) return area->IsUnlock();
    // Neither a bridge nor a decoration area opens it: closed, as the tutorial skip aside.
    engine::Log::Warn(CLS, "zone " + std::to_string(zone) + " has neither a bridge state nor a decoration area");
    return frame::PlayerPrefController::SkipTutorial();
}

// NO_ZONE is compared like any other id, so a cell without a zone is buildable unless the list
// contains that value.
bool MapManager::IsZoneBuildable(Cell cell) const {
    const int zone = GetZone(cell);
    return std::find(unbuildableZones.begin(), unbuildableZones.end(), zone) == unbuildableZones.end();
}

DecorArea* MapManager::GetDecorAreaByZoneId(int zoneId) const {
    for (const auto& a : decorAreas)
        if (a && a->zoneId == zoneId) return a.get();
    return nullptr;
}

// Not const: when the anchor's cell is blocked, the anchor itself moves to the free cell found.
// Later calls start from there, and it does not return when the old cell clears.
Cell MapManager::GetNearestAnchorPos(Cell cell) {
    const int zone = GetZone(cell);
    if (zone == NO_ZONE) return NO_ANCHOR;
    // The zone id doubles as the index into the anchors, so its sign is checked before the cast to
    // size_t.
    if (zone < 0 || size_t(zone) >= pathFinderAnchors.size()) {
        engine::Log::Error(CLS, "zone " + std::to_string(zone) + " has no anchor");
        return NO_ANCHOR;
    }
    GridBuildSystem* grid = GridBuildSystem::Instance();
    IsometricPathFinding* finder = IsometricPathFinding::Instance();
    if (!grid || !finder) {
        engine::Log::Error(CLS, "GetNearestAnchorPos: the island has no build grid or path finder");
        return NO_ANCHOR;
    }
    // Held by reference so that the assignment below changes the stored anchor.
    engine::Vec3& anchor = pathFinderAnchors[size_t(zone)];
    const Cell anchorCell = grid->WorldToCell(anchor);
    if (finder->IsTileMoveable(anchorCell)) return anchorCell;
    Cell found = anchorCell;
    // A failed search falls back to the anchor's own cell, so the result can be a blocked cell.
    if (!finder->FindEmptyPosition(anchorCell, {1, 1}, ANCHOR_SEARCH_RANGE, found)) found = anchorCell;
    anchor = grid->CellToWorld(found);
    return found;
}

// Reads a's entry alone, so the answer can differ when the arguments are swapped. A zone touches
// itself even without an entry.
bool MapManager::AreZonesAdjancent(int a, int b) const {
    if (a == b) return true;
    for (const auto& entry : zoneAdjancents)
        if (entry.zoneId == a)
            return std::find(entry.adjancentZones.begin(), entry.adjancentZones.end(), b) != entry.adjancentZones.end();
    engine::Log::Warn(CLS, "zone " + std::to_string(a) + " has no adjacency entry and touches none");
    return false;
}

// The zone itself is included only if its own entry lists it.
std::set<int> MapManager::GetAdjacentZones(int zoneId) const {
    for (const auto& entry : zoneAdjancents)
        if (entry.zoneId == zoneId) return {entry.adjancentZones.begin(), entry.adjancentZones.end()};
    engine::Log::Warn(CLS, "zone " + std::to_string(zoneId) + " has no adjacency entry and touches none");
    return {};
}

// The pointer refers into zoneData and must not be kept across a change to it. It is also null
// when the cell's zone has no record there.
const data::ZoneData* MapManager::GetCurrentZone(Cell cell) const {
    const int zone = GetZone(cell);
    if (zone == NO_ZONE) return nullptr;
    for (const auto& z : zoneData)
        if (z.zoneId == zone) return &z;
    return nullptr;
}

// An island without a final quest counts as completed, but an unknown island does not.
bool MapManager::HasMapCompleted(int mapId) {
    const data::MapData* row = data::ConfigWrapperMap::GetMapDataById(mapId);
    if (!row) {
        engine::Log::Error(CLS, "HasMapCompleted: island " + std::to_string(mapId) + " has no row");
        return false;
    }
    return row->finalQuest.empty() || data::DataWrapperQuest::IsQuestCompleted(row->finalQuest);
}

}  // namespace isle::world
