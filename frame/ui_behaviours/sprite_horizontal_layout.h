// Lines up the active children of a world-space object in a row, re-laid only when the children or
// their visibility change (or every frame with fullUpdate).
#pragma once
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace isle::frame {

// Nine-way anchor, row by row.
enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class SpriteHorizontalLayout : public engine::Clonable<SpriteHorizontalLayout> {
public:
    float spacing = 0;
    engine::Vec2 size;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool reverseArrangement = false;
    bool fullUpdate = false;

    std::vector<engine::Ref<engine::GameObject>> children;
    int previousActiveChildCount = 0;
    int currentActiveChildCount = 0;
    int currentIndex = 0;
    int childCount = 0;
    bool shouldUpdate = false;

    void OnEnable() override;
    void Update() override;
    void ReadFields(const nlohmann::json& f) override;

private:
    void RebuildChildren();
    void Layout();
};

}  // namespace isle::frame
