// The game's one look for its panels, from templates or built in code: plates, header, buttons, close,
// the dim behind a panel and the label colours. Installed as the engine's skin, so every sprite-less
// plate and every label that names no colour of its own takes it, and no panel is a white field.
#pragma once

#include "engine/math.h"
#include "engine/runtime.h"

namespace isle::ui {

struct UiTheme {
    static constexpr engine::Color PLATE{0.17f, 0.24f, 0.32f, 1};        // #2b3d52
    static constexpr engine::Color INNER_PLATE{0.25f, 0.34f, 0.45f, 1};  // cards and rows on a plate
    static constexpr engine::Color HEADER{0.09f, 0.43f, 0.53f, 1};
    static constexpr engine::Color BUTTON{0.20f, 0.55f, 0.26f, 1};
    static constexpr engine::Color CLOSE{0.78f, 0.22f, 0.17f, 1};
    static constexpr engine::Color DIM{0, 0, 0, 0.6f};
    static constexpr engine::Color FILL{0.93f, 0.66f, 0.16f, 1};
    static constexpr engine::Color LIGHT_TEXT{1, 1, 1, 1};
    static constexpr engine::Color DARK_TEXT{0.12f, 0.10f, 0.08f, 1};
    static constexpr engine::Color BACKING{0.08f, 0.11f, 0.16f, 0.88f};
    // The picture of a close button that has none: a cross on a round plate.
    static constexpr const char* CLOSE_PICTURE = "UI/Theme/theme_close";

    // Makes the theme the runtime's skin.
    static void Install(engine::Runtime& rt);
};

}  // namespace isle::ui
