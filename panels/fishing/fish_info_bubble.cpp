/*
 * Holds the opening, closing and touch rules of the two fish bubbles. The bubble's node carries
 * the tasks while its body is what scales and hides. Each bubble lends its own close handle,
 * through which a reopening cancels a close that has not yet begun.
 */
#include "panels/fishing/fish_info_bubble.h"

#include "engine/input.h"
#include "engine/tween.h"
#include "engine/ui_widgets.h"
#include "panels/fishing/fish_stall_ui.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"

namespace isle::panels {
namespace {
// A null target matches nothing, so callers may pass a keeper that does not exist.
bool Under(engine::GameObject* hit, const engine::GameObject* target) {
    for (auto* g = hit; g && target; g = g->parent())
        if (g == target) return true;
    return false;
}

engine::Task CloseNextFrame(engine::Ref<engine::GameObject> body, engine::TaskId* pending) {
    // By waiting first, the task clears the handle after CloseFishBubble has stored it.
    co_await engine::NextFrame{};
    *pending = 0;
    auto* b = body.get();
    if (!b) co_return;
    engine::Tweens::Scale(*b, 0, 0.25f).SetEase(engine::Ease::InBack).OnComplete([body] {
        if (auto* g = body.get()) g->SetActive(false);
    });
}
}  // namespace

void OpenFishBubble(engine::Component& bubble, engine::GameObject* body, float x, float y, engine::TaskId& pendingClose) {
    if (pendingClose) bubble.StopCoroutine(pendingClose);
    pendingClose = 0;
    // A shrink already running has no task left to stop; left alive, it would end by hiding the
    // reopened body.
    engine::Tweens::Kill(body);
    bubble.transform().SetPosition({x - 0.75f, y, 0});
    bubble.gameObject().SetActive(true);
    if (!body) return;
    body->SetActive(true);
    body->transform().localScale = {};
    engine::Tweens::Scale(*body, 1, 0.25f).SetEase(engine::Ease::OutBack);
}

void CloseFishBubble(engine::Component& bubble, const engine::Ref<engine::GameObject>& body, engine::TaskId& pendingClose) {
    if (pendingClose) bubble.StopCoroutine(pendingClose);
    pendingClose = 0;
    // The task clears the handle it lives in; the bubble outlives its own tasks.
    pendingClose = bubble.StartCoroutine(CloseNextFrame(body, &pendingClose));
}

void FindFishSource(engine::Component& bubble, const std::string& id, const engine::Ref<engine::GameObject>& body) {
    auto& map = PanelMapLinks::Get();
    if (map.FindSource) map.FindSource(id, true);
    // Keep this lambda free of captures: the closure dies with this statement, while its coroutine
    // is still waiting.
    bubble.StartCoroutine([]() -> engine::Task {
        co_await engine::NextFrame{};
        if (auto* stall = ExistingPopup<FishStallUI>()) stall->Close();
    }());
    SetShown(body, false);
}

void PopFishWidget(engine::GameObject& widget) {
    widget.transform().localScale = {0.8f, 0.8f, 0.8f};
    engine::Tweens::Scale(widget, 1, 0.5f).SetEase(engine::Ease::OutBounce);
}

bool TouchClosesFishBubble(const engine::Ref<engine::GameObject>& body, std::initializer_list<engine::GameObject*> keepers) {
    auto& input = engine::Input::Current();
    if (!Shown(body) || !input.GetPointerDown()) return false;
    for (auto* hit : engine::UiRaycastAll(input.pointerPosition()))
        for (auto* keeper : keepers)
            if (Under(hit, keeper)) return false;
    return true;
}

}  // namespace isle::panels
