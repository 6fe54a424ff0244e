// The island's creation steps, the load of its saved objects, the confirm wait and the watchdog.
#include "world/map/map_manager.h"

#include <algorithm>
#include <cmath>

#include "data/config/config_source.h"
#include "data/config/config_zone.h"
#include "data/save/data_controller.h"
#include "data/wrappers/achievement_counters.h"
#include "data/wrappers/data_wrapper_bridge.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_decoration.h"
#include "data/wrappers/data_wrapper_character.h"
#include "data/wrappers/data_wrapper_animal.h"
#include "data/wrappers/data_wrapper_loot.h"
#include "data/wrappers/data_wrapper_plant.h"
#include "data/wrappers/data_wrapper_resource.h"
#include "data/wrappers/data_wrapper_tree.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_map.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_seams.h"
#include "data/wrappers/follow_controller_hook.h"
#include "data/wrappers/player_info_analytics.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "frame/audio_manager.h"
#include "frame/cloud_seams.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/player_pref_controller.h"
#include "frame/sprites/sprite_atlas_loader.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "world/building_manager.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"
#include "world/map/map_manager_links.h"

namespace isle::world {
namespace {
constexpr const char* CLS = "MapManager";
// CurrentMapId is compared with this to unlock the Cupid character on arrival at that island.
constexpr int CUPID_MAP_ID = 10;
constexpr int SECONDS_PER_DAY = 86400;

// Kept in the runtime instead of a static, so each runtime has its own current manager. The handle
// is weak: it reads as none after the manager is destroyed, and nothing has to clear it.
struct InstanceSlot {
    engine::Ref<MapManager> ref;
};

// A saved position that is missing or (0, 0) counts as not placed yet. LoadMap then takes the
// object's cell in the scene and stores it, so (0, 0) cannot serve as a real saved place for a
// plot or a scene decoration.
bool IsOrigin(const data::Cell& c) { return !c || (c->x == 0 && c->y == 0); }

bool IsTester() { return frame::FirebaseServiceController::Get().isTester; }
}  // namespace

int MapManager::CurrentMapId() {
    auto map = data::DataWrapperInfo::CurrentMap();
    return map ? map->id : frame::PlayerPrefController::CurrentMap();
}

MapManagerLinks& MapManagerLinks::Get() { return engine::Runtime::Current().Get<MapManagerLinks>(); }

MapManager* MapManager::Instance() {
    // Callers may ask while no runtime exists or before an island was created; both give null, so
    // every caller has to check the result.
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    if (!rt) return nullptr;
    InstanceSlot* s = rt->Find<InstanceSlot>();
    return s ? s->ref.get() : nullptr;
}

void MapManager::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "musicClip", musicClip);
    engine::ReadField(fields, "mineralMetaTexture", mineralMetaTexture);
}

// ---- creation ------------------------------------------------------------------------------------

void MapManager::Awake() {
    // Set first, so that whatever the rest of creation calls can already reach this manager
    // through Instance(). A later island scene simply overwrites the slot.
    engine::Runtime::Current().Get<InstanceSlot>().ref = this;
    // Map objects of themed islands take their pictures from this island's texture.
    frame::MapManagerTheme::Get().mineralMetaTexture = [self = engine::Ref<MapManager>(this)] {
        // The hook can be called after the island is gone; the weak handle then yields an empty
        // name instead of reading a destroyed manager.
        return self ? self->mineralMetaTexture : std::string();
    };
    HasLoadMap = false;
    decorAreas.clear();
    for (DecorArea* area : engine::Runtime::Current().FindAll<DecorArea>(true)) decorAreas.emplace_back(area);
    ConfigZone(frame::PlayerPrefController::CurrentMap());
    if (GridBuildSystem* grid = GridBuildSystem::Instance()) {
        grid->InitMap();
        // The path finder is handed the grid, so the grid's own InitMap has to come first.
        if (IsometricPathFinding* finder = IsometricPathFinding::Instance()) finder->InitMap(*grid);
        else engine::Log::Error(CLS, "the island scene has no path finder");
    } else {
        engine::Log::Error(CLS, "the island scene has no build grid");
    }
    RunCreationSteps();
}

