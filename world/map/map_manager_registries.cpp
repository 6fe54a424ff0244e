// The registries of the island's map objects. They hold weak handles: an object destroyed without
// unregistering reads as none and is passed over.
#include <algorithm>
#include <charconv>

#include "data/wrappers/data_wrapper_bridge.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_decoration.h"
#include "engine/log.h"
#include "world/map/map_manager.h"

namespace isle::world {
namespace {
// Adds an item unless it is null or already listed. Dead handles are swept out first, so the list
// does not keep growing as objects come and go.
template <class T>
void AddOnce(std::vector<engine::Ref<T>>& list, T* item) {
    if (!item) return;
    std::erase_if(list, [](const engine::Ref<T>& r) { return !r; });
    if (std::none_of(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.get() == item; }))
        list.emplace_back(item);
}

// Sweeps out dead handles along with the item, so a null item only does the sweep.
template <class T>
void Remove(std::vector<engine::Ref<T>>& list, const T* item) {
    std::erase_if(list, [item](const engine::Ref<T>& r) { return !r || r.get() == item; });
}

// Returns the live objects that pass, in list order. The predicate is not called for a dead
// handle, so it can take a reference.
template <class T, class Pred>
std::vector<T*> Collect(const std::vector<engine::Ref<T>>& list, Pred pred) {
    std::vector<T*> out;
    for (const auto& r : list)
        if (T* p = r.get(); p && pred(*p)) out.push_back(p);
    return out;
}

// Returns the first live match in list order, or null. With several matches the list order
// therefore decides.
template <class T, class Pred>
T* First(const std::vector<engine::Ref<T>>& list, Pred pred) {
    for (const auto& r : list)
        if (T* p = r.get(); p && pred(*p)) return p;
    return nullptr;
}
}  // namespace

void MapManager::SubscribeBuilding(BuildingObject* building) { AddOnce(buildings, building); }

BuildingObject* MapManager::GetBuildingById(const std::string& id) const {
    return First(buildings, [&](const BuildingObject& b) { return b.id == id; });
}

std::vector<BuildingObject*> MapManager::GetAllBuildingOnMap() const {
    return Collect(buildings, [](const BuildingObject&) { return true; });
}

void MapManager::SubscribeDecoration(Decoration* decoration) { AddOnce(decorations, decoration); }
void MapManager::UnsubscribeDecoration(Decoration* decoration) { Remove(decorations, decoration); }

std::vector<Decoration*> MapManager::GetAllDecorOnMapById(const std::string& id) const {
    return Collect(decorations, [&](const Decoration& d) { return d.id == id; });
}

// Keeps the decorations whose saved level is 0. The state is looked up by the origin cell, whereas
// GetDecorationByPos compares the current cell.
std::vector<Decoration*> MapManager::GetAllDecorOnMapNotFixed(const std::string& id) const {
    return Collect(decorations, [&](const Decoration& d) {
        const Cell c = d.OriginPos;
        return d.id == id && data::DataWrapperDecoration::GetDecorationLevel(d.id, d.currentID, {c.x, c.y}) == 0;
    });
}

Decoration* MapManager::GetDecorationByPos(Cell cell) const {
    return First(decorations, [&](const Decoration& d) { return d.CurrentCellPos() == cell; });
}

Decoration* MapManager::GetDecorationByCurrentId(const std::string& currentID) const {
    return First(decorations, [&](const Decoration& d) { return d.currentID == currentID; });
}

// Files the mineral twice: by cell, where a later one replaces the earlier, and by id, where both
// remain. The id must be set before this call, since it chooses the list.
void MapManager::SubscribeMineral(Cell cell, Mineral* mineral) {
    if (!mineral) return;
    minerals[cell] = mineral;
    mineralsById[mineral->id].emplace_back(mineral);
}

