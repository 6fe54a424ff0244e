/*
 * Sets the canvas scaler's match once, on Awake, from the current screen's aspect; without a
 * scaler or a positive height it leaves things as they are.
 */
#include "frame/ui_behaviours/canvas_dynamic_adjust.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/ui_widgets.h"

namespace isle::frame {

float CanvasDynamicAdjust::MatchForAspect(float aspect) {
    // The match jumps here: exactly 16:9 still takes the ramp below and gives 0.5, anything wider
    // gives 1.
    if (aspect > 16.f / 9.f) return 1;
    return std::clamp((aspect - 4.f / 3.f) / 0.8888889f, 0.f, 1.f);
}

void CanvasDynamicAdjust::Awake() {
    auto* scaler = gameObject().GetComponent<engine::CanvasScaler>();
    const auto& screen = engine::Screen::Current();
    if (!scaler || screen.height <= 0) return;
    scaler->matchWidthOrHeight = MatchForAspect(static_cast<float>(screen.width) / static_cast<float>(screen.height));
}

}  // namespace isle::frame
