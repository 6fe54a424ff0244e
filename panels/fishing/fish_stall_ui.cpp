// Fish stall: the sale tab, its bubble and the sell-all popup.
#include "panels/fishing/fish_stall_ui.h"

#include <algorithm>

#include "data/config/config_wrapper_item.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/input.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "panels/fishing/fish_collection.h"
#include "panels/fishing/fish_info_bubble.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"

namespace isle::panels {
namespace {
constexpr const char* ENERGY = "ss_000";
// The hold loop adds 0.1 per pass, so eight passes go by before holding starts to sell.
constexpr float HOLD_DELAY = 0.8f, HOLD_STEP = 0.1f;
// The stall's layout on the reference screen, inside the narrowest canvas (942 x 1080).
constexpr engine::Vec2 BODY_SIZE{900, 1000};
// Five rows span -340 to 340 by their centres, 830 wide with their sides, which fits the 860 of
// the tab's content node.
constexpr float ROW_SIDE = 150, ROW_STEP = 170;
constexpr int ROWS_ACROSS = 5;
// Fills left to right, then downwards. Index 7 is column 2 of the second line: x = 170 * (2 - 2) =
// 0 and y = 250 - 187 = 63.
engine::Vec2 RowPlace(size_t i) {
    const float across = float(i % ROWS_ACROSS), down = float(i / ROWS_ACROSS);
    return {ROW_STEP * (across - (ROWS_ACROSS - 1) / 2.0f), 250 - ROW_STEP * 1.1f * down};
}
// Adds a press that calls a member function through a checked reference, so a target that is gone
// is skipped. An existing button is reused, which lets several presses share one object.
template <class C>
void OnTap(engine::GameObject& go, engine::Ref<C> target, void (C::*press)()) {
    auto* button = go.GetComponent<engine::Button>();
    if (!button) button = go.AddComponent<engine::Button>();
    button->onClick.AddListener([target, press] {
        if (auto* c = target.get()) (c->*press)();
    });
}

// Energy for `count` of the fish: paid, flown to the HUD from `from` and recorded.
void PayEnergy(int amount, engine::Vec3 from) {
    // The energy is credited here, whether or not the links for the flight and the refill log are
    // set.
    data::DataWrapperItem::SetEnergy(data::DataWrapperItem::Energy() + amount);
    auto& objects = PanelObjectLinks::Get();
    if (objects.SpawnFromPoint) objects.SpawnFromPoint(ENERGY, amount, from, true);
    frame::GameUtils::LogCurrencyEarn(ENERGY, "fish_stall", amount, "Fish_Stall");
    auto& cloud = PanelCloudLinks::Get();
    if (cloud.LogRefillEnergy) cloud.LogRefillEnergy("Fish_Stall");
}
}  // namespace

// An id without a table row is worth 0, so callers need no check of their own.
int FishEnergy(const std::string& id) {
    const data::MaterialData* row = data::ConfigWrapperItem::GetMaterialData(id);
    return row ? row->energyPerOne : 0;
}

std::vector<std::string> GetSortedDataByUnlockLevel() {
    auto fish = data::ConfigWrapperItem::GetAllFishData();
    // The stable sort keeps fish of equal unlock level in table order, so rows do not trade places
    // from one opening to the next. Fish the player does not own are dropped afterwards.
    std::stable_sort(fish.begin(), fish.end(),
                     [](const data::MaterialData* a, const data::MaterialData* b) { return a->unlockLevel < b->unlockLevel; });
    std::vector<std::string> out;
    for (auto* f : fish)
        if (data::DataWrapperItem::GetItem(f->id) > 0) out.push_back(f->id);
    return out;
}

// ---- rows ---------------------------------------------------------------------------------------

void FishStallElement::Init(const std::string& id) {
    // The row may be one hidden by an earlier sale, so it has to be shown again.
    gameObject().SetActive(true);
    Id = id;
    PanelFrameLinks::Get().LoadIcon(id, icon.get());
    UpdateQuantity();
    // Shows half the energy of one fish in whole numbers: a fish worth 4 shows 2.
    SetText(textLevel, std::to_string(FishEnergy(id) / 2));
}

void FishStallElement::UpdateQuantity() { SetText(textAmount, std::to_string(data::DataWrapperItem::GetItem(Id))); }

void FishStallElement::ShowInfo() {
    if (auto* i = icon.get()) i->materialKey.clear();
    engine::Vec3 p = transform().position();
    // The false asks for a fresh opening at this row, unlike the refresh that follows a sale.
    if (auto* bubble = info.get()) bubble->Init(*this, p.x, p.y, false);
    PopFishWidget(gameObject());
}

// Makes a bare row: its bubble, fish and place come from SpawnItems, which sets the bubble before
// calling Init. The icon ignores touches so that the plate behind it takes the press.
FishStallElement* FishStallElement::Build(engine::GameObject* parent, const std::string& name) {
    auto* plate = MakePlate(parent, name, {ROW_SIDE, ROW_SIDE}, {});
    auto* go = &plate->gameObject();
    auto* row = go->AddComponent<FishStallElement>();
    row->icon = MakeImage(go, "Icon", {90, 90});
    row->icon->raycastTarget = false;
    Place(row->icon->gameObject(), {0, 12});
    row->textAmount = MakeText(go, "TextAmount", {ROW_SIDE, 34}, 26);
    Place(row->textAmount->gameObject(), {0, -55});
    row->textLevel = MakeText(go, "TextLevel", {50, 30}, 22);
    Place(row->textLevel->gameObject(), {45, 55});
    auto* press = go->AddComponent<engine::Button>();
    press->targetGraphic = plate;
    press->onClick.AddListener([self = engine::Ref<FishStallElement>(row)] {
        if (auto* r = self.get()) r->ShowInfo();
    });
    return row;
}

// ---- sale bubble --------------------------------------------------------------------------------

void InfoFishStall::Init(FishStallElement& row, float x, float y, bool isSell) {
    // quality is how many fish the next sale takes, and it starts again at 1 both for a new row
    // and after each sale.
    quality = 1;
    id = row.Id;
    // After a sale the bubble is already open over its row, so it is neither moved nor opened
    // again and the x and y passed in are unused. Just the figures below are refreshed.
    if (!isSell) {
        currentElement = &row;
        SetText(nameText, frame::GameUtils::GetTranslateText("name_" + id));
        OpenFishBubble(*this, popup.get(), x, y, closeTask_);
    }
    UpdateText();
}

// Also computes the energy that OnClickSell will pay, so a change of quality has to be followed by
// this call. At 3 energy a fish, a quality of 4 gives 12. The grey buttons are a matter of looks;
// the limits themselves are in AddQuality and SubtractQuality.
void InfoFishStall::UpdateText() {
    energy = FishEnergy(id) * quality;
    SetText(textEnergy, std::to_string(energy));
    SetText(textQuality, std::to_string(quality));
    int owned = data::DataWrapperItem::GetItem(id);
    if (auto* plus = buttonPlus.get()) plus->materialKey = quality >= owned ? grayMat : "";
    if (auto* minus = buttonMinus.get()) minus->materialKey = quality == 1 ? grayMat : "";
}

void InfoFishStall::AddQuality() {
    // Capped by the stock first and raised to 1 second. With 3 owned, 3 stays 3; with none owned
    // the cap gives 0 and the next line brings it back to 1.
    quality = std::min(quality + 1, data::DataWrapperItem::GetItem(id));
    quality = std::max(quality, 1);
    UpdateText();
}

void InfoFishStall::SubtractQuality() {
    quality = std::max(quality - 1, 1);
    UpdateText();
}

// Sells the chosen quality at the energy last computed by UpdateText. If fish remain, the row and
// bubble are refreshed and the quality returns to 1: with 5 owned and a quality of 3, the first
// sale leaves 2 and the next takes 1. When none remain, the row is removed and the bubble closes.
void InfoFishStall::OnClickSell() {
    if (data::DataWrapperItem::GetItem(id) <= 0) return;
    PanelFrameLinks::Get().Play(sellClip);
    data::DataWrapperItem::RemoveItem(id, quality);
    PayEnergy(energy, transform().position());
    auto* row = currentElement.get();
    if (data::DataWrapperItem::GetItem(id) > 0) {
        if (row) {
            row->UpdateQuantity();
            Init(*row, 0, 0, true);
        }
        return;
    }
    if (row) row->Remove();
    Close();
}

void InfoFishStall::Tint(float grey) {
    if (auto* b = buttonSell.get())
        if (auto* g = b->targetGraphic.get()) g->color = {grey, grey, grey, 1};
}

void InfoFishStall::OnTouchExchange() {
    touchTime = 0;
    // A hold already running blocks a second one, so two loops cannot sell side by side.
    if (!buttonSell || !buttonSell->IsInteractable() || holdTask_) return;
    Tint(0.8f);
    holdTask_ = StartCoroutine(OnHoldExchange());
}

// Runs one pass per 0.1 s while the button is held. Passes at 0 to 0.7 s bring touchTime to 0.8;
// the pass at 0.8 s makes the first sale, and each later pass makes another. That first sale takes
// the chosen quality, the following ones a single fish each.
engine::Task InfoFishStall::OnHoldExchange() {
    while (true) {
        // Checked on each pass, because the previous one may have sold the last fish. The handle
        // is cleared before the task ends, so the next touch can start a new hold.
        if (!engine::Input::Current().GetPointer() || data::DataWrapperItem::GetItem(id) <= 0) {
            holdTask_ = 0;
            SaveData(true);
            co_return;
        }
        // The tolerance keeps eight float steps of 0.1 from falling a hair short of the delay.
        if (touchTime < HOLD_DELAY - 1e-4f) touchTime += HOLD_STEP;
        else OnClickSell();
        co_await engine::WaitRealtime{HOLD_STEP};
    }
}

// Leaving the button cancels the press: with the handle cleared, the release that follows returns
// at once and sells nothing.
void InfoFishStall::OnExitExchange() {
    if (holdTask_) StopCoroutine(holdTask_);
    holdTask_ = 0;
    Tint(1);
}

// Tells a tap from a hold by touchTime. Let go after 0.3 s, it is still below the delay and one
// sale is made here; let go after a full second, the loop has already sold and nothing is added.
void InfoFishStall::OnReleaseExchange() {
    if (!holdTask_) return;
    StopCoroutine(holdTask_);
    holdTask_ = 0;
    if (!buttonSell || !buttonSell->IsInteractable()) return;
    Tint(1);
    if (touchTime < HOLD_DELAY - 1e-4f) OnClickSell();
    // Every release saves, so fish sold by holding are never left unsaved.
    SaveData(true);
}

// Hides the body directly and does not go through Close, so onClose is not called on this path.
void InfoFishStall::Find() { FindFishSource(*this, id, popup); }

void InfoFishStall::Close() {
    if (onClose) onClose();
    CloseFishBubble(*this, popup, closeTask_);
}

void InfoFishStall::Update() {
    // Without a sell button a null goes in, which matches no touched object.
    if (TouchClosesFishBubble(popup, {buttonSell ? &buttonSell->gameObject() : nullptr, buttonFind.get(),
                                      exchangePanel.get()}))
        Close();
}

// ---- sell all -----------------------------------------------------------------------------------

void PopupSellAllFish::Show(const std::vector<engine::Ref<FishStallElement>>& rows, std::function<void()> onComplete) {
    energy = 0;
    gameObject().SetActive(true);
    if (auto* body = popup.get()) {
        body->transform().localScale = {};
        engine::Tweens::Scale(*body, 1, 0.5f).SetEase(engine::Ease::OutBack);
    }
    elements = rows;
    completeAction = std::move(onComplete);
    // Hidden rows are left over from earlier sales and may still carry an old Id, so they are not
    // counted. Three fish worth 2 and one worth 5 make 11.
    for (auto& r : elements)
        if (r && r->gameObject().activeSelf()) energy += FishEnergy(r->Id) * data::DataWrapperItem::GetItem(r->Id);
    SetText(textEnergy, std::to_string(energy));
}

// Works out each amount again from the current stock instead of using the total on the popup. Each
// row is paid separately, so its energy flies from its own place, which is read before the row is
// removed. One save at the end covers them all.
void PopupSellAllFish::OnClickSellAll() {
    for (auto& r : elements) {
        auto* row = r.get();
        if (!row || !row->gameObject().activeSelf()) continue;
        int owned = data::DataWrapperItem::GetItem(row->Id);
        int amount = FishEnergy(row->Id) * owned;
        data::DataWrapperItem::RemoveItem(row->Id, owned);
        PayEnergy(amount, row->transform().position());
        row->Remove();
    }
    if (completeAction) completeAction();
    OnClickClosePopupSellAll();
    SaveData(true);
}

void PopupSellAllFish::OnClickClosePopupSellAll() {
    auto* body = popup.get();
    if (!body) {
        gameObject().SetActive(false);
        return;
    }
    // The tween can outlast the popup, so its end goes through a checked reference. The object is
    // hidden there and not before, or the shrink would not be seen.
    engine::Ref<PopupSellAllFish> self(this);
    engine::Tweens::Scale(*body, 0, 0.49f).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (auto* p = self.get()) p->gameObject().SetActive(false);
    });
}

