// Canvas fitting by the screen's shape: narrow screens match the width, tall ones the height.
#pragma once
#include "engine/game_object.h"

namespace isle::frame {

class CanvasDynamicAdjust : public engine::Clonable<CanvasDynamicAdjust> {
public:
    // The scaler's width-or-height match for a screen of aspect width / height.
    static float MatchForAspect(float aspect);
    void Awake() override;
};

// Marks a panel that keeps clear of the safe area; it has no behaviour of its own.
class SafeAreaExcludePanel : public engine::Clonable<SafeAreaExcludePanel> {};

}  // namespace isle::frame
