// Small builders of the panels made in code: a part with its rectangle, a label, and the reward preview
// with its picture and amount slots.
#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/ui_widgets.h"
#include "frame/popup/popup_gift_info.h"

namespace isle::shop {

// A child `name` of `parent`, `size` large, centred `at` from its parent's centre; with an Image unless asked not to.
engine::GameObject* Part(const std::string& name, engine::GameObject& parent, engine::Vec2 size, engine::Vec2 at,
                         bool image = true);
// A text part that takes no touches.
engine::Text* Label(const std::string& name, engine::GameObject& parent, engine::Vec2 size, engine::Vec2 at,
                    float fontSize = 30);
// A hidden reward preview `name` with `slots` pictures and amounts in a row.
frame::PopupGiftInfo* AddGiftPreview(engine::GameObject& parent, const std::string& name, int slots = 4);

}  // namespace isle::shop