// ---- sale tab -----------------------------------------------------------------------------------

void TabSellFishStall::SpawnItems() {
    const auto fish = GetSortedDataByUnlockLevel();
    // The rows in use are noted before Remove is called on them, since the active flag is what
    // marks them.
    std::vector<FishStallElement*> rows;
    for (auto& e : elements)
        if (e && e->gameObject().activeSelf()) rows.push_back(e.get());
    for (auto* r : rows) r->Remove();
    SetShown(btnSellAll, !fish.empty());
    for (size_t i = 0; i < fish.size(); ++i) {
        // Rows are taken in three steps: those just in use, then hidden ones, then new ones. With
        // two in use, one hidden and four fish, the third fish gets the hidden row and the fourth
        // a new one.
        FishStallElement* row = i < rows.size() ? rows[i] : nullptr;
        if (!row) {
            // Rows hidden by an earlier sale are taken again before new ones are made.
            for (auto& e : elements)
                if (e && !e->gameObject().activeSelf() && std::find(rows.begin(), rows.end(), e.get()) == rows.end()) {
                    row = e.get();
                    break;
                }
        }
        if (!row) {
            row = FishStallElement::Build(elementHolder ? elementHolder.get() : &gameObject(),
                                          "FishStallElement" + std::to_string(elements.size()));
            elements.emplace_back(row);
        }
        // Marks the row as taken, so the search for hidden rows passes over it.
        if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
        row->info = info;
        row->Init(fish[i]);
        Place(row->gameObject(), RowPlace(i));
    }
}

