// Height limit of skeletal actors.
#include "frame/animation/adjust_spine_height.h"

#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace isle::frame {

// Shrinks the actor once, at start, when its renderer is taller than the allowed share of the
// view. orthographicSize is half the view height, hence the factor 2. Multiplying the current
// scale keeps the actor's proportions, and smaller actors are left unchanged.
void AdjustSpineHeight::Start() {
    engine::Camera* cam = mainCamera ? mainCamera.get() : engine::Camera::main();
    auto* rend = gameObject().GetComponent<engine::Renderer>();
    if (!cam || !rend) {
        engine::Log::Warn("AdjustSpineHeight", gameObject().Path() + ": no camera or renderer to measure");
        return;
    }
    const float allowed = 2 * cam->orthographicSize * maxScreenHeightRatio;
    const float height = rend->bounds().height;
    if (height > allowed) {
        auto& scale = transform().localScale;
        scale = scale * (allowed / height);
    }
}

void AdjustSpineHeight::ReadFields(const nlohmann::json& f) { engine::ReadField(f, "maxScreenHeightRatio", maxScreenHeightRatio); }

}  // namespace isle::frame
