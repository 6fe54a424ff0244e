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
constexpr float HOLD_DELAY = 0.8f, HOLD_STEP = 0.1f;

// Energy for `count` of the fish: paid, flown to the HUD from `from` and recorded.
void PayEnergy(int amount, engine::Vec3 from) {
    data::DataWrapperItem::SetEnergy(data::DataWrapperItem::Energy() + amount);
    auto& objects = PanelObjectLinks::Get();
    if (objects.SpawnFromPoint) objects.SpawnFromPoint(ENERGY, amount, from, true);
    frame::GameUtils::LogCurrencyEarn(ENERGY, "fish_stall", amount, "Fish_Stall");
    auto& cloud = PanelCloudLinks::Get();
    if (cloud.LogRefillEnergy) cloud.LogRefillEnergy("Fish_Stall");
}
}  // namespace

int FishEnergy(const std::string& id) {
    const data::MaterialData* row = data::ConfigWrapperItem::GetMaterialData(id);
    return row ? row->energyPerOne : 0;
}

std::vector<std::string> GetSortedDataByUnlockLevel() {
    auto fish = data::ConfigWrapperItem::GetAllFishData();
    std::stable_sort(fish.begin(), fish.end(),
                     [](const data::MaterialData* a, const data::MaterialData* b) { return a->unlockLevel < b->unlockLevel; });
    std::vector<std::string> out;
    for (auto* f : fish)
        if (data::DataWrapperItem::GetItem(f->id) > 0) out.push_back(f->id);
    return out;
}

// ---- rows ---------------------------------------------------------------------------------------

void FishStallElement::Init(const std::string& id) {
    gameObject().SetActive(true);
    Id = id;
    PanelFrameLinks::Get().LoadIcon(id, icon.get());
    UpdateQuantity();
    SetText(textLevel, std::to_string(FishEnergy(id) / 2));
}

void FishStallElement::UpdateQuantity() { SetText(textAmount, std::to_string(data::DataWrapperItem::GetItem(Id))); }

void FishStallElement::ShowInfo() {
    if (auto* i = icon.get()) i->materialKey.clear();
    engine::Vec3 p = transform().position();
    if (auto* bubble = info.get()) bubble->Init(*this, p.x, p.y, false);
    PopFishWidget(gameObject());
}

FishStallElement* FishStallElement::Build(engine::GameObject* parent, const std::string& name) {
    auto* go = MakeNode(parent, name, {150, 150});
    auto* row = go->AddComponent<FishStallElement>();
    row->icon = MakeImage(go, "Icon");
    row->textAmount = MakeText(go, "TextAmount");
    row->textLevel = MakeText(go, "TextLevel");
    return row;
}

// ---- sale bubble --------------------------------------------------------------------------------

void InfoFishStall::Init(FishStallElement& row, float x, float y, bool isSell) {
    quality = 1;
    id = row.Id;
    if (!isSell) {
        currentElement = &row;
        SetText(nameText, frame::GameUtils::GetTranslateText("name_" + id));
        OpenFishBubble(*this, popup.get(), x, y, closeTask_);
    }
    UpdateText();
}

void InfoFishStall::UpdateText() {
    energy = FishEnergy(id) * quality;
    SetText(textEnergy, std::to_string(energy));
    SetText(textQuality, std::to_string(quality));
    int owned = data::DataWrapperItem::GetItem(id);
    if (auto* plus = buttonPlus.get()) plus->materialKey = quality >= owned ? grayMat : "";
    if (auto* minus = buttonMinus.get()) minus->materialKey = quality == 1 ? grayMat : "";
}

void InfoFishStall::AddQuality() {
    quality = std::min(quality + 1, data::DataWrapperItem::GetItem(id));
    quality = std::max(quality, 1);
    UpdateText();
}

void InfoFishStall::SubtractQuality() {
    quality = std::max(quality - 1, 1);
    UpdateText();
}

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
    if (!buttonSell || !buttonSell->IsInteractable() || holdTask_) return;
    Tint(0.8f);
    holdTask_ = StartCoroutine(OnHoldExchange());
}

engine::Task InfoFishStall::OnHoldExchange() {
    while (true) {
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

void InfoFishStall::OnExitExchange() {
    if (holdTask_) StopCoroutine(holdTask_);
    holdTask_ = 0;
    Tint(1);
}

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

void InfoFishStall::Find() { FindFishSource(*this, id, popup); }

void InfoFishStall::Close() {
    if (onClose) onClose();
    CloseFishBubble(*this, popup, closeTask_);
}

void InfoFishStall::Update() {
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
    for (auto& r : elements)
        if (r && r->gameObject().activeSelf()) energy += FishEnergy(r->Id) * data::DataWrapperItem::GetItem(r->Id);
    SetText(textEnergy, std::to_string(energy));
}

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
    engine::Ref<PopupSellAllFish> self(this);
    engine::Tweens::Scale(*body, 0, 0.49f).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (auto* p = self.get()) p->gameObject().SetActive(false);
    });
}

