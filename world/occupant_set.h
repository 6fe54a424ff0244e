// A cell's set of scene objects: each object at most once, kept in the order it arrived.
#pragma once
#include <algorithm>
#include <vector>

#include "world/grid_occupant.h"

namespace isle::world {

class OccupantSet {
public:
    bool Add(GridOccupant* o) {
        if (Contains(o)) return false;
        items_.push_back(o);
        return true;
    }
    bool Remove(GridOccupant* o) {
        auto it = std::find(items_.begin(), items_.end(), o);
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    bool Contains(const GridOccupant* o) const { return std::find(items_.begin(), items_.end(), o) != items_.end(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<GridOccupant*> items_;
};

}  // namespace isle::world
