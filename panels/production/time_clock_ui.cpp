// Clock list of the crafting panel.
#include "panels/production/time_clock_ui.h"

#include "data/config/config_wrapper_item.h"
#include "data/wrappers/data_wrapper_item.h"
#include "frame/game_utils.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"
#include "panels/production/crafting_ui.h"

namespace isle::panels {

// Needs id to be set beforehand. An id without a config row shows "0m" instead of failing.
void TimeClockElement::Init() {
    SetText(textName, frame::GameUtils::GetTranslateText("name_" + id));
    const data::ToolData* row = data::ConfigWrapperItem::GetToolData(id);
    SetText(textInfo, std::to_string(row ? row->reducedTime : 0) + "m");
    UpdateAmount();
}

void TimeClockElement::UpdateAmount() { SetText(textAmount, std::to_string(data::DataWrapperItem::GetItem(id))); }

// Both links are checked before either is used, so without one of them the press does nothing.
void TimeClockElement::ClickFind() {
    auto& objects = PanelObjectLinks::Get();
    if (!objects.ArrowFindShow || !objects.GetCharacter) return;
    objects.ArrowFindShow(objects.GetCharacter(FIND_CHARACTER), 0);
}

// The crafting panel does the spending; without one nothing is used. The count is read again in
// both cases.
void TimeClockElement::OnClickUse() {
    if (auto* ui = CraftingUI::Existing()) ui->OnClickUseClockItem(id);
    UpdateAmount();
}

// Refreshes each row's name, time and count on every opening, skipping rows that no longer exist.
void TimeClockUI::Init() {
    gameObject().SetActive(true);
    for (auto& e : elements)
        if (auto* el = e.get()) el->Init();
}

}  // namespace isle::panels
