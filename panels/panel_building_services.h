// The panels' side of what the island's buildings open; one override per panel built.
#pragma once
#include "world/seams/building_panel_services.h"

namespace isle::panels {

class PanelBuildingServices : public world::BuildingPanelServices {
public:
    // ---- order board ----
    void OrderBoardUIShowStatic() override;
    bool OrderBoardUIIsOpen() const override;
};

}  // namespace isle::panels
