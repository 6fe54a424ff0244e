// Build shop panel, its building and storage tabs and their rows.
#include "panels/construction/building_ui.h"

#include <algorithm>

#include "data/config/config_wrapper_building.h"
#include "data/config/config_wrapper_decoration.h"
#include "data/config/config_wrapper_level.h"
#include "data/wrappers/data_wrapper_decoration.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_plant.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/touch_input_gate.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "objects/decor/decoration.h"
#include "panels/construction/animal_tree_tabs.h"
#include "panels/construction/construction_links.h"
#include "panels/construction/decoration_tab.h"
#include "panels/construction/shop_placement.h"
#include "ui/storage/unlock_level_sort.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"
#include "world/map/map_manager.h"
#include "world/map_objects/building_object.h"
#include "world/isometric_path_finding.h"
#include "world/map_objects/farm.h"
#include "world/map_objects/map_object_links.h"

namespace isle::panels {
namespace {
using frame::GameUtils;
// Seconds between one card's appearing and the next. HouseElement::Init takes one step back when
// it hides its row, so it must use the same value as the tab's loop.
constexpr float ROW_STEP = 0.05f;
constexpr const char* COIN = "ss_003";
// The tab index as an int, for comparing with the loops over uiGroups. On maps other than 0 it is
// the one tab offered.
constexpr int TREE_TAB = NotiController::Tree;

std::string Translate(const std::string& key) { return GameUtils::GetTranslateText(key); }
std::string LevelLabel(int level) { return GameUtils::GetTranslateText("Level_", {std::to_string(level)}); }

// The unlock level a storage entry sorts by: its level-1 building or decoration row.
int StoredUnlockLevel(const data::StoreObject& entry) {
    // rfind with position 0 looks at the first character alone, so this asks whether the id starts
    // with b. Every other id, an empty one included, is looked up as a decoration. An entry
    // without a row gets 0 and sorts to the front.
    if (entry.id.rfind('b', 0) == 0) {
        const data::BuildingData* row = data::ConfigWrapperBuilding::GetBuildingData(entry.id, 1);
        return row ? row->unlockLevel : 0;
    }
    const data::DecorationData* row = data::ConfigWrapperDecoration::GetDecorationData(entry.id, 1, "");
    return row ? row->unlockLevel : 0;
}
}  // namespace

// ---- cards ----

namespace {
// A part of a card that takes no tap, so the card's plate under it does.
template <class G>
G* Quiet(G* g) {
    g->raycastTarget = false;
    return g;
}
}  // namespace

// With priced false, priceIcon and price stay empty, so a caller must not use them. With coinPrice
// false the price icon is made without a picture, and the row has to load one, as the animal row
// does from its cost.
ShopCardParts BuildShopCard(engine::GameObject* parent, const std::string& name, bool priced, bool coinPrice) {
    // From the top: the picture, the name, the count, the level a locked card waits for, the price.
    const engine::Vec2 size = ShopCardParts::SIZE;
    // Leaves 5 units free on each side of the card.
    const float w = size.x - 10;
    ShopCardParts c;
    auto* plate = MakePlate(parent, name, size, {}, ROW_PLATE);
    c.card = &plate->gameObject();
    c.button = c.card->AddComponent<engine::Button>();
    // The plate is the card's one tap target: the pictures and plates laid over it are made not to
    // take taps.
    c.button->targetGraphic = plate;
    // Lit under the price while the card can be bought.
    c.unlocked = &Quiet(MakePlate(c.card, "BgUnlock", {w, 56}, {0, -118}, {0.22f, 0.5f, 0.3f, 1}))->gameObject();
    c.icon = Quiet(MakeImage(c.card, "Icon", {110, 110}));
    Place(c.icon->gameObject(), {0, 95});
    c.name = MakeLabel(c.card, "TextName", {w, 36}, 24, {0, 18});
    c.quantity = MakeLabel(c.card, "TextQuantity", {w, 30}, 22, {0, -22});
    if (priced) {
        c.priceIcon = Quiet(MakeImage(c.card, "IconCost", {40, 40}));
        if (coinPrice) ShowPicture(c.priceIcon->gameObject(), "coinIcon");
        Place(c.priceIcon->gameObject(), {-50, -118});
        c.price = MakeLabel(c.card, "TextPrice", {110, 44}, 26, {20, -118});
    }
    // Greys the card; what it waits for stands on it.
    c.lock = &Quiet(MakePlate(c.card, "LockObj", size, {}, {0.36f, 0.36f, 0.4f, 0.6f}))->gameObject();
    auto* padlock = Quiet(ShowPicture(*MakeNode(c.lock, "Lock", {56, 56}), "lockIcon"));
    // The padlock stands in the top right corner, 36 units in from both edges; the badge takes the
    // top left corner.
    Place(padlock->gameObject(), {size.x / 2 - 36, size.y / 2 - 36});
    // A child of the cover, so the text goes away with it when the card is unlocked.
    c.required = MakeLabel(c.lock, "Required", {w, 30}, 22, {0, -62});
    c.badge = &Quiet(ShowPicture(*MakeNode(c.card, "NewNoti", {36, 36}), "notiEnergy"))->gameObject();
    Place(*c.badge, {-size.x / 2 + 24, size.y / 2 - 24});
    // Hidden until a row's Init decides otherwise.
    c.badge->SetActive(false);
    return c;
}

// ---- rows ----

void ShopRow::Appear(float delay) {
    // The scale drops to zero right away, not after the wait, so the card is not seen at full size
    // before its turn.
    gameObject().transform().localScale = {};
    StartCoroutine(AppearRoutine(delay));
}

engine::Task ShopRow::AppearRoutine(float delay) {
    // Two waits in a row: the card's turn, then its pictures. A handle that is not set counts as
    // ready, so a card without a price icon waits for its main picture alone.
    co_await engine::WaitSeconds{delay};
    // The row's tasks stop with it, so `this` outlives the wait; no handle lives in the frame.
    co_await engine::WaitUntil{[this] {
        return (!icon || icon->sprite.has_value()) && (!priceIcon || priceIcon->sprite.has_value());
    }};
    engine::Tweens::Scale(gameObject(), 1, 0.25f).SetEase(engine::Ease::OutBack);
}

void HouseElement::InitData(const data::BuildingData& buildingData) {
    // The base id names the building whatever level row was passed in; a row without one stands
    // for itself.
    Id = buildingData.baseID.empty() ? buildingData.id : buildingData.baseID;
    // The plot's row listens for finished building so it can offer the next plot. The flag keeps a
    // second InitData from subscribing twice and tells OnDestroy whether there is anything to
    // remove.
    if (Id == FARM_PLOT && !subscribed_) {
        subscribed_ = true;
        frame::ManagerContainer::GetManager<frame::MessageManager>()->AddSubscriber(frame::QenMessageType::OnBuildHouse, this);
    }
    // The picture's key is the id, an x and a level. The card shows a building at its top level,
    // so an id b_7 with three levels asks for b_7x3; the farm plot uses level 0.
    const int level = Id == FARM_PLOT ? 0 : data::ConfigWrapperBuilding::GetBuildingMaxLevel(Id);
    if (auto* img = icon.get()) img->SetSprite(std::nullopt);
    PanelFrameLinks::Get().LoadIcon(Id + "x" + std::to_string(level), icon.get());
}

// An empty list counts as completed, so a building without quests unlocks by level alone.
bool HouseElement::AreAllQuestsCompleted(const std::vector<std::string>& questIds) {
    return std::all_of(questIds.begin(), questIds.end(),
                       [](const std::string& q) { return data::DataWrapperQuest::IsQuestCompleted(q); });
}

// Sorts the row into one of three states, hidden, locked or open, and fills the card to match. The
// delay comes by reference because a hidden row changes it for the rows after it.
void HouseElement::Init(float& delay) {
    // The level 0 row is the one that carries the purchase price, the unlock level and the quests.
    const data::BuildingData* entry = data::ConfigWrapperBuilding::GetBuildingData(Id, 0);
    SetText(nameText, Translate("name_" + Id));
    SetText(textPrice, std::to_string(entry ? entry->cost : 0));
    const int playerLevel = data::DataWrapperInfo::Level();
    bool unlocked = false;
    // The caller adds a step after every row, so a hidden row takes one off first and the visible
    // cards keep an even rhythm.
    auto hide = [&] {
        gameObject().SetActive(false);
        delay -= ROW_STEP;
    };
    if (Id == FARM_PLOT) {
        auto& c = ConstructionLinks::Get();
        const int plots = c.GetFarmCount ? c.GetFarmCount() : 0;
        const data::LevelData* top = data::ConfigWrapperLevel::GetMaxLevelData();
        const data::LevelData* now = data::ConfigWrapperLevel::GetLevelData(playerLevel);
        // The order of the two checks decides between hidden and locked. If the top level allows
        // 12 plots and the player's level 6, then 5 plots leave the row open, 6 lock it until the
        // next increase, and 12 remove it.
        if (top && plots >= top->maxFarm) return hide();
        unlocked = now && plots < now->maxFarm;
        if (!unlocked) SetText(required, LevelLabel(data::DataWrapperPlant::GetNextIncreaseFarmLevel()));
    } else {
        // A building stands once on the map, so its card goes as soon as it is there.
        if (TabBuilding::HasBuildingOnMap(Id)) return hide();
        if (!entry) {
            engine::Log::Error("HouseElement", "no entry row for building " + Id);
            return hide();
        }
        // The level is tested before the quests, so the label names the level first and turns to
        // the quest wording once that level is reached.
        if (playerLevel < entry->unlockLevel) SetText(required, LevelLabel(entry->unlockLevel));
        else if (AreAllQuestsCompleted(entry->unlockQuest)) unlocked = true;
        else SetText(required, Translate("Not unlocked"));
    }
    // An earlier Init may have switched the row off. It has to be on again before Appear starts
    // its coroutine.
    gameObject().SetActive(true);
    auto& prefs = engine::Runtime::Current().prefs();
    const std::string badge = "buildingUI_" + Id;
    if (unlocked) {
        // Without a saved mark the badge of an open row stays as it is; a locked row's badge is
        // hidden in any case.
        if (prefs.HasKey(badge)) panels::SetShown(newNoti, prefs.GetInt(badge) == 1);
    } else {
        panels::SetShown(newNoti, false);
    }
    panels::SetShown(lockObj, !unlocked);
    panels::SetShown(bgUnlock, unlocked);
    // This is the building row's only lock: OnClick below checks the coins but not the unlock
    // state.
    if (auto* b = button.get()) b->SetInteractable(unlocked);
    Appear(delay);
}

void HouseElement::OnClick() {
    const data::BuildingData* entry = data::ConfigWrapperBuilding::GetBuildingData(Id, 0);
    const int cost = entry ? entry->cost : 0;
    // Having exactly the price is enough. With less, the tap leads to the coin shop and no
    // placement starts.
    if (data::DataWrapperItem::Coin() < cost) return ShopPlacement::SendToShop(true);
    auto price = ShopPlacement::Price(COIN, cost, "buy_building_" + Id, "HouseElement");
    if (Id == FARM_PLOT) SpawnFarm(std::nullopt, std::move(price));
    else SpawnBuilding(std::move(price));
}

void HouseElement::OnDestroy() {
    if (!subscribed_) return;
    // The message manager may already be gone when the row is destroyed, so it is checked before
    // use.
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
        bus->RemoveSubscriber(frame::QenMessageType::OnBuildHouse, this);
}

// Chains farm plots: once one is built, the next is offered beside it for as long as the level's
// limit and the player's coins allow. Messages about other buildings are ignored.
void HouseElement::Handle(const frame::Message& message) {
    if (message.type != frame::QenMessageType::OnBuildHouse || message.GetOr<std::string>(0, "") != FARM_PLOT) return;
    auto& c = ConstructionLinks::Get();
    const int plots = c.GetFarmCount ? c.GetFarmCount() : 0;
    const data::LevelData* now = data::ConfigWrapperLevel::GetLevelData(data::DataWrapperInfo::Level());
    // The limit is checked again here because this path skips Init and its lock.
    if (!now || plots >= now->maxFarm) return;
    // Argument 2 of the message is a handle to the plot just placed. If it is missing or empty
    // there is nothing to build beside, and the chain ends.
    const auto* placed = message.Get<engine::Ref<world::Farm>>(2);
    world::Farm* plot = placed ? placed->get() : nullptr;
    if (!plot) return;
    const world::Cell origin = plot->CurrentCellPos();
    const engine::Vec2Int size = plot->area->size;
    // The sides are tried in the order +x, -x, -y, +y, each moved by a whole plot so the two
    // touch. For a 2 by 2 plot at (4, 4) that is (6, 4), (2, 4), (4, 2), (4, 6). The first free
    // one wins; if none is free this stays empty and the placement gets no preferred cell.
    std::optional<world::Cell> preferred;
    if (auto* finder = world::IsometricPathFinding::Instance())
        for (world::Cell side : {world::Cell{origin.x + size.x, origin.y}, world::Cell{origin.x - size.x, origin.y},
                                 world::Cell{origin.x, origin.y - size.y}, world::Cell{origin.x, origin.y + size.y}})
            if (finder->IsPositionEmpty(side, size)) {
                preferred = side;
                break;
            }
    // The shop is closed by now; the placed plot carries the call to the next frame, when the last
    // plot's price has been taken. The next is paid like one from the row, so it needs the coins.
    plot->Invoke("SpawnFarm", 0, [preferred] {
        // Price and coins are read when the delayed call runs, not when it is queued. The call
        // captures nothing but the cell, so it does not depend on the row still being there.
        const data::BuildingData* entry = data::ConfigWrapperBuilding::GetBuildingData(FARM_PLOT, 0);
        const int cost = entry ? entry->cost : 0;
        if (data::DataWrapperItem::Coin() < cost) return;
        SpawnFarm(preferred, ShopPlacement::Price(COIN, cost, "buy_building_" + std::string(FARM_PLOT), "HouseElement"));
    });
}

// The price comes in ready-made as the confirm action and is moved into the placement; it is not
// paid until the player confirms.
void HouseElement::SpawnBuilding(std::function<void()> onConfirm) {
    ShopPlacement{Id, world::BuildingObject::TYPE_NAME, std::nullopt, engine::Vec3{0, 1.5f, 0}, {},
                  std::move(onConfirm)}
        .Start();
    if (auto* ui = BuildingUI::Existing()) ui->Close(false);
}

// Serves both the tap, which has no preferred cell, and the chained call, which passes the free
// side it found. It uses no row, so it can run when the row is gone.
void HouseElement::SpawnFarm(std::optional<world::Cell> preferSpawnPos, std::function<void()> onConfirm) {
    ShopPlacement place{std::string(FARM_PLOT), world::Farm::TYPE_NAME, preferSpawnPos};
    place.onConfirm = std::move(onConfirm);
    place.Start();
    if (auto* ui = BuildingUI::Existing()) ui->Close(false);
}

HouseElement* HouseElement::Build(engine::GameObject* parent) {
    const ShopCardParts c = BuildShopCard(parent, "HouseElement", true, true);
    auto* row = c.card->AddComponent<HouseElement>();
    row->icon = c.icon;
    row->priceIcon = c.priceIcon;
    row->nameText = c.name;
    row->required = c.required;
    row->textPrice = c.price;
    row->lockObj = c.lock;
    row->bgUnlock = c.unlocked;
    row->newNoti = c.badge;
    row->button = c.button;
    // The click goes through a handle, so it is harmless once the row has been destroyed.
    engine::Ref<HouseElement> self(row);
    row->button->onClick.AddListener([self] {
        if (auto* r = self.get()) r->OnClick();
    });
    return row;
}

void StorageElement::InitData(const std::string& objectId, int quantity, const std::vector<std::string>& currentIDs,
                              float delay) {
    // Rows are reused between showings, so an entry with nothing left switches its card off and
    // keeps its old contents unread.
    if (quantity <= 0) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    id = objectId;
    // One card stands for all stored pieces of a kind, and the first instance is the one a tap
    // places. Given d_1 and d_2, the tap places d_1.
    currentID = currentIDs.empty() ? std::string() : currentIDs.front();
    if (currentID.empty()) engine::Log::Warn("StorageElement", "stored " + id + " has no instance to place");
    SetText(textName, Translate("name_" + id));
    if (auto* img = icon.get()) {
        img->SetSprite(std::nullopt);
        // The image stays off until its sprite arrives, so no blank square is drawn. The sprite
        // may come later, so the callback reaches the image through a handle.
        img->gameObject().SetActive(false);
        engine::Ref<engine::Image> target(img);
        auto& f = PanelFrameLinks::Get();
        if (f.GetIconSprite)
            f.GetIconSprite(id, [target](std::optional<engine::Sprite> s) {
                if (auto* i = target.get()) {
                    i->SetSprite(std::move(s));
                    i->gameObject().SetActive(true);
                }
            });
    }
    SetText(textQuantity, std::to_string(quantity));
    Appear(delay);
}

void StorageElement::OnClick() {
    if (currentID.empty()) return engine::Log::Warn("StorageElement", "stored " + id + " has no instance to place");
    // The placement's callbacks keep these copies, because the row can be refilled with another
    // piece before the player confirms.
    const std::string instance = currentID, type = id;
    // Checked before anything starts: a piece without saved state has no level to restore, so it
    // is neither placed nor taken out of storage.
    if (!data::DataWrapperDecoration::GetDecorationStateByCurrentID(instance))
        return engine::Log::Error("StorageElement", "stored " + instance + " has no saved state; nothing placed");
    // Carries the placed object from the first callback to the confirm one. Both lambdas hold a
    // copy of the shared pointer and so see the same handle, which stays empty until the
    // decoration exists.
    auto placed = std::make_shared<engine::Ref<objects::Decoration>>();
    ShopPlacement place = DecorationPlacement(type, [instance, placed](objects::Decoration& d) {
        *placed = &d;
        // Identity, state and skin are set before the placement, so the player moves the piece
        // around looking as it did when stored.
        d.currentID = instance;
        d.state = data::DataWrapperDecoration::GetDecorationStateByCurrentID(instance);
        d.ActivateSkin(d.state ? d.state->level : 0);
    });
    place.cameraOffset = engine::Vec3{0, 1.5f, 0};
    // Storage is changed on confirm alone, so cancelling leaves the piece where it was. There is
    // no price step because the player already owns it.
    place.onConfirm = [type, instance, placed] {
        if (objects::Decoration* d = placed->get()) {
            // Set before Init, which then runs on the cell the player settled on.
            d->setUnlocked = true;
            d->Init(d->CurrentCellPos());
        }
        data::DataWrapperStorage::RemoveObjectFromStorage(type, instance, 1);
    };
    place.Start();
    if (auto* ui = BuildingUI::Existing()) ui->Close(false);
}

StorageElement* StorageElement::Build(engine::GameObject* parent) {
    const ShopCardParts c = BuildShopCard(parent, "StorageElement", false);
    auto* row = c.card->AddComponent<StorageElement>();
    row->icon = c.icon;
    row->textName = c.name;
    row->textQuantity = c.quantity;
    // Stored pieces are the player's own: never locked, nothing to pay.
    c.lock->SetActive(false);
    c.unlocked->SetActive(false);
    engine::Ref<StorageElement> self(row);
    c.button->onClick.AddListener([self] {
        if (auto* r = self.get()) r->OnClick();
    });
    return row;
}

// ---- tabs ----

bool TabBuilding::HasBuildingOnMap(const std::string& id) { return PanelMapLinks::Get().Building(id).has_value(); }

// Null for an id without a row, which SpawnRows uses as its test for a kind it has not handled
// yet.
HouseElement* TabBuilding::Row(const std::string& id) const {
    for (auto& [rowId, row] : elements)
        if (rowId == id) return row.get();
    return nullptr;
}

void TabBuilding::SpawnRows() {
    std::vector<const data::BuildingData*> rows;
    for (auto& r : data::ConfigWrapperBuilding::GetAllBuildings()) rows.push_back(&r);
    // Sorted before the cards are made, because the cards stand in the order they are built.
    rows = ui::SortByUnlockLevel(rows, [](const data::BuildingData* r) { return r->unlockLevel; });
    for (const data::BuildingData* r : rows) {
        const bool plot = r->id == HouseElement::FARM_PLOT;
        // The table can hold several rows for one id, and the first makes the card. Kinds that
        // already stand on the map or cannot be built get none. The farm plot skips these tests,
        // since many plots can stand at once.
        if (!plot && (Row(r->id) || HasBuildingOnMap(r->id) || !r->buildable)) continue;
        // A further farm plot row finds the card already there and runs InitData on it again,
        // which is why that method guards its subscription.
        HouseElement* row = Row(r->id);
        if (!row) {
            row = HouseElement::Build(elementHolder ? elementHolder.get() : &gameObject());
            elements.emplace_back(r->id, row);
            spawnIds.push_back(r->id);
        }
        row->InitData(*r);
    }
    SetShown(handTut, false);
}

void TabBuilding::OnEnable() {
    if (!spawned_) {
        spawned_ = true;
        SpawnRows();
    }
    if (auto* s = scrollRect.get()) s->SetHorizontalNormalizedPosition(0);
    // The first card comes at 0.1 seconds and the second at 0.15. If the second hides, its Init
    // brings 0.15 back to 0.1, the loop adds the step again, and the third card takes the 0.15.
    float delay = 0.1f;
    for (auto& [id, row] : elements)
        if (auto* r = row.get()) {
            r->Init(delay);
            delay += ROW_STEP;
        }
}

void TabBuilding::OnDisable() { SetShown(handTut, false); }

void TabBuilding::ShowHandAtBuilding(const std::string& id) {
    HouseElement* row = Row(id);
    auto* hand = handTut.get();
    if (!row || !hand) return;
    // The scroll runs 0.1 seconds later and the row may be gone by then, so it is held through a
    // handle. The delay also gives the list's layout time to set the positions and width that the
    // scroll reads.
    engine::Ref<HouseElement> target(row);
    Invoke("ScrollToElement", 0.1f, [this, target] {
        if (auto* r = target.get()) ScrollToElement(r);
    });
    // The hand becomes a child of the card, so it scrolls along with it. The resets drop whatever
    // offset and size it had on the last card.
    hand->SetParent(&row->gameObject(), false);
    hand->transform().localPosition = {};
    hand->transform().localScale = {1, 1, 1};
    hand->SetActive(true);
}

void TabBuilding::ScrollToElement(HouseElement* row) {
    auto* scroll = scrollRect.get();
    auto* rect = row ? row->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    auto* content = scroll ? scroll->content.get() : nullptr;
    if (!scroll || !rect || !content) return;
    // A scroll list without a viewport of its own is measured by its own rectangle.
    auto* view = scroll->viewport ? scroll->viewport.get() : scroll->gameObject().GetComponent<engine::RectTransform>();
    const float viewWidth = view ? view->size().x : 0;
    const float span = content->size().x - viewWidth;
    // Content no wider than the view has nowhere to scroll (and would divide by zero or less).
    if (span <= 0) {
        scroll->SetHorizontalNormalizedPosition(0);
        return;
    }
    // Centres the card in the view, as a share of the scrollable width. With content 1600 wide and
    // a view of 900 the span is 700, so a card at x = 800 gives (800 - 450) / 700 = 0.5. A card at
    // x = 100 would give -0.5 and is held at 0, the left end.
    scroll->SetHorizontalNormalizedPosition(std::clamp((rect->anchoredPosition().x - viewWidth / 2) / span, 0.0f, 1.0f));
}

// Unlike the building, animal and tree tabs, this one reads its entries anew at every showing,
// because what is stored changes as pieces are placed. The cards are a pool that grows and never
// shrinks.
void TabStorage::OnEnable() {
    std::vector<data::StoreObject> entries;
    for (auto& e : data::DataWrapperStorage::GetAllObjectsInStorage())
        if (e.countValue > 0) entries.push_back(e);
    entries = ui::SortByUnlockLevel(entries, StoredUnlockLevel);
    while (elements.size() < entries.size())
        elements.emplace_back(StorageElement::Build(elementHolder ? elementHolder.get() : &gameObject()));
    // With five cards from before and three entries now, cards 0 to 2 are refilled and cards 3 and
    // 4 switched off.
    for (size_t i = 0; i < elements.size(); ++i) {
        StorageElement* row = elements[i].get();
        if (!row) continue;
        if (i < entries.size())
            row->InitData(entries[i].id, entries[i].countValue, entries[i].currentIDs, 0.3f + ROW_STEP * static_cast<float>(i));
        else
            row->gameObject().SetActive(false);
    }
    SetShown(textEmpty, entries.empty());
}

// ---- panel ----

BuildingUI* BuildingUI::Existing() { return ExistingPopup<BuildingUI>(); }

void BuildingUI::Initialize() {
    // On map 0 every tab button stays. Elsewhere the buttons are hidden except the tree tab's,
    // which matches Show forcing that tab there.
    if (world::MapManager::CurrentMapId() == 0) return;
    for (size_t i = 0; i < uiGroups.size(); ++i)
        if (static_cast<int>(i) != TREE_TAB) SetShown(uiGroups[i].layoutTab, false);
}

void BuildingUI::Show(int tab) {
    PanelFrameLinks::Get().Play(appearClip);
    // The panel has to be active first: the chosen tab builds and counts its rows in OnEnable.
    gameObject().SetActive(true);
    if (auto* info = panelInfo.get()) {
        // The start pose is set by hand before each tween, because Close leaves the counters up at
        // 300 and the body squeezed.
        info->transform().localPosition = {0, 300, 0};
        engine::Tweens::LocalMoveY(*info, 0, 0.5f).SetEase(engine::Ease::OutBack, 1.2f);
    }
    if (auto* a = all.get()) {
        a->transform().localScale = {1, 0, 1};
        // Close fades this group to 0, so without the reset the shop would reopen invisible.
        if (auto* g = a->GetComponent<engine::CanvasGroup>()) g->alpha = 1;
        engine::Tweens::ScaleY(*a, 1, 0.5f).SetEase(engine::Ease::OutBack);
    }
    // Has to run before the badges are set further down: enabling the chosen tab recounts its
    // rows, and the badges read that count.
    Tab(world::MapManager::CurrentMapId() != 0 ? TREE_TAB : tab);
    // Opening the shop calls off a placement still in progress. The coin and gem counts are read
    // after this.
    if (auto& bar = world::MapObjectLinks::Get().moveObjectUI) bar->No();
    SetText(textGem, std::to_string(data::DataWrapperItem::Gem()));
    SetText(textCoin, std::to_string(data::DataWrapperItem::Coin()));
    PanelHudLinks::Get().HideHud();
    // The animal and tree badges as those tabs last counted; the others are the badges' own.
    if (uiGroups.size() > static_cast<size_t>(TREE_TAB)) {
        auto* trees = TabOf<TabTree>(TREE_TAB);
        auto* animals = TabOf<TabAnimal>(NotiController::Animal);
        // A tree or animal tab that was never shown has no rows, so its badge is off until its
        // first counting.
        SetShown(uiGroups[TREE_TAB].noti, trees && trees->CanBuyTree());
        SetShown(uiGroups[NotiController::Animal].noti, animals && animals->CanBuyAnimal());
    }
}

void BuildingUI::Tab(int index) {
    const bool tutorial = !PanelQuestLinks::Get().Active().empty();
    for (size_t i = 0; i < uiGroups.size(); ++i) {
        auto& g = uiGroups[i];
        if (static_cast<int>(i) == index) {
            SetShown(g.tab, true);
            // The building, animal and tree tabs go back to their left edge in OnEnable, which
            // does not run for a tab that is already showing. This covers choosing such a tab
            // again while a tutorial is active.
            if (auto* t = g.tab.get(); t && tutorial)
                if (auto* s = t->GetComponentInChildren<engine::ScrollRect>(true)) s->SetHorizontalNormalizedPosition(0);
            if (auto* icon = g.icon.get()) {
                // The chosen icon dips to 0.8 and springs to full size, while the others rest at
                // 0.85, so the choice can be seen in the icons as well.
                engine::Tweens::NewSequence()
                    .Append(engine::Tweens::Scale(*icon, 0.8f, 0.1f).SetEase(engine::Ease::InBack))
                    .Append(engine::Tweens::Scale(*icon, 1, 0.15f).SetEase(engine::Ease::OutBack))
                    .SetTarget(icon);
            }
            SetShown(g.header, true);
        } else {
            SetShown(g.tab, false);
            if (auto* icon = g.icon.get()) icon->transform().localScale = {0.85f, 0.85f, 1};
            SetShown(g.header, false);
        }
    }
    // Sent after all groups have been switched, so a listener finds the new tab already showing.
    // An index that matches no group turns every tab off and is still sent.
    data::BaseDataWrapper::SendMessage(frame::Message(frame::QenMessageType::OnShowTab, index));
}

void BuildingUI::TabStatic(int index) {
    if (auto* ui = Existing()) ui->Tab(index);
}

// isShowUI tells whether the HUD comes back when the closing ends. The rows pass false as they
// start a placement, which has the move bar on screen; the close button passes true.
void BuildingUI::Close(bool isShowUI) {
    PanelFrameLinks::Get().Play(dissappearClip);
    // Goes first, so no tutorial hand rides along on the shrinking panel.
    for (auto& h : handsTut) SetShown(h, false);
    engine::GameObject* a = all.get();
    // Without the animated body there is no tween whose end could switch the panel off, so it is
    // done at once.
    if (!a) {
        gameObject().SetActive(false);
        return;
    }
    if (auto* g = a->GetComponent<engine::CanvasGroup>()) engine::Tweens::Fade(*g, 0, 0.5f);
    if (auto* info = panelInfo.get()) engine::Tweens::LocalMoveY(*info, 300, 0.5f).SetEase(engine::Ease::InBack, 0.8f);
    // The panel may be destroyed during the half second of the tween, so its end reaches it
    // through a handle.
    engine::Ref<engine::GameObject> self(&gameObject());
    // The fade, the slide and this squeeze all take 0.5 seconds, so the end of this one closes the
    // panel when the others are done too. Until then the panel still counts as active.
    engine::Tweens::ScaleY(*a, 0.3f, 0.5f).SetEase(engine::Ease::InBack).OnComplete([self, isShowUI] {
        NotiController::CheckNotiActiveStatic();
        if (auto* g = self.get()) g->SetActive(false);
        if (isShowUI) PanelHudLinks::Get().ShowHud();
    });
}

void BuildingUI::CloseStatic() {
    if (auto* ui = Existing()) ui->Close(true);
}

// What this switches on is the icon of the tree tab. It does nothing when no panel exists or the
// panel has too few groups.
void BuildingUI::EnableEnergyButton() {
    if (auto* ui = Existing(); ui && ui->uiGroups.size() > static_cast<size_t>(TREE_TAB))
        SetShown(ui->uiGroups[TREE_TAB].icon, true);
}

// The panel itself is the key in the gate, so leaving takes back the very blocker that entering
// added.
void BuildingUI::OnPointerEnter(const engine::PointerEventData&) { engine::TouchInputGate::Current().AddBlocker(this); }
void BuildingUI::OnPointerExit(const engine::PointerEventData&) { engine::TouchInputGate::Current().RemoveBlocker(this); }

namespace {
// A strip along the foot of the screen, inside the narrowest canvas a screen makes (942 x 1080 units),
// with the island above it: the tabs and the close along its top, the cards in a row under them that
// scrolls sideways, the player's coins and gems over it. Positions are from the strip's bottom middle.
constexpr engine::Vec2 STRIP_SIZE{920, 540};
constexpr engine::Vec2 LIST_SIZE{900, 340};
// Heights inside the 540 unit strip: the list, 340 high around 200, spans 30 to 370, and the tab
// buttons, 96 high around 480, span 432 to 528. Changing one of these means checking the other.
constexpr float LIST_Y = 200, TABS_Y = 480, TAB_STEP = 155;
constexpr engine::Vec2 TAB_SIZE{140, 96};
constexpr engine::Color TAB_PLATE{0.2f, 0.45f, 0.7f, 1}, ACCENT{1, 0.8f, 0.3f, 1};
struct TabLook {
    const char* name;     // of its objects
    const char* label;    // string key of its words
    const char* picture;  // of its icon
};
// The order has to follow NotiController's tab indices: the build loop uses one index both to look
// up this table and to choose the tab's component.
constexpr TabLook TABS[NotiController::TAB_COUNT] = {{"Building", "shop_tab_building", "tabBuilding"},
                                                     {"Animal", "shop_tab_animal", "tabAnimal"},
                                                     {"Tree", "shop_tab_tree", "tabTree"},
                                                     {"BuyDecor", "shop_tab_decoration", "tabDecoration"},
                                                     {"DecorStorage", "shop_tab_storage", "tabStorage"}};

// Anchors an object at the bottom middle of its parent, `at` above it.
void AtFoot(engine::GameObject& go, engine::Vec2 at) {
    // The pivot is at the foot as well, so the height given is the gap below the object and not
    // the position of its centre. The object needs a RectTransform, which is used unchecked.
    auto* rect = go.GetComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0};
    rect->SetAnchoredPosition(at);
}
}  // namespace

