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
