// Small helpers the panels' templates and logic use over the engine's widgets.
#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"

namespace isle::panels {

// A child object with a rectangle (size in pixels, centred on the parent).
engine::GameObject* MakeNode(engine::GameObject* parent, const std::string& name, engine::Vec2 size = {100, 100});
engine::Text* MakeText(engine::GameObject* parent, const std::string& name);
engine::Text* MakeText(engine::GameObject* parent, const std::string& name, engine::Vec2 size, float fontSize);
// Makes the object's rectangle cover its parent's, whatever the screen.
void Stretch(engine::GameObject& go);
engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, engine::Vec2 size = {100, 100});

// The panels' plates: a panel's body, and a row or card on it, which white words read on. The body hides
// what lies under it (fog clouds too), so its cards stand out from it on any island.
constexpr engine::Color PANEL_PLATE{0.12f, 0.13f, 0.18f, 1};
constexpr engine::Color ROW_PLATE{0.24f, 0.26f, 0.34f, 1};
// A plate of `color` under `parent`, at `at` from its middle.
engine::Image* MakePlate(engine::GameObject* parent, const std::string& name, engine::Vec2 size, engine::Vec2 at,
                         engine::Color color = ROW_PLATE);
// Gives an object a picture from the picture table's "UI/Popup/" keys (the object's name when empty).
engine::Image* ShowPicture(engine::GameObject& go, const std::string& key = {});
// Puts an object at `at` from its parent's middle, with a rectangle of `size` when given.
void Place(engine::GameObject& go, engine::Vec2 at, engine::Vec2 size = {});
// Words and an image laid at `at` on a part: they take no tap, so the part under them does.
engine::Text* MakeLabel(engine::GameObject* parent, const std::string& name, engine::Vec2 size, float fontSize, engine::Vec2 at);
engine::Image* MakeIcon(engine::GameObject* parent, const std::string& name, engine::Vec2 size, engine::Vec2 at);

// The ad's time-cut bar of a queue panel (the workshop's, the salvage yard's): a plate at `at` whose tap
// calls the panel's `OnClickReduceTime`, with its label.
template <class Panel>
void MakeReduceTimeBar(engine::GameObject* body, Panel* ui, engine::Vec2 size, engine::Vec2 at) {
    auto* reduce = MakePlate(body, "BtnReduceTime", size, at, {0.2f, 0.45f, 0.7f, 1});
    ui->btnReduceTime = &reduce->gameObject();
    ui->textReduceTime = MakeText(ui->btnReduceTime.get(), "TextReduceTime", {size.x - 20, 60}, 30);
    ui->textReduceTime->raycastTarget = false;
    reduce->gameObject().template AddComponent<engine::Button>()->onClick.AddListener([self = engine::Ref<Panel>(ui)] {
        if (auto* u = self.get()) u->OnClickReduceTime();
    });
}

// Activation of an object that may be gone.
inline void SetShown(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}
template <class C>
void SetShown(const engine::Ref<C>& c, bool on) {
    if (auto* p = c.get()) p->gameObject().SetActive(on);
}
inline bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
template <class C>
bool Shown(const engine::Ref<C>& c) {
    return c && c->gameObject().activeSelf();
}
inline void SetText(const engine::Ref<engine::Text>& t, std::string text) {
    if (auto* p = t.get()) p->SetText(std::move(text));
}

}  // namespace isle::panels

#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"

namespace isle::panels {

// The popup's instance when it has been made; never makes one.
template <class T>
T* ExistingPopup() {
    auto& reg = frame::PopupRegistry::Get();
    auto it = reg.instances.find(typeid(T));
    return it == reg.instances.end() ? nullptr : dynamic_cast<T*>(it->second.get());
}

// Adds (on) or removes (off) a bus subscriber for each type; nothing without a bus.
void Subscribe(frame::IMessageHandle* handler, std::initializer_list<frame::QenMessageType> types, bool on);

}  // namespace isle::panels
