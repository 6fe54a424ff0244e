// Stepping a walk along its points.
#include "objects/path_walk.h"

namespace isle::objects {

void PathWalk::Start(std::vector<engine::Vec3> pts, float unitsPerSecond, std::function<void()> reach) {
    if (pts.size() < 2) {
        // The old walk is cleared before the callback runs, so a walk started from inside `reach`
        // is not wiped afterwards.
        Stop();
        if (reach) reach();
        return;
    }
    *this = {true, std::move(pts), 1, unitsPerSecond, std::move(reach)};
}

void PathWalk::Step(engine::Transform& t, float dt, const std::function<void(engine::Vec3)>& onTurn) {
    if (!active) return;
    float budget = speed * dt;
    engine::Vec3 at = t.position();
    while (next < points.size()) {
        const engine::Vec3 target = points[next];
        const float dist = (target - at).Length();
        // A budget of 5 with the point 3 away reaches it and spends the other 2 on the next
        // segment.
        if (dist > budget) {
            if (dist > 0) at = at + (target - at) * (budget / dist);
            t.SetPosition(at);
            return;
        }
        budget -= dist;
        at = target;
        t.SetPosition(at);
        if (next + 1 < points.size() && onTurn) onTurn(points[next + 1] - target);
        ++next;
    }
    // Stop resets onReach too, so the callback is moved out first and called last.
    auto reach = std::move(onReach);
    Stop();
    if (reach) reach();
}

}  // namespace isle::objects
