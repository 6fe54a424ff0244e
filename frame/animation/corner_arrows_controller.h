// CornerArrowsController: the four pulsing arrows around the footprint of the map object being placed
// or moved. It follows the object after every frame's updates.
#pragma once
#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/runtime.h"
#include "engine/scene_singleton.h"

namespace isle::frame {

// What the arrows ask of the island's build grid (a later subsystem fills it at start-up).
struct GridBuildSystemLink {
    std::function<engine::Vec2Int(engine::Vec3 world)> WorldToCell;
    static GridBuildSystemLink& Get() { return engine::Runtime::Current().Get<GridBuildSystemLink>(); }
};

class CornerArrowsController : public engine::SceneSingleton<CornerArrowsController> {
public:
    static constexpr float ARROW_PUSH_OUT = 0.25f;  // world units beyond the edge midpoint
    static constexpr float PULSE_SCALE = 1.2f;

    // Children of the controller; 4 used. Unset, the controller's children in order.
    std::vector<engine::Ref<engine::GameObject>> cornerArrows;
    float animationDuration = 0.25f;
    engine::Ref<engine::GameObject> target;
    engine::Vec2 size;

    void OnRegistration() override;
    void Start() override;
    void LateUpdate() override;

    void Show(engine::GameObject& targetTransform, engine::Vec2 objectSize);
    void Hide();

    // The map's isometric plane: cell (cx, cy) lies at ((cx - cy) * 0.5, (cx + cy) * 0.25, 0).
    static engine::Vec3 CellToWorld(float cx, float cy) { return {(cx - cy) * 0.5f, (cx + cy) * 0.25f, 0}; }

private:
    engine::Vec2Int TargetCell() const;
    void UpdatePosition();
    void PlaceArrows();
};

}  // namespace isle::frame
