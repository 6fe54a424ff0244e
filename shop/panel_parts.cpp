// Builders of the panels made in code.
#include "shop/panel_parts.h"

namespace isle::shop {

// Builds UI parts in code, with Part as the base of the rest. Label puts a text on a part made
// without an image, and AddGiftPreview fills a panel with one picture and one amount per slot,
// stored at the same index in its two lists.
engine::GameObject* Part(const std::string& name, engine::GameObject& parent, engine::Vec2 size, engine::Vec2 at,
                         bool image) {
    auto* go = engine::GameObject::Create(name, &parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetSize(size);
    rt->SetAnchoredPosition(at);
    if (image) go->AddComponent<engine::Image>();
    return go;
}

engine::Text* Label(const std::string& name, engine::GameObject& parent, engine::Vec2 size, engine::Vec2 at,
                    float fontSize) {
    auto* t = Part(name, parent, size, at, false)->AddComponent<engine::Text>();
    t->fontSize = fontSize;
    t->raycastTarget = false;
    return t;
}

frame::PopupGiftInfo* AddGiftPreview(engine::GameObject& parent, const std::string& name, int slots) {
    engine::GameObject* info = Part(name, parent, {360, 140}, {0, 0});
    auto* preview = info->AddComponent<frame::PopupGiftInfo>();
    for (int j = 0; j < slots; ++j) {
        // The row is centred for four slots, at -120, -40, 40 and 120; further slots run on to the
        // right.
        const float x = -120.0f + 80.0f * j;
        preview->imageGift.emplace_back(Part("imageGift" + std::to_string(j), *info, {64, 64}, {x, 15})->GetComponent<engine::Image>());
        preview->textGiftQuantity.emplace_back(Label("textGiftQuantity" + std::to_string(j), *info, {80, 30}, {x, -40}, 22));
    }
    info->SetActive(false);
    return preview;
}

}  // namespace isle::shop
