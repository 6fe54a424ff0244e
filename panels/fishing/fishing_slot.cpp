/*
 * Shows a fishing item's icon and owned count in a slot, hands its clicks to a callback, and
 * describes a tool in a bubble placed over its slot. Init comes first on both types, as it stores
 * the id that later calls use.
 */
#include "panels/fishing/fishing_slot.h"

#include "data/wrappers/data_wrapper_item.h"
#include "frame/game_utils.h"
#include "panels/fishing/fishing_ui.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"

namespace isle::panels {

void FishingSlot::Init(const std::string& id, std::function<void(FishingSlot*, bool)> click) {
    ID = id;
    onClick = std::move(click);
    // The picture may come a frame later: the icon stays shown to take it.
    if (auto* i = icon.get()) i->gameObject().SetActive(true);
    PanelFrameLinks::Get().LoadIcon(id, icon.get());
    SetText(textAmount, std::to_string(Owned()));
}

int FishingSlot::Owned() const { return data::DataWrapperItem::GetItem(ID); }

void FishingSlot::OnClick() {
    if (onClick) onClick(this, true);
}

void FishingSlot::AddItem(const std::string& id) {
    // Adds to the given id, not the slot's ID, and leaves textAmount as it was; Init writes the
    // count again.
    data::DataWrapperItem::AddItem(id, 1, false);
    SaveData();
}

void FishingToolDetails::Init(FishingSlot& slot) {
    // Without this, reopening within the 2 s delay would let the earlier countdown shrink the new
    // bubble.
    if (autoClose_.Valid()) autoClose_.Kill();
    ToolId = slot.ID;
    transform().SetPosition(slot.transform().position());
    SetText(nameText, frame::GameUtils::GetTranslateText("name_" + ToolId));
    SetText(descriptionText, frame::GameUtils::GetTranslateText("des_" + ToolId));
    gameObject().SetActive(true);
    engine::Tweens::Kill(&gameObject());
    transform().localScale = {};
    engine::Tweens::Scale(gameObject(), 1, 0.25f).SetEase(engine::Ease::OutBack);
    engine::Ref<FishingToolDetails> self(this);
    // Both tweens start now; the delay holds this one until 2 s, so the bubble is gone at about
    // 2.25 s.
    autoClose_ = engine::Tweens::Scale(gameObject(), 0, 0.25f).SetEase(engine::Ease::InBack).SetDelay(2).OnComplete([self] {
        if (auto* d = self.get()) d->gameObject().SetActive(false);
    });
}

void FishingToolDetails::OnClickFind() {
    auto& map = PanelMapLinks::Get();
    if (map.FindSource) map.FindSource(ToolId, true);
    if (auto* ui = ExistingPopup<FishingUI>()) ui->Close();
}

void FishingToolDetails::Reset() {
    ToolId.clear();
    gameObject().SetActive(false);
}

}  // namespace isle::panels
