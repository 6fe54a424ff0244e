/*
 * Does the colour arithmetic of the skin, blending layers and rating how well two colours stand
 * apart, and fetches the current runtime's skin.
 */
#include "engine/ui_skin.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime.h"

namespace isle::engine {

UiSkin& UiSkin::Current() {
    return Runtime::Current().Get<UiSkin>();
}

namespace {
float Linear(float channel) {
    const float c = std::clamp(channel, 0.f, 1.f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
}  // namespace

float Luminance(Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float Contrast(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    // The added 0.05 keeps the ratio finite on black: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color Over(Color top, Color under) {
    const float a = std::clamp(top.a, 0.f, 1.f);
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

}  // namespace isle::engine
