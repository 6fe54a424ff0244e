// Easing curves for tweens: progress 0..1 in, eased progress out (exactly 0 at 0 and 1 at 1).
#pragma once
#include <string_view>

namespace isle::engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    OutBounce,
};

// The usual overshoot of the back eases.
inline constexpr float DEFAULT_OVERSHOOT = 1.70158f;

// t is clamped to 0..1; `overshoot` only matters for the back eases.
float EaseValue(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT);
std::string_view EaseName(Ease ease);

}  // namespace isle::engine