void TabSellFishStall::OnClickPopupSellAll() {
    auto* popupAll = popupSellAll.get();
    if (!popupAll) return;
    engine::Ref<engine::GameObject> button = btnSellAll;
    // The callback holds the button and not the tab, so it needs nothing else to be alive. It runs
    // once the rows are sold, when there is nothing left for the button to do.
    popupAll->Show(elements, [button] { SetShown(button, false); });
}

// ---- the stall ----------------------------------------------------------------------------------

void FishStallUI::Show() {
    // Set before the object is shown, so the stall does not appear at full size before it grows.
    if (auto* body = popup.get()) body->transform().localScale = {};
    PanelHudLinks::Get().HideHud();
    gameObject().SetActive(true);
    if (auto* body = popup.get()) engine::Tweens::Scale(*body, 1, 0.5f).SetEase(engine::Ease::OutBack);
    // Tab returns early for a tab that is already shown. Hiding them all first makes Tab(0) take
    // effect on each opening, also when the stall was closed on the other tab.
    for (auto& g : inventoryUIGroups) SetShown(g.tab, false);
    Tab(0);
    PanelFrameLinks::Get().Play(appearClip);
    HideBubbles();
}

// Hides the bodies at once, without the shrink, and leaves the nodes that carry the components as
// they are.
void FishStallUI::HideBubbles() {
    if (auto* info = infoFishStall.get()) SetShown(info->popup, false);
    if (auto* info = infoFishCollection.get()) SetShown(info->popup, false);
}

