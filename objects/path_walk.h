// PathWalk: a walk along world points in straight segments at a constant speed, stepped by its
// walker's Update; the characters and the animals walk their paths with it.
#pragma once
#include <functional>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

namespace isle::objects {

struct PathWalk {
    bool active = false;
    std::vector<engine::Vec3> points;
    size_t next = 1;  // the point being walked to
    float speed = 0;
    std::function<void()> onReach;

    // With fewer than two points the walker is already there: `reach` runs at once.
    void Start(std::vector<engine::Vec3> pts, float unitsPerSecond, std::function<void()> reach);
    void Stop() { *this = {}; }
    // Moves `t` by speed × dt; `onTurn` gets the next segment at each waypoint passed, `onReach` runs
    // once at the end (after the walk reads as finished, so it may start another).
    void Step(engine::Transform& t, float dt, const std::function<void(engine::Vec3)>& onTurn);
};

}  // namespace isle::objects
