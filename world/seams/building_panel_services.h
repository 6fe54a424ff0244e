// What the island calls of the building panels built later: the production, trade and build-shop
// panels (open and is-open), the build shop's hands, and the order sources of the scene. Per runtime;
// no-ops until then (no panel is ever open).
#pragma once
#include <memory>
#include <string>

#include "world/seams/runtime_service.h"

#include "engine/game_object.h"

namespace isle::world {

class BuildingPanelServices {
public:
    virtual ~BuildingPanelServices() = default;
    virtual void CookingUIInit(const std::string& /*id*/) {}
    virtual bool CookingUIIsOpen() const { return false; }
    virtual void CraftingUIInit(const std::string& /*idBuilding*/, const std::string& /*idItem*/) {}
    virtual bool CraftingUIIsOpen() const { return false; }
    virtual void SalvageUIInit(const std::string& /*idBuilding*/) {}
    virtual bool SalvageUIIsOpen() const { return false; }
    virtual void FishingUIInit(const std::string& /*idBuilding*/) {}
    virtual bool FishingUIIsOpen() const { return false; }
    virtual void OrderBoardUIShowStatic() {}
    virtual bool OrderBoardUIIsOpen() const { return false; }
    virtual void SkyTradeUIShow() {}
    virtual bool SkyTradeUIIsOpen() const { return false; }
    virtual void FishStallUIShow() {}
    virtual bool FishStallUIIsOpen() const { return false; }
    // The build shop on a tab: 0 buildings, 1 animals, 2 trees, 3 decorations.
    virtual void BuildingUIShow(int /*tab*/) {}
    virtual bool BuildingUIIsOpen() const { return false; }
    virtual void ShowHandAtBuilding(const std::string& /*id*/) {}
    virtual void ShowHandAtAnimal(const std::string& /*id*/) {}
    virtual void ShowHandAtTree(const std::string& /*id*/) {}

    static BuildingPanelServices& Get() { return RuntimeService<BuildingPanelServices>(); }
    // Installs the panels' side (tests: a recording fake).
    static void Set(std::shared_ptr<BuildingPanelServices> services) { SetRuntimeService(std::move(services)); }
};

// Scene object of an order source; the order panels' behaviour derives from it.
class OrderSourceObject : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "OrderSourceObject";
    std::string id;
    int unlockLevel = 0;
    // The source's arrival on the map; the tutorial calls it on an active source.
    virtual void Appear() {}
    void ReadFields(const nlohmann::json& fields) override;
};

}  // namespace isle::world
