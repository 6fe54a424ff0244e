// A cell's set of scene objects: each object at most once, in the order it arrived. Objects are held
// weakly; one destroyed without leaving its cells no longer counts.
#pragma once
#include <algorithm>
#include <vector>

#include "engine/ref.h"
#include "world/grid_occupant.h"

namespace isle::world {

class OccupantSet {
public:
    bool Add(GridOccupant* o) {
        Prune();
        if (!o || Contains(o)) return false;
        items_.emplace_back(o);
        return true;
    }
    bool Remove(const GridOccupant* o) {
        Prune();
        auto it = std::find_if(items_.begin(), items_.end(), [o](const auto& r) { return r.get() == o; });
        if (!o || it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    bool Contains(const GridOccupant* o) const {
        return o && std::any_of(items_.begin(), items_.end(), [o](const auto& r) { return r.get() == o; });
    }
    size_t size() const {
        return size_t(std::count_if(items_.begin(), items_.end(), [](const auto& r) { return bool(r); }));
    }
    bool empty() const { return std::none_of(items_.begin(), items_.end(), [](const auto& r) { return bool(r); }); }
    // The live objects, in arrival order.
    std::vector<GridOccupant*> Objects() const {
        std::vector<GridOccupant*> out;
        for (const auto& r : items_)
            if (GridOccupant* o = r.get()) out.push_back(o);
        return out;
    }
    template <class F>
    bool All(F&& pred) const {
        return std::all_of(items_.begin(), items_.end(), [&](const auto& r) { return !r || pred(*r.get()); });
    }

private:
    void Prune() { std::erase_if(items_, [](const auto& r) { return !r; }); }
    std::vector<engine::Ref<GridOccupant>> items_;
};

}  // namespace isle::world
