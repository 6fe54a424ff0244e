/*
 * Fills the shop's decoration tab and runs the purchase chain behind its rows. The tab builds its
 * rows once and refreshes them whenever it is enabled; a click closes the shop and starts a
 * placement. Payment happens on confirm, not on click, and a paid confirm schedules the next
 * placement through the building manager. The tab's `currentDecorationElement` is the shared state
 * that keeps the chain alive: a row continues only while it is still the current one, so clearing
 * that reference ends the chain.
 */
#include "panels/construction/decoration_tab.h"

#include "data/config/config_wrapper_decoration.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/log.h"
#include "frame/game_utils.h"
#include "objects/decor/decoration.h"
#include "ui/storage/unlock_level_sort.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"
#include "world/building_manager.h"
#include "world/map/map_manager.h"
#include "world/map_objects/decoration.h"
#include "world/map_objects/map_object_links.h"

namespace isle::panels {
namespace {
constexpr const char* COIN = "ss_003";
// Seconds between the appearance of neighbouring rows.
constexpr float ROW_STEP = 0.05f;

// Answers null when no shop exists yet, so callers check the result before use.
TabDecoration* Tab() {
    auto* ui = BuildingUI::Existing();
    return ui ? ui->TabOf<TabDecoration>(NotiController::BuyDecor) : nullptr;
}
}  // namespace

ShopPlacement DecorationPlacement(const std::string& id, std::function<void(objects::Decoration&)> before) {
    ShopPlacement place{id, world::Decoration::TYPE_NAME};
    // The callback outlives this call, so it holds its own copy of the id and takes over `before`.
    // An object of another type is logged and skips `before`, but its placement is not stopped
    // here.
    place.beforePlacement = [id, before = std::move(before)](world::MoveableObject& object) {
        if (auto* d = dynamic_cast<objects::Decoration*>(&object)) before(*d);
        else engine::Log::Error("BuildingUI", "template " + id + " is no decoration; placed without a state");
    };
    return place;
}

void DecorationElement::InitData(const data::DecorationData& row) {
    data = row;
    // Both pictures are cleared first, so the row does not keep showing an earlier sprite while
    // the new icons load.
    if (auto* img = icon.get()) img->SetSprite(std::nullopt);
    if (auto* img = iconCost.get()) img->SetSprite(std::nullopt);
    PanelFrameLinks::Get().LoadIcon(data.id, icon.get());
    PanelFrameLinks::Get().LoadIcon(data.cost.id, iconCost.get());
    SetText(textPrice, std::to_string(data.cost.countValue));
}

// One stored copy and two on the map count as 3. Without a map the stored copies alone are
// counted.
int DecorationElement::Copies() const {
    auto* map = world::MapManager::Instance();
    return data::DataWrapperStorage::GetObjectInStorage(data.id).countValue +
           (map ? int(map->GetAllDecorOnMapById(data.id).size()) : 0);
}

// Counts afresh, whereas `isOverLimit` holds the answer from the last Init.
bool DecorationElement::CheckOverLimit() const { return Copies() >= data.maxQuantity; }

// `delay` is shared by all rows of the tab: a shown row uses it as its start time, and the tab
// advances it afterwards. InitData must have run before, because the limit and unlock level come
// from `data`.
void DecorationElement::Init(float& delay) {
    const int total = Copies();
    isOverLimit = total >= data.maxQuantity;
    if (isOverLimit) {
        gameObject().SetActive(false);
        // Cancels the step the tab adds after this call, so a hidden row leaves no gap: 0.30
        // becomes 0.25 here and 0.30 again for the next row.
        delay -= ROW_STEP;
        return;
    }
    gameObject().SetActive(true);
    SetText(textName, frame::GameUtils::GetTranslateText("name_" + data.id));
    // A row above the player's level stays visible, with its lock panel and a disabled button.
    const bool unlocked = data::DataWrapperInfo::Level() >= data.unlockLevel;
    SetShown(lockPanel, !unlocked);
    SetShown(unlockPanel, unlocked);
    if (auto* b = button.get()) b->SetInteractable(unlocked);
    SetText(textRequire, frame::GameUtils::GetTranslateText("Level_", {std::to_string(data.unlockLevel)}));
    SetText(textQuantity, std::to_string(total) + "/" + std::to_string(data.maxQuantity));
    SetShown(noti, engine::Runtime::Current().prefs().GetInt("decor_noti_" + data.id, 0) == 1);
    Appear(delay);
}

void DecorationElement::OnClick() {
    const bool affordable = data::DataWrapperItem::GetItem(data.cost.id) >= data.cost.countValue;
    if (affordable && !isOverLimit) {
        // Set before the placement starts, because the delayed repeat compares its row with this
        // reference.
        if (auto* tab = Tab()) tab->currentDecorationElement = this;
        SpawnDecoration();
        if (auto* ui = BuildingUI::Existing()) ui->Close(false);
        return;
    }
    ShopPlacement::SendToShop(data.cost.id == COIN);
}

// Starts one placement, free of charge until confirmed. PayAndRepeat comes back here for the next
// copy, so this must not depend on the shop being open.
void DecorationElement::SpawnDecoration() {
    ShopPlacement place = DecorationPlacement(data.id, [](objects::Decoration& d) { d.UpdateLevel(); });
    engine::Ref<DecorationElement> self(this);
    place.onConfirm = [self] {
        if (auto* row = self.get()) row->PayAndRepeat();
    };
    // Hooked up before the placement starts, so the placement bar can end the chain from its first
    // moment.
    if (auto& bar = world::MapObjectLinks::Get().moveObjectUI) bar->StopCurrentBuilding = &DecorationElement::StopCurrentBuilding;
    place.Start();
}

// Pays for the confirmed copy first, then judges the next one by what is left. With 2 items at a
// price of 1, the first confirm leaves 1 and repeats; the second leaves 0 and stops.
void DecorationElement::PayAndRepeat() {
    ShopPlacement::Price(data.cost.id, data.cost.countValue, "buy_decoration_" + data.id, "DecorationElement")();
    if (data::DataWrapperItem::GetItem(data.cost.id) < data.cost.countValue || CheckOverLimit()) return;
    // The row is hidden with the shop; the map's build manager carries the delay.
    auto* manager = world::BuildingManager::Instance();
    // The copy is already paid for at this point; without a manager just the repeat is dropped.
    if (!manager) return;
    engine::Ref<DecorationElement> self(this);
    manager->Invoke("SpawnDecoration", REPEAT_DELAY, [self] {
        auto* tab = Tab();
        // Checked again when the delay ends, since the chain may have been stopped or another row
        // made current in the meantime.
        if (auto* row = self.get(); row && tab && tab->currentDecorationElement.get() == row) row->SpawnDecoration();
    });
}

// Ends the chain only if this row owns it, while StopCurrentBuilding ends it whichever row is
// current.
void DecorationElement::StopContinuousBuilding() {
    if (auto* tab = Tab(); tab && tab->currentDecorationElement.get() == this) tab->currentDecorationElement = nullptr;
}

void DecorationElement::StopCurrentBuilding() {
    if (auto* tab = Tab()) tab->currentDecorationElement = nullptr;
}

DecorationElement* DecorationElement::Build(engine::GameObject* parent) {
    const ShopCardParts c = BuildShopCard(parent, "DecorationElement");
    auto* row = c.card->AddComponent<DecorationElement>();
    row->icon = c.icon;
    row->iconCost = c.priceIcon;
    // The inherited `priceIcon` and `iconCost` refer to the same image.
    row->priceIcon = row->iconCost;
    row->textName = c.name;
    row->textQuantity = c.quantity;
    row->textPrice = c.price;
    row->textRequire = c.required;
    row->unlockPanel = c.unlocked;
    row->lockPanel = c.lock;
    row->noti = c.badge;
    row->button = c.button;
    // A reference rather than a raw pointer, so a click arriving after the row is gone does
    // nothing.
    engine::Ref<DecorationElement> self(row);
    row->button->onClick.AddListener([self] {
        if (auto* r = self.get()) r->OnClick();
    });
    return row;
}

void TabDecoration::OnEnable() {
    // Guards against a second set of rows when the tab is shown again; the refresh below runs each
    // time.
    if (!spawned_) {
        spawned_ = true;
        std::vector<const data::DecorationData*> rows;
        for (const data::DecorationData* d : data::ConfigWrapperDecoration::GetUniqueDecorations())
            if (d && d->canBuy) rows.push_back(d);
        for (const data::DecorationData* d : ui::SortByUnlockLevel(rows, [](const data::DecorationData* d) { return d->unlockLevel; })) {
            auto* row = DecorationElement::Build(elementHolder ? elementHolder.get() : &gameObject());
            row->gameObject().name = "DecorationElement_" + d->id;  // a player picks a row by what it shows
            // Copies the config row into the element, which Init needs further down.
            row->InitData(*d);
            elements.emplace_back(d->id, row);
            spawnIds.push_back(d->id);
        }
    }
    if (auto* s = scrollRect.get()) s->SetHorizontalNormalizedPosition(0);
    // The first visible row appears at 0.30 s, the second at 0.35 s, and so on.
    float delay = 0.3f;
    for (auto& [id, row] : elements)
        if (auto* r = row.get()) {
            r->Init(delay);
            delay += ROW_STEP;
        }
}

// Null means either that the id has no row, as for a decoration that cannot be bought, or that its
// row object is gone.
DecorationElement* TabDecoration::Row(const std::string& id) const {
    for (auto& [rowId, row] : elements)
        if (rowId == id) return row.get();
    return nullptr;
}

}  // namespace isle::panels
