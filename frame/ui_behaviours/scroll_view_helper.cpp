/*
 * Fits the view's height to its content and drives scripted scrolling. The full height is measured
 * one frame after Start, and Update does nothing until that value is positive. From then on Update
 * clamps the content's height to it and passes the result to the rect and the collider.
 * MakeElementVisible is a separate coroutine that moves the normalized scroll position frame by
 * frame, with user scrolling disabled meanwhile.
 */
#include "frame/ui_behaviours/scroll_view_helper.h"

#include <algorithm>

#include "engine/collider.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::frame {

namespace {
// Climbs the parent chain. A node counts as under itself, so the content's own rect is accepted
// too.
bool IsUnder(const engine::GameObject& node, const engine::GameObject& root) {
    for (const engine::GameObject* g = &node; g; g = g->parent())
        if (g == &root) return true;
    return false;
}
}  // namespace

void ScrollViewHelper::Awake() { scroll = gameObject().GetComponent<engine::ScrollRect>(); }

void ScrollViewHelper::Start() { StartCoroutine(MeasureOrigin()); }

engine::Task ScrollViewHelper::MeasureOrigin() {
    co_await engine::NextFrame{};
    if (auto* rt = gameObject().GetComponent<engine::RectTransform>())
        originScrollViewHeight = static_cast<int>(rt->size().y);
}

void ScrollViewHelper::Update() {
    if (!resize || !vertical || originScrollViewHeight <= 0) return;
    auto* c = content.get();
    if (!c) return;
    const int size = std::clamp(static_cast<int>(c->size().y), 0, originScrollViewHeight);
    if (auto* s = scroll.get()) {
        if (size < originScrollViewHeight) {
            // Short content is pinned to the top (1) before scrolling is turned off, so it cannot
            // stay stuck half scrolled.
            s->SetVerticalNormalizedPosition(1);
            s->vertical = false;
        } else {
            s->vertical = true;
        }
    }
    // The rect and collider are touched only when the clamped height changes.
    if (size == height) return;
    height = size;
    if (auto* rt = gameObject().GetComponent<engine::RectTransform>())
        rt->SetSize({rt->size().x, static_cast<float>(size)});
    if (auto* box = gameObject().GetComponent<engine::BoxCollider2D>()) {
        box->size.y = static_cast<float>(size);
        // Moves the box's centre down by half the height: 250 gives -125. The division is on
        // integers, so 251 also gives -125.
        box->offset.y = static_cast<float>(-size / 2);
    }
}

engine::Task ScrollViewHelper::MakeElementVisible(engine::Ref<engine::RectTransform> element) {
    auto* s = scroll.get();
    auto* contentRect = s ? s->content.get() : nullptr;
    if (!element || !contentRect || !IsUnder(element->gameObject(), contentRect->gameObject())) {
        engine::Log::Warn("ScrollViewHelper", "This transform is not a child of content!");
        co_return;
    }
    // The caller's host may outlive this component.
    engine::Ref<ScrollViewHelper> self(this);
    if (resize) {
        while (self && self->originScrollViewHeight == 0 && self->height != 0) co_await engine::NextFrame{};
        // A view shrunk below its full height already shows all its content, so there is nothing
        // to scroll.
        if (!self || self->height != self->originScrollViewHeight) co_return;
    }
    // The floor keeps the division in the step below finite when timeToVisible is 0.
    const float secondsPerSpan = std::max(timeToVisible, 0.001f);
    // Once the loops below begin to wait, only locals are read, so the scroll can finish without
    // this component.
    engine::Ref<engine::ScrollRect> view = scroll;
    if (!view) co_return;
    auto* viewportRect = view->viewport ? view->viewport.get() : gameObject().GetComponent<engine::RectTransform>();
    if (!viewportRect) co_return;
    const auto vp = viewportRect->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    view->SetEnabled(false);
    // One allowance shared by both loops, not one for each direction.
    float remaining = VISIBLE_ALLOWANCE_SECONDS;
    constexpr float SLACK = 0.01f;
    // One step: true while the element still lies beyond the edge and time remains.
    auto step = [&](bool beyond, bool horizontalAxis, float direction) {
        if (!view || !element || remaining <= 0 || !beyond) return false;
        const float dt = engine::Runtime::Current().time().deltaTime;
        // With timeToVisible 0.5 and 60 frames a second, each step moves 1/30 of the whole scroll
        // range.
        const float move = direction * dt / secondsPerSpan;
        if (horizontalAxis)
            view->SetHorizontalNormalizedPosition(view->horizontalNormalizedPosition() + move);
        else
            view->SetVerticalNormalizedPosition(view->verticalNormalizedPosition() + move);
        remaining -= dt;
        return true;
    };
    // A vanished element reports the viewport's own corners, which lie beyond no edge, so the
    // loops end and the view is enabled again.
    auto corners = [&] { return element ? element->GetWorldCorners() : vp; };
    if (horizontal) {
        while (step(corners()[0].x < vp[0].x - SLACK, true, -1)) co_await engine::NextFrame{};
        while (step(corners()[2].x > vp[2].x + SLACK, true, +1)) co_await engine::NextFrame{};
    } else if (vertical) {
        while (step(corners()[1].y > vp[1].y + SLACK, false, +1)) co_await engine::NextFrame{};
        while (step(corners()[0].y < vp[0].y - SLACK, false, -1)) co_await engine::NextFrame{};
    }
    if (auto* v = view.get()) v->SetEnabled(true);
}

void ScrollViewHelper::ReadFields(const nlohmann::json& f) {
    engine::ReadField(f, "horizontal", horizontal);
    engine::ReadField(f, "vertical", vertical);
    engine::ReadField(f, "timeToVisible", timeToVisible);
    engine::ReadField(f, "resize", resize);
}

}  // namespace isle::frame
