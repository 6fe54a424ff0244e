// The one-time clean-up of closed zones.
#include "world/tools/clean_building_zone.h"

#include <algorithm>

#include "data/data_links.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "world/map/map_manager.h"
#include "world/map_objects/moveable_object.h"

namespace isle::world {
namespace {
constexpr const char* CLS = "CleanBuildingZone";

// Gathers a list of any derived type as GridObject refs, dropping the entries that no longer
// resolve.
template <class T>
void Append(std::vector<engine::Ref<GridObject>>& out, const std::vector<engine::Ref<T>>& list) {
    for (const auto& r : list)
        if (T* p = r.get()) out.emplace_back(static_cast<GridObject*>(p));
}
}  // namespace

void CleanBuildingZone::ReadFields(const nlohmann::json& fields) { engine::ReadField(fields, "lockZones", lockZones); }

void CleanBuildingZone::Start() {
    if (lockZones.empty()) return;
    StartCoroutine(Clean());
}

// Only the object's current cell is looked up, so one that merely reaches into a closed zone with
// the rest of its area does not count.
bool CleanBuildingZone::InLockedZone(const GridObject& object) const {
    const MapManager* map = MapManager::Instance();
    if (!map) return false;
    const int zone = map->GetZone(object.CurrentCellPos());
    return std::find(lockZones.begin(), lockZones.end(), zone) != lockZones.end();
}

// Past the wait for the map there is no further suspension, so the raw pointers in toMove are
// collected and used within one resume.
engine::Task CleanBuildingZone::Clean() {
    while (!MapManager::Instance() || !MapManager::Instance()->HasLoadMap) co_await engine::NextFrame{};
    const MapManager* map = MapManager::Instance();
    gridObjects.clear();
    Append(gridObjects, map->buildings);
    Append(gridObjects, map->decorations);
    Append(gridObjects, map->animals);
    Append(gridObjects, map->farms);

    // Only what stands in a closed zone moves: the rest of the player's layout is left as it is.
    std::vector<MoveableObject*> toMove;
    for (const auto& r : gridObjects) {
        GridObject* o = r.get();
        if (!o || !InLockedZone(*o)) continue;
        auto* movable = dynamic_cast<MoveableObject*>(o);
        if (!movable) {
            engine::Log::Info(CLS, o->gameObject().name + " in a closed zone cannot be moved");
            continue;
        }
        // An object found twice in the lists would otherwise take two slots in the staging
        // columns.
        if (movable->canMove && std::find(toMove.begin(), toMove.end(), movable) == toMove.end()) toMove.push_back(movable);
    }
    if (!toMove.empty()) MoveToStaging(toMove);
}

void CleanBuildingZone::MoveToStaging(const std::vector<MoveableObject*>& objects) {
    // x is the left edge of the current column, w its widest object so far and s the height
    // already filled.
    int x = STAGING_ORIGIN.x, w = 0, s = 0;
    for (MoveableObject* o : objects) {
        const int width = o->area->size.x, height = o->area->size.y;
        // The object gives up its subscriptions before Init hands it the new cell, so the cells it
        // leaves become free.
        o->UnsubscribeObstacle();
        o->UnsubscribeOccupiedTiles();
        // An object that would pass COLUMN_HEIGHT opens a column to the right of the widest one so
        // far. Sizes 2 x 20, 3 x 10 and 4 x 5 fill 30 cells, then 30 + 5 > 33 moves x from -86 to
        // -83. One taller than 33 is still placed, at the foot of a column.
        if (s + height > COLUMN_HEIGHT) {
            x += w;
            w = 0;
            s = 0;
        }
        o->Init({x, STAGING_ORIGIN.y + s});
        o->UpdatePosition();
        w = std::max(w, width);
        s += height;
        ++moved_;
    }
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}

}  // namespace isle::world
