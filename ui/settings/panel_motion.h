// The grow-in and shrink-out every panel of the settings family plays on its `popup` transform, and
// the small builders their templates share.
#pragma once
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"

namespace isle::ui {

// Shows `panel` and grows `popup` from 0 to 1 (back-out), then runs `then`.
void PopIn(engine::GameObject& panel, engine::GameObject& popup, float seconds = 0.5f, std::function<void()> then = {});
// Stops `popup`'s animation, shrinks it to 0 (back-in), then hides `panel` and runs `then`.
void PopOut(engine::GameObject& panel, engine::GameObject& popup, std::function<void()> then = {},
            float seconds = 0.5f);

// PopIn, hiding the HUD and the quest list beneath the panel.
void PopInOverHud(engine::GameObject& panel, engine::GameObject& popup, std::function<void()> then = {});
// PopOut, then the HUD and the quest list come back before `then` runs.
void PopOutToHud(engine::GameObject& panel, engine::GameObject& popup, std::function<void()> then = {});
// Shows or hides the HUD and the quest list under a full-screen panel.
void SetHudShown(bool shown);
// The HUD's half of it, for callers that move the quest list apart.
void SetUIPlayShown(bool shown);
// Shows or hides an optional part of a panel.
void SetShown(const engine::Ref<engine::GameObject>& part, bool shown);
// The toast with the translation of `key`.
void ShowToast(const std::string& key);

// Plays a panel's opening sound when the audio manager is up.
void PlayAppear(const std::string& clip);

// The family's panels fit the smallest canvas of a phone held either way (942 x 1080 units).
inline constexpr engine::Vec2 PLATE_SIZE{860, 1000};

// Gives `part` its rectangle, `size` large, centred `at` from its parent's centre.
engine::GameObject& Place(engine::GameObject& part, engine::Vec2 size, engine::Vec2 at);
// A child `name` of `parent` holding a button that runs `onClick`, for a caller that places it itself.
engine::Button* AddButton(engine::GameObject& parent, const std::string& name, std::function<void()> onClick);
// A child `name` of `parent` holding a button that runs `onClick`, placed, with the picture of `sprite`
// (a plate when empty) and, when `labelKey` is given, its translation written on it.
engine::Button* AddButton(engine::GameObject& parent, const std::string& name, std::function<void()> onClick,
                          engine::Vec2 size, engine::Vec2 at, const std::string& sprite = {},
                          const std::string& labelKey = {});
// The panel's close in the plate's top-right corner.
engine::Button* AddCloseButton(engine::GameObject& plate, std::function<void()> onClick);
// A label that takes no touches, placed.
engine::Text* AddLabel(engine::GameObject& parent, const std::string& name, engine::Vec2 size, engine::Vec2 at,
                       const std::string& key = {}, float fontSize = 40);
// A child `name` of `parent` holding a T.
template <class T>
T* AddChild(engine::GameObject& parent, const std::string& name) {
    return engine::GameObject::Create(name, &parent)->AddComponent<T>();
}
// The screen-wide shade behind a panel, which takes the touches meant for what lies beneath it.
void MakeBackdrop(engine::GameObject& panel);
// The plate of a panel, PLATE_SIZE large in the middle.
void MakePlate(engine::GameObject& popup, engine::Vec2 size = PLATE_SIZE);
// A panel object `name` under `parent` carrying T, with its animated "Popup" child in `popup`.
template <class T>
T* BuildPanel(engine::GameObject* parent, const std::string& name) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>();
    auto* panel = go->AddComponent<T>();
    panel->popup = engine::GameObject::Create("Popup", go);
    return panel;
}
// BuildPanel for a panel that stands over the whole screen: its backdrop behind, its popup a plate in the
// middle.
template <class T>
T* BuildPlatePanel(engine::GameObject* parent, const std::string& name) {
    auto* panel = BuildPanel<T>(parent, name);
    MakeBackdrop(panel->gameObject());
    MakePlate(*panel->popup);
    return panel;
}
// Runs `fn` on the panel while it lives (for button listeners).
template <class T>
std::function<void()> OnPanel(T* panel, void (T::*fn)()) {
    return [ref = engine::Ref<T>(panel), fn] {
        if (auto* p = ref.get()) (p->*fn)();
    };
}

}  // namespace isle::ui
