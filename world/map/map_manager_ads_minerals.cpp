// The daily advertisement minerals: once per UTC day and placement, the island shows as many of the
// placement's minerals as its quota allows, drawn at random, and marks the rest as mined; with the day's
// adverts used up, the placement's minerals leave the map.
#include <algorithm>
#include <map>

#include "data/data_links.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_resource.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "world/grid_build_system.h"
#include "world/map/map_manager.h"
#include "world/map/map_manager_links.h"

namespace isle::world {
namespace {
constexpr const char* CLS = "MapManager";

using Groups = std::map<std::string, std::vector<Mineral*>>;

// The active markers under the authored-object layer, by placement, in scene order.
Groups GroupAdsMinerals(const GridBuildSystem* grid) {
    // Without a grid or its layer the groups stay empty, and the caller treats each placement as
    // having no minerals on this island.
    Groups groups;
    const engine::TileLayer* layer = grid ? grid->prefabTileMap.get() : nullptr;
    if (!layer) return groups;
    for (MineralAds* marker : layer->gameObject().GetComponentsInChildren<MineralAds>()) {
        // The marker and its mineral must sit on the same game object; a marker without one is
        // logged and left out of the draw.
        Mineral* mineral = marker->gameObject().GetComponent<Mineral>();
        if (!mineral) {
            engine::Log::Error(CLS, "the advert marker at " + marker->gameObject().Path() + " has no mineral");
            continue;
        }
        groups[marker->adsName].push_back(mineral);
    }
    return groups;
}

data::Vector2IntSerializable CellOf(const GridBuildSystem& grid, const Mineral& mineral) {
    const Cell c = grid.WorldToCell(mineral.transform().position());
    return {c.x, c.y};
}
}  // namespace

// The result points into the map's stamp list, so adding a stamp can invalidate it.
// RespawnAdsMinerals looks it up anew for each placement and does not use it after adding one.
data::CountObject* MapManager::GetMineralAdsCooldown(const std::string& adsName) const {
    data::MapState* map = data::DataWrapperInfo::CurrentMap().get();
    if (!map) return nullptr;
    auto& stamps = map->mineralAdsInitTimeStamp;
    auto it = std::find_if(stamps.begin(), stamps.end(), [&](const data::CountObject& s) { return s.id == adsName; });
    return it == stamps.end() ? nullptr : &*it;
}

void MapManager::RespawnAdsMinerals() {
    auto& links = MapManagerLinks::Get();
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    Groups groups = GroupAdsMinerals(grid);
    const data::AdsSettings settings = links.GetAdsSettings ? links.GetAdsSettings() : data::AdsSettings{};
    const int now = int(frame::TimeManager::UnixTimeNow());
    // Only the calendar day counts, not 24 hours: a draw made shortly before midnight UTC is
    // renewed shortly after it.
    const frame::DateTime today = frame::Utils::ConvertFromUnixTime(double(now)).Date();
    auto map = data::DataWrapperInfo::CurrentMap();
    if (!map || !grid) {
        engine::Log::Error(CLS, "RespawnAdsMinerals: no island or no build grid; no advert mineral is chosen");
        if (auto& save = data::DataLinks::Get().SaveData) save(true);
        return;
    }

    for (const data::AdsSetting& setting : settings.adsSettings) {
        auto group = groups.find(setting.adsName);
        const int watched = links.GetAdsCount ? std::max(0, links.GetAdsCount(setting.adsName)) : 0;
        // Checked before the day stamp, so it also applies when today's draw was already made.
        // With a quota of 3 and 3 adverts watched, the whole group is deactivated and the stamp
        // stays as it was.
        if (watched >= setting.adsQuota && group != groups.end()) {
            for (Mineral* mineral : group->second) mineral->DeactivateMineral();
            continue;
        }
        data::CountObject* stamp = GetMineralAdsCooldown(setting.adsName);
        // Today's draw is kept; it lives in the saved harvest stamps, so re-entering the island
        // does not shuffle it.
        if (stamp && frame::Utils::ConvertFromUnixTime(double(stamp->countValue)).Date() == today) continue;
        // No stamp is written for a placement without minerals here.
        if (group == groups.end()) continue;

        std::vector<Mineral*>& rest = group->second;
        // Fixed before the loop, because rest shrinks with each pick. A quota of 3 over 5 minerals
        // shows 3 and marks 2 as mined; over 2 minerals it shows both.
        const size_t shown = std::min(size_t(std::max(0, setting.adsQuota)), rest.size());
        for (size_t i = 0; i < shown; ++i) {
            const int pick = engine::Runtime::Current().random().Range(0, int(rest.size()));
            // Clearing the harvest stamp makes the mineral available again; one without saved
            // state has nothing to clear.
            if (auto cell = data::DataWrapperResource::GetResourceState(CellOf(*grid, *rest[size_t(pick)])))
                cell->timeStampHarvest = 0;
            // Removing the pick prevents drawing it twice and leaves in rest exactly the minerals
            // to mark as mined.
            rest.erase(rest.begin() + pick);
        }
        for (Mineral* mineral : rest) data::DataWrapperResource::SetResourceHarvestTimestamp(CellOf(*grid, *mineral));
        // Stamped only after a draw, which is what closes the placement for the rest of the day.
        if (stamp) stamp->countValue = now;
        else map->mineralAdsInitTimeStamp.emplace_back(setting.adsName, now);
    }
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}

}  // namespace isle::world