void FishStallUI::Tab(int index) {
    // An index outside the groups is ignored, as is the tab already on view; with two groups, 2
    // and -1 do nothing.
    if (index < 0 || index >= static_cast<int>(inventoryUIGroups.size()) || Shown(inventoryUIGroups[index].tab)) return;
    for (size_t i = 0; i < inventoryUIGroups.size(); ++i) {
        bool on = static_cast<int>(i) == index;
        auto& g = inventoryUIGroups[i];
        SetShown(g.tab, on);
        SetShown(g.btnActive, on);
        SetShown(g.btnInActive, !on);
    }
}

void FishStallUI::Close() {
    HideBubbles();
    engine::Ref<FishStallUI> self(this);
    auto finish = [self] {
        // The HUD hidden by Show comes back even if the stall itself is gone by the end of the
        // tween.
        PanelHudLinks::Get().ShowHud();
        if (auto* ui = self.get()) ui->gameObject().SetActive(false);
    };
    auto* body = popup.get();
    if (!body) {
        finish();
        return;
    }
    engine::Tweens::Scale(*body, 0, 0.49f).SetEase(engine::Ease::InBack).OnComplete(finish);
}

void FishStallUI::Initialize() {
    for (auto& g : inventoryUIGroups)
        if (auto* tab = g.tab.get())
            for (auto* page : tab->GetComponentsInChildren<TabCollection>(true)) page->SpawnItems();
}

