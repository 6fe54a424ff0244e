// The panels' side of what the island's buildings open: one override per panel built, installed once.
#pragma once
#include "world/seams/building_panel_services.h"

namespace isle::panels {

class PanelBuildingServices : public world::BuildingPanelServices {
public:
    // ---- production ----
    void CookingUIInit(const std::string& id) override;
    bool CookingUIIsOpen() const override;
    void CraftingUIInit(const std::string& idBuilding, const std::string& idItem) override;
    bool CraftingUIIsOpen() const override;
    void SalvageUIInit(const std::string& idBuilding) override;
    bool SalvageUIIsOpen() const override;
    // ---- order board ----
    void OrderBoardUIShowStatic() override;
    bool OrderBoardUIIsOpen() const override;
    // ---- fishing, fish stall, sky trader ----
    void FishingUIInit(const std::string& idBuilding) override;
    bool FishingUIIsOpen() const override;
    void FishStallUIShow() override;
    bool FishStallUIIsOpen() const override;
    void SkyTradeUIShow() override;
    bool SkyTradeUIIsOpen() const override;
    // ---- build shop ----
    void BuildingUIShow(int tab) override;
    bool BuildingUIIsOpen() const override;
};

}  // namespace isle::panels