void MapManager::ConfigZone(int mapId) {
    // Cleared before the table is read, so a missing table leaves no zones from an earlier call.
    // In that case the layout is not read either.
    zones.clear();
    zoneData.clear();
    const auto source = data::ConfigSource::FromRuntime(engine::Runtime::Current());
    auto table = data::ConfigZone::LoadZoneConfig(source, mapId);
    if (!table) {
        engine::Log::Error(CLS, "no zone table for island " + std::to_string(mapId) + "; the island has no zones");
        return;
    }
    zoneData = table->zones;
    // Turns the zone lists into a lookup from cell to zone id. emplace does not overwrite: if zone
    // 1 and later zone 2 both list cell (4, 7), the cell stays in zone 1 and a warning is logged.
    for (const auto& zone : zoneData)
        for (const auto& cell : zone.positionsWithin)
            if (!zones.emplace(Cell{cell.x, cell.y}, zone.zoneId).second)
                engine::Log::Warn(CLS, "zone table lists cell " + cell.ToString() + " twice; its first zone stays");
    if (auto layout = data::ConfigZone::LoadZoneLayout(source, mapId)) {
        zoneAdjancents = layout->zoneAdjancents;
        unbuildableZones = layout->unbuildableZones;
        // Anchors are authored as cells; the island keeps them as points that can move.
        pathFinderAnchors.clear();
        // Without a grid there is no conversion, so the anchor keeps its raw cell numbers as a
        // point: cell (3, 5) becomes (3, 5, 0).
        const GridBuildSystem* grid = GridBuildSystem::Instance();
        for (const auto& a : layout->pathFinderAnchors)
            pathFinderAnchors.push_back(grid ? grid->CellToWorld({a.x, a.y}) : engine::Vec3{float(a.x), float(a.y), 0});
    }
}

void MapManager::SetUserProperties() {
    auto& set = data::PlayerInfoAnalytics::Get().SetUserProperty;
    // The analytics hook may be unset; going through this wrapper makes each property a no-op
    // then, while the save data below is still updated.
    auto property = [&set](const std::string& name, const std::string& value) {
        if (set) set(name, value);
    };
    property("Map", std::to_string(frame::PlayerPrefController::CurrentMap()));
    property("Level", std::to_string(data::DataWrapperInfo::Level()));
    auto& classify = data::DataLinks::Get().GetPlayerClassifyLevel;
    property("paying_type", "t" + std::to_string(classify ? classify() : 0));
    const int64_t now = frame::TimeManager::UnixTimeNow();
    // Zero means no first day is stored yet. Stamping it before the subtraction makes a new
    // player's age come out as 0 days instead of the whole Unix time.
    if (data::DataWrapperInfo::FirstDayTimeStamp() == 0) data::DataWrapperInfo::SetFirstDayTimeStamp(int(now));
    // The subtraction is done on whole seconds and only the difference becomes a float; a float
    // cannot hold a present-day Unix time to the second. 200000 seconds give about 2.31 days,
    // which the floor below reports as "2".
    const float days = float(now - data::DataWrapperInfo::FirstDayTimeStamp()) / float(SECONDS_PER_DAY);
    property("retent_type", std::to_string(int64_t(std::floor(days))));
    const frame::DateTime date = frame::Utils::ConvertFromUnixTime(double(now));
    // Packs the calendar day into one integer, with two digits each for month and day, so two
    // moments share a key exactly when they fall on the same day.
    const int dayKey = date.Year() * 10000 + date.Month() * 100 + date.Day();
    // The list gets each day once, so days_played is sent only on the first creation of an island
    // that day. A null list skips both.
    if (std::vector<int>* played = data::DataWrapperInfo::GetAllDayPlayed();
        played && std::find(played->begin(), played->end(), dayKey) == played->end()) {
        played->push_back(dayKey);
        property("days_played", std::to_string(played->size()));
    }
    property("time_played", std::to_string(data::DataWrapperInfo::TotalPlayTime() / 60));
}

// Runs at the end of Awake, after the grid's set-up, because the advert minerals need the grid to
// find their cells. The steps change the save data, so the save comes last.
void MapManager::RunCreationSteps() {
    SetUserProperties();
    data::DataWrapperQuest::UnlockNewQuests();
    const int mapId = CurrentMapId();
    if (mapId == CUPID_MAP_ID && !data::DataWrapperCharacter::IsCharacterUnlocked(data::CharacterName::Cupid))
        data::DataWrapperCharacter::UnlockCharacter(int(data::CharacterName::Cupid));
    RespawnAdsMinerals();
    // Zero means the island was never entered; the stamp is written once and later visits leave it
    // alone.
    if (data::DataWrapperMap::GetMapInitTimeStamp(mapId) == 0)
        data::DataWrapperMap::SetMapInitTimeStamp(mapId, int(frame::TimeManager::UnixTimeNow()));
    data::DataWrapperMap::StartIslandSession(mapId);
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}

