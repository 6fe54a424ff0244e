/*
 * Fills the build shop's animal and tree tabs and turns a tap on a card into a placement on the
 * island. A tab builds its cards at its first enabling and runs Init on them at each enabling, so
 * counts, limits and locks are as fresh as the last showing. Init leaves its verdict in canBuy,
 * which the tap and the tab's own can-buy answer both read. A tap on a buyable card compares what
 * the player holds with the price, then either leads to the shop for the missing currency or
 * starts a placement that carries the price as its confirm action.
 */
#include "panels/construction/animal_tree_tabs.h"

#include "data/config/config_wrapper_animal.h"
#include "data/config/config_wrapper_tree.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "frame/game_utils.h"
#include "panels/construction/construction_links.h"
#include "panels/construction/shop_placement.h"
#include "ui/storage/unlock_level_sort.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"
#include "world/map/map_manager.h"
#include "world/map_objects/animal.h"
#include "world/map_objects/tree.h"

namespace isle::panels {
namespace {
using frame::GameUtils;
// Item ids as a cost names them; the animal tap matches cost.id against these to pick the count it
// compares with the price.
constexpr const char* COIN = "ss_003";
constexpr const char* GEM = "ss_001";

std::string LevelLabel(int level) { return GameUtils::GetTranslateText("Level_", {std::to_string(level)}); }

// What an animal or tree row shows: its count against the limit at the player's level, and whether it
// can be bought (unlocked and under the limit).
struct LimitState {
    int count = 0, limit = 0;
    bool unlocked = false, canBuy = false;
};
// With 1 of 2 placed and the level reached, canBuy is true. At 2 of 2, or with a limit of 0,
// unlocked stays true while canBuy is false, so a caller can tell a full limit from a locked kind.
LimitState ReadLimit(int count, int limit, int unlockLevel) {
    LimitState s{count, limit};
    s.unlocked = data::DataWrapperInfo::Level() >= unlockLevel;
    s.canBuy = s.unlocked && count < limit;
    return s;
}
// A kind's badge shows its saved mark once the kind is unlocked; without a mark it is left as it is.
void ShowBadge(const engine::Ref<engine::GameObject>& badge, const std::string& key, bool unlocked) {
    // Both callers hide the badge just before this call, so a kind that is locked or has no saved
    // mark ends up without one.
    auto& prefs = engine::Runtime::Current().prefs();
    if (unlocked && prefs.HasKey(key)) SetShown(badge, prefs.GetInt(key) == 1);
}
// A tab has one hand, moved from card to card by changing its parent. Position and scale are reset
// after the move so that nothing from the last card carries over. With no hand, or no card for the
// id asked for, nothing happens.
void ShowHand(engine::GameObject* hand, engine::Component* row) {
    if (!hand || !row) return;
    hand->SetParent(&row->gameObject(), false);
    hand->transform().localPosition = {};
    hand->transform().localScale = {1, 1, 1};
    hand->SetActive(true);
}
// Returns the first match, or null for an unknown id; callers have to check.
template <class Row>
Row* FindRow(const std::vector<std::pair<std::string, engine::Ref<Row>>>& rows, const std::string& id) {
    for (auto& [rowId, row] : rows)
        if (rowId == id) return row.get();
    return nullptr;
}
// Reads canBuy as the last Init left it and counts nothing itself. A tab that was never enabled
// has no rows and answers false.
template <class Row>
bool AnyCanBuy(const std::vector<std::pair<std::string, engine::Ref<Row>>>& rows) {
    for (auto& [id, row] : rows)
        if (row && row->canBuy) return true;
    return false;
}
template <class Row>
void Listen(Row* row) {
    // The listener keeps a handle instead of the raw pointer, so a click that comes after the row
    // is gone does nothing.
    engine::Ref<Row> self(row);
    row->button->onClick.AddListener([self] {
        if (auto* r = self.get()) r->OnClick();
    });
}
}  // namespace

// ---- animal ----

void AnimalElement::InitData(const data::AnimalData& data) {
    // The copy holds the id too, so InitData has to run before Init, which reads the id, price and
    // unlock level from it.
    animalData = data;
    // An empty sprite makes the row's appearing wait: the card stays at zero scale until the new
    // picture is set.
    if (auto* img = icon.get()) img->SetSprite(std::nullopt);
    PanelFrameLinks::Get().LoadIcon(data.id, icon.get());
    PanelFrameLinks::Get().LoadIcon(data.cost.id, iconCost.get());
}

void AnimalElement::Init(float delay) {
    SetShown(noti, false);
    SetText(textName, GameUtils::GetTranslateText("name_" + Id()));
    const int level = data::DataWrapperInfo::Level();
    auto* map = world::MapManager::Instance();
    // Without a map the count is 0, so the row is judged by level and limit alone.
    const auto s = ReadLimit(map ? int(map->GetAllAnimalById(Id()).size()) : 0,
                             data::ConfigWrapperAnimal::GetCurrentLimitAnimal(Id(), level), animalData.unlockLevel);
    SetText(textQuantity, std::to_string(s.count) + "/" + std::to_string(s.limit));
    SetText(textPrice, std::to_string(animalData.cost.countValue));
    // A locked animal shows the level that unlocks it, an unlocked one the level of its next limit
    // step. With steps at levels 1 and 6, a player at level 3 reads level 6. With no further step
    // the label is not touched.
    if (!s.unlocked) SetText(required, LevelLabel(animalData.unlockLevel));
    else if (const data::LevelLimit* next = data::ConfigWrapperAnimal::GetNextLevelLimit(Id(), level))
        SetText(required, LevelLabel(next->level));
    canBuy = s.canBuy;
    SetShown(bgUnlock, canBuy);
    SetShown(lockPanel, !canBuy);
    ShowBadge(noti, "animal_noti_" + Id(), s.unlocked);
    Appear(delay);
}

void AnimalElement::OnClick() {
    // Locked or at the limit: the row's lock cover says so; the tap buys nothing.
    if (!canBuy) return;
    // The row is read again at the tap so that the price compared and charged is the table's
    // current one; if the lookup fails, the earlier copy serves.
    if (const data::AnimalData* fresh = data::ConfigWrapperAnimal::GetAnimalData(Id())) animalData = *fresh;
    const data::CountObject& cost = animalData.cost;
    const bool coins = cost.id == COIN;
    // A cost in an item other than coins or gems counts as none held.
    const int held = coins ? data::DataWrapperItem::Coin() : cost.id == GEM ? data::DataWrapperItem::Gem() : 0;
    if (held < cost.countValue) return ShopPlacement::SendToShop(coins);
    SpawnAnimal();
}

void AnimalElement::SpawnAnimal() {
    ShopPlacement place{Id(), world::Animal::TYPE_NAME};
    // Runs on the spawned object before it is placed. The sound hook may be unset and the object
    // may lack an Animal, so both are checked.
    place.beforePlacement = [](world::MoveableObject& o) {
        auto& play = ConstructionLinks::Get().AnimalPlaySound;
        if (auto* animal = o.gameObject().GetComponent<world::Animal>(); animal && play) play(*animal);
    };
    // Nothing is taken here: the price is bound now and paid when the player confirms the spot, so
    // a cancelled placement costs nothing.
    place.onConfirm = ShopPlacement::Price(animalData.cost.id, animalData.cost.countValue, "buy_animal_" + Id(),
                                           "AnimalElement");
    place.Start();
    if (auto* ui = BuildingUI::Existing()) ui->Close(false);
}

AnimalElement* AnimalElement::Build(engine::GameObject* parent) {
    const ShopCardParts c = BuildShopCard(parent, "AnimalElement");
    auto* row = c.card->AddComponent<AnimalElement>();
    row->icon = c.icon;
    // This goes in iconCost and not in the base row's priceIcon, so the card's appearing waits for
    // the animal's picture but not for the currency's.
    row->iconCost = c.priceIcon;
    row->textName = c.name;
    row->textPrice = c.price;
    row->textQuantity = c.quantity;
    row->required = c.required;
    row->lockPanel = c.lock;
    row->bgUnlock = c.unlocked;
    row->noti = c.badge;
    row->button = c.button;
    Listen(row);
    return row;
}

// ---- tree ----

void TreeElement::InitData(const data::TreeData& data) {
    // Just the id is kept; Init and the tap look the design row up again by it.
    Id = data.id;
    if (auto* img = icon.get()) img->SetSprite(std::nullopt);
    PanelFrameLinks::Get().LoadIcon(Id, icon.get());
}

void TreeElement::Init(float delay) {
    const data::TreeData* row = data::ConfigWrapperTree::GetTreeData(Id);
    // A kind without a design row has no price or limit to show, so its card is switched off
    // instead of being left half filled.
    if (!row) {
        engine::Log::Error("TreeElement", "no design row for tree " + Id);
        gameObject().SetActive(false);
        return;
    }
    SetShown(newNoti, false);
    SetText(nameText, GameUtils::GetTranslateText("name_" + Id));
    auto* map = world::MapManager::Instance();
    const auto s = ReadLimit(map ? int(map->GetAllTreeById(Id).size()) : 0,
                             data::ConfigWrapperTree::GetCurrentLimitTree(Id, data::DataWrapperInfo::Level()),
                             row->unlockLevel);
    SetText(textQuantity, std::to_string(s.count) + "/" + std::to_string(s.limit));
    SetText(textPrice, std::to_string(row->cost));
    // A tree's label names its own unlock level in every case, unlike an animal's, which moves on
    // to the next limit step.
    SetText(required, LevelLabel(row->unlockLevel));
    canBuy = s.canBuy;
    SetShown(bgUnlock, canBuy);
    SetShown(lockObj, !canBuy);
    ShowBadge(newNoti, "tree_noti_" + Id, s.unlocked);
    // Appear sets the scale to zero and starts a coroutine, so a card that is switched off is left
    // alone.
    if (gameObject().activeSelf()) Appear(delay);
}

void TreeElement::OnClick() {
    // The button stays enabled while locked; a locked tree's tap does nothing.
    if (!canBuy) return;
    const data::TreeData* row = data::ConfigWrapperTree::GetTreeData(Id);
    const int cost = row ? row->cost : 0;
    if (data::DataWrapperItem::Coin() < cost) return ShopPlacement::SendToShop(true);
    SpawnTree();
}

void TreeElement::SpawnTree() {
    const data::TreeData* row = data::ConfigWrapperTree::GetTreeData(Id);
    ShopPlacement place{Id, world::Tree::TYPE_NAME};
    // Trees are priced in coins alone, so the currency is fixed here where the animal row takes it
    // from its cost.
    place.onConfirm = ShopPlacement::Price(COIN, row ? row->cost : 0, "buy_tree_" + Id, "TreeElement");
    place.Start();
    if (auto* ui = BuildingUI::Existing()) ui->Close(false);
}

TreeElement* TreeElement::Build(engine::GameObject* parent) {
    // The two flags ask for a price and for the coin picture beside it, which the card draws
    // itself; InitData then loads just the tree's picture.
    const ShopCardParts c = BuildShopCard(parent, "TreeElement", true, true);
    auto* row = c.card->AddComponent<TreeElement>();
    row->icon = c.icon;
    row->priceIcon = c.priceIcon;
    row->nameText = c.name;
    row->required = c.required;
    row->textPrice = c.price;
    row->textQuantity = c.quantity;
    row->lockObj = c.lock;
    row->bgUnlock = c.unlocked;
    row->newNoti = c.badge;
    row->button = c.button;
    Listen(row);
    return row;
}

// ---- tabs ----

void TabAnimal::OnEnable() {
    if (!spawned_) {
        spawned_ = true;
        for (const data::AnimalData& a : data::ConfigWrapperAnimal::GetAllAnimals()) {
            auto* row = AnimalElement::Build(elementHolder ? elementHolder.get() : &gameObject());
            row->InitData(a);
            elements.emplace_back(a.id, row);
        }
        SetShown(handTut, false);
    }
    if (auto* s = scrollRect.get()) s->SetHorizontalNormalizedPosition(0);
    // The cards pop up one after another, at 0.3, 0.35, 0.4 seconds and so on. The counter moves
    // on for live rows only, so a row that is gone leaves no gap.
    float i = 0;
    for (auto& [id, row] : elements)
        if (auto* r = row.get()) r->Init(0.3f + 0.05f * i++);
}

void TabAnimal::OnDisable() { SetShown(handTut, false); }
void TabAnimal::ShowHandAtAnimal(const std::string& id) { ShowHand(handTut.get(), Row(id)); }
bool TabAnimal::CanBuyAnimal() const { return AnyCanBuy(elements); }
AnimalElement* TabAnimal::Row(const std::string& id) const { return FindRow(elements, id); }

void TabTree::OnEnable() {
    if (!spawned_) {
        spawned_ = true;
        // Each id gets one card even if the table lists it more than once: the first row seen is
        // taken and its id noted, and later ones are passed over.
        std::vector<const data::TreeData*> trees;
        for (const data::TreeData& t : data::ConfigWrapperTree::GetAllTrees())
            if (!FindRow(elements, t.id) && std::find(spawnIds.begin(), spawnIds.end(), t.id) == spawnIds.end()) {
                trees.push_back(&t);
                spawnIds.push_back(t.id);
            }
        // Sorting before building puts the cards in unlock order: a tree of level 2 stands before
        // one of level 9 even if the table has them the other way round.
        for (const data::TreeData* t : ui::SortByUnlockLevel(trees, [](const data::TreeData* t) { return t->unlockLevel; })) {
            auto* row = TreeElement::Build(elementHolder ? elementHolder.get() : &gameObject());
            row->InitData(*t);
            elements.emplace_back(t->id, row);
        }
        SetShown(handTut, false);
    }
    if (auto* s = scrollRect.get()) s->SetHorizontalNormalizedPosition(0);
    float i = 0;
    for (auto& [id, row] : elements)
        if (auto* r = row.get()) r->Init(0.3f + 0.05f * i++);
}

void TabTree::OnDisable() { SetShown(handTut, false); }
void TabTree::ShowHandAtTree(const std::string& id) { ShowHand(handTut.get(), Row(id)); }
bool TabTree::CanBuyTree() const { return AnyCanBuy(elements); }
TreeElement* TabTree::Row(const std::string& id) const { return FindRow(elements, id); }

}  // namespace isle::panels
