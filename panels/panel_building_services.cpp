/*
 * Passes the island's requests to open a building's panel, or to ask whether it is open, on to the
 * panels themselves. Openers go through the panel's Instance() and hand ids and tab numbers on
 * unchanged, while most queries go through OpenNow. Nothing is stored here, so each answer
 * reflects the panel at the moment of the call.
 */
#include "panels/panel_building_services.h"

#include "panels/construction/building_ui.h"
#include "panels/fishing/fish_stall_ui.h"
#include "panels/fishing/fishing_ui.h"
#include "panels/panel_widgets.h"
#include "panels/production/cooking_ui.h"
#include "panels/production/crafting_ui.h"
#include "panels/production/salvage_ui.h"
#include "panels/trade/order_board_ui.h"
#include "panels/trade/sky_trade_ui.h"

namespace isle::panels {
namespace {
// A panel that does not exist yet counts as closed. The lookup is ExistingPopup, not the
// Instance() the openers use, and T needs an IsOpen() method.
template <class T>
bool OpenNow() {
    auto* p = ExistingPopup<T>();
    return p && p->IsOpen();
}
}  // namespace

// ---- production ----
void PanelBuildingServices::CookingUIInit(const std::string& id) { CookingUI::Instance()->Init(id); }
bool PanelBuildingServices::CookingUIIsOpen() const { return OpenNow<CookingUI>(); }
void PanelBuildingServices::CraftingUIInit(const std::string& idBuilding, const std::string& idItem) {
    CraftingUI::Instance()->Init(idBuilding, idItem);
}
bool PanelBuildingServices::CraftingUIIsOpen() const { return OpenNow<CraftingUI>(); }
void PanelBuildingServices::SalvageUIInit(const std::string& idBuilding) { SalvageUI::Instance()->Init(idBuilding); }
bool PanelBuildingServices::SalvageUIIsOpen() const { return OpenNow<SalvageUI>(); }

// ---- order board ----
void PanelBuildingServices::OrderBoardUIShowStatic() { OrderBoardUI::ShowStatic(); }
// The order board is asked through its own static call, so it does not pass through OpenNow.
bool PanelBuildingServices::OrderBoardUIIsOpen() const { return OrderBoardUI::IsOpen(); }

// ---- fishing, fish stall, sky trader ----
void PanelBuildingServices::FishingUIInit(const std::string& idBuilding) { FishingUI::Instance()->Init(idBuilding); }
bool PanelBuildingServices::FishingUIIsOpen() const { return OpenNow<FishingUI>(); }
void PanelBuildingServices::FishStallUIShow() { FishStallUI::Instance()->Show(); }
bool PanelBuildingServices::FishStallUIIsOpen() const { return OpenNow<FishStallUI>(); }
void PanelBuildingServices::SkyTradeUIShow() { SkyTradeUI::Instance()->Show(); }
bool PanelBuildingServices::SkyTradeUIIsOpen() const { return OpenNow<SkyTradeUI>(); }

// ---- build shop ----
void PanelBuildingServices::BuildingUIShow(int tab) { BuildingUI::Instance()->Show(tab); }
bool PanelBuildingServices::BuildingUIIsOpen() const { return OpenNow<BuildingUI>(); }

}  // namespace isle::panels