// ---- start and load ------------------------------------------------------------------------------

void MapManager::Start() {
    if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>()) audio->PlayMusic(musicClip, true);
    LoadMap();
    // These run once LoadMap has returned, which is not the end of the load: spawned objects may
    // still be on their way. Code that needs all of them has to wait for the OnDoneLoadMap
    // message.
    for (auto& callback : onLoadMap)
        if (callback) callback();
}

// Called for failed templates too, so that one bad template cannot hold back the confirm wait.
void MapManager::Arrived(const std::string& pendingName) {
    --gridObjectLoaded;
    pendingNames.erase(pendingName);
}

// Creates one saved object from its template and runs init on it when it arrives. The caller must
// add one to gridObjectLoaded for each call, because Arrived takes one off; a missed count would
// end the confirm wait too early.
template <class T>
void MapManager::Spawn(const std::string& key, const std::string& pendingName, std::function<void(T*)> init) {
    if (IsTester()) pendingNames.insert(pendingName);
    BuildingManager* builds = BuildingManager::Instance();
    engine::GameObject* parent = builds ? builds->GetGridObjectParent<T>() : nullptr;
    engine::Ref<MapManager> self(this);
    engine::Runtime::Current().scenes().InstantiateAsync(key, parent, [self, pendingName, init](engine::GameObject* go) {
        MapManager* m = self.get();
        // This check also guards the init closures, several of which capture the manager as a
        // plain pointer: they run only after it has passed.
        if (!m) return;  // the island was left before its object arrived
        T* object = go ? go->GetComponent<T>() : nullptr;
        if (go && !object) engine::Log::Error(CLS, "the template of " + pendingName + " has no " + T::TYPE_NAME);
        m->Arrived(pendingName);
        // A template that is missing or lacks the component is counted as arrived but never
        // initialised or registered.
        if (object) init(object);
    });
}

