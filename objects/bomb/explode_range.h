// The square a bomb clears: the energy-cost resources around a cell, nearest ring first, that fit in the
// bomb's energy budget. Shared by the placed bomb and the bomb resource.
#pragma once
#include <string>
#include <vector>

#include "data/config/config_item_data.h"
#include "engine/ref.h"
#include "world/tile_map_extension.h"

namespace isle::objects {

class Mineral;

struct ExplodeRange {
    std::vector<engine::Ref<Mineral>> mineralsToExplode;
    int sumEnergy = 0;

    // Marks (greys) the resources of the square of half-width pack.range around `center`, ring by ring,
    // while their summed energy cost stays within pack.energy; `self` is never marked.
    void Draw(world::Cell center, const data::GemToEnergy& pack, const Mineral* self = nullptr);
    // Returns every marked resource to its normal look and forgets them.
    void Undraw();
    // Harvests every marked resource still standing as exploded (rewards paid, cost not charged); one
    // harvested meanwhile gives its energy back to the budget. Answers the budget left over.
    int Explode(const data::GemToEnergy& pack);

private:
    std::vector<int> costs_;  // the energy cost of each marked resource, as marked
};

}  // namespace isle::objects
