/*
 * Runs a drag-to-harvest overlay: when a held finger leaves the picker, a cutter image appears and
 * tracks the finger until release. CutterPickerExit reports the exit, Update handles presses and
 * releases, and the visibility of propCutter is itself the harvesting state, so no separate flag
 * has to be kept in step. CropTutorialGuard is asked wherever the overlay would close or hide its
 * picker.
 */
#include "panels/farming/harvest_crop_ui.h"

#include "engine/input.h"
#include "engine/tween.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"

namespace isle::panels {
namespace {
bool OverPicker(engine::Vec2 screen, const engine::GameObject* picker) {
    // The parents of a hit are walked too, so a touch on a child of the picker counts as on it;
    // with no picker the answer is false.
    for (auto* hit : engine::UiRaycastAll(screen))
        for (auto* g = hit; g && picker; g = g->parent())
            if (g == picker) return true;
    return false;
}
}  // namespace

bool CropTutorialGuard() {
    return PanelQuestLinks::Get().Active() == "tt0_1_11" && engine::Runtime::Current().prefs().GetInt("count_crop", 0) < 4;
}

void HarvestCropUI::Show() {
    gameObject().SetActive(true);
    SetShown(popupCutter, true);
    SetShown(guidePanel, false);
    SetShown(propCutter, false);
    if (auto* picker = popupCutter.get()) {
        // A closing tween may still be running on the picker and would fight the opening one over
        // its scale.
        engine::Tweens::Kill(picker);
        picker->transform().localScale = {};
        engine::Tweens::Scale(*picker, 1, 0.5f).SetEase(engine::Ease::OutBack);
    }
}

bool HarvestCropUI::IsHarvesting() const { return Shown(propCutter); }

void HarvestCropUI::OnPointerExitCutter() {
    // A pointer that leaves without being held down must not start a cut.
    if (!engine::Input::Current().GetPointer()) return;
    SetShown(propCutter, true);
    if (!CropTutorialGuard()) SetShown(popupCutter, false);
}

void HarvestCropUI::OnClickClose() {
    if (CropTutorialGuard()) return;
    auto* picker = popupCutter.get();
    if (!picker) {
        gameObject().SetActive(false);
        return;
    }
    engine::Ref<HarvestCropUI> self(this);
    engine::Tweens::Scale(*picker, 0, 0.5f).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (auto* ui = self.get()) ui->gameObject().SetActive(false);
    });
}

void HarvestCropUI::Update() {
    auto& input = engine::Input::Current();
    engine::Vec2 finger = input.pointerPosition();
    if (input.GetPointerUp()) {
        if (IsHarvesting()) {
            // Hidden before the follow step below, so the cutter does not move again on the
            // release frame.
            SetShown(propCutter, false);
            if (!CropTutorialGuard()) gameObject().SetActive(false);
        } else {
            // A release without a cut is a tap: over the picker it shows the guide, elsewhere it
            // hides it.
            SetShown(guidePanel, OverPicker(finger, popupCutter.get()));
        }
    } else if (input.GetPointerDown() && !OverPicker(finger, popupCutter.get())) {
        OnClickClose();
    }
    if (auto* cutter = propCutter.get(); cutter && cutter->activeSelf()) {
        auto& map = PanelMapLinks::Get();
        cutter->transform().SetPosition(map.ScreenToOverlay ? map.ScreenToOverlay(finger) : engine::Vec3{finger.x, finger.y, 0});
    }
}

engine::GameObject* HarvestCropUI::BuildTemplate(engine::GameObject* parent) {
    auto* root = MakeNode(parent, "HarvestCropUI", {1080, 1920});
    root->AddComponent<engine::Canvas>();
    auto* ui = root->AddComponent<HarvestCropUI>();
    // The picker and the cutter that follows the finger carry the cutter's picture, not a bare box.
    auto* picker = MakeImage(root, "PopupCutter", {200, 200});
    picker->sprite = engine::Sprite{"UI/Popup/PopupCutter", {}};
    ui->popupCutter = &picker->gameObject();
    ui->popupCutter->AddComponent<CutterPickerExit>()->panel = ui;
    auto* cutter = MakeImage(root, "PropCutter", {120, 120});
    cutter->sprite = engine::Sprite{"UI/Popup/PropCutter", {}};
    ui->propCutter = &cutter->gameObject();
    ui->guidePanel = MakeNode(root, "GuidePanel", {400, 200});
    return root;
}

}  // namespace isle::panels
