#include "panels/panel_building_services.h"

#include "panels/fishing/fish_stall_ui.h"
#include "panels/fishing/fishing_ui.h"
#include "panels/panel_widgets.h"
#include "panels/trade/sky_trade_ui.h"

namespace isle::panels {
namespace {
template <class T>
bool OpenNow() {
    auto* p = ExistingPopup<T>();
    return p && p->IsOpen();
}
}  // namespace

void PanelBuildingServices::FishingUIInit(const std::string& idBuilding) { FishingUI::Instance()->Init(idBuilding); }
bool PanelBuildingServices::FishingUIIsOpen() const { return OpenNow<FishingUI>(); }

void PanelBuildingServices::FishStallUIShow() { FishStallUI::Instance()->Show(); }
bool PanelBuildingServices::FishStallUIIsOpen() const { return OpenNow<FishStallUI>(); }

void PanelBuildingServices::SkyTradeUIShow() { SkyTradeUI::Instance()->Show(); }
bool PanelBuildingServices::SkyTradeUIIsOpen() const { return OpenNow<SkyTradeUI>(); }

}  // namespace isle::panels