// Builds the whole stall in code and wires its parts together. Order matters: tabs come first,
// then what has to stand over them. Listeners hold checked references and not raw pointers.
engine::GameObject* FishStallUI::BuildTemplate(engine::GameObject* parent) {
    auto* root = MakeNode(parent, "FishStallUI", {1080, 1920});
    root->AddComponent<engine::Canvas>();
    auto* ui = root->AddComponent<FishStallUI>();
    engine::Ref<FishStallUI> self(ui);
    auto* body = &MakePlate(root, "Popup", BODY_SIZE, {}, PANEL_PLATE)->gameObject();
    ui->popup = body;

    const char* names[] = {"Sell", "Collection"};
    for (int i = 0; i < 2; ++i) {
        ui::InventoryUIGroup g;
        const engine::Vec2 at{-300.0f + 220.0f * float(i), BODY_SIZE.y / 2 - 60};
        g.btnActive = &MakePlate(body, std::string("BtnActive") + names[i], {200, 80}, at, {0.3f, 0.55f, 0.35f, 1})->gameObject();
        auto* other = MakePlate(body, std::string("BtnInActive") + names[i], {200, 80}, at);
        g.btnInActive = &other->gameObject();
        // Of each pair just the inactive button gets a listener, as the active one stands for the
        // tab already open.
        other->gameObject().AddComponent<engine::Button>()->onClick.AddListener([self, i] {
            if (auto* stall = self.get()) stall->Tab(i);
        });
        for (engine::GameObject* tabButton : {g.btnActive.get(), g.btnInActive.get()})
            MakeText(tabButton, "Text", {180, 60}, 28)
                ->SetText(frame::GameUtils::GetTranslateText(i == 0 ? "fish_stall_sell" : "fish_stall_collection"));
        g.tab = MakeNode(body, std::string("Tab") + names[i], {BODY_SIZE.x, BODY_SIZE.y - 140});
        Place(*g.tab, {0, -70});
        // Hidden before its components are added, so the pages can be given their fields before
        // the tab is first shown.
        g.tab->SetActive(false);
        ui->inventoryUIGroups.push_back(g);
    }
    // Group 0 is the sale and group 1 the collection, in the order of the names above; Show relies
    // on it when it opens Tab(0).
    engine::GameObject* saleTab = ui->inventoryUIGroups[0].tab.get();
    auto* sale = saleTab->AddComponent<TabSellFishStall>();
    sale->elementHolder = MakeNode(saleTab, "Content", {BODY_SIZE.x - 40, 700});
    Place(*sale->elementHolder, {0, 40});
    auto* sellAllButton = MakePlate(saleTab, "BtnSellAll", {240, 80}, {0, -360}, {0.2f, 0.45f, 0.7f, 1});
    MakeText(&sellAllButton->gameObject(), "Text", {220, 60}, 28)->SetText(frame::GameUtils::GetTranslateText("sell_all"));
    sale->btnSellAll = &sellAllButton->gameObject();
    OnTap(sellAllButton->gameObject(), engine::Ref<TabSellFishStall>(sale), &TabSellFishStall::OnClickPopupSellAll);
    AddCollectionPages(ui->inventoryUIGroups[1].tab.get());

    // The sale bubble stands over the rows, so it is made after them.
    auto* infoGo = MakeNode(body, "InfoFishStall", {300, 320});
    auto* info = infoGo->AddComponent<InfoFishStall>();
    engine::Ref<InfoFishStall> infoRef(info);
    auto* bubble = &MakePlate(infoGo, "Popup", {300, 320}, {}, ROW_PLATE)->gameObject();
    info->popup = bubble;
    info->nameText = MakeText(bubble, "NameText", {200, 40}, 28);
    Place(info->nameText->gameObject(), {-30, 125});
    info->textEnergy = MakeText(bubble, "TextEnergy", {200, 40}, 28);
    Place(info->textEnergy->gameObject(), {0, 75});
    info->textQuality = MakeText(bubble, "TextQuality", {80, 50}, 30);
    Place(info->textQuality->gameObject(), {0, 10});
    auto pressable = [&](const char* name, engine::Vec2 at, engine::Vec2 size, void (InfoFishStall::*press)()) {
        auto* image = MakePlate(bubble, name, size, at, {0.2f, 0.45f, 0.7f, 1});
        if (press) OnTap(image->gameObject(), infoRef, press);
        return image;
    };
    info->buttonMinus = pressable("ButtonMinus", {-95, 10}, {70, 60}, &InfoFishStall::SubtractQuality);
    info->buttonPlus = pressable("ButtonPlus", {95, 10}, {70, 60}, &InfoFishStall::AddQuality);
    info->buttonFind = &pressable("ButtonFind", {115, 125}, {50, 50}, &InfoFishStall::Find)->gameObject();
    auto* exchange = MakeNode(bubble, "ExchangePanel", {300, 120});
    Place(*exchange, {0, -95});
    info->exchangePanel = exchange;
    auto* sellImage = MakePlate(exchange, "ButtonSell", {200, 80}, {}, {0.3f, 0.55f, 0.35f, 1});
    info->buttonSell = sellImage->gameObject().AddComponent<engine::Button>();
    info->buttonSell->targetGraphic = sellImage;
    // The sell button gets no onClick listener, since OnReleaseExchange already sells on a tap and
    // a second path would sell again.
    sellImage->gameObject().AddComponent<FishSellPress>()->info = info;
    MakeText(&sellImage->gameObject(), "Text", {180, 60}, 28)->SetText(frame::GameUtils::GetTranslateText("sell"));
    bubble->SetActive(false);
    ui->infoFishStall = info;
    // The tab hands this bubble on to its rows in SpawnItems.
    sale->info = info;

    // Placed under the root and not the body, so it does not scale with the stall's panel.
    auto* sellAllGo = MakeNode(root, "PopupSellAllFish", {600, 400});
    auto* sellAll = sellAllGo->AddComponent<PopupSellAllFish>();
    engine::Ref<PopupSellAllFish> sellAllRef(sellAll);
    auto* sellAllBody = &MakePlate(sellAllGo, "Popup", {600, 400}, {}, PANEL_PLATE)->gameObject();
    sellAll->popup = sellAllBody;
    sellAll->textEnergy = MakeText(sellAllBody, "TextEnergy", {400, 60}, 34);
    Place(sellAll->textEnergy->gameObject(), {0, 80});
    auto* yes = MakePlate(sellAllBody, "BtnSellAll", {220, 80}, {-130, -110}, {0.3f, 0.55f, 0.35f, 1});
    OnTap(yes->gameObject(), sellAllRef, &PopupSellAllFish::OnClickSellAll);
    auto* no = MakePlate(sellAllBody, "BtnClose", {220, 80}, {130, -110});
    OnTap(no->gameObject(), sellAllRef, &PopupSellAllFish::OnClickClosePopupSellAll);
    // Here the whole node is hidden, not just the body as with the bubbles; Show turns it on
    // again.
    sellAllGo->SetActive(false);
    sale->popupSellAll = sellAll;
    ui->infoFishCollection = AddCollectionBubble(body);

    auto* close = ShowPicture(*MakeNode(body, "BtnClose", {100, 100}), "btnClose");
    Place(close->gameObject(), {BODY_SIZE.x / 2 - 60, BODY_SIZE.y / 2 - 60});
    OnTap(close->gameObject(), self, &FishStallUI::Close);
    return root;
}

}  // namespace isle::panels