// Each kind of object follows the same pattern: objects already in the scene are matched with
// their saved state first, then the saved ones not yet seen are spawned. The id sets carry the
// result of the first pass to the second, so nothing is created twice.
void MapManager::LoadMap() {
    gridObjectLoaded = 0;
    totalDecorScore = 0;
    originalDecorations.clear();
    pendingNames.clear();
    std::shared_ptr<data::MapState> map = data::DataWrapperInfo::CurrentMap();
    if (!map) {
        engine::Log::Error(CLS, "LoadMap: no island is chosen; only the scene's own objects stand");
        // An empty state lets the loops over saved objects below run without null checks; they
        // just find nothing.
        map = std::make_shared<data::MapState>();
    }
    GridBuildSystem* grid = GridBuildSystem::Instance();
    std::set<std::string> buildingIds;

    // Scene buildings, then the saved ones the scene does not hold.
    if (engine::GameObject* base = grid ? grid->baseBuilding.get() : nullptr) {
        for (BuildingObject* b : base->GetComponentsInChildren<BuildingObject>()) {
            auto state = data::DataWrapperBuilding::GetBuildingState(b->id);
            // A scene building without saved state is neither initialised nor registered.
            if (!state) continue;
            // Level -1 marks a scene building that has no place in the save yet. It becomes level
            // 0 at the cell where it stands, and from then on the saved position decides.
            if (state->level == -1) {
                state->level = 0;
                const Cell c = CellUnder(*b);
                state->position = data::Vector2IntSerializable(c.x, c.y);
            }
            b->Init(ToCell(state->position));
            buildingIds.insert(b->id);
            SubscribeBuilding(b);
        }
    }
    for (const auto& state : map->buildingStates) {
        // A negative level is not spawned, and an id already placed by the scene pass or listed
        // earlier is skipped.
        if (!state || state->level < 0 || buildingIds.count(state->id)) continue;
        buildingIds.insert(state->id);
        ++gridObjectLoaded;
        const Cell cell = ToCell(state->position);
        Spawn<BuildingObject>(state->id, state->id, [this, cell](BuildingObject* b) {
            b->Init(cell);
            SubscribeBuilding(b);
        });
    }

    int animalCount = 0;
    for (const auto& state : map->animalStates) {
        if (!state) continue;
        ++animalCount;
        Spawn<Animal>(state->id, state->id, [state](Animal* a) { a->Init(state); });
    }
    // Added after the loop, unlike the buildings. Since each arrival subtracts exactly one, the
    // sum is right whatever the order, and the confirm wait that reads it starts only at the end
    // of LoadMap.
    gridObjectLoaded += animalCount;

    if (engine::GameObject* base = grid ? grid->baseFarm.get() : nullptr) {
        std::set<int> plotIndexes;
        // A scene plot's index is its place in the child order under baseFarm. Reordering those
        // plots in the scene would bind saved crops to different plots.
        int i = 0;
        for (Farm* plot : base->GetComponentsInChildren<Farm>()) {
            auto state = data::DataWrapperPlant::GetFarmStateByIndex(i);
            Cell cell = CellUnder(*plot);
            // An unplaced state takes over the scene cell; a placed one moves the plot to its
            // saved cell. A plot without state stays where the scene has it.
            if (state && IsOrigin(state->position)) state->position = data::Vector2IntSerializable(cell.x, cell.y);
            else if (state) cell = ToCell(state->position);
            plot->InitFarm(i, cell);
            plotIndexes.insert(i);
            SubscribeFarm(plot);
            ++i;
        }
        for (const auto& state : map->farmStates) {
            // Only plots beyond the scene's own are left. With six scene plots, indexes 0 to 5 are
            // taken and a saved index 6 is spawned.
            if (!state || plotIndexes.count(state->index)) continue;
            plotIndexes.insert(state->index);
            ++gridObjectLoaded;
            const int index = state->index;
            const Cell cell = ToCell(state->position);
            Spawn<Farm>(Farm::PLOT_ID, std::string(Farm::PLOT_ID) + "_" + std::to_string(index),
                        [this, index, cell](Farm* plot) {
                            plot->InitFarm(index, cell);
                            SubscribeFarm(plot);
                        });
        }
    }

    int lootCount = 0;
    for (const auto& state : map->loots) {
        if (!state) continue;
        ++lootCount;
        const Cell cell = ToCell(state->position);
        Spawn<Loot>(state->id, "Loot_" + state->position.value_or(data::Vector2IntSerializable{}).ToString(),
                    [cell, items = state->items](Loot* l) { l->Init(cell, items); });
    }
    gridObjectLoaded += lootCount;

    // Scene decorations: a stored one leaves, the others stand where their state says.
    std::set<std::string> decorIds;
    for (Decoration* d : engine::Runtime::Current().FindAll<Decoration>()) {
        const Cell origin = CellUnder(*d);
        const data::Vector2IntSerializable originCell(origin.x, origin.y);
        auto state = data::DataWrapperDecoration::GetDecorationStateOnMap(d->id, d->currentID, originCell, d->IsFlipOnStart);
        // A scene decoration seen for the first time gets a state made from its scene cell and
        // flip, so later loads can find it again.
        if (!state)
            state = data::DataWrapperDecoration::CreateNewDecorationState(d->id, d->currentID, originCell, d->IsFlipOnStart, 0);
        if (!state) continue;
        // The scene copy goes away because the player has put the item in storage. Its id need not
        // be noted, as the loop over saved decorations skips stored ones itself.
        if (state->isInStorage) {
            d->DestroyGameObject();
            continue;
        }
        if (IsOrigin(state->position)) state->position = originCell;
        d->Init(ToCell(state->position));
        decorIds.insert(state->currentID);
        SubscribeDecoration(d);
        // Level 0 marks the ones left out of the decoration score, so the sum below has to wait
        // until this loop has gathered them all.
        if (state->level == 0) originalDecorations.insert(state->currentID);
    }
    totalDecorScore = SumDecorScore(*map, originalDecorations);
    for (const auto& state : map->decoration) {
        if (!state || state->isInStorage) continue;
        // Matched by currentID, which names the single piece; id names the template, and several
        // pieces can share it.
        if (decorIds.count(state->currentID)) continue;
        ++gridObjectLoaded;
        decorIds.insert(state->currentID);
        const Cell cell = ToCell(state->position);
        Spawn<Decoration>(state->id, state->currentID, [this, cell, currentID = state->currentID](Decoration* d) {
            // Set before Init and registration, so that both work with the saved piece's identity.
            d->currentID = currentID;
            d->Init(cell);
            SubscribeDecoration(d);
        });
    }

    for (const auto& state : map->treeStates) {
        if (!state) continue;
        ++gridObjectLoaded;
        const int index = state->index;
        const Cell cell = ToCell(state->position);
        Spawn<Tree>(state->id, state->id + "_" + std::to_string(index), [this, index, cell](Tree* t) {
            t->InitTree(index, cell);
            SubscribeTree(t);
        });
    }

    SetFarmByPos();
    // Started last, when every spawn has been counted; the wait takes a count of zero to mean that
    // the load is complete.
    StartCoroutine(ConfirmWait());

    // The watchdog outlives the scene, so it holds the manager weakly and stands down once it is gone.
    engine::Ref<MapManager> self(this);
    auto watchdog = [self] {
        MapManager* m = self.get();
        if (!m) return;
        if (IsTester() && !m->pendingNames.empty()) {
            engine::Log::Error(CLS, "some asynchronous template loads did not complete; the list follows");
            std::string names;
            for (const auto& n : m->pendingNames) names += n + ", ";
            engine::Log::Error(CLS, names);
        }
        // If the load is still open after 12 seconds, the game is let in anyway. Only the flag and
        // the message are handled here; the score and achievement updates stay with the confirm
        // wait.
        if (!m->HasLoadMap) {
            m->HasLoadMap = true;
            m->Announce();
        }
    };
    if (frame::ManagerContainer* c = frame::ManagerContainer::Instance()) c->DelayInvoke(watchdog, WATCHDOG_SECONDS, false, false);
    else engine::Log::Error(CLS, "no manager container: the load has no watchdog");
}