void MapManager::UnsubscribeMineral(Cell cell) {
    auto it = minerals.find(cell);
    if (it == minerals.end()) return;
    // The id list can only be found through the live object. If the mineral is already destroyed,
    // just the cell entry goes, and its dead handle stays in the id list until a later Remove on
    // that list sweeps it.
    if (Mineral* m = it->second.get()) {
        if (auto list = mineralsById.find(m->id); list != mineralsById.end()) Remove(list->second, m);
    }
    minerals.erase(it);
}

// Gives null both for a cell with no entry and for one whose mineral has been destroyed.
Mineral* MapManager::GetMineral(Cell cell) const {
    auto it = minerals.find(cell);
    return it == minerals.end() ? nullptr : it->second.get();
}

std::vector<Mineral*> MapManager::GetAllMinerals() const {
    std::vector<Mineral*> out;
    for (const auto& [cell, m] : minerals)
        if (m) out.push_back(m.get());
    return out;
}

// Compares the plot's own index field, not its place in the list. An unknown index gives the first
// live plot, so the result is null only when there are no plots; a caller that needs the exact
// plot must check the index.
Farm* MapManager::GetFarmByIndex(int index) const {
    if (Farm* f = First(farms, [index](const Farm& p) { return p.index == index; })) return f;
    return First(farms, [](const Farm&) { return true; });
}

// When every plot is planted this returns the first one, so a non-null result may still hold a
// plant. Only an island without plots gives null, with an error logged.
Farm* MapManager::GetEmptyFarm() const {
    Farm* first = First(farms, [](const Farm&) { return true; });
    if (!first) {
        engine::Log::Error("MapManager", "No Farm");
        return nullptr;
    }
    Farm* empty = First(farms, [](const Farm& p) { return !p.HasPlant(); });
    return empty ? empty : first;
}

Tree* MapManager::GetTreeByID(const std::string& id) const {
    return First(trees, [&](const Tree& t) { return t.id == id; });
}

std::vector<Tree*> MapManager::GetAllTreeById(const std::string& id) const {
    return Collect(trees, [&](const Tree& t) { return t.id == id; });
}

void MapManager::SubscribeAnimal(Animal* animal) { AddOnce(animals, animal); }
void MapManager::UnsubscribeAnimal(Animal* animal) { Remove(animals, animal); }

std::vector<Animal*> MapManager::GetAllAnimalById(const std::string& id) const {
    return Collect(animals, [&](const Animal& a) { return a.id == id; });
}

void MapManager::SubscribeBridge(Bridge* bridge) { AddOnce(bridges, bridge); }

Bridge* MapManager::GetBridge(const std::string& id) const {
    return First(bridges, [&](const Bridge& b) { return b.id == id; });
}

// Reads the island number between the first two underscores: "b_3_12" splits into "b", "3" and
// "12" and gives 3. A result of 0 is ambiguous, since it stands for island 0, as in "b_0_1", and
// for an id that cannot be read.
int MapManager::ExtractMapIdFromBuildingId(const std::string& buildingId) {
    if (buildingId.rfind("b_", 0) != 0) return 0;
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t pos; (pos = buildingId.find('_', start)) != std::string::npos; start = pos + 1)
        parts.push_back(buildingId.substr(start, pos - start));
    // The text after the last underscore is also a part, even when empty, so "b_3_" has three
    // parts and gives 3, while "b_3" has two and gives 0.
    parts.push_back(buildingId.substr(start));
    if (parts.size() < 3) return 0;
    const std::string& number = parts[1];
    int value = 0;
    const char* begin = number.data();
    const char* end = begin + number.size();
    if (!number.empty() && *begin == '+') ++begin;  // a decimal parse takes a leading sign
    // from_chars accepts a minus sign but not a plus, hence the skip above. It stops at the first
    // character that is no digit, so "3x" leaves ptr short of end, and a number too large for int
    // sets ec; both give 0.
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || begin == end) return 0;
    return value;
}

}  // namespace isle::world
