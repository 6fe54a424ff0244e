/*
 * Turns a dirty flag into a single frame of enabled layout components. Raising the flag does no
 * work itself: the next Update switches the group and fitter on and arms shouldDeactivate, and the
 * Update after that switches them off.
 */
#include "frame/ui_behaviours/layout_group_helper.h"

namespace isle::frame {

void LayoutGroupHelper::Start() { StartCoroutine(StartUp()); }

engine::Task LayoutGroupHelper::StartUp() {
    layoutGroup = gameObject().GetComponent<engine::LayoutGroup>();
    fitter = gameObject().GetComponent<engine::ContentSizeFitter>();
    if (!layoutGroup) {
        gameObject().SetActive(false);
        co_return;
    }
    co_await engine::NextFrame{};
    Switch(false);
}

void LayoutGroupHelper::Update() {
    // Must come before the dirty test, or it would undo the switch-on within the same Update. With
    // both flags set, the components end up on for one more frame.
    if (shouldDeactivate) {
        shouldDeactivate = false;
        Switch(false);
    }
    if (isDirty) {
        isDirty = false;
        Switch(true);
        shouldDeactivate = true;
    }
}

void LayoutGroupHelper::Switch(bool on) {
    if (auto* g = layoutGroup.get()) g->SetEnabled(on);
    if (auto* f = fitter.get()) f->SetEnabled(on);
}

void LayoutGroupHelper::ReadFields(const nlohmann::json& f) {
    engine::ReadField(f, "shouldDeactivate", shouldDeactivate);
    engine::ReadField(f, "isDirty", isDirty);
}

void LayoutGroupElementHelper::MarkDirty() {
    if (auto* helper = gameObject().GetComponentInParent<LayoutGroupHelper>(true)) helper->SetDirty();
}

}  // namespace isle::frame
