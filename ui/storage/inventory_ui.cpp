/*
 * Shows the player's stock as tiles in tabs and trades single units for experience. Initialize
 * wires the tab buttons and has each tab spawn its tiles; Show then opens the panel on the first
 * tab. A click on a tile fills the one info bubble that all tiles share, and the bubble keeps a
 * reference to that tile to update its count. Its exchange button passes pointer events through
 * ExchangeExpButton to HoldToRepeat, which calls Exchange once per unit. Tiles listen for messages
 * only while enabled and are filled again whenever their tab is enabled.
 */
#include "ui/storage/inventory_ui.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

#include "data/config/config_wrapper_item.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/manager_extension.h"
#include "ui/economy/missing_item_purchase.h"
#include "ui/fly/item_prop.h"
#include "ui/settings/panel_motion.h"
#include "ui/storage/unlock_level_sort.h"
#include "ui/ui_parts.h"

namespace isle::ui {
namespace {

frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}

template <class Row>
std::vector<std::string> SortedIds(const std::vector<Row>& rows, const std::function<bool(const Row&)>& keep) {
    // These point into the caller's rows, so the rows must stay in place until the ids are copied
    // out below.
    std::vector<const Row*> kept;
    for (const Row& r : rows)
        if (keep(r)) kept.push_back(&r);
    std::vector<std::string> ids;
    for (const Row* r : SortByUnlockLevel(kept, [](const Row* x) { return x->unlockLevel; })) ids.push_back(r->id);
    return ids;
}

// The unlock level and experience per unit of an exchangeable item (materials and tools); none else.
std::optional<std::pair<int, int>> ExchangeRow(const std::string& id) {
    if (auto* m = data::ConfigWrapperItem::GetMaterialData(id)) return std::pair{m->unlockLevel, m->toExp};
    if (auto* t = data::ConfigWrapperItem::GetToolData(id)) return std::pair{t->unlockLevel, t->toExp};
    return std::nullopt;
}

}  // namespace

// ---- tile -----------------------------------------------------------------------------------------

void EleInventoryUI::ReadFields(const nlohmann::json& fields) { engine::ReadField(fields, "grayMat", grayMat); }

std::unique_ptr<engine::Component> EleInventoryUI::Clone() const {
    // Only the configured field is carried over. The copy starts unbound, so its Bind finds its
    // own parts and adds its own click listener instead of pointing at the template's.
    auto c = std::make_unique<EleInventoryUI>();
    c->grayMat = grayMat;
    return c;
}

void EleInventoryUI::Awake() { Bind(); }

// Tiles are made inside hidden tabs, so their first Init may come before their Awake.
void EleInventoryUI::Bind() {
    // Both Awake and every Init come through here. The flag keeps the click listener single; a
    // second one would run ShowInfo twice per click.
    if (std::exchange(bound_, true)) return;
    BindPart(gameObject(), "icon", icon);
    BindPart(gameObject(), "text", text);
    BindPart(gameObject(), "textName", textName);
    if (auto* button = gameObject().GetComponent<engine::Button>())
        button->onClick.AddListener(OnPanel(this, &EleInventoryUI::ShowInfo));
}

void EleInventoryUI::OnEnable() {
    // A disabled tile hears nothing, so its count may fall behind until TabInventory::OnEnable
    // runs Init on it again.
    if (auto* bus = Bus()) bus->AddSubscriber(frame::QenMessageType::OnMiningResource, this);
}

void EleInventoryUI::OnDisable() {
    if (auto* bus = Bus()) bus->RemoveSubscriber(frame::QenMessageType::OnMiningResource, this);
}

void EleInventoryUI::Handle(const frame::Message& message) {
    if (message.type == frame::QenMessageType::OnMiningResource) UpdateQuantity();
}

void EleInventoryUI::Init(const std::string& id) {
    Bind();
    Id = id;
    // CheckUnlock may have hidden this tile while it was locked. Showing it first lets a repeated
    // Init bring it back once the level is reached; if it is still locked, CheckUnlock hides it
    // again below.
    gameObject().SetActive(true);
    // This value stays when no table has the id under its matching first letter, so such a tile
    // counts as locked below level 999.
    unlockLevel = 999;
    if (auto* m = data::ConfigWrapperItem::GetMaterialData(id); m && id[0] == 'm') unlockLevel = m->unlockLevel;
    else if (auto* t = data::ConfigWrapperItem::GetToolData(id); t && id[0] == 't') unlockLevel = t->unlockLevel;
    else if (auto* s = data::ConfigWrapperItem::GetSpecialItemData(id); s && id[0] == 's') unlockLevel = s->unlockLevel;
    // Init runs each time the tab is enabled, and the sprite from the first run is kept. A tile
    // therefore has to keep the id it started with, as TabInventory::OnEnable does.
    if (icon && !icon->sprite) LoadItemIcon(icon, id);
    SetText(textName, frame::GameUtils::GetTranslateText("name_" + id));
    UpdateQuantity();
    CheckUnlock();
}

