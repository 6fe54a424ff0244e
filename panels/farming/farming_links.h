// What the farming tools call of code not in this library yet: the mineral's harvest, and the map's
// zone test. Per runtime; an unset hook is skipped (and a zone counts as locked).
#pragma once
#include <functional>

#include "engine/runtime.h"
#include "world/tile_map_extension.h"

namespace isle::world {
class Mineral;
}

namespace isle::panels {

struct FarmingLinks {
    // Mineral.CompleteHarvestResource (withCharacter): pays the cost, grants the rewards, saves.
    std::function<void(world::Mineral& mineral, bool withCharacter)> CompleteHarvestResource;
    // MapManager.IsZoneUnlock (cell).
    std::function<bool(world::Cell cell)> IsZoneUnlock;

    static FarmingLinks& Get() { return engine::Runtime::Current().Get<FarmingLinks>(); }
};

}  // namespace isle::panels
