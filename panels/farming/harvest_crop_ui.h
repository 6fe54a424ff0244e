// The crop harvest overlay: drag the cutter out of its picker and every ripe plot under the finger is
// cut; the farm tutorial keeps it open until it has counted four harvests.
#pragma once
#include "engine/ui_pointer_events.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"

namespace isle::panels {

class HarvestCropUI : public frame::BasePopup<HarvestCropUI> {
public:
    engine::Ref<engine::GameObject> select, popupCutter, propCutter, guidePanel;

    void Show();
    // The cutter image is out: the plots under the finger are harvested.
    bool IsHarvesting() const;
    void OnClickClose();
    void OnPointerExitCutter();
    void Update() override;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

// The picker's pointer exit, bound to its overlay's OnPointerExitCutter.
class CutterPickerExit : public engine::Component, public engine::IPointerExitHandler {
public:
    engine::Ref<HarvestCropUI> panel;
    void OnPointerExit(const engine::PointerEventData&) override {
        if (auto* p = panel.get()) p->OnPointerExitCutter();
    }
};

// The farm tutorial holds the overlay open until it has counted four harvests.
bool CropTutorialGuard();

}  // namespace isle::panels
