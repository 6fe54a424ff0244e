// The crop harvest overlay: drag the cutter out of its picker and every ripe plot under the finger is
// cut; the farm tutorial keeps it open until it has counted four harvests.
#pragma once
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

// The farm tutorial holds the overlay open until it has counted four harvests.
bool CropTutorialGuard();

}  // namespace isle::panels
