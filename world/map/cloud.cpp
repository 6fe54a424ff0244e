// Fog clouds and their manager.
#include "world/map/cloud.h"

#include <set>

#include "data/wrappers/data_wrapper_info.h"
#include "data/data_links.h"
#include "engine/log.h"
#include "frame/manager_container.h"
#include "world/grid_build_system.h"
#include "world/map/map_manager.h"

namespace isle::world {
namespace {
constexpr const char* CLS = "CloudManager";

// The save link may be unset; then the call does nothing and reports nothing.
void SaveIsland() {
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}
}  // namespace

// Finds the state by cell, not by id, so a cloud enabled again gets the same object back. The id
// is used just for a state made here, and a null entry in the index counts as missing.
std::shared_ptr<data::CloudState> Cloud::SubscribeCloudState(const std::string& id, Cell position) {
    auto map = data::DataWrapperInfo::CurrentMap();
    if (!map) {
        engine::Log::Error("Cloud", "no island is chosen; the cloud keeps no state");
        return nullptr;
    }
    const data::Vector2IntSerializable cell(position.x, position.y);
    if (auto it = map->cloudDict.find(cell); it != map->cloudDict.end() && it->second) return it->second;
    auto state = std::make_shared<data::CloudState>(id, cell, true);
    // The list and the index share one object, so a later change of active shows in both. The
    // index alone would not do: CheckHandleOldCloudData rebuilds it from the list.
    map->cloudStates.push_back(state);
    map->cloudDict[cell] = state;
    return state;
}

void Cloud::OnEnable() {
    if (!animator) animator = gameObject().GetComponent<engine::Animator>();
    // CellPos has to be set first: the zone test, the state lookup and later the manager's index
    // rest on it.
    if (const GridBuildSystem* grid = GridBuildSystem::Instance()) CellPos = grid->WorldToCell(transform().position());
    const MapManager* map = MapManager::Instance();
    const int zone = map ? map->GetZone(CellPos) : MapManager::NO_ZONE;
    if (zone == MapManager::NO_ZONE && isBuildableCloud) {
        gameObject().SetActive(false);
        return;
    }
    state = SubscribeCloudState(id, CellPos);
    // Without a chosen island the cloud stays visible and its animator is left as it was.
    if (!state) return;
    if (state->id.empty()) state->id = id;
    if (engine::Animator* a = animator.get()) a->SetEnabled(false);
    if (!state->active) gameObject().SetActive(false);
}

// Marks the state lifted at once but hides the object after the delay, so a save made while the
// animation plays already holds the cloud as lifted.
void Cloud::Deactivate() {
    if (state) state->active = false;
    if (engine::Animator* a = animator.get()) {
        a->SetEnabled(true);
        a->Play(DISAPPEAR_STATE);
    }
    // The delayed call holds a reference that it checks again, since the object may be gone when
    // the delay ends.
    engine::Ref<engine::GameObject> self(&gameObject());
    auto hide = [self] {
        if (engine::GameObject* go = self.get()) go->SetActive(false);
    };
    if (frame::ManagerContainer* c = frame::ManagerContainer::Instance()) c->DelayInvoke(hide, HIDE_DELAY_SECONDS, false, true);
    else hide();
}

void Cloud::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "id", id);
    engine::ReadField(fields, "isBuildableCloud", isBuildableCloud);
}

void CloudManager::Start() {
    if (!cloudTileMap)
        if (const GridBuildSystem* grid = GridBuildSystem::Instance()) cloudTileMap = grid->cloudTileMap;
    // Clouds are keyed by the cell found in OnEnable, which must have run before. Clouds hidden by
    // then are left out of the index.
    cloudDict.clear();
    if (engine::TileLayer* layer = cloudTileMap.get()) {
        for (Cloud* c : layer->gameObject().GetComponentsInChildren<Cloud>()) cloudDict[c->CellPos] = c;
    } else {
        engine::Log::Error(CLS, "the island scene has no cloud layer");
    }
    // Runs after the index is filled, because the conversion looks up the clouds to hide.
    CheckHandleOldCloudData();
}

Cloud* CloudManager::GetCloudAtPosition(Cell cell) const {
    auto it = cloudDict.find(cell);
    return it == cloudDict.end() ? nullptr : it->second.get();
}

// The end is exclusive: start 10 with range 6 covers 4 to 15, twelve cells a side. Range 0 covers
// nothing, yet the island is still saved.
void CloudManager::CheckCloudActive(Cell startPos, int range) {
    for (int32_t x = startPos.x - range; x <= startPos.x + range - 1; ++x)
        for (int32_t y = startPos.y - range; y <= startPos.y + range - 1; ++y)
            if (Cloud* c = GetCloudAtPosition({x, y})) c->Deactivate();
    SaveIsland();
}

void CloudManager::CheckHandleOldCloudData() {
    auto map = data::DataWrapperInfo::CurrentMap();
    // The list is emptied at the end, so a converted island stops here.
    if (!map || map->clouds.empty()) return;
    std::set<data::Vector2IntSerializable, decltype([](const auto& a, const auto& b) {
                 return a.x != b.x ? a.x < b.x : a.y < b.y;
             })>
        shown;
    for (const auto& old : map->clouds)
        if (old) shown.insert(old->position.value_or(data::Vector2IntSerializable{}));
    // Emptied so that emplace can tell the first state of a cell from a repeated one.
    map->cloudDict.clear();
    engine::Log::Info(CLS, std::to_string(shown.size()) + "_" + std::to_string(map->clouds.size()));
    for (const auto& state : map->cloudStates) {
        if (!state) continue;
        const data::Vector2IntSerializable cell = state->position.value_or(data::Vector2IntSerializable{});
        // A second state of one position is passed over, as the load index does: the first one rules.
        if (!map->cloudDict.emplace(cell, state).second) continue;
        if (shown.count(cell)) {
            state->active = true;
        } else {
            // Hidden directly, without the lift animation or its delay.
            if (Cloud* c = GetCloudAtPosition({cell.x, cell.y})) c->gameObject().SetActive(false);
            state->active = false;
        }
    }
    map->clouds.clear();
    SaveIsland();
}

}  // namespace isle::world