void EleInventoryUI::UpdateQuantity() { SetText(text, std::to_string(data::DataWrapperItem::GetItem(Id))); }

// A locked item is either hidden or grayed. With the player at level 10, a tool for level 12
// disappears if hideIfLock is set and otherwise stays visible in gray; a locked "s_" item always
// disappears, and a locked material is only grayed.
void EleInventoryUI::CheckUnlock() {
    const bool unlocked = data::DataWrapperInfo::Level() >= unlockLevel;
    const data::ToolData* tool = StartsWith(Id, "t_") ? data::ConfigWrapperItem::GetToolData(Id) : nullptr;
    if (StartsWith(Id, "s_") || (tool && tool->hideIfLock)) {
        gameObject().SetActive(unlocked);
        return;
    }
    if (icon) icon->materialKey = unlocked ? std::string() : grayMat;
}

void EleInventoryUI::ShowInfo() {
    // The picture shows in its normal look while the bubble is open, even for a locked item; the
    // callback given to the bubble puts the lock look back.
    if (icon) icon->materialKey.clear();
    auto* panel = InventoryUI::Instance();
    InfoInventory* bubble = panel ? panel->info.get() : nullptr;
    if (bubble) {
        const engine::Vec3 at = gameObject().transform().position();
        // The bubble keeps this callback after the call returns, so it holds a Ref and checks it
        // in case the tile is gone by then.
        bubble->Init(*this, at.x, at.y, [self = engine::Ref<EleInventoryUI>(this)] {
            if (self) self->CheckUnlock();
        });
    }
    // A bounce still running from an earlier click would go on writing the scale, so it is stopped
    // before the new start size is set.
    engine::TweenManager::Current().Kill(&gameObject());
    gameObject().transform().localScale = {0.8f, 0.8f, 1};
    engine::Tweens::Scale(gameObject(), 1.0f, 0.5f).SetEase(engine::Ease::OutBounce);
}

// ---- tabs -----------------------------------------------------------------------------------------

void TabInventory::SpawnItems() {
    BindPart(gameObject(), "elementHolder", elementHolder);
    engine::GameObject* tile = engine::FindBelow(gameObject(), "tile");
    if (!tile || !elementHolder) {
        engine::Log::Error("TabInventory", "no tile template or element holder below " + gameObject().Path());
        return;
    }
    auto& scenes = engine::Runtime::Current().scenes();
    // The tiles stand in rows from the holder's top-left corner, as many to a row as fit its width.
    const auto* holderRect = elementHolder->GetComponent<engine::RectTransform>();
    const auto* tileRect = tile->GetComponent<engine::RectTransform>();
    const engine::Rect box = holderRect ? holderRect->rect() : engine::Rect{};
    const engine::Vec2 cell = tileRect ? engine::Vec2{tileRect->rect().width + TILE_GAP, tileRect->rect().height + TILE_GAP}
                                       : engine::Vec2{};
    // The last tile in a row needs no gap after it, so one gap is added to the width. With tiles
    // 90 wide and a holder of 490, a cell is 100 and (490 + 10) / 100 gives 5 columns, where 490 /
    // 100 would give 4. A tile wider than the holder still gets one column, and 0 means no size is
    // known and the tiles are not placed.
    const int columns = cell.x > 0 ? std::max(1, static_cast<int>((box.width + TILE_GAP) / cell.x)) : 0;
    for (const std::string& id : Ids()) {
        engine::GameObject* go = scenes.Instantiate(*tile, elementHolder.get());
        auto* element = go ? go->GetComponent<EleInventoryUI>() : nullptr;
        if (!element) continue;
        if (columns > 0) {
            // Counts the tiles kept so far, so a skipped one leaves no hole. With 5 columns and
            // cells of 100 by 100, tile 7 falls in column 2 of row 1, with its center 250 right of
            // the box's left edge and 150 below its top.
            const int k = static_cast<int>(elements.size());
            go->transform().localPosition = {box.x + cell.x * (static_cast<float>(k % columns) + 0.5f),
                                             box.y + box.height - cell.y * (static_cast<float>(k / columns) + 0.5f), 0};
        }
        elements.emplace_back(element);
        element->Init(id);
    }
}