// Makes the whole panel in code and returns its root. No shop card is made here, since each tab
// fills its own holder when it is enabled.
engine::GameObject* BuildingUI::BuildTemplate(engine::GameObject* parent) {
    auto* root = MakeNode(parent, "BuildingUI");
    Stretch(*root);
    root->AddComponent<engine::Canvas>();
    auto* ui = root->AddComponent<BuildingUI>();
    auto* a = &MakePlate(root, "All", STRIP_SIZE, {}, PANEL_PLATE)->gameObject();
    AtFoot(*a, {0, 10});
    // Show and Close look for this group to set and fade the panel's alpha.
    a->AddComponent<engine::CanvasGroup>();
    ui->all = a;
    // The counters slide down to their holder as the shop opens.
    auto* infoHolder = MakeNode(a, "InfoHolder", {480, 70});
    // The holder sits above the strip's top edge, and the panel inside it slides between 300 and 0
    // relative to the holder.
    Place(*infoHolder, {0, STRIP_SIZE.y + 50});
    auto* info = &MakePlate(infoHolder, "PanelInfo", {480, 70}, {}, PANEL_PLATE)->gameObject();
    ui->panelInfo = info;
    Quiet(ShowPicture(*MakeNode(info, "IconCoin", {50, 50}), "coinIcon"))->transform().localPosition = {-200, 0, 0};
    ui->textCoin = MakeLabel(info, "TextCoin", {150, 50}, 30, {-100, 0});
    Quiet(ShowPicture(*MakeNode(info, "IconGem", {50, 50}), "gemIcon"))->transform().localPosition = {40, 0, 0};
    ui->textGem = MakeLabel(info, "TextGem", {150, 50}, 30, {140, 0});
    for (int i = 0; i < NotiController::TAB_COUNT; ++i) {
        const TabLook& look = TABS[i];
        BuildingUIGroup g;
        auto* content = MakeNode(a, std::string("Tab") + look.name, LIST_SIZE);
        Place(*content, {0, LIST_Y});
        content->SetActive(false);  // a tab makes its rows at its first showing, not here
        // What scrolls out of the list is neither drawn nor tapped.
        content->AddComponent<engine::RectMask2D>();
        auto* scroll = content->AddComponent<engine::ScrollRect>();
        scroll->vertical = false;
        auto* holder = MakeNode(content, "Content", {LIST_SIZE.x, ShopCardParts::SIZE.y});
        scroll->content = holder->GetComponent<engine::RectTransform>();
        // the rows side by side, not all on one spot where the front one takes every tap; the list grows
        // to the right from the tab's left edge, so its first rows stand on screen
        if (auto* rect = holder->GetComponent<engine::RectTransform>()) {
            rect->anchorMin = rect->anchorMax = {0, 0.5f};
            rect->pivot = {0, 0.5f};
            rect->SetAnchoredPosition({0, 0});
        }
        auto* rowLayout = holder->AddComponent<engine::HorizontalLayoutGroup>();
        rowLayout->spacing = 20;
        rowLayout->padding = {10, 10, 0, 0};
        // The holder grows with its cards, and ScrollToElement takes that width to work out how
        // far the list can scroll.
        holder->AddComponent<engine::ContentSizeFitter>()->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
        // The building, animal and tree tabs each scroll and carry a tutorial hand.
        auto withHand = [&](auto* t) {
            t->elementHolder = holder;
            t->scrollRect = scroll;
            t->handTut = MakeNode(holder, "HandTut");
            t->handTut->SetActive(false);
            // Collected here so that Close can hide every hand without knowing the tabs.
            ui->handsTut.push_back(t->handTut);
        };
        if (i == NotiController::Building) {
            withHand(content->AddComponent<TabBuilding>());
        } else if (i == NotiController::Animal) {
            withHand(content->AddComponent<TabAnimal>());
        } else if (i == NotiController::Tree) {
            withHand(content->AddComponent<TabTree>());
        } else if (i == NotiController::BuyDecor) {
            auto* t = content->AddComponent<TabDecoration>();
            t->elementHolder = holder;
            t->scrollRect = scroll;
        } else if (i == NotiController::DecorStorage) {
            auto* t = content->AddComponent<TabStorage>();
            t->elementHolder = holder;
            // A child of the tab and not of the holder, so the layout does not line it up with the
            // cards.
            auto* empty = MakeLabel(content, "TextEmpty", {600, 50}, 30, {});
            empty->SetText(Translate("storage_empty"));
            t->textEmpty = &empty->gameObject();
        }
        g.tab = content;
        // The five buttons stand at x = -380, -225, -70, 85 and 240, with gaps of 15 between their
        // 140 units. The last ends at 310 and the close button begins at 360, so a sixth tab would
        // not fit at this step.
        const engine::Vec2 at{-380 + TAB_STEP * float(i), TABS_Y};
        // The chosen tab's mark, under its button.
        g.header = &Quiet(MakePlate(a, std::string("Header") + look.name, {TAB_SIZE.x, 8}, {at.x, at.y - TAB_SIZE.y / 2 - 8}, ACCENT))
                        ->gameObject();
        g.layoutTab = &MakePlate(a, std::string("LayoutTab") + look.name, TAB_SIZE, at, TAB_PLATE)->gameObject();
        engine::Ref<BuildingUI> self(ui);
        // The index is captured by value, since the loop variable moves on and is gone by the time
        // of a tap.
        g.layoutTab->AddComponent<engine::Button>()->onClick.AddListener([self, i] {
            if (auto* shop = self.get()) shop->Tab(i);
        });
        g.icon = &Quiet(ShowPicture(*MakeNode(g.layoutTab.get(), "Icon", {52, 52}), look.picture))->gameObject();
        Place(*g.icon, {0, 16});
        MakeLabel(g.layoutTab.get(), "Label", {TAB_SIZE.x - 6, 30}, 20, {0, -30})->SetText(Translate(look.label));
        g.noti = &Quiet(ShowPicture(*MakeNode(g.layoutTab.get(), "Noti", {28, 28}), "notiEnergy"))->gameObject();
        Place(*g.noti, {TAB_SIZE.x / 2 - 14, TAB_SIZE.y / 2 - 14});
        g.noti->SetActive(false);
        // Pushed in index order, which the rest of the panel relies on when it reads uiGroups with
        // NotiController's values.
        ui->uiGroups.push_back(g);
    }
    // the player's way out when nothing is bought
    auto* closeImage = ShowPicture(*MakeNode(a, "BtnClose", {90, 90}), "btnClose");
    Place(closeImage->gameObject(), {STRIP_SIZE.x / 2 - 55, TABS_Y});
    // Goes through CloseStatic, which brings the HUD back, as no placement follows this way out.
    closeImage->gameObject().AddComponent<engine::Button>()->onClick.AddListener([] { CloseStatic(); });
    return root;
}

}  // namespace isle::panels
