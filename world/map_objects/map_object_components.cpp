// The map-object placeholders: they stand on the grid and register themselves as the map objects do.
#include "data/config/config_wrapper_decoration.h"
#include "data/config/config_wrapper_resource.h"
#include "data/wrappers/data_wrapper_bridge.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_decoration.h"
#include "engine/runtime.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_animal.h"
#include "data/wrappers/data_wrapper_loot.h"
#include "data/wrappers/data_wrapper_plant.h"
#include "data/wrappers/data_wrapper_resource.h"
#include "data/wrappers/data_wrapper_tree.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "frame/player_pref_controller.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"
#include "world/map/map_manager.h"

namespace isle::world {

// A record without a cell cannot be told from one saved at (0, 0) afterwards; a caller that cares
// has to test the optional first.
Cell ToCell(const data::Cell& saved) {
    const data::Vector2IntSerializable v = saved.value_or(data::Vector2IntSerializable{});
    return {v.x, v.y};
}

// Falls back to the default cell when there is no grid, so the result does not show whether a
// position was really found.
Cell CellUnder(const engine::Component& c) {
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    return grid ? grid->WorldToCell(c.transform().position()) : Cell{};
}

// ---- footprint -----------------------------------------------------------------------------------

template <class Base>
void Footprint<Base>::SubscribeObstacle() {
    // Registers the cells the area covers at this moment, under the game object as owner. Without
    // a path finder nothing is blocked.
    if (IsometricPathFinding* f = IsometricPathFinding::Instance())
        f->SubscribeObstacle(this->area->AllPositionsWithin(), &this->gameObject());
}

template <class Base>
void Footprint<Base>::UnsubscribeObstacle() {
    // The cells are worked out again from the area, not remembered. Area position and size must
    // therefore be unchanged since subscribing, or the old cells stay blocked.
    if (IsometricPathFinding* f = IsometricPathFinding::Instance())
        f->UnsubscribeObstacle(this->area->AllPositionsWithin(), &this->gameObject());
}

// Puts the object on a cell and can be called again to move it. An object already standing gives
// up its old cells first, because Init changes the area they are worked out from.
template <class Base>
void Footprint<Base>::Place(Cell cell) {
    if (placed_ && this->isObstacle) {
        this->UnsubscribeOccupiedTiles();
        UnsubscribeObstacle();
    }
    // The qualified call bypasses virtual dispatch. Decoration::Init and Mineral::Init themselves
    // call Place, so a virtual call here would recurse without end.
    GridObject::Init(cell);
    placed_ = true;
}

// Cells are released before the object is destroyed, while its area is still at hand. An object
// that was not placed, or is no obstacle, is just destroyed.
template <class Base>
void Footprint<Base>::RemoveFromGrid() {
    if (placed_ && this->isObstacle) {
        this->UnsubscribeOccupiedTiles();
        UnsubscribeObstacle();
    }
    // Marks the cells as given up, so another call does not release them twice.
    placed_ = false;
    engine::GameObject::Destroy(&this->gameObject());
}

// The member bodies live in this source file, and the header declares these two forms extern. A
// further base class needs its own line in both places, or its users fail to link.
template class Footprint<GridObject>;
template class Footprint<MoveableObject>;

// ---- kinds ---------------------------------------------------------------------------------------

namespace {
// The save link may be unset; the move then stays in memory and no save is asked for.
void SaveWithIsland() {
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}

data::Vector2IntSerializable Saved(Cell c) { return {c.x, c.y}; }
}  // namespace

// An animal without a state has no record to move, but the save is still requested.
void Animal::UpdatePosition() {
    if (state) data::DataWrapperAnimal::UpdateAnimalPosition(id, state->index, Saved(CurrentCellPos()));
    SaveWithIsland();
}

void Animal::CreateGridObject() { Place(CurrentCellPos()); }

// A plot's record is found by index alone, whereas a tree's needs its kind id as well.
void Farm::UpdatePosition() {
    data::DataWrapperPlant::UpdateFarmPosition(index, Saved(CurrentCellPos()));
    SaveWithIsland();
}

void Farm::CreateGridObject() { Place(CurrentCellPos()); }

void Tree::UpdatePosition() {
    data::DataWrapperTree::UpdateTreePosition(id, index, Saved(CurrentCellPos()));
    SaveWithIsland();
}

void Tree::CreateGridObject() { Place(CurrentCellPos()); }

// The record is found by kind, instance and its former cell, so OriginPos must still hold the cell
// from before the move when this runs.
void Decoration::UpdatePosition() {
    data::DataWrapperDecoration::MoveDecoration(id, currentID, Saved(OriginPos), Saved(CurrentCellPos()));
    SaveWithIsland();
}

void Decoration::CreateGridObject() { Place(CurrentCellPos()); }

// The state's id replaces one read from the template. Without a state the animal keeps its id and
// stands at the default cell. It is registered after placing, so the manager receives an animal
// that already stands on the grid.
void Animal::Init(std::shared_ptr<data::AnimalState> animalState) {
    state = std::move(animalState);
    if (state) id = state->id;
    Place(state ? ToCell(state->position) : Cell{});
    if (MapManager* m = MapManager::Instance()) m->SubscribeAnimal(this);
}

void Animal::ReadFields(const nlohmann::json& fields) {
    MoveableFootprintObject::ReadFields(fields);
    engine::ReadField(fields, "id", id);
}

void Animal::OnDestroy() {
    MoveableFootprintObject::OnDestroy();
    if (MapManager* m = MapManager::Instance()) m->UnsubscribeAnimal(this);
}

// With no saved state for the index the plot is still placed and counts as unplanted, as PlantId
// becomes empty.
void Farm::InitFarm(int plotIndex, Cell cell) {
    index = plotIndex;
    state = data::DataWrapperPlant::GetFarmStateByIndex(plotIndex);
    PlantId = state ? state->plantId : std::string();
    Place(cell);
}

void Farm::ReadFields(const nlohmann::json& fields) { MoveableFootprintObject::ReadFields(fields); }

// The state is looked up by kind id and index, so id must be set beforehand, as ReadFields does.
void Tree::InitTree(int treeIndex, Cell cell) {
    index = treeIndex;
    state = data::DataWrapperTree::GetTreeState(id, treeIndex);
    Place(cell);
}

void Tree::ReadFields(const nlohmann::json& fields) {
    MoveableFootprintObject::ReadFields(fields);
    engine::ReadField(fields, "id", id);
}

// Takes over the list passed in. Unlike animals, decorations and minerals, loot is not registered
// with the map manager here.
void Loot::Init(Cell cell, std::vector<data::CountObject> lootItems) {
    items = std::move(lootItems);
    Place(cell);
}

void Loot::ReadFields(const nlohmann::json& fields) {
    FootprintGridObject::ReadFields(fields);
    engine::ReadField(fields, "id", id);
}

void Decoration::Init(Cell cell) {
    Place(cell);
    if (MapManager* m = MapManager::Instance()) m->SubscribeDecoration(this);
}

void Decoration::ReadFields(const nlohmann::json& fields) {
    MoveableFootprintObject::ReadFields(fields);
    engine::ReadField(fields, "id", id);
    engine::ReadField(fields, "currentID", currentID);
    engine::ReadField(fields, "IsFlipOnStart", IsFlipOnStart);
}

// The manager may already be gone when a scene is torn down, hence the check.
void Decoration::OnDestroy() {
    MoveableFootprintObject::OnDestroy();
    if (MapManager* m = MapManager::Instance()) m->UnsubscribeDecoration(this);
}

// A mineral is placed where it stands in the scene: its cell comes from its world position.
void Mineral::Start() { Init(CellUnder(*this)); }

void Mineral::Init(Cell cell) {
    Data = data::ConfigWrapperResource::GetResourceData(id);
    // A missing row is logged but does not stop the placing: the mineral still blocks its cells
    // and is registered, with Data null. Code that reads Data must allow for that.
    if (!Data) engine::Log::Error("Mineral", "no resource row for " + id + " at " + gameObject().Path());
    Place(cell);
    if (MapManager* m = MapManager::Instance()) m->SubscribeMineral(cell, this);
}

// Takes the mineral off the map but keeps its object, merely inactive. The registry is keyed by
// cell, so the entry is removed by the cell the mineral stands on. Clearing placed_ keeps a later
// removal from releasing cells that something else may have taken.
void Mineral::DeactivateMineral() {
    if (MapManager* m = MapManager::Instance()) m->UnsubscribeMineral(CurrentCellPos());
    if (placed_ && isObstacle) {
        UnsubscribeObstacle();
        UnsubscribeOccupiedTiles();
    }
    placed_ = false;
    gameObject().SetActive(false);
}

void Mineral::ReadFields(const nlohmann::json& fields) {
    FootprintGridObject::ReadFields(fields);
    engine::ReadField(fields, "id", id);
    engine::ReadField(fields, "mainCharacter", mainCharacter);
}

void MineralAds::ReadFields(const nlohmann::json& fields) { engine::ReadField(fields, "adsName", adsName); }

void Bridge::Awake() {
    // An arrow holder assigned beforehand is kept; the child is looked up by name otherwise.
    if (!arrowFindHolder) arrowFindHolder = gameObject().Find("arrowFindHolder");
}

void Bridge::Start() {
    if (MapManager* m = MapManager::Instance()) m->SubscribeBridge(this);
}

void Bridge::ReadFields(const nlohmann::json& fields) {
    FootprintGridObject::ReadFields(fields);
    engine::ReadField(fields, "id", id);
}

// Turns the names into references. A gate not found is looked for again on the next use, but the
// list counts as resolved once it has one entry, so the group's decorations should all exist by
// the first use.
void DecorArea::Resolve() {
    auto find = [](const std::string& name) -> Decoration* {
        engine::GameObject* go = engine::Runtime::Current().FindGameObject(name);
        return go ? go->GetComponent<Decoration>() : nullptr;
    };
    if (!gate && !gateName_.empty()) gate = find(gateName_);
    if (decorations.empty())
        for (const std::string& name : decorationNames_)
            if (Decoration* d = find(name)) decorations.emplace_back(d);
}

// Decorations destroyed in the meantime are skipped. The gate is changed only if it is also named
// in the list.
void DecorArea::SetUnlockDecoration(bool isUnlock) {
    Resolve();
    for (const engine::Ref<Decoration>& d : decorations)
        if (Decoration* decoration = d.get()) decoration->isUnlocked = isUnlock;
    isUnlocked = isUnlock;
}

bool DecorArea::IsUnlock() {
    if (frame::PlayerPrefController::SkipTutorial()) return true;
    Resolve();
    // With a gate the answer is worked out anew on each call and overwrites the flag. If the
    // highest level is 3, a gate at level 2 keeps the zone locked and one at 3 opens it. Without a
    // gate the flag stands as last set.
    if (Decoration* g = gate.get()) {
        const Cell c = g->OriginPos;
        isUnlocked = data::DataWrapperDecoration::GetDecorationLevel(g->id, g->currentID, {c.x, c.y}) >=
                     data::ConfigWrapperDecoration::GetDecorationMaxLevel(g->id);
    }
    return isUnlocked;
}

// Stores names only, since the decorations may not have been created yet when the fields are read.
void DecorArea::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "zoneId", zoneId);
    engine::ReadField(fields, "isUnlocked", isUnlocked);
    engine::ReadField(fields, "gate", gateName_);
    engine::ReadField(fields, "decorations", decorationNames_);
}

}  // namespace isle::world
