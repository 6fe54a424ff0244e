// The gem and coin shops and the coin shop's rows.
#include "shop/shop_panel.h"

#include <algorithm>

#include "data/data_links.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/animator.h"
#include "engine/runtime.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/utils.h"
#include "shop/custom_pack.h"
#include "shop/iap_pack_controller.h"
#include "shop/shop_links.h"
#include "ui/fly/item_prop.h"
#include "ui/hud/ui_play.h"
#include "ui/settings/panel_motion.h"

namespace isle::shop {
namespace {
// These two ids go only to the currency log in CoinPack::OnClickBuy, GEM for what is spent and
// COIN for what is earned.
constexpr const char* GEM = "ss_001";
constexpr const char* COIN = "ss_003";

// The number a label shows right now, or nothing when the label is gone or its text is not an
// integer. UpdateCounter takes this as the start of its count.
std::optional<int> Shown(const engine::Ref<engine::Text>& label) {
    auto* t = label.get();
    return t ? frame::Utils::TryParseInt(t->text) : std::nullopt;
}
// A label that no longer exists is skipped, which lets CountUp go on writing without checking it
// each frame.
void Write(const engine::Ref<engine::Text>& label, int value) {
    if (auto* t = label.get()) t->text = std::to_string(value);
}

// A shop's frame: the full-screen backing that takes the presses, the animated popup, its close button.
template <class T>
T* BuildShop(engine::GameObject* parent, const std::string& name) {
    auto* panel = ui::BuildPanel<T>(parent, name);
    panel->gameObject().template GetComponent<engine::RectTransform>()->SetSize({4000, 4000});
    panel->gameObject().template AddComponent<engine::Image>();
    engine::GameObject& p = *panel->popup.get();
    p.AddComponent<engine::RectTransform>()->SetSize({900, 900});
    // OpenShop and RowAnimation treat each child of basePack as a row, so anything that should not
    // fade or scale with the rows belongs under the popup instead.
    panel->basePack = engine::GameObject::Create("basePack", &p);
    panel->basePack->template AddComponent<engine::RectTransform>();
    engine::GameObject* icon = engine::GameObject::Create("GemCounterIcon", &p);
    icon->AddComponent<engine::RectTransform>()->SetAnchoredPosition({-200, 380});
    panel->gemIcon = icon;
    panel->textGem = ui::AddChild<engine::Text>(p, "textGem");
    engine::GameObject& close = ui::AddButton(p, "CloseShop", ui::OnPanel<CurrencyShop<T>>(panel, &CurrencyShop<T>::OnClickClose))->gameObject();
    close.AddComponent<engine::RectTransform>()->SetAnchoredPosition({380, 380});
    close.AddComponent<engine::Image>();
    return panel;
}

// One row: a pressable tile in a grid of three, scaled in by its animator, with a price label.
engine::GameObject* AddRow(engine::GameObject& basePack, const std::string& name, size_t index) {
    auto* row = engine::GameObject::Create(name, &basePack);
    auto* rt = row->AddComponent<engine::RectTransform>();
    rt->SetSize({220, 220});
    rt->SetAnchoredPosition({-250.0f + 250.0f * static_cast<float>(index % 3), 130.0f - 260.0f * static_cast<float>(index / 3)});
    row->AddComponent<engine::Image>();
    // The fade in OpenShop and RowAnimation works through this group; a row without one would stay
    // visible throughout.
    row->AddComponent<engine::CanvasGroup>();
    row->AddComponent<engine::Animator>();
    row->AddComponent<engine::Button>();
    return row;
}
}  // namespace

// ---- the shared shop ---------------------------------------------------------------------------------

template <class T>
bool CurrencyShop<T>::OpenShop(std::function<void()> onclosePopup) {
    // Returns false and changes nothing when the shop is already open, so that Show can skip its
    // own extra steps.
    auto& go = this->gameObject();
    if (go.activeSelf()) return false;
    // The rows are made transparent before the shop is activated, so none shows before
    // RowAnimation reaches it.
    if (auto* rows = basePack.get())
        for (size_t i = 0; i < rows->childCount(); ++i)
            if (auto* group = rows->GetChild(i)->GetComponent<engine::CanvasGroup>()) group->alpha = 0;
    ui::SetHudShown(false);
    go.SetActive(true);
    if (onclosePopup) onClose_.push_back(std::move(onclosePopup));
    ui::PlayAppear(openClip);
    Write(textGem, data::DataWrapperItem::Gem());
    // Opening and closing share the one handle rows_, so the newer animation replaces the older
    // and the two never work on the rows together.
    this->StopCoroutine(rows_);
    rows_ = this->StartCoroutine(RowAnimation(true));
    return true;
}

template <class T>
void CurrencyShop<T>::OnClickClose() {
    // Closing is not immediate: the shop stays active until RowAnimation(false) has run through. A
    // second press restarts that run from the first row, and since the earlier run is stopped, the
    // callbacks still run once.
    this->StopCoroutine(rows_);
    rows_ = this->StartCoroutine(RowAnimation(false));
}

// Switches the rows one by one, then, only when hiding, finishes the close. With six rows at the
// default 0.05 s plus CLOSE_DELAY of 0.3 s, the shop goes inactive about 0.6 s after the press.
template <class T>
engine::Task CurrencyShop<T>::RowAnimation(bool showing) {
    if (auto* rows = basePack.get()) {
        for (size_t i = 0; i < rows->childCount(); ++i) {
            engine::GameObject* row = rows->GetChild(i);
            if (auto* animator = row->GetComponent<engine::Animator>()) animator->SetBool("IsScale", showing);
            if (auto* group = row->GetComponent<engine::CanvasGroup>()) group->alpha = showing ? 1.0f : 0.0f;
            co_await engine::WaitSeconds{delayBetweenAnimations};
        }
    }
    if (showing) co_return;
    co_await engine::WaitSeconds{CLOSE_DELAY};
    this->gameObject().SetActive(false);
    // The list is emptied before the calls, so each callback runs once and one added meanwhile
    // goes into a fresh list, not the one being walked.
    auto callbacks = std::exchange(onClose_, {});
    for (auto& done : callbacks)
        if (done) done();
    ui::SetHudShown(true);
    // This removes each ItemProp found in the game, including those OnClickBuy spawned that are
    // still on screen.
    for (auto* prop : engine::Runtime::Current().FindAll<ui::ItemProp>()) engine::GameObject::Destroy(&prop->gameObject());
}

template <class T>
void CurrencyShop<T>::UpdateCounter(const engine::Ref<engine::Text>& label, int current) {
    const std::optional<int> shown = Shown(label);
    // A running count is stopped on each change, drops included, or it would later overwrite the
    // new value. If the label has reached 120 on its way to 150 and the balance becomes 170, the
    // next count starts at 120.
    this->StopCoroutine(countUp_);
    if (shown && *shown < current) {
        countUp_ = this->StartCoroutine(CountUp(label, *shown, current - *shown));
        return;
    }
    Write(label, current);
}

// The label is taken by value because the task outlives the call that started it, and a reference
// could dangle across the waits.
template <class T>
engine::Task CurrencyShop<T>::CountUp(engine::Ref<engine::Text> label, int origin, int difference) {
    co_await engine::WaitSeconds{COUNT_UP_DELAY};
    // A gain of 10 counts for 1 second; from 30 upward the length stays at 3 seconds.
    const float seconds =
        std::max(0.0f, std::min(COUNT_UP_PER_UNIT * static_cast<float>(difference), COUNT_UP_MAX));
    for (float t = 0;; t += static_cast<float>(engine::Runtime::Current().time().deltaTime)) {
        // Capping f at 1 keeps a long frame from overshooting, and the pass that reaches 1 writes
        // the target before the task ends.
        const float f = seconds <= 0 ? 1.0f : std::min(1.0f, t / seconds);
        Write(label, origin + static_cast<int>(static_cast<float>(difference) * f));
        if (f >= 1.0f) co_return;
        co_await engine::NextFrame{};
    }
}

// Called from OnEnable and OnDisable, so a shop hears balance changes only while enabled; OpenShop
// rewrites the gem counter to catch up.
template <class T>
void CurrencyShop<T>::Subscribe(bool on) {
    auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>();
    if (!bus) return;
    if (on) bus->AddSubscriber(frame::QenMessageType::OnDataChange, this);
    else bus->RemoveSubscriber(frame::QenMessageType::OnDataChange, this);
}

// The template's members are defined in this source file, so each shop type needs its
// instantiation here for other files to link against them.
template class CurrencyShop<ShopPanel>;
template class CurrencyShop<ShopCoinPanel>;

// ---- the gem shop ------------------------------------------------------------------------------------

void ShopPanel::Show(std::function<void()> onclosePopup) {
    // Only a real opening is logged; a call on an open shop is not.
    if (!OpenShop(std::move(onclosePopup))) return;
    if (auto& log = ShopLinks::Get().LogShowIAPPopup) log("shop_gem");
}

void ShopPanel::Handle(const frame::Message& message) {
    if (message.type == frame::QenMessageType::OnDataChange) UpdateCounter(textGem, data::DataWrapperItem::Gem());
}

engine::GameObject* ShopPanel::BuildTemplate(engine::GameObject* parent) {
    auto* panel = BuildShop<ShopPanel>(parent, "ShopPanel");
    for (size_t i = 0; i < ROWS.size(); ++i) {
        auto* row = AddRow(*panel->basePack, ROWS[i], i);
        auto* button = row->AddComponent<QenIAPButton>();
        button->priceTextTMP = ui::AddChild<engine::Text>(*row, "priceText");
        auto* pack = row->AddComponent<CustomPack>();
        pack->packName = ROWS[i];
        pack->autoSetupPack = true;
        pack->iapButton = button;
    }
    return &panel->gameObject();
}

// ---- the coin shop -----------------------------------------------------------------------------------

void ShopCoinPanel::Show(std::function<void()> onclosePopup) {
    // OpenShop fills in the gem counter only, so the coin counter is written here.
    if (OpenShop(std::move(onclosePopup))) Write(textCoin, data::DataWrapperItem::Coin());
}

void ShopCoinPanel::Handle(const frame::Message& message) {
    if (message.type != frame::QenMessageType::OnDataChange) return;
    // Gems are written at once because both counters would share the single countUp_ task, and a
    // second UpdateCounter call would stop the first.
    Write(textGem, data::DataWrapperItem::Gem());
    UpdateCounter(textCoin, data::DataWrapperItem::Coin());
}

engine::GameObject* ShopCoinPanel::BuildTemplate(engine::GameObject* parent) {
    auto* panel = BuildShop<ShopCoinPanel>(parent, "ShopCoinPanel");
    panel->textCoin = ui::AddChild<engine::Text>(*panel->popup, "textCoin");
    for (size_t i = 0; i < ROWS.size(); ++i) {
        auto* row = AddRow(*panel->basePack, ROWS[i], i);
        auto* pack = row->AddComponent<CoinPack>();
        pack->packName = ROWS[i];
        pack->coinText = ui::AddChild<engine::Text>(*row, "coinText");
        pack->priceText = ui::AddChild<engine::Text>(*row, "priceText");
        // The listener keeps a Ref instead of the raw pointer, so a press after the pack is gone
        // does nothing.
        row->GetComponent<engine::Button>()->onClick.AddListener([ref = engine::Ref<CoinPack>(pack)] {
            if (auto* p = ref.get()) p->OnClickBuy();
        });
    }
    return &panel->gameObject();
}

// Loads the pack once and uses only its first item and amount. On failure hasGetData stays false,
// so OnClickBuy ignores presses and the next enable tries again.
void CoinPack::OnEnable() {
    if (hasGetData) return;
    auto* catalogue = IAPPackController::Get();
    const data::Pack* pack = catalogue ? catalogue->GetCoinPackByName(packName) : nullptr;
    if (!pack || pack->items.empty() || pack->amounts.empty()) {
        engine::Log::Error(IAPPackController::LOG, "no coin pack named " + packName + " with an item and an amount");
        return;
    }
    price = pack->price;
    coins = pack->amounts[0];
    itemId = pack->items[0];
    if (auto* t = coinText.get()) t->text = std::to_string(coins);
    if (auto* t = priceText.get()) t->text = std::to_string(price);
    hasGetData = true;
}

void CoinPack::OnClickBuy() {
    if (!hasGetData) return;
    // A balance equal to the price is enough. With 99 gems against a price of 100 nothing is
    // traded: this shop starts closing and the HUD's add-gem action takes over.
    if (data::DataWrapperItem::Gem() < price) {
        if (auto* shop = ShopCoinPanel::Instance()) shop->OnClickClose();
        if (auto* hud = ui::UIPlay::Instance()) hud->OnClickAddGem();
        return;
    }
    // Both balances change before OnDataChange is sent, so ShopCoinPanel::Handle reads the new
    // gems and coins together, and the save follows with both in place.
    data::DataWrapperItem::SetGem(data::DataWrapperItem::Gem() - price);
    data::DataWrapperItem::SetCoin(data::DataWrapperItem::Coin() + coins);
    ui::ItemProp::Spawn(itemId, coins, engine::ScreenCenterOf(gameObject()), true);
    frame::GameUtils::LogCurrencyEarn(COIN, "coin_shop", coins, "Coin_Shop");
    frame::GameUtils::LogCurrencySpend(GEM, "coin_shop", price, "CoinPack");
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
        bus->SendMessage(frame::Message(frame::QenMessageType::OnDataChange));
    if (auto* dc = data::DataController::Self()) {
        dc->SaveData(false);
        dc->CheckSaveData(true);
    }
    auto& links = data::DataLinks::Get();
    // Both links may be unset, so each is tested before its call; data is posted only for a fully
    // authenticated player.
    if (links.isFullyAuthenticated && links.isFullyAuthenticated() && links.postData) links.postData(false, true);
}

}  // namespace isle::shop
