// The layout helpers of the map objects' code-built panels.
#include "objects/panel_layout.h"

namespace isle::objects {

// An existing rectangle is reused, so a second call moves and resizes the part instead of adding
// another. The anchors stay as they are.
engine::RectTransform* Lay(engine::GameObject& go, engine::Vec2 size, engine::Vec2 at) {
    auto* rect = go.GetComponent<engine::RectTransform>();
    if (!rect) rect = go.AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    go.transform().localPosition = {at.x, at.y, 0};
    return rect;
}

void Stretch(engine::GameObject& go) {
    // Lay's zero size and default zero offset leave the anchors alone to decide the area.
    engine::RectTransform* rect = Lay(go, {0, 0});
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
}

engine::Image* Plate(engine::GameObject& go, engine::Color color) {
    auto* image = go.GetComponent<engine::Image>();
    if (!image) image = go.AddComponent<engine::Image>();
    image->color = color;
    return image;
}

void Dim(engine::GameObject& panel) {
    Stretch(panel);
    // Each call creates another "background" child, so a second call on the same panel would
    // darken it twice.
    engine::GameObject* dim = engine::GameObject::Create("background", &panel);
    dim->SetAsFirstSibling();
    Stretch(*dim);
    Plate(*dim, PANEL_DIM);
}

void Label(engine::Text* text, engine::Vec2 size, engine::Vec2 at, float fontSize) {
    // A null text is skipped, so a caller may pass an optional label unchecked.
    if (!text) return;
    Lay(text->gameObject(), size, at);
    text->fontSize = fontSize;
    text->raycastTarget = false;
}

}  // namespace isle::objects
