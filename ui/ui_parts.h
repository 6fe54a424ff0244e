// Small helpers the UI components share: a part found by its path below an object, and the fade of a
// canvas group.
#pragma once
#include <string>

#include "engine/tween.h"
#include "engine/ui_widgets.h"

namespace isle::ui {

// The T on the object at `path` below `root`; null when either is missing.
template <class T>
T* FindPart(engine::GameObject& root, const std::string& path) {
    engine::GameObject* go = engine::FindBelow(root, path);
    return go ? go->GetComponent<T>() : nullptr;
}

// Fills `out` from the object at `path` below `root` unless a builder already set it.
template <class T>
void BindPart(engine::GameObject& root, const std::string& path, engine::Ref<T>& out) {
    if (!out) out = engine::Ref<T>(FindPart<T>(root, path));
}
inline void BindPart(engine::GameObject& root, const std::string& path, engine::Ref<engine::GameObject>& out) {
    if (!out) out = engine::Ref<engine::GameObject>(engine::FindBelow(root, path));
}

// Fades the group's alpha to `to`; the tween ends with the group.
inline engine::Tween FadeGroup(engine::CanvasGroup& group, float to, float seconds) {
    engine::Ref<engine::CanvasGroup> ref(&group);
    return engine::Tweens::To(
        &group, [ref] { return ref ? ref->alpha : 0.0f; },
        [ref](float a) {
            if (ref) ref->alpha = a;
        },
        to, seconds);
}

}  // namespace isle::ui
