// Where a finger finds a part of a panel built in code: its rectangle, and a picture that takes the touch.
#pragma once
#include "engine/game_object.h"
#include "engine/ui_widgets.h"

namespace isle::shop {

inline engine::GameObject& Place(engine::GameObject& part, engine::Vec2 at, engine::Vec2 size, bool image = true) {
    auto* rect = part.GetComponent<engine::RectTransform>();
    if (!rect) rect = part.AddComponent<engine::RectTransform>();
    rect->SetSize(size);
    rect->SetAnchoredPosition(at);
    if (image && !part.GetComponent<engine::Image>()) part.AddComponent<engine::Image>();
    return part;
}

}  // namespace isle::shop