void TabInventory::OnEnable() {
    // Brings counts, names and locks up to date after the time the tab was hidden. Before
    // SpawnItems has run the list is empty and nothing happens.
    for (auto& e : elements)
        if (e) e->Init(e->Id);
}

std::vector<std::string> TabResourceInventory::Ids() const {
    return SortedIds<data::MaterialData>(data::ConfigWrapperItem::GetAllMaterialData(),
                                         [](const data::MaterialData& m) { return !data::ConfigWrapperItem::IsFish(m.id); });
}

std::vector<std::string> TabSpecialInventory::Ids() const {
    return SortedIds<data::SpecialItemData>(data::ConfigWrapperItem::GetAllSpecialItemData(),
                                            [](const data::SpecialItemData& s) { return s.id.size() > 1 && s.id[1] == '_'; });
}

std::vector<std::string> TabToolInventory::Ids() const {
    return SortedIds<data::ToolData>(data::ConfigWrapperItem::GetAllToolData(), [](const data::ToolData&) { return true; });
}

// ---- info bubble ----------------------------------------------------------------------------------

void InfoInventory::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "grayMat", grayMat);
    engine::ReadField(fields, "clickClip", clickClip);
}

void InfoInventory::Awake() { Bind(); }

void InfoInventory::Bind() {
    if (std::exchange(bound_, true)) return;
    BindPart(gameObject(), "popup", popup);
    // Without a popup the parts are looked up directly below the bubble, and the motions in Init
    // and Close give way to plain showing and hiding.
    engine::GameObject& root = popup ? *popup : gameObject();
    BindPart(root, "nameText", nameText);
    BindPart(root, "description", description);
    BindPart(root, "textLock", textLock);
    BindPart(root, "textQuantity", textQuantity);
    BindPart(root, "exchangePanel", exchangePanel);
    BindPart(root, "exchangePanel/textExp", textExp);
    BindPart(root, "exchangePanel/buttonExchangeExp", buttonExchangeExp);
    BindPart(root, "buttonFind", buttonFind);
    if (auto* find = buttonFind ? buttonFind->GetComponent<engine::Button>() : nullptr)
        find->onClick.AddListener(OnPanel(this, &InfoInventory::Find));
}

void InfoInventory::Init(EleInventoryUI& element, float x, float y, std::function<void()> onClosed) {
    Bind();
    onClose = std::move(onClosed);
    id = element.Id;
    currentElement = engine::Ref<EleInventoryUI>(&element);
    // Only x and y follow the tile, so the popup keeps its depth. A tile at x = 2 puts it at 1.25.
    if (popup) popup->transform().SetPosition({x + OFFSET_X, y, popup->transform().position().z});
    SetText(nameText, frame::GameUtils::GetTranslateText("name_" + id));
    SetText(description, frame::GameUtils::GetTranslateText("des_" + id));
    if (popup) PopIn(gameObject(), *popup, OPEN_SECONDS);  // also stops a running close
    else gameObject().SetActive(true);

    int unlock = 999;
    // An id without a row, such as a special item, leaves unlock at 999 and exp at its previous
    // value.
    if (auto row = ExchangeRow(id)) std::tie(unlock, exp) = *row;
    const int count = data::DataWrapperItem::GetItem(id);
    const bool special = StartsWith(id, "s");
    const bool locked = data::DataWrapperInfo::Level() < unlock;
    SetShown(exchangePanel, !special && !locked);
    if (textLock) {
        textLock->gameObject().SetActive(special || locked);
        if (special) textLock->SetText(frame::GameUtils::GetTranslateText("Can not exchange"));
        else if (locked) textLock->SetText(frame::GameUtils::GetTranslateText("unlock_at_level", {std::to_string(unlock)}));
    }
    SetText(textExp, std::to_string(exp));
    if (auto* button = buttonExchangeExp.get()) {
        // Only an unlocked, ordinary item in stock gives a live button. White removes a pressed
        // tint that an earlier hold may have left, and with raycastTarget off HoldToRepeat::Press
        // also refuses to start.
        button->materialKey = special || locked || count <= 0 ? grayMat : std::string();
        button->color = engine::Color::White();
        button->raycastTarget = !special && !locked && count > 0;
    }
    // Reads as one unit out of the stock: with 7 owned it shows "1/7".
    SetText(textQuantity, "1/" + std::to_string(count));
}

