// A picture drawn in the world: the sprite, its tint and its place in the sorting order.
#pragma once
#include <optional>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ui_widgets.h"

namespace isle::engine {

class SpriteRenderer : public Clonable<SpriteRenderer> {
public:
    std::optional<Sprite> sprite;
    Color color = Color::White();
    int sortingOrder = 0;
};

}  // namespace isle::engine
