// What the island calls of the HUD and the general panels built later. Per runtime; no-ops until then.
#pragma once
#include <memory>

#include "world/seams/runtime_service.h"

namespace isle::world {

class HudServices {
public:
    virtual ~HudServices() = default;
    virtual void InventoryUIShow() {}           // storage inventory on its first tab
    virtual void EnergyPanelShow() {}           // the energy popup, no close callback
    virtual void MapPopupPointToIsland(int /*mapId*/) {}
    virtual void UIPlayOnClickAddGem() {}       // the gem shop
    virtual void UIPlayOnClickBuildingIcon() {} // the build shop on tab 0

    static HudServices& Get() { return RuntimeService<HudServices>(); }
    // Installs the HUD's side (tests: a recording fake).
    static void Set(std::shared_ptr<HudServices> services) { SetRuntimeService(std::move(services)); }
};

}  // namespace isle::world
