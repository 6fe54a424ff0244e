// Small builders of the card screens' templates: a sized part, a label, a picture, a button calling a
// method of the screen's component while it lives.
#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"

namespace isle::events::card_ui {

inline engine::GameObject* Part(const std::string& name, engine::GameObject* under, engine::Vec2 size, engine::Vec3 at) {
    auto* p = engine::GameObject::Create(name, under);
    p->AddComponent<engine::RectTransform>()->sizeDelta = size;
    p->transform().localPosition = at;
    return p;
}

inline engine::Text* Label(const std::string& name, engine::GameObject* under, engine::Vec2 size, engine::Vec3 at,
                           float fontSize = 30) {
    auto* text = Part(name, under, size, at)->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    return text;
}

// A picture of the catalogue's "UI/Cards/<name>" (pictures.json lists it by name).
inline engine::Image* Picture(const std::string& name, engine::GameObject* under, engine::Vec2 size, engine::Vec3 at) {
    auto* image = Part(name, under, size, at)->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprite{"UI/Cards/" + name, size});
    return image;
}

inline engine::Image* Panel(const std::string& name, engine::GameObject* under, engine::Vec2 size, engine::Vec3 at,
                            engine::Color color) {
    auto* image = Part(name, under, size, at)->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

template <class T, class F>
engine::Button* Button(const std::string& name, engine::GameObject* under, engine::Vec2 size, engine::Vec3 at, T* owner,
                       F onClick) {
    engine::GameObject* b = &Picture(name, under, size, at)->gameObject();
    auto* button = b->AddComponent<engine::Button>();
    engine::Ref<T> ref(owner);
    button->onClick.AddListener([ref, onClick] {
        if (T* o = ref.get()) onClick(*o);
    });
    return button;
}

}  // namespace isle::events::card_ui
