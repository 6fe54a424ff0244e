// Corner arrows around a held object's footprint.
#include "frame/animation/corner_arrows_controller.h"

#include "engine/log.h"
#include "engine/tween.h"

namespace isle::frame {

// Frames a held object's footprint with up to four pulsing arrows. Show moves the controller to
// the footprint's centre before PlaceArrows runs, because the arrow offsets are measured from that
// position. Afterwards LateUpdate moves only the controller, and its child arrows come along. Hide
// drops the target and kills the tweens.
void CornerArrowsController::OnRegistration() {
    if (!cornerArrows.empty()) return;
    for (size_t i = 0; i < gameObject().childCount(); ++i) cornerArrows.emplace_back(gameObject().GetChild(i));
}

void CornerArrowsController::Start() { gameObject().SetActive(false); }

void CornerArrowsController::LateUpdate() {
    if (target) UpdatePosition();
}

void CornerArrowsController::Show(engine::GameObject& targetTransform, engine::Vec2 objectSize) {
    target = &targetTransform;
    size = objectSize;
    gameObject().SetActive(true);
    UpdatePosition();
    PlaceArrows();
}

void CornerArrowsController::Hide() {
    target.reset();
    for (auto& arrow : cornerArrows)
        if (auto* a = arrow.get()) engine::Tweens::Kill(a);
    gameObject().SetActive(false);
}

engine::Vec2Int CornerArrowsController::TargetCell() const {
    auto* t = target.get();
    if (!t) return {0, 0};
    auto& link = GridBuildSystemLink::Get();
    if (!link.WorldToCell) {
        engine::Log::Error("CornerArrowsController", "no build grid to place the arrows on");
        return {0, 0};
    }
    return link.WorldToCell(t->transform().position());
}

void CornerArrowsController::UpdatePosition() {
    const engine::Vec2Int cell = TargetCell();
    // Cell (3, 5) with size (2, 2) has its centre at (4, 6), which is world (-1, 2.5).
    gameObject().transform().SetPosition(CellToWorld(cell.x + size.x / 2, cell.y + size.y / 2));
}

void CornerArrowsController::PlaceArrows() {
    const engine::Vec2Int cell = TargetCell();
    const float x = static_cast<float>(cell.x), y = static_cast<float>(cell.y), w = size.x, h = size.y;
    const engine::Vec2 midpoints[4] = {{x, y + h / 2}, {x + w, y + h / 2}, {x + w / 2, y + h}, {x + w / 2, y}};
    const engine::Vec3 centre = gameObject().transform().position();
    for (size_t i = 0; i < 4 && i < cornerArrows.size(); ++i) {
        auto* arrow = cornerArrows[i].get();
        if (!arrow) continue;
        engine::Vec3 offset = CellToWorld(midpoints[i].x, midpoints[i].y) - centre;
        const float length = offset.Length();
        // Lengthens the offset by ARROW_PUSH_OUT without turning it, so 0.5 becomes 0.75. A
        // near-zero offset has no direction and would divide by zero.
        if (length >= 0.00001f) offset = offset + offset * (ARROW_PUSH_OUT / length);
        arrow->transform().localPosition = offset;
        // The old tween is stopped and the scale reset first, so a repeated Show does not start
        // its pulse from a half-grown arrow.
        engine::Tweens::Kill(arrow);
        arrow->transform().localScale = engine::Vec3::One();
        engine::Tweens::Scale(*arrow, PULSE_SCALE, animationDuration)
            .SetEase(engine::Ease::OutQuad)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

}  // namespace isle::frame
