// Small builders of the live events' code templates: a sized part, a label, a picture and a button.
#pragma once
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/ui_widgets.h"
#include "events/card_ui_parts.h"

namespace isle::events::parts {

// The panels' window and row plates.
constexpr engine::Color WINDOW{0.12f, 0.13f, 0.18f, 0.95f}, ROW{0.2f, 0.22f, 0.3f, 1};

using card_ui::Part;

inline engine::Text* Label(const std::string& name, engine::GameObject* under, engine::Vec2 size, engine::Vec3 at,
                           int fontSize = 28) {
    return card_ui::Label(name, under, size, at, static_cast<float>(fontSize));
}

inline engine::Image* Picture(const std::string& name, engine::GameObject* under, engine::Vec2 size, engine::Vec3 at,
                              const std::string& sprite) {
    auto* i = Part(name, under, size, at)->AddComponent<engine::Image>();
    if (!sprite.empty()) i->SetSprite(engine::Sprite{sprite, size});
    return i;
}

inline engine::Image* Plate(const std::string& name, engine::GameObject* under, engine::Vec2 size, engine::Vec3 at,
                            engine::Color color) {
    auto* i = Part(name, under, size, at)->AddComponent<engine::Image>();
    i->color = color;
    return i;
}

// A picture named after its sprite under `folder` that runs `onClick` when tapped (bound later when empty).
inline engine::Button* Button(const std::string& name, engine::GameObject* under, engine::Vec2 size, engine::Vec3 at,
                              const std::string& folder, std::function<void()> onClick) {
    engine::Image* image = Picture(name, under, size, at, folder + "/" + name);
    auto* b = image->gameObject().AddComponent<engine::Button>();
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return b;
}

}  // namespace isle::events::parts
