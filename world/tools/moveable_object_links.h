// What the zone clean-up calls of the movable objects, which land later: `canMove` and
// `UpdatePosition` (the new cell into the object's saved state). Per runtime. Until they are filled,
// every registered grid object counts as movable and a move that cannot be saved is logged.
#pragma once
#include <functional>

namespace isle::world {

class GridObject;

struct MoveableObjectLinks {
    std::function<bool(const GridObject& object)> canMove;
    std::function<void(GridObject& object)> UpdatePosition;

    static MoveableObjectLinks& Get();
};

}  // namespace isle::world