void InfoInventory::Update() {
    auto& input = engine::Input::Current();
    // Every new press that misses both buttons closes the bubble, even one on the bubble's own
    // background.
    if (!input.GetPointerDown()) return;
    auto isKept = [this](engine::GameObject* hit) {
        // The hit may be a label or picture inside a button, so the search climbs through the
        // parents.
        for (engine::GameObject* go = hit; go; go = go->parent())
            if ((buttonExchangeExp && go == &buttonExchangeExp->gameObject()) || go == buttonFind.get()) return true;
        return false;
    };
    // All objects under the pointer are tried, not just the first, so something lying over a
    // button does not make the press count as outside.
    for (engine::GameObject* hit : engine::UiRaycastAll(input.pointerPosition()))
        if (isKept(hit)) return;
    Close();
}

void InfoInventory::Close() {
    if (popup) PopOut(gameObject(), *popup, {}, OPEN_SECONDS);
    else gameObject().SetActive(false);
    // Calls a copy, so a callback that sets onClose anew does not destroy the function while it is
    // running.
    if (auto f = onClose) f();
}

void InfoInventory::Find() {
    if (auto& find = ResourceMissingLinks::Get().FindSource) find(id);
    // Hides at once, without the closing motion and without onClose. The tile's lock look returns
    // with the Init that its tab runs when it is next enabled.
    gameObject().SetActive(false);
    if (auto* panel = InventoryUI::Instance())
        frame::ManagerExtension::DelayInvoke(engine::Ref<engine::Object>(panel), [p = engine::Ref<InventoryUI>(panel)] {
            if (p) p->Close();
        }, 0);
}

void InfoInventory::OnTouchExchange() {
    // The stock is read afresh before each step, so with 3 units left a long hold exchanges three
    // times and the next check ends it. Saving is left to the end of the press, so a long hold
    // does not save for each unit.
    hold.Press(*this, buttonExchangeExp.get(), [this] { return data::DataWrapperItem::GetItem(id) > 0; },
               [this] { Exchange(); }, [] {
                   if (auto& save = data::DataLinks::Get().SaveData) save(true);
               });
}

void InfoInventory::OnReleaseExchange() { hold.Release(*this, buttonExchangeExp.get()); }
void InfoInventory::OnExitExchange() { hold.Exit(*this, buttonExchangeExp.get()); }

// Lock and kind are not looked at again, because Init only lets unlocked, ordinary items have a
// live button. The tile is updated directly, since Exchange does not send the message that tiles
// listen for.
void InfoInventory::RefreshButton() {
    const int count = data::DataWrapperItem::GetItem(id);
    if (auto* button = buttonExchangeExp.get()) {
        button->materialKey = count <= 0 ? grayMat : std::string();
        // At zero this also makes HoldToRepeat::Release skip its tap exchange and the next Press
        // refuse.
        button->raycastTarget = count > 0;
    }
    if (currentElement) currentElement->UpdateQuantity();
    SetText(textQuantity, "1/" + std::to_string(count));
}

// Does not check the stock itself: a hold asks hasStock first, and a tap relies on the button
// being live only while units remain. For an item worth 5 with 4 in stock, it adds 5 experience
// and the text goes from "1/4" to "1/3".
void InfoInventory::Exchange() {
    data::DataWrapperItem::RemoveItem(id, 1);
    data::DataWrapperInfo::AddExp(exp);
    ItemProp::Spawn("ss_999", 1, popup ? *popup : gameObject(), true);
    RefreshButton();
    PlayAppear(clickClip);
    if (auto* bus = Bus()) {
        // Sent last, so subscribers that read the stock or the experience find the exchange
        // already done.
        bus->SendMessage(frame::Message(frame::QenMessageType::OnExchangeExp, exp));
        bus->SendMessage(frame::Message(frame::QenMessageType::OnDataChange, true));
    }
}

InfoInventory* ExchangeExpButton::Info() const { return gameObject().GetComponentInParent<InfoInventory>(); }
void ExchangeExpButton::OnPointerDown(const engine::PointerEventData&) {
    if (auto* i = Info()) i->OnTouchExchange();
}
void ExchangeExpButton::OnPointerUp(const engine::PointerEventData&) {
    if (auto* i = Info()) i->OnReleaseExchange();
}
void ExchangeExpButton::OnPointerExit(const engine::PointerEventData&) {
    if (auto* i = Info()) i->OnExitExchange();
}

// ---- panel ----------------------------------------------------------------------------------------

namespace {
// The storage's tabs in their order: resources, special items, tools.
constexpr const char* TAB_NAMES[] = {"storage_tab_resource", "storage_tab_special", "storage_tab_tool"};
}  // namespace

