// The rectangles and plates of the panels the map objects build in code: a finger reaches a part of a
// panel only where it has a rectangle and a picture.
#pragma once
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"

namespace isle::objects {

// The narrowest canvas a screen makes is 942 units wide: a panel's body stays within it.
inline constexpr engine::Color PANEL_DIM{0, 0, 0, 0.6f};
inline constexpr engine::Color PANEL_PLATE{0.12f, 0.13f, 0.18f, 0.94f};
inline constexpr engine::Color PANEL_ROW{0.24f, 0.26f, 0.34f, 1};
inline constexpr engine::Color PANEL_BUTTON{0.22f, 0.62f, 0.3f, 1};
inline constexpr engine::Color PANEL_CLOSE{0.7f, 0.25f, 0.25f, 1};

// A rectangle of `size` at `at` from the parent's middle.
engine::RectTransform* Lay(engine::GameObject& go, engine::Vec2 size, engine::Vec2 at = {});
// A rectangle covering the parent's, whatever the screen.
void Stretch(engine::GameObject& go);
// A plain picture of `color` that takes the finger.
engine::Image* Plate(engine::GameObject& go, engine::Color color);
// The full-screen dim that keeps the island from taking the taps beside a panel's body: drawn first.
void Dim(engine::GameObject& panel);
// Words laid on a part; they let the finger through to what is under them.
void Label(engine::Text* text, engine::Vec2 size, engine::Vec2 at, float fontSize);
inline void Label(const engine::Ref<engine::Text>& text, engine::Vec2 size, engine::Vec2 at, float fontSize) {
    Label(text.get(), size, at, fontSize);
}

}  // namespace isle::objects
