// What the buildings open.
#include "panels/panel_building_services.h"

#include "panels/trade/order_board_ui.h"

namespace isle::panels {

// ---- order board ----
void PanelBuildingServices::OrderBoardUIShowStatic() { OrderBoardUI::ShowStatic(); }
bool PanelBuildingServices::OrderBoardUIIsOpen() const { return OrderBoardUI::IsOpen(); }

}  // namespace isle::panels
