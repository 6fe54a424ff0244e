// The island's side of the building panels: the building kinds open these panels through it.
#pragma once
#include "world/seams/building_panel_services.h"

namespace isle::panels {

class PanelBuildingServices : public world::BuildingPanelServices {
public:
    void FishingUIInit(const std::string& idBuilding) override;
    bool FishingUIIsOpen() const override;
    void FishStallUIShow() override;
    bool FishStallUIIsOpen() const override;
    void SkyTradeUIShow() override;
    bool SkyTradeUIIsOpen() const override;
};

}  // namespace isle::panels