// ---- sale tab -----------------------------------------------------------------------------------

void TabSellFishStall::SpawnItems() {
    const auto fish = GetSortedDataByUnlockLevel();
    std::vector<FishStallElement*> rows;
    for (auto& e : elements)
        if (e && e->gameObject().activeSelf()) rows.push_back(e.get());
    for (auto* r : rows) r->Remove();
    SetShown(btnSellAll, !fish.empty());
    for (size_t i = 0; i < fish.size(); ++i) {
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
        if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
        row->info = info;
        row->Init(fish[i]);
    }
}

void TabSellFishStall::OnClickPopupSellAll() {
    auto* popupAll = popupSellAll.get();
    if (!popupAll) return;
    engine::Ref<engine::GameObject> button = btnSellAll;
    popupAll->Show(elements, [button] { SetShown(button, false); });
}

// ---- the stall ----------------------------------------------------------------------------------

void FishStallUI::Show() {
    if (auto* body = popup.get()) body->transform().localScale = {};
    PanelHudLinks::Get().HideHud();
    gameObject().SetActive(true);
    if (auto* body = popup.get()) engine::Tweens::Scale(*body, 1, 0.5f).SetEase(engine::Ease::OutBack);
    for (auto& g : inventoryUIGroups) SetShown(g.tab, false);
    Tab(0);
    PanelFrameLinks::Get().Play(appearClip);
    HideBubbles();
}

void FishStallUI::HideBubbles() {
    if (auto* info = infoFishStall.get()) SetShown(info->popup, false);
    if (auto* info = infoFishCollection.get()) SetShown(info->popup, false);
}

void FishStallUI::Tab(int index) {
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

engine::GameObject* FishStallUI::BuildTemplate(engine::GameObject* parent) {
    auto* root = MakeNode(parent, "FishStallUI", {1080, 1920});
    root->AddComponent<engine::Canvas>();
    auto* ui = root->AddComponent<FishStallUI>();
    auto* body = MakeNode(root, "Popup", {1000, 1400});
    ui->popup = body;

    auto* infoGo = MakeNode(body, "InfoFishStall", {300, 300});
    auto* info = infoGo->AddComponent<InfoFishStall>();
    auto* bubble = MakeNode(infoGo, "Popup", {300, 300});
    info->popup = bubble;
    info->nameText = MakeText(bubble, "NameText");
    info->textEnergy = MakeText(bubble, "TextEnergy");
    info->textQuality = MakeText(bubble, "TextQuality");
    info->buttonMinus = MakeImage(bubble, "ButtonMinus", {60, 60});
    info->buttonPlus = MakeImage(bubble, "ButtonPlus", {60, 60});
    info->buttonFind = &MakeImage(bubble, "ButtonFind", {60, 60})->gameObject();
    auto* exchange = MakeNode(bubble, "ExchangePanel", {300, 120});
    info->exchangePanel = exchange;
    auto* sellImage = MakeImage(exchange, "ButtonSell", {200, 80});
    info->buttonSell = sellImage->gameObject().AddComponent<engine::Button>();
    info->buttonSell->targetGraphic = sellImage;
    bubble->SetActive(false);
    ui->infoFishStall = info;

    const char* names[] = {"Sell", "Collection"};
    for (int i = 0; i < 2; ++i) {
        ui::InventoryUIGroup g;
        g.btnActive = MakeNode(body, std::string("BtnActive") + names[i], {200, 80});
        g.btnInActive = MakeNode(body, std::string("BtnInActive") + names[i], {200, 80});
        g.tab = MakeNode(body, std::string("Tab") + names[i], {1000, 1200});
        g.tab->SetActive(false);
        ui->inventoryUIGroups.push_back(g);
    }
    auto* sale = ui->inventoryUIGroups[0].tab->AddComponent<TabSellFishStall>();
    sale->elementHolder = MakeNode(ui->inventoryUIGroups[0].tab.get(), "Content", {1000, 1000});
    sale->btnSellAll = MakeNode(ui->inventoryUIGroups[0].tab.get(), "BtnSellAll", {200, 80});
    sale->info = info;
    auto* sellAllGo = MakeNode(root, "PopupSellAllFish", {600, 400});
    auto* sellAll = sellAllGo->AddComponent<PopupSellAllFish>();
    sellAll->popup = MakeNode(sellAllGo, "Popup", {600, 400});
    sellAll->textEnergy = MakeText(sellAll->popup.get(), "TextEnergy");
    sellAllGo->SetActive(false);
    sale->popupSellAll = sellAll;
    AddCollectionPages(ui->inventoryUIGroups[1].tab.get());
    ui->infoFishCollection = AddCollectionBubble(body);
    return root;
}

}  // namespace isle::panels
