/*
 * Both popup methods work on the image of the first child and do nothing without it; the click
 * hook shows the current popup instance, if there is one.
 */
#include "frame/ui_behaviours/test_components.h"

#include "engine/tween.h"
#include "engine/ui_widgets.h"

namespace isle::frame {

namespace {
engine::Image* FirstChildImage(engine::GameObject& go) {
    auto* child = go.GetChild(0);
    return child ? child->GetComponent<engine::Image>() : nullptr;
}
}  // namespace

void TestPopup::Initialize() {
    if (auto* image = FirstChildImage(gameObject())) image->color = {0, 1, 0, 1};
}

void TestPopup::Show() {
    auto* image = FirstChildImage(gameObject());
    if (!image) return;
    auto& go = image->gameObject();
    // Starts at zero so the tween has something to grow; OutBack overshoots full size before
    // settling.
    go.transform().localScale = {0, 0, 0};
    engine::Tweens::Scale(go, 1.f, 0.5f).SetEase(engine::Ease::OutBack);
}

void Test::OnClick() {
    if (auto* p = TestPopup::Instance()) p->Show();
}

}  // namespace isle::frame
