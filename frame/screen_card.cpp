/*
 * Builds a full-screen card out of engine UI objects and keeps hold of the three parts that change
 * later: the group, the bar's fill and the text line. Build creates the tree once under the owner,
 * and the card's user then passes the current values to Show, as the loading and intro screens do
 * in each LateUpdate. The title, backdrop and colours stay as built.
 */
#include "frame/screen_card.h"

#include <algorithm>

namespace isle::frame {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

// Anchors are fractions of the parent. When both are the same point, `size` is the element's own
// size; when they span the parent, it is added to the parent's size, so {0, 0} fills it.
RectTransform* Place(GameObject& go, Vec2 anchorMin, Vec2 anchorMax, Vec2 size) {
    auto* rect = go.AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->sizeDelta = size;
    return rect;
}

engine::Text* Label(GameObject& parent, const char* name, Vec2 at, Vec2 size, float fontSize) {
    auto* go = GameObject::Create(name, &parent);
    Place(*go, at, at, size);
    auto* text = go->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->raycastTarget = false;
    return text;
}

}  // namespace

ScreenCard ScreenCard::Build(GameObject& owner, const std::string& backdropKey, const std::string& title,
                             int sortingOrder) {
    auto* root = GameObject::Create("ScreenCard", &owner);
    Place(*root, {0, 0}, {1, 1}, {0, 0});
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    ScreenCard card;
    // The whole card hangs below this group, so one alpha fades every part together.
    card.group_ = root->AddComponent<engine::CanvasGroup>();

    // An opaque ground, so nothing of the screen before it shows through; title, picture and bar each
    // in a band of their own.
    auto* ground = GameObject::Create("Ground", root);
    Place(*ground, {0, 0}, {1, 1}, {0, 0});
    auto* groundImage = ground->AddComponent<engine::Image>();
    groundImage->color = {0.11f, 0.27f, 0.42f, 1};
    groundImage->raycastTarget = false;

    auto* backdrop = GameObject::Create("Backdrop", root);
    Place(*backdrop, {0.5f, 0.47f}, {0.5f, 0.47f}, {360, 360});
    auto* picture = backdrop->AddComponent<engine::Image>();
    picture->SetSprite(engine::Sprite{backdropKey, {}});
    picture->raycastTarget = false;

    Label(*root, "Title", {0.5f, 0.8f}, {900, 160}, 110)->SetText(title);

    auto* track = GameObject::Create("Bar", root);
    Place(*track, {0.5f, 0.2f}, {0.5f, 0.2f}, {720, 44});
    auto* trackImage = track->AddComponent<engine::Image>();
    trackImage->color = {0.1f, 0.1f, 0.15f, 0.8f};
    trackImage->raycastTarget = false;
    auto* fill = GameObject::Create("Fill", track);
    // Stretched over the 720 by 44 track with -8 on each axis, the fill measures 712 by 36 and
    // leaves a 4 unit rim.
    Place(*fill, {0, 0}, {1, 1}, {-8, -8});
    card.bar_ = fill->AddComponent<engine::Image>();
    card.bar_->color = {0.98f, 0.82f, 0.25f, 1};
    card.bar_->fillAmount = 0;
    card.bar_->raycastTarget = false;

    card.line_ = Label(*root, "Line", {0.5f, 0.13f}, {1000, 140}, 40);
    return card;
}

// A part that is not there is skipped. The fill is held between 0 and 1, so 1.2 shows a full bar;
// `alpha` is passed on as given.
void ScreenCard::Show(float barFill, const std::string& line, float alpha) const {
    if (group_) group_->alpha = alpha;
    if (bar_) bar_->fillAmount = std::clamp(barFill, 0.f, 1.f);
    if (line_) line_->SetText(line);
}

}  // namespace isle::frame
