/*
 * Places the active children in a row around the object's origin. OnEnable takes a list of the
 * children and forces a first layout; each Update then compares the child count and the active
 * count with the last ones seen, and returns early if neither changed. Layout relies on the active
 * count Update has just taken, so it must run after the counting.
 */
#include "frame/ui_behaviours/sprite_horizontal_layout.h"

#include "engine/scene.h"

namespace isle::frame {

void SpriteHorizontalLayout::OnEnable() {
    previousActiveChildCount = 0;
    childCount = static_cast<int>(gameObject().childCount());
    shouldUpdate = true;
    RebuildChildren();
}

void SpriteHorizontalLayout::RebuildChildren() {
    children.clear();
    for (auto& child : gameObject().children()) children.emplace_back(child.get());
}

void SpriteHorizontalLayout::Update() {
    if (static_cast<int>(gameObject().childCount()) != childCount) {
        childCount = static_cast<int>(gameObject().childCount());
        shouldUpdate = true;
        RebuildChildren();
    }
    currentActiveChildCount = 0;
    for (auto& c : children)
        if (c && c->activeSelf()) ++currentActiveChildCount;
    if (!shouldUpdate && !fullUpdate && currentActiveChildCount == previousActiveChildCount) return;
    Layout();
    if (!fullUpdate) previousActiveChildCount = currentActiveChildCount;
}

void SpriteHorizontalLayout::Layout() {
    const int anchor = static_cast<int>(alignment);
    // The anchor's number splits into row and column: LowerCenter is 7, so row 2 and column 1.
    const int row = anchor / 3, column = anchor % 3;
    const float y = row == 0 ? size.y * 0.5f : row == 1 ? 0.f : -size.y * 0.5f;
    const int n = currentActiveChildCount;
    currentIndex = 0;
    auto place = [&](engine::GameObject& child) {
        // The index advances only for active children, so hidden ones leave no gap.
        const float i = static_cast<float>(currentIndex++);
        // Left counts rightwards from the left edge, right counts leftwards from the right edge.
        // Centre spreads around 0: three children at spacing 2 land on -2, 0 and 2.
        float x = column == 0   ? spacing * i - size.x * 0.5f
                  : column == 1 ? spacing * ((1 - n) * 0.5f + i)
                                : size.x * 0.5f - spacing * i;
        auto& t = child.transform();
        t.localPosition = {x, y, t.position().z};
    };
    const int count = static_cast<int>(children.size());
    for (int k = 0; k < count; ++k) {
        auto& ref = children[reverseArrangement ? count - 1 - k : k];
        if (ref && ref->activeSelf()) place(*ref);
    }
    shouldUpdate = false;
}

void SpriteHorizontalLayout::ReadFields(const nlohmann::json& f) {
    engine::ReadField(f, "spacing", spacing);
    engine::ReadField(f, "size", size);
    int a = static_cast<int>(alignment);
    engine::ReadField(f, "alignment", a);
    // Checked before the cast, since Layout derives its row and column from the number.
    if (a < 0 || a > 8) throw engine::FieldError("field 'alignment' must be 0 to 8, not " + std::to_string(a));
    alignment = static_cast<TextAnchor>(a);
    engine::ReadField(f, "reverseArrangement", reverseArrangement);
    engine::ReadField(f, "fullUpdate", fullUpdate);
}

}  // namespace isle::frame
