/*
 * Chooses resources greedily from the centre outwards within an energy budget, and later harvests
 * the chosen ones. Draw fills two parallel lists and their running sum, Undraw empties the lists,
 * and Explode consumes them. Explode needs the pack that Draw was given, or its remainder is
 * meaningless.
 */
#include "objects/bomb/explode_range.h"

#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "objects/mineral.h"
#include "world/isometric_path_finding.h"
#include "world/map/map_manager.h"

namespace isle::objects {

void ExplodeRange::Draw(world::Cell center, const data::GemToEnergy& pack, const Mineral* self) {
    // Drops the previous selection first, so a moved bomb leaves no resource grey and counts none
    // twice.
    Undraw();
    sumEnergy = 0;
    world::MapManager* map = world::MapManager::Instance();
    if (!map) return;
    std::vector<world::Cell> square;
    for (int dx = -pack.range; dx <= pack.range; ++dx)
        for (int dy = -pack.range; dy <= pack.range; ++dy) square.push_back({center.x + dx, center.y + dy});
    for (world::Cell cell : world::IsometricPathFinding::SortBoundByCenterDistance(square, center)) {
        if (!map->IsZoneUnlock(cell)) continue;
        auto* m = dynamic_cast<Mineral*>(map->GetMineral(cell));
        if (!m || m == self || !m->Data || !m->gameObject().activeInHierarchy()) continue;
        const data::ResourceData& row = *m->Data;
        if (data::DataWrapperInfo::Level() < row.unlockLevel || row.cost.id != Mineral::ENERGY) continue;
        if (!row.unlockQuest.empty() && !data::DataWrapperQuest::IsQuestCompleted(row.unlockQuest)) continue;
        // Moves on instead of stopping, so a cheaper resource further out can still fit: with 8 of
        // 10 used, a cost of 4 is passed over and a later 2 is taken.
        if (sumEnergy + row.cost.countValue > pack.energy) continue;
        m->MarkAsExplode();
        mineralsToExplode.emplace_back(m);
        // Kept apart because the resource may no longer exist when its cost has to be given back.
        costs_.push_back(row.cost.countValue);
        sumEnergy += row.cost.countValue;
    }
}

void ExplodeRange::Undraw() {
    for (const engine::Ref<Mineral>& ref : mineralsToExplode)
        if (Mineral* m = ref.get()) m->OnGetOutOfExplodeRange();
    mineralsToExplode.clear();
    costs_.clear();
}

int ExplodeRange::Explode(const data::GemToEnergy& pack) {
    for (size_t i = 0; i < mineralsToExplode.size(); ++i) {
        Mineral* m = mineralsToExplode[i].get();
        // A character may have harvested it during the countdown.
        if (m && m->gameObject().activeInHierarchy()) {
            m->CompleteHarvestResource(true);
            m->OnGetOutOfExplodeRange();
        } else {
            // With two resources of 4 marked and one gone, the sum falls from 8 to 4 and a budget
            // of 10 leaves 6.
            sumEnergy -= costs_[i];
        }
    }
    mineralsToExplode.clear();
    costs_.clear();
    return pack.energy - sumEnergy;
}

}  // namespace isle::objects