void InventoryUI::ReadFields(const nlohmann::json& fields) { engine::ReadField(fields, "appearClip", appearClip); }

std::unique_ptr<engine::Component> InventoryUI::Clone() const {
    auto c = std::make_unique<InventoryUI>();
    c->appearClip = appearClip;
    return c;
}

void InventoryUI::Initialize() {
    BindPart(gameObject(), "popup", popup);
    // Groups that are already filled are kept, which also keeps their buttons from getting a
    // second listener here.
    if (inventoryUIGroups.empty())
        if (auto* groups = engine::FindBelow(gameObject(), "popup/groups"))
            for (size_t i = 0; i < groups->childCount(); ++i) {
                engine::GameObject& g = *groups->GetChild(i);
                InventoryUIGroup group;
                BindPart(g, "btnActive", group.btnActive);
                BindPart(g, "btnInActive", group.btnInActive);
                BindPart(g, "tab", group.tab);
                // Each tab's button, shown over either look, carries its name.
                if (auto* label = FindPart<engine::Text>(g, "btnInActive/label"); label && i < std::size(TAB_NAMES))
                    label->SetText(frame::GameUtils::GetTranslateText(TAB_NAMES[i]));
                // The listener keeps its own copy of i, which equals the group's place in
                // inventoryUIGroups because each child adds exactly one group. Skipping a child
                // would make the buttons open the wrong tabs.
                if (auto* button = group.btnInActive ? group.btnInActive->GetComponent<engine::Button>() : nullptr)
                    button->onClick.AddListener([self = engine::Ref<InventoryUI>(this), i] {
                        if (self) self->Tab(static_cast<int>(i));
                    });
                inventoryUIGroups.push_back(group);
            }
    if (!info) info = engine::Ref<InfoInventory>(gameObject().GetComponentInChildren<InfoInventory>(true));
    if (info) info->Bind();
    if (auto* close = FindPart<engine::Button>(gameObject(), "popup/btnClose"))
        close->onClick.AddListener(OnPanel(this, &InventoryUI::Close));
    // ITabInventory is not a component type, so every component is fetched and tested by a cast.
    // SpawnItems appends without clearing, so running this twice would double the tiles.
    for (auto* tab : gameObject().GetComponentsInChildren<engine::Component>(true))
        if (auto* t = dynamic_cast<ITabInventory*>(tab)) t->SpawnItems();
}

void InventoryUI::Show() {
    if (popup) {
        // Stops a close that is still running; its completion would otherwise hide the panel just
        // after it was opened again.
        engine::TweenManager::Current().Kill(popup.get());
        popup->transform().localScale = {0.6f, 0.6f, 1};
    }
    gameObject().SetActive(true);
    if (popup) engine::Tweens::Scale(*popup, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    // Tab returns early when its tab is already showing. Hiding them all first makes Tab(0) do its
    // full work, which sets the button looks and enables the tab so that its tiles refresh.
    for (auto& g : inventoryUIGroups) SetShown(g.tab, false);
    Tab(0);
    PlayAppear(appearClip);
    if (info) info->gameObject().SetActive(false);
    SetHudShown(false);
}

void InventoryUI::Tab(int index) {
    if (index < 0 || static_cast<size_t>(index) >= inventoryUIGroups.size()) return;
    // A click on the open tab changes nothing. The test needs the whole hierarchy active, so a tab
    // left on inside a hidden panel does not count as open.
    if (auto& tab = inventoryUIGroups[index].tab; tab && tab->activeInHierarchy()) return;
    for (size_t j = 0; j < inventoryUIGroups.size(); ++j) {
        const bool on = static_cast<int>(j) == index;
        SetShown(inventoryUIGroups[j].tab, on);
        // Only the active look is switched; btnInActive, which carries the click listener, is left
        // as it is.
        SetShown(inventoryUIGroups[j].btnActive, on);
    }
}

void InventoryUI::Close() {
    if (!popup) {
        gameObject().SetActive(false);
        return;
    }
    // The opening motion works on the same scale, so it is stopped before the closing one starts.
    engine::TweenManager::Current().Kill(popup.get());
    engine::Tweens::Scale(*popup, engine::Vec3{0.4f, 0.4f, 1}, 0.4f)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self = engine::Ref<InventoryUI>(this)] {
            // Comes before the check on self, so the HUD returns even if the panel was destroyed
            // during the motion.
            SetHudShown(true);
            if (self) self->gameObject().SetActive(false);
        });
}

}  // namespace isle::ui
