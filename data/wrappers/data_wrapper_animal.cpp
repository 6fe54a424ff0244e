// Animal state operations.
#include "data/wrappers/data_wrapper_animal.h"

#include <algorithm>
#include <set>

#include "data/config/config_wrapper_animal.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/log.h"

namespace isle::data {
namespace {
std::shared_ptr<AnimalState> Animal(const std::string& id, int index) {
    MapState* map = wrapper::CurrentMap();
    return map ? wrapper::FindByIdIndex(map->animalStates, id, index) : nullptr;
}
}  // namespace

// Indexes are counted per id, not over all animals, and the lowest free one is taken: with 0 and 2
// in use the new animal gets 1. Null when no island is open.
std::shared_ptr<AnimalState> DataWrapperAnimal::CreateAnimal(const std::string& id, Vector2IntSerializable position) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return nullptr;
    std::set<int> used;
    for (auto& a : map->animalStates)
        if (a && a->id == id) used.insert(a->index);
    int index = 0;
    while (used.count(index)) ++index;
    auto animal = std::make_shared<AnimalState>(id, position);
    animal->index = index;
    map->animalStates.push_back(animal);
    return animal;
}

std::shared_ptr<AnimalState> DataWrapperAnimal::GetAnimalState(const std::string& id, int index) {
    return Animal(id, index);
}

void DataWrapperAnimal::UpdateAnimalPosition(const std::string& id, int index, Vector2IntSerializable position) {
    if (auto a = Animal(id, index)) a->position = position;
}

// A missing animal returns before anything is stamped or paid. A missing table row is logged and
// skips only the payment; the stamp, counter and message still follow.
void DataWrapperAnimal::FeedAnimal(const std::string& id, int index) {
    auto a = Animal(id, index);
    if (!a) return;
    a->timeStampFeed = wrapper::Now();
    if (const AnimalData* row = ConfigWrapperAnimal::GetAnimalData(id)) {
        // An empty requirement id means feeding costs nothing.
        if (!row->requirement.id.empty()) DataWrapperItem::RemoveItem(row->requirement.id, row->requirement.countValue);
    } else {
        engine::Log::Error("DataWrapperAnimal", "FeedAnimal: no table row for animal " + id);
    }
    // GetAchievement creates the counter when needed, starting at 0 for this type, so the first
    // feeding brings it to 1.
    DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, id)->count += 1;
    wrapper::Send(frame::Message(frame::QenMessageType::OnStartCrafting, id, 1));
}

// The feeding time is not compared here: rewards are paid once the animal and its row are found,
// so the caller decides when a harvest is due.
void DataWrapperAnimal::HarvestAnimal(const std::string& id, int index) {
    auto a = Animal(id, index);
    if (!a) return;
    if (const AnimalData* row = ConfigWrapperAnimal::GetAnimalData(id)) {
        for (const CountObject& r : row->rewards) DataWrapperItem::AddItem(r.id, r.countValue, false);
    } else {
        engine::Log::Error("DataWrapperAnimal", "HarvestAnimal: no table row for animal " + id);
    }
    // 0 makes the animal hungry again; this happens even when the table row is missing.
    a->timeStampFeed = 0;
}

// The other animals keep their indexes, so an id and index held elsewhere still names the same
// animal; CreateAnimal later reuses the gap.
void DataWrapperAnimal::RemoveAnimal(const std::string& id, int index) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return;
    auto it = std::find_if(map->animalStates.begin(), map->animalStates.end(),
                           [&](const auto& a) { return a && a->id == id && a->index == index; });
    if (it != map->animalStates.end()) map->animalStates.erase(it);
}

}  // namespace isle::data
