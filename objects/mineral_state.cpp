// The mineral's load pass (binding a placed mineral to its cell's saved state: standing, replaced by a
// successor, harvested, or outside every zone), the daily respawn roll and the respawn itself; and the
// plain variants MineralAds and NonHarvestableMineral.
#include <set>

#include "data/config/config_wrapper_resource.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_resource.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui_widgets.h"
#include "frame/manager_extension.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "objects/bus.h"
#include "objects/mineral.h"
#include "objects/objects_links.h"
#include "world/building_manager.h"
#include "world/grid_build_system.h"
#include "world/map/map_manager.h"

namespace isle::objects {
namespace {
constexpr const char* CLS = "Mineral";
using frame::QenMessageType;

// Tells whether an active object in the list covers at least one of the cells. Destroyed and
// inactive ones are skipped, as they do not stand in the way.
template <class T>
bool AnyOverlaps(const std::vector<engine::Ref<T>>& objects, const std::set<Cell>& cells) {
    for (const engine::Ref<T>& ref : objects) {
        const T* o = ref.get();
        if (!o || !o->gameObject().activeInHierarchy()) continue;
        for (Cell c : o->area->AllPositionsWithin())
            if (cells.count(c)) return true;
    }
    return false;
}
}  // namespace

void Mineral::Start() {
    const auto map = data::DataWrapperInfo::CurrentMap();
    mapId = map ? map->id : -1;
    const Cell cell = world::CellUnder(*this);
    area->position = cell;
    Data = data::ConfigWrapperResource::GetResourceData(id);
    if (!Data) engine::Log::Error(CLS, "no resource row for " + id + " at " + gameObject().Path());
    resourceState = data::DataWrapperResource::GetResourceState({cell.x, cell.y});
    if (!resourceState) {
        engine::Log::Error(CLS, "no island is open; " + gameObject().Path() + " stays as placed");
        return;
    }
    // An empty id means the cell has no record yet, or that the zone check below cleared it; the
    // placed mineral then claims the cell.
    if (resourceState->id.empty()) resourceState->id = id;
    world::MapManager* m = world::MapManager::Instance();
    // The load pass needs the loaded map. A mineral created later, such as a successor, runs it at
    // once; the others wait for the message, and the flag prevents a second subscription.
    if (m && m->HasLoadMap) {
        CheckRespawnAfterMapLoaded();
    } else if (!subscribedToLoad_) {
        subscribedToLoad_ = true;
        Subscribe(QenMessageType::OnDoneLoadMap, this);
    }
}

void Mineral::CheckRespawnAfterMapLoaded() {
    if (!resourceState) return;
    data::ResourceState& S = *resourceState;
    engine::Ref<Mineral> self(this);
    auto respawnSoon = [&] {
        frame::ManagerExtension::DelayInvoke(self, [self] { if (Mineral* m = self.get()) m->Respawn(); }, RESPAWN_DELAY);
    };
    const Cell cell = CurrentCellPos();

    // With a clear stamp these come back without a roll, though Respawn() still checks that the
    // cells are free.
    if (S.timeStampHarvest == 0 && SkipsDailyRoll()) {
        respawnSoon();
    } else {
        // The saved id counts as lower when it follows this mineral in the successor chain: if A
        // spawns B, a cell placed as A may hold B.
        bool lower = S.id != id && IsLowerResourceOfThis();
        if (S.id != id && !lower) {
            // Not in this mineral's chain (the design data changed): the cell is this mineral's again,
            // standing or harvested as its stamp says.
            engine::Log::Warn(CLS, "the cell " + std::to_string(cell.x) + "," + std::to_string(cell.y) + " held " + S.id +
                                       ", which is not in the chain of " + id + "; it is reset");
            S.id = id;
        }
        if (S.id == id && S.timeStampHarvest == 0) {
            Init(cell);
            if (world::MapManager* m = world::MapManager::Instance()) m->SubscribeMineral(cell, this);
        } else if (S.id == id || lower) {
            // The successor stands here unharvested, so it is created at the same position and
            // this mineral steps aside. Its own Start() then finds its id in the cell's state.
            if (S.id != id && S.timeStampHarvest == 0) {
                world::BuildingManager* builds = world::BuildingManager::Instance();
                engine::GameObject* parent = builds ? builds->GetGridObjectParent<world::Mineral>() : nullptr;
                const engine::Vec3 at = transform().position();
                engine::Runtime::Current().scenes().InstantiateAsync(S.id, parent, [at, key = S.id](engine::GameObject* go) {
                    if (!go) return engine::Log::Error(CLS, "the successor " + key + " could not be created");
                    go->transform().SetPosition(at);
                });
                gameObject().SetActive(false);
            } else if (ShouldRespawn()) {
                // Reached with a harvest stamp, whether it was this mineral or a successor that
                // was harvested last.
                respawnSoon();
            } else {
                gameObject().SetActive(false);
            }
        }
    }

    gameObject().name = id;
    SetOutline(false);
    frame::ManagerExtension::DelayInvoke(self, [self, cell] {
        Mineral* m = self.get();
        world::MapManager* map = world::MapManager::Instance();
        if (!m || !map || map->GetZone(cell) != world::MapManager::NO_ZONE) return;
        if (m->resourceState) {
            // Outside every zone the record is emptied, so the cell keeps neither a successor nor
            // a stamp.
            m->resourceState->id.clear();
            m->resourceState->timeStampHarvest = 0;
        }
        m->DeactivateMineral();
    }, 0);
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}

bool Mineral::IsLowerResourceOfThis() const {
    // Without a row the chain cannot be followed, so the saved id is accepted rather than
    // overwritten.
    if (!Data) return true;
    const std::string& target = resourceState ? resourceState->id : std::string();
    std::set<std::string> seen{Data->id};
    for (const data::ResourceData* row = Data; row;) {
        if (row->spawn.empty()) return false;
        if (row->spawn == target) return true;
        // Stops a chain that loops: with A to B to A, inserting A again fails, and the search ends
        // instead of running forever.
        if (!seen.insert(row->spawn).second) {
            engine::Log::Error(CLS, "the successor chain of " + id + " returns to " + row->spawn);
            return false;
        }
        row = data::ConfigWrapperResource::GetResourceData(row->spawn);
    }
    return false;
}

bool Mineral::ShouldRespawn() {
    if (!resourceState || !Data) return false;
    const int64_t now = frame::TimeManager::UnixTimeNow();
    // Calendar days are compared, not elapsed hours: harvested at 23:50 and loaded at 00:10, the
    // mineral may already roll.
    if (frame::Utils::ConvertFromUnixTime(double(now)).Date() ==
        frame::Utils::ConvertFromUnixTime(double(resourceState->timeStampHarvest)).Date())
        return false;
    if (!world::MapManager::HasMapCompleted(mapId)) return false;
    // A rate of 30 succeeds in about 30 of 100 rolls; a rate of 0 cannot succeed, as the roll is
    // not below 0.
    if (engine::Runtime::Current().random().Range(0.f, 100.f) < float(Data->respawnRate)) return true;
    // A lost roll moves the stamp to today, so reloading on the same day stops at the date test
    // and cannot roll again.
    resourceState->timeStampHarvest = int(now);
    return false;
}

void Mineral::Respawn() {
    const Cell cell = world::CellUnder(*this);
    area->position = cell;
    const std::vector<Cell> list = area->AllPositionsWithin();
    const std::set<Cell> cells(list.begin(), list.end());
    world::MapManager* m = world::MapManager::Instance();
    bool blocked = m && (AnyOverlaps(m->buildings, cells) || AnyOverlaps(m->decorations, cells) ||
                         AnyOverlaps(m->animals, cells) || AnyOverlaps(m->trees, cells) || AnyOverlaps(m->farms, cells));
    if (!blocked)
        if (world::GridBuildSystem* grid = world::GridBuildSystem::Instance())
            if (engine::TileLayer* road = grid->roadTileMap.get(); road && grid->roadTileBase)
                for (Cell c : list)
                    if (road->GetTile({c.x, c.y, 0}) == grid->roadTileBase.get()) blocked = true;
    // The saved stamp is left as it was, so a later load pass can try again once the cells are
    // free.
    if (blocked) return DeactivateMineral();
    if (resourceState) {
        // The record returns to this mineral's own id, so a chain whose successor was harvested
        // starts over from the first stage.
        resourceState->id = id;
        resourceState->timeStampHarvest = 0;
    }
    Init(cell);
    if (m) m->SubscribeMineral(cell, this);
}

// ---- variants ------------------------------------------------------------------------------------

void MineralAds::ReadFields(const nlohmann::json& fields) {
    world::MineralAds::ReadFields(fields);
    engine::ReadField(fields, "textReward", textReward);
}

void MineralAds::Start() {
    // A reward of 5 is shown as +5. The text is kept even when no label is configured or found.
    shownReward = "+" + std::to_string(ObjectsLinks::Get().AdsReward(adsName));
    if (textReward.empty()) return;
    engine::GameObject* label = gameObject().Find(textReward);
    if (engine::Text* text = label ? label->GetComponent<engine::Text>() : nullptr) text->text = shownReward;
}

void NonHarvestableMineral::OnEnable() {
    // The area must know its cell before Place() uses it. No saved state is bound here, so nothing
    // of this object is harvested or respawned.
    area->position = world::CellUnder(*this);
    Place(area->position);
}

}  // namespace isle::objects