void MapManager::SetFarmByPos() {
    // Dead handles go first, since the sort and the delay loop below use every handle unchecked.
    std::erase_if(farms, [](const engine::Ref<Farm>& f) { return !f; });
    std::stable_sort(farms.begin(), farms.end(), [](const engine::Ref<Farm>& a, const engine::Ref<Farm>& b) {
        const Cell ca = a->CurrentCellPos(), cb = b->CurrentCellPos();
        // Larger x first, then smaller y. Cells (3, 1), (5, 2) and (5, 0) end up as (5, 0), (5,
        // 2), (3, 1), with delays of 0, 0.1 and 0.2.
        return ca.x != cb.x ? ca.x > cb.x : ca.y < cb.y;
    });
    float delay = 0;
    for (auto& f : farms) {
        f->SetDelay(delay);
        delay += 0.1f;
    }
}

engine::Task MapManager::ConfirmWait() {
    // Waits at least one second of real time, then until every counted spawn has arrived. If one
    // never does, this stays in the loop and the watchdog makes the announcement.
    co_await engine::WaitRealtime{CONFIRM_WAIT_SECONDS};
    while (gridObjectLoaded > 0) co_await engine::NextFrame{};
    // In visitor mode the decoration types, the plot achievement and the score are left as they
    // are.
    if (!data::FollowControllerHook::IsVisitorMode()) {
        if (auto map = data::DataWrapperInfo::CurrentMap()) map->UpdateDecorTypesOnly();
        // The count is set, not increased, so repeated loads do not inflate it. It is taken here
        // because spawned plots register only when they arrive.
        if (auto counter = data::AchievementCounters::GetAchievement(data::AchievementType::BuildHouse, Farm::PLOT_ID))
            counter->count = GetFarmCount();
        UpdateDecorScoreWithValue(totalDecorScore);
    }
    HasLoadMap = true;
    if (auto& loaded = MapManagerLinks::Get().SetMapLoaded) loaded();
    Announce();
}

// Once per load: a watchdog that already announced leaves the confirm wait nothing to send.
void MapManager::Announce() {
    if (announcements_ > 0) return;
    // Counted before the bus is looked up, so a load without a message manager still counts as
    // announced.
    ++announcements_;
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
        bus->SendMessage(frame::Message(frame::QenMessageType::OnDoneLoadMap));
}

void MapManager::OnDestroy() {
    frame::MapManagerTheme::Get().mineralMetaTexture = nullptr;
    // The list is moved out before the calls, so a callback that subscribes another one does not
    // disturb the loop; that late one is not run.
    auto callbacks = std::move(onDestroy_);
    onDestroy_.clear();
    for (auto& callback : callbacks)
        if (callback) callback();
}

}  // namespace isle::world
