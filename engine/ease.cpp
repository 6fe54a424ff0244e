// Easing curves (Penner's formulas).
#include "engine/ease.h"

#include <cmath>
#include <numbers>

namespace isle::engine {
namespace {
constexpr float PI = std::numbers::pi_v<float>;

// Four parabolas of the same steepness, each shifted to its own stretch of t and lifted so that
// its lowest point is one bounce's height. For t = 0.5 the second applies: t becomes 0.5 - 1.5 /
// 2.75 = -0.04545, and 7.5625 * t * t + 0.75 gives 0.765625.
float BounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

// The first test is a negated comparison so that a NaN also gives 0. `s` is read by the back
// curves only.
float EaseValue(Ease ease, float t, float s) {
    // The ends are exact whatever the curve's rounding, so a finished tween lands on its end value.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
        case Ease::InOutCubic: { float u = 1 - t; return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u; }
        case Ease::InSine: return 1 - std::cos(t * PI / 2);
        case Ease::OutSine: return std::sin(t * PI / 2);
        case Ease::InOutSine: return -(std::cos(PI * t) - 1) / 2;
        // The formula alone would start at 2^-10, about 0.001, and OutExpo would stop as far short
        // of 1; the early returns above hide both gaps.
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        // Dips below 0 before it rises: at t = 0.5 with s = 1.70158 it is 0.3376975 - 0.425395 =
        // -0.0876975.
        case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack: { float u = t - 1; return 1 + (s + 1) * u * u * u + s * u * u; }
        case Ease::InOutBack: {
            // Both halves use the same enlarged overshoot and meet at 0.5 when t is 0.5, whatever
            // `s` is.
            float s2 = s * 1.525f;
            if (t < 0.5f) { float u = 2 * t; return u * u * ((s2 + 1) * u - s2) / 2; }
            float u = 2 * t - 2;
            return (u * u * ((s2 + 1) * u + s2) + 2) / 2;
        }
        case Ease::OutBounce: return BounceOut(t);
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

std::string_view EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear: return "Linear";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InExpo: return "InExpo";
        case Ease::OutExpo: return "OutExpo";
        case Ease::InOutExpo: return "InOutExpo";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::InOutBack: return "InOutBack";
        case Ease::OutBounce: return "OutBounce";
    }
    return "?";
}

}  // namespace isle::engine
