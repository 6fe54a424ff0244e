/*
 * Fills the callback slots of the map objects' link table, and two of the construction table's,
 * with lambdas over the real UI. A request from a map object thus reaches a bubble or panel
 * without the object naming its class, and a tap on a bubble travels back through Confirm to the
 * object that owns it. The lambdas capture nothing and look up their target on every call. Slots
 * that only ask or close treat a bubble or panel that isn't there as closed, idle or empty.
 */
#include "panels/object_ui_links.h"

#include "engine/ref.h"
#include "objects/animal/animal.h"
#include "objects/crop/farm.h"
#include "objects/decor/decoration.h"
#include "objects/loot.h"
#include "objects/mineral.h"
#include "objects/objects_links.h"
#include "panels/construction/construction_links.h"
#include "panels/construction/upgrade_decoration_ui.h"
#include "panels/farming/harvest_crop_ui.h"
#include "panels/farming/planting_ui.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"
#include "world/touch/touch_grid_controller.h"
#include "world/touch/touchable_grid_object.h"
#include "ui/fly/item_prop.h"
#include "ui/harvest/harvest_mineral_ui.h"
#include "ui/hud/ui_play.h"

namespace isle::panels {
namespace {

// The owner's confirmation: what a tap on its open bubble asks for.
void Confirm(engine::GameObject& owner) {
    // The first component found in this order takes the tap and the rest are skipped. An owner
    // with none of the three ignores it.
    if (auto* mineral = owner.GetComponent<objects::Mineral>()) return mineral->OnClickHarvest();
    if (auto* loot = owner.GetComponent<objects::Loot>()) return loot->OnClickHarvest();
    if (auto* farm = owner.GetComponent<objects::Farm>()) return farm->TryHarvest(true);
}

// The owner's bubble, built on first need when its template has none. Its click is bound to the
// owner once, however often it opens.
ui::HarvestMineralUI* Bubble(engine::GameObject& owner, bool build) {
    // The search has to include inactive children, because closing a bubble only deactivates it.
    // Otherwise the next Show would build a second bubble beside the hidden one.
    auto* bubble = owner.GetComponentInChildren<ui::HarvestMineralUI>(true);
    if (!bubble && build) bubble = ui::HarvestMineralUI::Build(owner);
    // An empty listener list is the mark of a bubble not bound yet, whether it came from a
    // template or from Build. A second listener would ask for the harvest twice on one tap.
    if (bubble && bubble->onClick.Count() == 0) {
        bubble->onClick.AddListener([target = engine::Ref<engine::GameObject>(&owner)] {
            if (engine::GameObject* o = target.get()) Confirm(*o);
        });
    }
    return bubble;
}

}  // namespace

void InstallObjectUiLinks() {
    auto& links = objects::ObjectsLinks::Get();
    links.HarvestMineralUIShow = [](engine::GameObject& owner, bool isUnlock, const data::CountObject& cost,
                                    int unlockLevel) { Bubble(owner, true)->Show(isUnlock, cost, unlockLevel); };
    // A closed bubble still exists, so finding one is not enough and its own active flag decides.
    links.HarvestMineralUIIsOpen = [](engine::GameObject& owner) {
        auto* bubble = Bubble(owner, false);
        return bubble && bubble->gameObject().activeSelf();
    };
    links.HarvestMineralUIOnClick = [](engine::GameObject& owner) {
        if (auto* bubble = Bubble(owner, false)) bubble->OnClick();
    };
    links.HarvestMineralUIDeactivate = [](engine::GameObject& owner) {
        if (auto* bubble = Bubble(owner, false)) bubble->gameObject().SetActive(false);
    };
    links.ItemPropSpawn = [](const std::vector<data::CountObject>& items, engine::GameObject& from, bool isOverlay) {
        ui::ItemProp::Spawn(items, from, isOverlay);
    };
    // What a rewarded placement pays: the remote "ads_reward" row, else the shipped one.
    links.GetAdsReward = [](const std::string& adsName) { return panels::GetAdsReward(adsName).intValue; };
    // The tapped object keeps the island's outline.
    links.SetLatestClickedObject = [](engine::GameObject& selected) {
        // An object without an outline component leaves the previously clicked one in place.
        if (auto* outlined = selected.GetComponent<world::IOutlineGridObject>())
            world::TouchGridController::SetLatestClickedObject(outlined);
    };
    links.UIPlayOnClickAddGem = [] {
        if (auto* hud = ui::UIPlay::Instance()) hud->OnClickAddGem();
    };
    // The plot's planting panel and the sickle.
    links.PlantingUIShow = [](objects::Farm& farm, const std::string& idItem) {
        if (auto* panel = panels::PlantingUI::Instance()) panel->Show(&farm.gameObject(), idItem);
    };
    links.PlantingUIIsPlanting = [] {
        auto* panel = panels::ExistingPopup<panels::PlantingUI>();
        return panel && panel->IsPlanting();
    };
    // An empty id is the answer when there is no planting panel.
    links.PlantingUICurrentPlantId = [] {
        auto* panel = panels::ExistingPopup<panels::PlantingUI>();
        return panel ? panel->CurrentPlantId : std::string();
    };
    links.PlantingUIOnClickClose = [] {
        if (auto* panel = panels::ExistingPopup<panels::PlantingUI>()) panel->OnClickClose();
    };
    links.HarvestCropUIShow = [] {
        if (auto* panel = panels::HarvestCropUI::Instance()) panel->Show();
    };
    links.HarvestCropUIIsHarvesting = [] {
        auto* panel = panels::ExistingPopup<panels::HarvestCropUI>();
        return panel && panel->IsHarvesting();
    };
    links.UpgradeDecorationUIInit = [](const std::string& typeId, engine::Vec2Int cell) {
        if (auto* panel = panels::UpgradeDecorationUI::Instance()) panel->Init(typeId, world::Cell{cell.x, cell.y});
    };
    // These two slots receive the world layer's base types, so each casts down to the objects'
    // class and does nothing when the cast fails.
    auto& construction = panels::ConstructionLinks::Get();
    construction.AnimalPlaySound = [](world::Animal& animal) {
        if (auto* a = dynamic_cast<objects::Animal*>(&animal)) a->PlaySound();
    };
    construction.DecorationLevelUp = [](world::Decoration& decoration) {
        if (auto* d = dynamic_cast<objects::Decoration*>(&decoration)) d->LevelUp();
    };
}

}  // namespace isle::panels
