// Order board panel.
#include "panels/trade/order_board_ui.h"

#include <algorithm>
#include <cmath>

#include "data/config/config_wrapper_item.h"
#include "data/config/config_wrapper_order.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_order.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "frame/utils.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"
#include "panels/trade/missing_items.h"
#include "panels/trade/not_enough_resource_popup.h"

namespace isle::panels {
namespace {
using T = frame::QenMessageType;
using data::DataWrapperOrder;

int Now() { return data::wrapper::Now(); }

// Adds up a per-unit value over an order's lines, cutting each line's product to a whole number
// before adding it. At 2.7 per unit a line of 3 gives 8.1 and adds 8, while two lines of 1 add 2 +
// 2 = 4, not the 5 that cutting the total would give.
template <class F>
int SumLines(const data::OrderState& order, F unitValue) {
    int total = 0;
    for (auto& line : order.requirement) total += static_cast<int>(unitValue(line.id) * static_cast<float>(line.countValue));
    return total;
}

// Owning exactly the needed amount is enough, and an order without lines counts as owned. The
// tick, Give and the double reward all rest on this test.
bool AllOwned(const data::OrderState& order) {
    for (auto& line : order.requirement)
        if (data::DataWrapperItem::GetItem(line.id) < line.countValue) return false;
    return true;
}

// A null component gives the default vector, so a payout can go on without its card.
engine::Vec3 PositionOf(engine::Component* c) { return c ? c->gameObject().transform().position() : engine::Vec3{}; }

// Covers only the visual side of a payout. The callers credit the amounts themselves with AddExp
// or AddItem, so an unset link or a zero amount here costs the player nothing.
void Spawn(const std::string& id, int amount, engine::Vec3 from) {
    auto& o = PanelObjectLinks::Get();
    if (o.SpawnFromPoint && amount > 0) o.SpawnFromPoint(id, amount, from, true);
}

void SendDataChange() { data::wrapper::Send(frame::Message(T::OnDataChange)); }
}  // namespace

// ---- order values ----

int OrderExp(const data::OrderState& o) { return SumLines(o, data::ConfigWrapperItem::GetItemToExp); }
int OrderCoin(const data::OrderState& o) { return SumLines(o, data::ConfigWrapperItem::GetItemToCoin); }
int OrderGem(const data::OrderState& o) { return SumLines(o, data::ConfigWrapperItem::GetItemCost); }
// Gems to end a wait: nothing for the last 30 seconds, otherwise one per started 300 seconds. So
// 30 s is free, 31 s and 300 s cost 1, and 301 s costs 2.
int OrderWaitPrice(int remaining) {
    return remaining > 30 ? static_cast<int>(std::ceil(static_cast<double>(remaining) / 300.0)) : 0;
}

// ---- card ----

void OrderCard::View() {
    if (!canClick) return;
    PanelFrameLinks::Get().Play(clickClip);
    Clicked();
    // Has to follow Clicked: Select takes the highlight off the order cards, this one included,
    // and this call lights it again.
    ShowHighlight();
    // A non-zero handle means a sway is running, so further taps during its 0.9 seconds start no
    // second rotation.
    if (!sway_) sway_ = StartCoroutine(Sway());
}

void OrderCard::Dim(float alpha, bool showTime, bool clickable) {
    SetAlpha(alpha);
    SetOn(iconTime, showTime);
    canClick = clickable;
}

void OrderCard::SetAlpha(float alpha) {
    if (auto* g = canvasGroup.get()) g->alpha = alpha;
}

engine::Task OrderCard::Sway() {
    engine::GameObject* visual = popup.get();
    // Angle and duration of each swing. The last one goes back to 0, so the card rests upright;
    // each step waits as long as its tween runs, which keeps two rotations from overlapping.
    const std::pair<float, float> steps[] = {{-7, 0.15f}, {7, 0.3f}, {-7, 0.3f}, {0, 0.15f}};
    for (auto [angle, d] : steps) {
        if (visual) engine::Tweens::RotateZ(*visual, angle, d).SetEase(engine::Ease::InOutSine);
        co_await engine::WaitSeconds{d};
    }
    sway_ = 0;
}

// Plays the delivered card's exit and calls onComplete near its end. hasDone stays false until
// then, and Give, refresh and the double reward refuse a card in that state. Starting again stops
// a running exit, whose own callback is then never called.
void OrderCard::ShakeOnComplete(std::function<void()> onComplete) {
    hasDone = false;
    if (complete_) StopCoroutine(complete_);
    complete_ = StartCoroutine(Complete(std::move(onComplete)));
}

engine::Task OrderCard::Complete(std::function<void()> onComplete) {
    // The sway's three first steps, then the last one with the drop and the fade.
    co_await engine::WaitSeconds{0.75f};
    engine::GameObject* visual = popup.get();
    engine::Vec3 start = visual ? visual->transform().localPosition : engine::Vec3{};
    if (visual) engine::Tweens::LocalMove(*visual, start + engine::Vec3{0, -100, 0}, 0.5f);
    SetAlpha(0);
    co_await engine::WaitSeconds{0.5f};
    // A card that does not come back runs its callback first and is switched off last, so it ends
    // hidden whatever the callback showed. Its picture is moved back to the start position for the
    // next time it appears.
    if (!ReturnsAfterComplete()) {
        complete_ = 0;
        hasDone = true;
        if (onComplete) onComplete();
        if (visual) visual->transform().localPosition = start;
        SetAlpha(1);
        gameObject().SetActive(false);
        co_return;
    }
    if (visual) {
        visual->transform().localPosition = start + engine::Vec3{0, 100, 0};
        engine::Tweens::LocalMove(*visual, start, 0.4f);
    }
    co_await engine::WaitSeconds{0.4f};
    SetAlpha(1);
    // The handle is cleared and hasDone set before the callback, because the callback may set the
    // card up again or start another exit. With the old handle still in place, ShakeOnComplete
    // would stop the coroutine it is being called from.
    complete_ = 0;
    hasDone = true;
    if (onComplete) onComplete();
}

// Looks the order up by index at each call and returns null without a source or with an index out
// of range. Callers should ask again after orders have been reset or redrawn rather than keep the
// pointer.
data::OrderState* OrderRequest::Order() const {
    if (!source || requestIndex < 0 || requestIndex >= static_cast<int>(source->orders.size())) return nullptr;
    return &source->orders[static_cast<size_t>(requestIndex)];
}

int OrderRequest::ToExp() const { return Order() ? OrderExp(*Order()) : 0; }
int OrderRequest::ToCoin() const { return Order() ? OrderCoin(*Order()) : 0; }
int OrderRequest::ToGem() const { return Order() ? OrderGem(*Order()) : 0; }

// Brings the card to one of two states, ready or waiting, from the order in its slot. requestIndex
// must be set beforehand, since Order depends on it. It runs when the board is built, after a
// delivery, after a refresh and when the card's own wait ends.
void OrderRequest::Init(std::shared_ptr<data::OrderSourceState> orderSource, const std::string& sourceId) {
    source = std::move(orderSource);
    orderSourceId = sourceId;
    canClick = true;
    SetAlpha(1);
    SetOn(iconTime, false);
    hasDone = true;
    gameObject().SetActive(true);
    SetOn(tick, false);
    SetOn(highlight, false);
    // Without this, a card set up again during its wait would have two countdowns writing the same
    // text.
    if (countDown_) StopCoroutine(countDown_);
    countDown_ = 0;
    data::OrderState* order = Order();
    if (!order) return;
    // Seconds left of the wait. A stamp set 10 seconds ago leaves ORDER_REFRESH_WAIT - 10; a stamp
    // of 0 lies so far back that the result is negative, which is why 0 serves as the mark for no
    // wait.
    timeRemaining = order->timeStampRefresh - Now() + ORDER_REFRESH_WAIT;
    if (timeRemaining <= 0) {
        order->timeStampRefresh = 0;
        ShowReady();
        return;
    }
    SetShown(textTimeRefresh, true);
    SetOn(activePanel, false);
    SetOn(refreshPanel, true);
    countDown_ = StartCoroutine(CountDown(timeRemaining));
}

void OrderRequest::ShowReady() {
    SetText(textEXP, std::to_string(ToExp()));
    SetText(textCoin, std::to_string(ToCoin()));
    SetOn(activePanel, true);
    SetOn(refreshPanel, false);
    CheckTickIcon();
}

// Shows the time after the coming second, so a wait of 10 starts at 9 and reaches 0 one second
// before the loop ends. The extra second after the loop puts the clock past the end of the wait by
// the time Init reads it; if some time were still left, Init would start another countdown.
engine::Task OrderRequest::CountDown(int remaining) {
    while (remaining > 0) {
        --remaining;
        SetText(textTimeRefresh, frame::Utils::FormatTimeSecond(remaining));
        co_await engine::WaitRealtime{1};
    }
    co_await engine::WaitRealtime{1};
    // Cleared first, as Init stops the coroutine whose handle is set, and that would be this one.
    countDown_ = 0;
    Init(source, orderSourceId);
    SendDataChange();
}

void OrderRequest::CheckTickIcon() {
    data::OrderState* order = Order();
    SetOn(tick, order && AllOwned(*order));
}

// Ends the wait early, once gems or an ad have paid for it. The stamp is zeroed in the order
// itself, so a later Init also finds the slot ready instead of resuming the wait.
void OrderRequest::DelayEarnReward() {
    if (data::OrderState* order = Order()) order->timeStampRefresh = 0;
    if (countDown_) StopCoroutine(countDown_);
    countDown_ = 0;
    ShowReady();
}

void GoldenOrder::Init(int gem, int energy) {
    SetText(textGem, std::to_string(gem));
    SetText(textEnergy, std::to_string(energy));
    SetOn(popup, true);
    canClick = true;
    SetAlpha(1);
    SetOn(iconTime, false);
    // Init runs each time the board is built, so an earlier countdown is replaced rather than
    // joined by a second one.
    if (countDown_) StopCoroutine(countDown_);
    countDown_ = StartCoroutine(CountDown());
}

engine::Task GoldenOrder::CountDown() {
    for (int i = 0; i < timeRemaining + 1; ++i) co_await engine::WaitRealtime{1};
    countDown_ = 0;
    SetOn(popup, true);
    SendDataChange();
}

// ---- requirement line ----

void Order::Init(const data::CountObject& item) {
    gameObject().SetActive(true);
    idItem = item.id;
    quantity = item.countValue;
    PanelFrameLinks::Get().LoadIcon(item.id, icon.get());
    CheckReserves();
}

// Worked out from the inventory at each call: with 5 needed and 3 owned it prices 2 units. A press
// therefore charges for what is missing at that moment, whereas the shortage popup keeps the price
// it opened with.
int Order::Price() const { return MissingLinePrice(idItem, quantity - data::DataWrapperItem::GetItem(idItem)); }

void Order::CheckReserves() {
    const int owned = data::DataWrapperItem::GetItem(idItem);
    const std::string need = std::to_string(quantity);
    // A short line shows the owned amount in a colour of its own, such as 1 in 1/3. A covered line
    // shows both numbers plain, and the first may be the larger, as in 4/3.
    SetText(textQuantity, owned < quantity ? "<color=#E2340B>" + std::to_string(owned) + "</color><color=#72384B>/" + need + "</color>"
                                           : std::to_string(owned) + "/" + need);
    SetText(textGem, std::to_string(Price()));
}

// Buys the missing part of this one line. Payment comes first: if PayGems returns false, nothing
// is added, counted, announced or saved.
void Order::OnClickUseGem() {
    const int owned = data::DataWrapperItem::GetItem(idItem);
    // A line that is already covered ends here, before any charge.
    if (owned >= quantity) return;
    // Looks the board up when it runs instead of capturing it, so it does nothing if the board no
    // longer exists. It closes without bringing the HUD back.
    auto closeBoard = [] {
        if (auto* board = OrderBoardUI::Existing()) board->Close(false);
    };
    if (!PayGems(Price(), "buy_item", "buy_item_order_board_" + idItem, "Order", closeBoard)) return;
    data::DataWrapperTutorialDialog::CompletePassiveTutorial(6);
    // Adds the difference to the amount read before payment: 5 needed and 2 owned adds 3. The
    // crafting message below still carries the full 5.
    data::DataWrapperItem::AddItem(idItem, std::max(0, quantity - owned));
    data::DataWrapperQuest::GetAchievement(data::AchievementType::StartCrafting, idItem)->count += 1;
    data::DataWrapperQuest::GetAchievement(data::AchievementType::ReceiveItem, idItem)->count += 1;
    data::wrapper::Send(frame::Message(T::OnStartCrafting, idItem, quantity));
    SendDataChange();
    SaveData(true);
    PanelFrameLinks::Get().Play(useGemClip);
    CheckReserves();
}

void Order::Find() {
    auto& map = PanelMapLinks::Get();
    if (map.FindSource) map.FindSource(idItem, true);
    // Here the HUD returns when the board closes, unlike the shortage popup's own Find, which
    // leaves it hidden.
    if (auto* board = OrderBoardUI::Existing()) board->Close(true);
}

// ---- detail ----

void PopupInfo::StopCountDown() {
    if (countDown_) StopCoroutine(countDown_);
    countDown_ = 0;
}

// Shows the detail of an order card. It first puts back what InitGoldenOrder hid and hides what it
// showed, so the detail can change between the two kinds of card in either direction;
// CheckOrderState then picks ready or waiting. A null card leaves the parts in place without
// filling in an order.
void PopupInfo::Init(OrderRequest* card) {
    orderRequest = card;
    const bool refreshable = data::DataWrapperTutorialDialog::IsCompleteTutorial(ORDER_REFRESH_TUTORIAL);
    SetShown(btnRefresh, refreshable);
    gameObject().SetActive(true);
    SetShown(btnGive, true);
    SetShown(baseOrder, true);
    SetShown(btnWatchAds, false);
    SetShown(btnWatchAdsX2, false);
    SetShown(textAds, false);
    if (card) card->ShowHighlight();
    // The previous card's countdown must end before CheckOrderState may start one, or both would
    // write the time and the price.
    StopCountDown();
    if (data::OrderState* order = card ? card->Order() : nullptr) CheckOrderState(*order);
}

void PopupInfo::CheckOrderState(data::OrderState& order) {
    // Same sum as in OrderRequest::Init, so card and detail agree on whether the slot is waiting.
    // The waiting branch returns early and leaves the double reward button hidden, as Init set it.
    const int remaining = order.timeStampRefresh + ORDER_REFRESH_WAIT - Now();
    if (remaining > 0) {
        SetShown(textTimeRefresh, true);
        SetShown(activePanel, false);
        SetShown(refreshPanel, true);
        countDown_ = StartCoroutine(CountDown(remaining));
        return;
    }
    // Lines beyond the order's requirement are switched off, so an order of two items leaves the
    // third line of the template hidden.
    for (size_t k = 0; k < orders.size(); ++k) {
        Order* line = orders[k].get();
        if (!line) continue;
        if (k < order.requirement.size()) line->Init(order.requirement[k]);
        else line->gameObject().SetActive(false);
    }
    order.timeStampRefresh = 0;
    SetShown(activePanel, true);
    SetShown(refreshPanel, false);
    auto& shop = PanelShopLinks::Get();
    // The double reward is offered only for an uncompleted order that is owned in full, from level
    // 4 on, with the tutorial done and a video ready to show.
    const bool x2 = !order.isCompleted && data::DataWrapperTutorialDialog::IsCompleteTutorial(ORDER_REFRESH_TUTORIAL) &&
                    shop.CanShow(AD_X2_ORDER) && data::DataWrapperInfo::Level() > 3 && shop.VideoReady() && AllOwned(order);
    // OnClickGive turns this button off for the time of a delivery; showing a ready order turns it
    // on again.
    if (auto* b = btnWatchAdsX2 ? btnWatchAdsX2->GetComponent<engine::Button>() : nullptr) b->SetInteractable(true);
    SetShown(btnWatchAdsX2, x2);
    if (characterInfos.empty()) return;
    // An index outside the list gets a random giver. The choice is written to the order, so the
    // same character appears the next time it is opened.
    if (order.charID < 0 || order.charID >= static_cast<int>(characterInfos.size()))
        order.charID = engine::Runtime::Current().random().Range(0, static_cast<int>(characterInfos.size()));
    const CharacterInfo& giver = characterInfos[static_cast<size_t>(order.charID)];
    if (auto* img = iconChar.get()) img->sprite = engine::Sprite{giver.sprite, {128, 128}};
    SetText(nameText, giver.name);
}

// Sets the price and its label together once a second, so they fall in step with the time. From
// 601 seconds the first step shows 600 and a price of 2, and at 30 the label turns to the word for
// free. Reaching 0 does not switch to the ready panel; that takes another CheckOrderState.
engine::Task PopupInfo::CountDown(int remaining) {
    while (remaining > 0) {
        --remaining;
        SetText(textTimeRefresh, frame::Utils::FormatTimeSecond(remaining));
        price_ = OrderWaitPrice(remaining);
        SetText(textPriceComplete, price_ > 0 ? std::to_string(price_) : frame::GameUtils::GetTranslateText("Free"));
        co_await engine::WaitRealtime{1};
    }
    countDown_ = 0;
}

// Reuses the order detail for the golden card. The active panel stays on, but its order parts are
// hidden and the ad button takes the place of Give. Clearing orderRequest detaches the detail from
// the card it showed before.
void PopupInfo::InitGoldenOrder(GoldenOrder* golden) {
    StopCountDown();
    orderRequest = nullptr;
    for (auto& line : orders) SetShown(line, false);
    SetText(nameText, "");
    SetShown(refreshPanel, false);
    SetShown(activePanel, true);
    SetShown(btnRefresh, false);
    SetShown(btnGive, false);
    gameObject().SetActive(true);
    SetShown(btnWatchAds, true);
    SetShown(textAds, true);
    if (auto* img = iconChar.get()) img->sprite = engine::Sprite{sprAds, {128, 128}};
    SetShown(baseOrder, false);
    SetShown(btnWatchAdsX2, false);
    if (golden) golden->ShowHighlight();
}

// ---- panel ----

OrderBoardUI* OrderBoardUI::Existing() { return ExistingPopup<OrderBoardUI>(); }

bool OrderBoardUI::IsOpen() {
    auto* ui = Existing();
    return ui && ui->gameObject().activeInHierarchy();
}

void OrderBoardUI::ShowStatic() {
    if (auto* ui = Instance()) ui->Show();
}

// Opens the board from a clean state. Delivery flags, the tutorial callback and the Give button
// are reset first, then the source is loaded or drawn, and the level's tier is chosen before
// InitActivePanel, which needs both.
void OrderBoardUI::Show() {
    // Close(false) leaves this flag off, so it has to be set again at each opening.
    canClose = true;
    onCompleteOrder = nullptr;
    gameObject().SetActive(true);
    if (auto* f = fillImage.get()) f->fillAmount = 1;
    isCollecting = false;
    dimmedByDelivery_.clear();
    SetGivePressable(true);
    orderSourceState = DataWrapperOrder::GetOrderSource(sourceId);
    // A new board is drawn if there is none, if it holds no orders or if its time has run out. The
    // source is fetched again afterwards, since the pointer held from before may not be the
    // renewed one.
    if (!orderSourceState || orderSourceState->orders.empty() || Now() > orderSourceState->timeCompleted) {
        DataWrapperOrder::RenewOrderSource(sourceId);
        orderSourceState = DataWrapperOrder::GetOrderSource(sourceId);
    }
    PanelHudLinks::Get().HideHud();
    if (const data::OrderBoardData* tier = data::ConfigWrapperOrder::GetOrderBoardDataByLevel(data::DataWrapperInfo::Level()))
        orderBoardData = *tier;
    else
        engine::Log::Error("OrderBoardUI", "no order tier for level " + std::to_string(data::DataWrapperInfo::Level()));
    // Scaled to nothing before the content is built, so the tween below grows the board from zero.
    if (auto* body = popup.get()) body->transform().localScale = engine::Vec3{};
    SetShown(popupGiftInfo, false);
    SetShown(panelActive, true);
    InitActivePanel();
    // InitActivePanel may have drawn or replaced orders, so saving comes after it.
    SaveData(true);
    if (auto* body = popup.get()) engine::Tweens::Scale(*body, 1, 0.5f).SetEase(engine::Ease::OutBack);
    PanelFrameLinks::Get().Play(appearClip);
    SetChests();
}

// Fills the board from the current source and tier, both on opening and at a renewal. It ends by
// selecting the first card, which also fills in the detail.
void OrderBoardUI::InitActivePanel() {
    if (!orderSourceState) {
        engine::Log::Error("OrderBoardUI", "the order source " + sourceId + " could not be drawn");
        return;
    }
    // The count is capped at the goal, so further deliveries leave the bar full.
    if (auto* bar = progressSlider.get())
        bar->fillAmount = static_cast<float>(std::min(orderSourceState->completeCount, ORDER_CHEST_GOAL)) / ORDER_CHEST_GOAL;
    for (auto& card : orderRequests) SetShown(card, false);
    if (auto* g = goldenOrder.get()) g->HideHighlight();
    // The tier may ask for more slots than there are cards: 8 slots on a board of 6 cards show 6
    // and log a warning. All cards were hidden above, and Init shows just those in use.
    const int slots = std::min(orderBoardData.slots, static_cast<int>(orderRequests.size()));
    if (orderBoardData.slots > slots)
        engine::Log::Warn("OrderBoardUI", "the tier has " + std::to_string(orderBoardData.slots) + " slots and the board " +
                                              std::to_string(orderRequests.size()) + " cards");
    for (int i = 0; i < slots; ++i) {
        OrderRequest* card = orderRequests[static_cast<size_t>(i)].get();
        if (!card) continue;
        auto& orders = orderSourceState->orders;
        if (i < static_cast<int>(orders.size())) {
            // A delivery is saved before its card's animation ends and the order is replaced, so a
            // completed order can still sit in a slot here.
            if (orders[static_cast<size_t>(i)].isCompleted) DataWrapperOrder::ResetOrderByIndex(sourceId, i, false);
        } else {
            while (static_cast<int>(orders.size()) <= i) DataWrapperOrder::RenewOrder(sourceId);
        }
        card->requestIndex = i;
        card->Init(orderSourceState, sourceId);
        card->onClick = [this](OrderRequest* c) { Select(c); };
    }
    CheckShowGoldenOrder();
    const int remaining = orderSourceState->initTimeStamp - Now() + ORDER_BOARD_RENEWAL;
    SetText(textTimeReset, frame::Utils::FormatTimeSecond(remaining));
    // Opening again while a countdown runs must not leave two of them, or the board would be
    // renewed twice.
    if (renewal_) StopCoroutine(renewal_);
    renewal_ = StartCoroutine(RenewalCountDown(remaining));
    SetShown(panelActive, true);
    UpdateCurrentOrder(0);
}

// Read from the clock at each step, so a board left open renews on time whatever the frame rate.
engine::Task OrderBoardUI::RenewalCountDown(int remaining) {
    while (remaining > 0) {
        SetText(textTimeReset, frame::Utils::FormatTimeSecond(remaining - 1));
        co_await engine::WaitRealtime{1};
        // A missing source counts as run out, which leads straight to a new draw.
        remaining = orderSourceState ? orderSourceState->initTimeStamp + ORDER_BOARD_RENEWAL - Now() : 0;
    }
    // A delivery under way pays the order it was given for; the new board waits for it.
    while (isCollecting) co_await engine::NextFrame{};
    // Cleared before InitActivePanel, which stops the coroutine behind a set handle and would
    // otherwise stop this one halfway through the renewal.
    renewal_ = 0;
    DataWrapperOrder::RenewOrderSource(sourceId);
    orderSourceState = DataWrapperOrder::GetOrderSource(sourceId);
    InitActivePanel();
    SaveData(true);
}

void OrderBoardUI::CheckShowGoldenOrder() {
    GoldenOrder* g = goldenOrder.get();
    if (!g || !orderSourceState) return;
    // The golden card needs more than the full cooldown since its last payout as well as an ad
    // that may be shown; otherwise it is hidden.
    if (Now() - orderSourceState->timeStampRefreshGolden > GOLDEN_ORDER_COOLDOWN && PanelShopLinks::Get().CanShow(g->adsName)) {
        g->gameObject().SetActive(true);
        g->Init(orderBoardData.gemPerGoldenOrder, orderBoardData.energyPerGoldenOrder);
        g->onClick = [this](GoldenOrder* golden) { SelectGolden(golden); };
    } else {
        g->Hide();
    }
}

bool OrderBoardUI::GoldenShown() const { return goldenOrder && goldenOrder->gameObject().activeSelf(); }

bool OrderBoardUI::X2Shown() const { return popupInfo && popupInfo->btnWatchAdsX2 && popupInfo->btnWatchAdsX2->activeSelf(); }

// Tapping the card that is already chosen changes nothing beyond the golden card's highlight, so
// its detail and countdown are not restarted.
void OrderBoardUI::Select(OrderRequest* card) {
    if (auto* g = goldenOrder.get()) g->HideHighlight();
    if (card == currentOrderRequest) return;
    if (auto* info = popupInfo.get()) info->Init(card);
    for (auto& c : orderRequests)
        if (auto* other = c.get()) {
            other->HideHighlight();
            other->CheckTickIcon();
        }
    currentOrderRequest = card;
}

void OrderBoardUI::SelectGolden(GoldenOrder* golden) {
    // With no current order, Give, refresh, the wait's ad and the double reward all return early.
    // It also lets the card chosen before be selected again, as Select skips only the current one.
    currentOrderRequest = nullptr;
    if (auto* info = popupInfo.get()) info->InitGoldenOrder(golden);
    for (auto& c : orderRequests)
        if (auto* card = c.get()) card->HideHighlight();
}

// Restores the cards and makes the one at index current. An index out of range keeps the present
// choice. It calls Init on the detail even for the same card, which Select would skip.
void OrderBoardUI::UpdateCurrentOrder(int index) {
    for (auto& c : orderRequests)
        if (auto* card = c.get()) card->OnRefresh();
    if (GoldenShown()) goldenOrder->OnRefresh();
    if (index < 0 || index >= static_cast<int>(orderRequests.size())) return;
    currentOrderRequest = orderRequests[static_cast<size_t>(index)].get();
    if (auto* info = popupInfo.get()) info->Init(currentOrderRequest);
}

// Starts the hand-over of the current order. If items are short it opens the shortage popup and
// changes nothing else. Otherwise it locks the board, dims the other cards and starts Fill; items
// are taken and rewards paid only when the fill is done.
void OrderBoardUI::OnClickGive() {
    OrderRequest* card = currentOrderRequest;
    if (!card || !card->hasDone || isCollecting) return;
    data::OrderState* order = card->Order();
    if (!order) return;
    if (!AllOwned(*order)) {
        if (auto* missing = NotEnoughResourcePopup::Instance()) missing->Init(order->requirement);
        return;
    }
    isCollecting = true;
    SetShown(btnRefresh, false);
    if (auto* f = fillImage.get()) f->fillAmount = 0;
    dimmedByDelivery_.clear();
    for (auto& c : orderRequests)
        if (auto* other = c.get(); other && other != card) {
            // canClick is read before the card is dimmed. A card that could not be tapped before
            // the delivery stays off the list, so AfterDelivered does not make it tappable.
            if (other->canClick) dimmedByDelivery_.emplace_back(other);
            other->HideOnOrderTime();
        }
    card->ShowOnOrderTime();
    if (auto* g = goldenOrder.get()) {
        if (g->canClick) dimmedByDelivery_.emplace_back(g);
        g->HideOnOrderTime();
    }
    SetGivePressable(false);
    if (popupInfo && popupInfo->btnWatchAdsX2)
        if (auto* b = popupInfo->btnWatchAdsX2->GetComponent<engine::Button>()) b->SetInteractable(false);
    if (fill_) StopCoroutine(fill_);
    fill_ = StartCoroutine(Fill());
}

// The callback is stored before the press because Fill calls it after paying. Show clears it at
// the next opening.
void OrderBoardUI::OnClickGiveTut(std::function<void()> onComplete) {
    onCompleteOrder = std::move(onComplete);
    OnClickGive();
}

// Runs the bar for 2 seconds and pays at the end. The tween holds its own reference to the image
// rather than to the board, so it checks for itself whether the image is still there.
engine::Task OrderBoardUI::Fill() {
    engine::Ref<engine::Image> fill = fillImage;
    engine::Tweens::Float(0, 1, 2, [fill](float v) {
        if (auto* f = fill.get()) f->fillAmount = v;
    });
    co_await engine::WaitSeconds{2};
    if (auto* f = fillImage.get()) f->fillAmount = 1;
    fill_ = 0;
    Deliver(1);
    // The flag stays up from the press until the payout is done, which keeps Close and the board's
    // renewal away from the order being paid. It falls before the callback, so the callback is
    // able to close the board.
    isCollecting = false;
    if (onCompleteOrder) onCompleteOrder();
}

// Pays the current order `multiplier` times; the plain delivery (1) also counts for the passive
// tutorial and the board's crafting counter.
void OrderBoardUI::Deliver(int multiplier) {
    OrderRequest* card = currentOrderRequest;
    data::OrderState* order = card ? card->Order() : nullptr;
    if (!order) return;
    // Worked out while the order is still open. Experience and coins are multiplied, the ranking
    // score is not: an order worth 6 experience and 8 coins pays 12 and 16 at a multiplier of 2,
    // with the score sent once.
    const int exp = card->ToExp() * multiplier, coins = card->ToCoin() * multiplier, gem = card->ToGem();
    PanelFrameLinks::Get().Play(completeOrderClip);
    DataWrapperOrder::CompleteOrder(sourceId, card->requestIndex);
    // Reads the order after CompleteOrder, so that call must leave the order and its lines in the
    // slot. The replacement comes later, in AfterDelivered.
    for (auto& line : order->requirement) data::DataWrapperItem::RemoveItem(line.id, line.countValue);
    if (multiplier == 1) {
        data::DataWrapperTutorialDialog::CompletePassiveTutorial(6);
        data::DataWrapperQuest::GetAchievement(data::AchievementType::StartCrafting, sourceId)->count += 1;
    }
    const engine::Vec3 from = PositionOf(card);
    Spawn("ss_999", exp, from);
    Spawn("ss_003", coins, from);
    data::DataWrapperInfo::AddExp(exp);
    data::DataWrapperItem::AddItem("ss_003", coins);
    if (multiplier == 1) {
        frame::GameUtils::LogCurrencyEarn("ss_003", "order_board", coins, "Order_Board");
    } else {
        frame::GameUtils::LogCurrencyEarn("ss_003", "order_board_x2", coins, "Order_Board_X2");
        PanelCloudLinks::Get().LogWatched(AD_X2_ORDER);
        auto& shop = PanelShopLinks::Get();
        if (shop.OnWatchAdsCompleted) shop.OnWatchAdsCompleted(AD_X2_ORDER);
    }
    SendDataChange();
    data::wrapper::Send(frame::Message(T::OnCompleteOrder, sourceId, 1));
    data::wrapper::Send(frame::Message(T::OnEarnScoreRanking, std::string(frame::Constants::SpecialID::ORDER_BOARD_SCORE),
                                       gem, from));
    // The card is held by reference for the 1.65 seconds or less of its animation; if it is gone
    // by then, nothing follows.
    engine::Ref<OrderRequest> ref(card);
    card->ShakeOnComplete([this, ref] {
        if (auto* c = ref.get()) AfterDelivered(c);
    });
    // The items just handed over may have been counted for other orders as well, so their ticks
    // are worked out anew.
    for (auto& c : orderRequests)
        if (auto* other = c.get()) other->CheckTickIcon();
    // Runs after CompleteOrder because the chest depends on the count of completed orders
    // including this one.
    Reward(orderSourceState ? orderSourceState->completeCount : 0);
    SaveData(true);
}

void OrderBoardUI::SetGivePressable(bool pressable) {
    engine::GameObject* give = popupInfo ? popupInfo->btnGive.get() : nullptr;
    if (auto* b = give ? give->GetComponent<engine::Button>() : nullptr) b->SetInteractable(pressable);
}

// Runs once the delivered card's animation is over. The order is replaced first, then Init reads
// the new one and UpdateCurrentOrder shows it in the detail; in another order the card would show
// the delivered order again.
void OrderBoardUI::AfterDelivered(OrderRequest* card) {
    SetShown(btnRefresh, true);
    // The board takes taps again: the cards the delivery dimmed and its Give.
    for (auto& dimmed : dimmedByDelivery_)
        if (auto* other = dimmed.get()) other->OnRefresh();
    dimmedByDelivery_.clear();
    SetGivePressable(true);
    DataWrapperOrder::ResetOrderByIndex(sourceId, card->requestIndex, false);
    card->Init(orderSourceState, sourceId);
    UpdateCurrentOrder(card->requestIndex);
    SendDataChange();
}

// Offers an ad for double pay on the current order. There is no fill on this path: Deliver(2) runs
// directly from the reward callback.
void OrderBoardUI::OnClickWatchAdsX2() {
    auto& shop = PanelShopLinks::Get();
    if (!shop.VideoReady()) {
        PanelHudLinks::Get().Notify(frame::GameUtils::GetTranslateText("ad_not_downloaded"));
        return;
    }
    OrderRequest* card = currentOrderRequest;
    if (!card || !card->hasDone || isCollecting) return;
    auto& cloud = PanelCloudLinks::Get();
    if (cloud.LogAdsClick) cloud.LogAdsClick(AD_X2_ORDER);
    // The ad may outlast the board or the card, so the callback holds references and checks both
    // before paying.
    engine::Ref<OrderBoardUI> self(this);
    engine::Ref<OrderRequest> ref(card);
    if (shop.ShowVideoReward)
        shop.ShowVideoReward(
            [self, ref] {
                auto* ui = self.get();
                // The reward pays the card the ad was shown for, and only while it still holds an order
                // that is owned in full.
                if (!ui || !ref.get() || ui->currentOrderRequest != ref.get() || !ref->Order() || !AllOwned(*ref->Order()))
                    return;
                ui->Deliver(2);
            },
            [] {});
}

void OrderBoardUI::OnClickRefresh() {
    OrderRequest* card = currentOrderRequest;
    if (!card || !card->hasDone) return;
    // Passes true, where the resets after a delivery and on opening pass false. Init has to
    // follow, as it reads the new order's stamp to decide between ready and waiting.
    DataWrapperOrder::ResetOrderByIndex(sourceId, card->requestIndex, true);
    card->Init(orderSourceState, sourceId);
    currentOrderRequest = nullptr;
    UpdateCurrentOrder(card->requestIndex);
    SendDataChange();
    SaveData(true);
}

// Ends the current slot's wait by an ad instead of gems. The wait is lifted in the reward callback
// alone; the second callback is empty and leaves the countdown running.
void OrderBoardUI::OnClickWatchAds() {
    OrderRequest* card = currentOrderRequest;
    auto& shop = PanelShopLinks::Get();
    if (!card || !shop.VideoReady()) return;
    auto& cloud = PanelCloudLinks::Get();
    if (cloud.LogAdsClick) cloud.LogAdsClick(AD_REFRESH_ORDER);
    engine::Ref<OrderBoardUI> self(this);
    if (shop.ShowVideoReward)
        shop.ShowVideoReward(
            [self] {
                auto* ui = self.get();
                if (!ui) return;
                PanelCloudLinks::Get().LogWatched(AD_REFRESH_ORDER);
                auto& s = PanelShopLinks::Get();
                if (s.OnWatchAdsCompleted) s.OnWatchAdsCompleted(AD_REFRESH_ORDER);
                ui->FinishWait();
            },
            [] {});
}

void OrderBoardUI::OnClickSkipRefresh() {
    if (!currentOrderRequest || !popupInfo) return;
    const int price = popupInfo->Price();
    // With too few gems the player is sent to the gem purchase and the wait goes on. With 900
    // seconds left the price is 3, so 2 gems are not enough.
    if (data::DataWrapperItem::Gem() < price) {
        auto& hud = PanelHudLinks::Get();
        if (hud.OnClickAddGem) hud.OnClickAddGem();
        return;
    }
    // In the last 30 seconds the price is 0: nothing is spent or logged, and the wait still ends.
    if (price > 0) {
        frame::GameUtils::LogCurrencySpend("ss_001", "reduce_time_order", price, "OrderBoardUI");
        data::DataWrapperItem::RemoveItem("ss_001", price);
    }
    FinishWait();
}

// Common end of a wait paid by gems or by an ad. DelayEarnReward must zero the stamp before the
// detail is set up, or the detail would find time left and start its countdown again.
void OrderBoardUI::FinishWait() {
    OrderRequest* card = currentOrderRequest;
    if (!card) return;
    card->DelayEarnReward();
    if (auto* info = popupInfo.get()) info->Init(card);
    SendDataChange();
    SaveData(true);
}

// Moves the chest bar and opens a chest when count is exactly 5, 10 or 15; other counts only move
// the bar. Nothing is added to the inventory here, as the rewards are handed to the gift popup.
void OrderBoardUI::Reward(int count) {
    if (!orderSourceState || orderSourceState->completeCount > ORDER_CHEST_GOAL) return;
    if (auto* bar = progressSlider.get()) bar->fillAmount = static_cast<float>(orderSourceState->completeCount) / ORDER_CHEST_GOAL;
    if (count != 5 && count != 10 && count != 15) return;
    const data::OrderRewardData* row =
        data::ConfigWrapperOrder::GetOrderRewardData(data::ConfigWrapperOrder::GetOrderRewardId(sourceId, count));
    if (!row) {
        engine::Log::Warn("OrderBoardUI", "no chest reward for " + sourceId + " at " + std::to_string(count));
        return;
    }
    auto& frameLinks = PanelFrameLinks::Get();
    frameLinks.Play(rewardClip);
    // Numbers the chests from zero: 5 gives 0, 10 gives 1 and 15 gives 2.
    const int n = (count - 5) / 5;
    const std::string source = "trade_boat_box_" + std::to_string(n);
    if (frameLinks.PopupGiftShow) frameLinks.PopupGiftShow(row->rewards, n, source, "Ingame", nullptr, true, false);
    auto& cloud = PanelCloudLinks::Get();
    if (cloud.LogTradeBoat) cloud.LogTradeBoat(source);
    SetChests();
    const std::string key = "order_" + std::to_string(count);
    data::wrapper::Send(frame::Message(T::OnReceiveItem, key, 1));
    data::DataWrapperQuest::GetAchievement(data::AchievementType::ReceiveItem, key)->count += 1;
    SaveData(true);
}

// Chest i changes at 5 * (i + 1) deliveries. With 7 done the first holds "4_idle_new" and the
// other two "1_idle_old".
void OrderBoardUI::SetChests() {
    const int done = orderSourceState ? orderSourceState->completeCount : 0;
    chestAnimations.assign(3, "");
    for (int i = 0; i < 3; ++i) chestAnimations[static_cast<size_t>(i)] = done >= 5 * (i + 1) ? "4_idle_new" : "1_idle_old";
}

// The golden card is paid by an ad alone, and an ad that is not ready gives a notice instead. The
// payout itself waits for the reward callback.
void OrderBoardUI::OnClickWatchAdsGoldenOrder() {
    auto& shop = PanelShopLinks::Get();
    if (!shop.VideoReady()) {
        PanelHudLinks::Get().Notify(frame::GameUtils::GetTranslateText("ad_not_downloaded"));
        return;
    }
    auto& cloud = PanelCloudLinks::Get();
    if (cloud.LogAdsClick) cloud.LogAdsClick(AD_GOLDEN_ORDER);
    engine::Ref<OrderBoardUI> self(this);
    if (shop.ShowVideoReward)
        shop.ShowVideoReward(
            [self] {
                if (auto* ui = self.get()) ui->OnEarnRewardGolden();
            },
            [] {});
}

// Pays what the golden card shows: its gems and energy, nothing else.
void OrderBoardUI::OnEarnRewardGolden() {
    if (!orderSourceState) return;
    const int gems = orderBoardData.gemPerGoldenOrder, energy = orderBoardData.energyPerGoldenOrder;
    PanelFrameLinks::Get().Play(completeOrderClip);
    DataWrapperOrder::CompleteGoldenOrder(sourceId);
    // Starts the cooldown that CheckShowGoldenOrder measures.
    orderSourceState->timeStampRefreshGolden = Now();
    const engine::Vec3 from = PositionOf(goldenOrder.get());
    Spawn("ss_001", gems, from);
    Spawn("ss_000", energy, from);
    frame::GameUtils::LogCurrencyEarn("ss_001", AD_GOLDEN_ORDER, gems, AD_GOLDEN_ORDER);
    auto& cloud = PanelCloudLinks::Get();
    if (cloud.LogRefillEnergy) cloud.LogRefillEnergy(AD_GOLDEN_ORDER);
    cloud.LogWatched(AD_GOLDEN_ORDER);
    data::DataWrapperItem::AddItem("ss_000", energy);
    data::DataWrapperItem::AddItem("ss_001", gems);
    auto& shop = PanelShopLinks::Get();
    if (shop.OnWatchAdsCompleted) shop.OnWatchAdsCompleted(AD_GOLDEN_ORDER);
    SendDataChange();
    data::wrapper::Send(frame::Message(T::OnCompleteOrder, sourceId, 1));
    if (auto* g = goldenOrder.get()) g->ShakeOnComplete(nullptr);
    Reward(orderSourceState->completeCount);
    // Choosing the golden card left no order selected, so the first one is taken.
    UpdateCurrentOrder(0);
    SaveData(true);
}

// Refused during a delivery and while the board is already closing. With isShowUI set, the HUD
// returns and the flag is freed when the animation ends; otherwise the board cannot be closed
// again until Show resets it.
void OrderBoardUI::Close(bool isShowUI) {
    if (isCollecting || !canClose) return;
    canClose = false;
    auto* body = popup.get();
    engine::Ref<OrderBoardUI> self(this);
    auto done = [self, isShowUI] {
        auto* ui = self.get();
        if (!ui) return;
        if (isShowUI) {
            ui->canClose = true;
            PanelHudLinks::Get().ShowHud();
        }
        ui->gameObject().SetActive(false);
    };
    // Without a body there is nothing to animate, so the end step runs at once.
    if (!body) {
        done();
        return;
    }
    engine::Tweens::Scale(*body, 0, 0.49f).SetEase(engine::Ease::InBack).OnComplete(done);
}

namespace {
// A node a finger can press: a picture it hits and a button that runs `press`.
void Pressable(engine::GameObject& go, std::function<void()> press) {
    if (!go.GetComponent<engine::Image>()) go.AddComponent<engine::Image>();
    // Keeps a button that is already there, along with its listeners. Each call adds a listener,
    // so calling this twice for a node would run both on a press.
    auto* button = go.GetComponent<engine::Button>();
    if (!button) button = go.AddComponent<engine::Button>();
    button->onClick.AddListener(std::move(press));
}

// The board fits the narrowest canvas a screen makes (942 x 1080 units): the reset time and the chests'
// bar at the top, the cards in two rows of four, the chosen order's detail under them.
constexpr engine::Vec2 BODY_SIZE{920, 1040};
// CardAt steps by 220 and 240, which leaves 20 units between columns and 10 between rows. A row
// reaches from -430 to 430, inside the body's half width of 460.
constexpr engine::Vec2 CARD_SIZE{200, 230};
// The detail's centre lies at -520 + 200 + 20 = -300, so its top is at -100. The lower card row
// ends at 30 - 115 = -85, which leaves 15 units between them.
constexpr engine::Vec2 INFO_SIZE{880, 400};
constexpr float ACTION_SIDE = 100;

// A card's place: four to a row, the golden card after the orders.
engine::Vec2 CardAt(int i) { return {-330.0f + 220.0f * static_cast<float>(i % 4), 270.0f - 240.0f * static_cast<float>(i / 4)}; }

// A small picture beside a card's or a line's number.
void Badge(engine::GameObject* parent, const std::string& name, const std::string& key, engine::Vec2 at) {
    auto* icon = ShowPicture(*MakeNode(parent, name, {50, 50}), key);
    // The picture takes no touches, so a tap on it reaches the card or button below.
    icon->raycastTarget = false;
    Place(icon->gameObject(), at);
}

// Builds the parts shared by order cards and the golden card. The press goes through a reference,
// so it does nothing once the card is gone; the highlight starts switched off.
template <class C>
C* MakeCard(engine::GameObject* parent, const std::string& name) {
    auto* go = &MakePlate(parent, name, CARD_SIZE, {})->gameObject();  // a plate the card's words read on
    auto* card = go->AddComponent<C>();
    card->canvasGroup = go->AddComponent<engine::CanvasGroup>();
    go->AddComponent<engine::Button>()->onClick.AddListener([self = engine::Ref<C>(card)] {
        if (auto* c = self.get()) c->View();
    });
    // Under the words, so they stay clear when lit.
    auto* lit = MakePlate(go, "Highlight", CARD_SIZE, {}, {1, 0.85f, 0.3f, 0.45f});
    lit->raycastTarget = false;
    card->highlight = &lit->gameObject();
    card->popup = MakeNode(go, "Popup", CARD_SIZE);
    auto* wait = ShowPicture(*MakeNode(go, "IconTime", {44, 44}), "IconWait");
    wait->raycastTarget = false;
    Place(wait->gameObject(), {-70, 85});
    card->iconTime = &wait->gameObject();
    card->highlight->SetActive(false);
    return card;
}

// A number with its picture on the left, on a card.
engine::Text* CardLine(engine::GameObject* popup, const std::string& name, const std::string& icon, float y) {
    // Drops the first four letters of the name, so "TextEXP" gives "IconEXP". Names passed here
    // must begin with a prefix of that length.
    Badge(popup, "Icon" + name.substr(4), icon, {-50, y});
    auto* text = MakeText(popup, name, {110, 44}, 30);
    Place(text->gameObject(), {30, y});
    return text;
}
}  // namespace

// Builds the board's whole node tree in code and links each part to the field the methods above
// use. A part left unlinked would mostly be skipped by their null checks rather than reported.
engine::GameObject* OrderBoardUI::BuildTemplate(engine::GameObject* parent) {
    auto* root = MakeNode(parent, "OrderBoardUI", {1080, 1920});
    root->AddComponent<engine::Canvas>();
    auto* ui = root->AddComponent<OrderBoardUI>();
    auto* body = &MakePlate(root, "Popup", BODY_SIZE, {}, PANEL_PLATE)->gameObject();
    ui->popup = body;
    ui->popupGiftInfo = MakeNode(body, "PopupGiftInfo");
    ui->panelActive = MakeNode(body, "PanelActive", BODY_SIZE);
    ui->textTimeReset = MakeText(body, "TextTimeReset", {460, 44}, 28);
    Place(ui->textTimeReset->gameObject(), {-200, BODY_SIZE.y / 2 - 50});
    // The deliveries towards the next chest, over a dark track.
    MakePlate(body, "ProgressTrack", {640, 26}, {-80, BODY_SIZE.y / 2 - 105}, {0.08f, 0.08f, 0.1f, 1})->raycastTarget = false;
    ui->progressSlider = MakePlate(body, "Progress", {640, 26}, {-80, BODY_SIZE.y / 2 - 105}, {0.95f, 0.75f, 0.2f, 1});
    ui->progressSlider->raycastTarget = false;
    ui->btnRefresh = MakeNode(body, "BtnRefreshShow");
    // The player's way out: nothing else closes the board.
    auto* closeImage = ShowPicture(*MakeNode(body, "BtnClose", {100, 100}), "btnClose");
    Place(closeImage->gameObject(), {BODY_SIZE.x / 2 - 60, BODY_SIZE.y / 2 - 60});
    closeImage->gameObject().AddComponent<engine::Button>()->onClick.AddListener([self = engine::Ref<OrderBoardUI>(ui)] {
        if (auto* u = self.get()) u->Close(true);
    });
    // The number of cards built here is the upper limit for a tier's slots.
    for (int i = 0; i < 6; ++i) {
        auto* card = MakeCard<OrderRequest>(ui->panelActive.get(), "Order" + std::to_string(i));
        Place(card->gameObject(), CardAt(i));
        card->requestIndex = i;
        card->textEXP = CardLine(card->popup.get(), "TextEXP", "expIcon", 35);
        card->textCoin = CardLine(card->popup.get(), "TextCoin", "coinIcon", -25);
        card->activePanel = MakeNode(card->popup.get(), "Active");
        card->refreshPanel = MakeNode(card->popup.get(), "Refresh");
        card->textTimeRefresh = MakeText(card->refreshPanel.get(), "TextTimeRefresh", {180, 36}, 24);
        Place(card->textTimeRefresh->gameObject(), {0, -80});
        auto* tick = ShowPicture(*MakeNode(card->popup.get(), "Tick", {44, 44}), "IconTick");
        tick->raycastTarget = false;
        Place(tick->gameObject(), {70, 85});
        card->tick = &tick->gameObject();
        ui->orderRequests.emplace_back(card);
    }
    auto* golden = MakeCard<GoldenOrder>(ui->panelActive.get(), "GoldenOrder");
    // Index 6 is the third place of the second row, at x 110 and y 30, right after the six order
    // cards.
    Place(golden->gameObject(), CardAt(6));
    golden->gameObject().GetComponent<engine::Image>()->color = {0.45f, 0.36f, 0.12f, 1};
    golden->textGem = CardLine(golden->popup.get(), "TextGem", "gemIcon", 35);
    golden->textEnergy = CardLine(golden->popup.get(), "TextEnergy", "energyIcon", -25);
    ui->goldenOrder = golden;
    // The chosen order below the cards, so each card stays in reach.
    auto* infoGo = &MakePlate(body, "PopupInfo", INFO_SIZE, {0, -BODY_SIZE.y / 2 + INFO_SIZE.y / 2 + 20})->gameObject();
    auto* info = infoGo->AddComponent<PopupInfo>();
    info->iconChar = MakeImage(infoGo, "IconChar", {120, 120});
    info->iconChar->raycastTarget = false;
    Place(info->iconChar->gameObject(), {-350, 80});
    info->nameText = MakeText(infoGo, "Name", {170, 40}, 28);
    Place(info->nameText->gameObject(), {-350, -5});
    info->activePanel = MakeNode(infoGo, "Active", INFO_SIZE);
    info->refreshPanel = MakeNode(infoGo, "Refresh", INFO_SIZE);
    info->textTimeRefresh = MakeText(info->refreshPanel.get(), "TextTimeRefresh", {400, 44}, 32);
    Place(info->textTimeRefresh->gameObject(), {60, 60});
    // A slot's wait ends by gems (the price on the button) or by an ad, each a button of its own.
    auto* skip = &MakePlate(info->refreshPanel.get(), "BtnSkipRefresh", {200, ACTION_SIDE},
                            {60, -INFO_SIZE.y / 2 + ACTION_SIDE / 2 + 20}, {0.2f, 0.45f, 0.7f, 1})->gameObject();
    info->textPriceComplete = MakeText(skip, "TextPrice", {120, 44}, 32);
    info->textPriceComplete->raycastTarget = false;
    Place(info->textPriceComplete->gameObject(), {-25, 0});
    Badge(skip, "IconGem", "gemIcon", {60, 0});
    auto* adWait = ShowPicture(*MakeNode(info->refreshPanel.get(), "BtnWatchAdsRefresh", {ACTION_SIDE, ACTION_SIDE}), "BtnWatchAds");
    Place(adWait->gameObject(), {300, -INFO_SIZE.y / 2 + ACTION_SIDE / 2 + 20});
    info->baseOrder = MakeNode(info->activePanel.get(), "BaseOrder", INFO_SIZE);
    info->textAds = MakeText(infoGo, "TextAds", {560, 44}, 30);
    Place(info->textAds->gameObject(), {60, 60});
    // Places a square button on the detail's bottom row, at y -200 + 50 + 20 = -130. The x values
    // used, -180, 60 and 300, keep buttons of 100 units well apart.
    auto action = [](engine::GameObject* parent, const std::string& name, float x) {
        auto* image = ShowPicture(*MakeNode(parent, name, {ACTION_SIDE, ACTION_SIDE}));
        Place(image->gameObject(), {x, -INFO_SIZE.y / 2 + ACTION_SIDE / 2 + 20});
        return &image->gameObject();
    };
    // The board's touch points, each in a place of its own; the ad's Give stands where Give does,
    // as the two never show together.
    info->btnGive = action(info->activePanel.get(), "BtnGive", 60);
    info->btnGive->AddComponent<engine::Button>()->onClick.AddListener([self = engine::Ref<OrderBoardUI>(ui)] {
        if (auto* u = self.get()) u->OnClickGive();
    });
    info->btnRefresh = action(info->activePanel.get(), "BtnRefresh", -180);
    info->btnWatchAds = action(infoGo, "BtnWatchAds", 60);
    info->btnWatchAdsX2 = action(info->activePanel.get(), "BtnWatchAdsX2", 300);
    // Only the button is made here; Pressable finds it further down and adds the press.
    info->btnWatchAdsX2->AddComponent<engine::Button>();
    // The give's fill runs along the button's foot while the order is handed over.
    ui->fillImage = MakePlate(body, "FillGive", {ACTION_SIDE, 10},
                              {60, -BODY_SIZE.y / 2 + INFO_SIZE.y / 2 + 20 - INFO_SIZE.y / 2 + 12}, {0.3f, 0.8f, 0.3f, 1});
    // The strip's y comes to -488, just under the Give button, whose lower edge is at -480 in the
    // body's units.
    ui->fillImage->raycastTarget = false;
    // Three lines of 180 units, placed 200 apart at x -140, 60 and 260. CheckOrderState fills as
    // many of them as the order needs.
    for (int k = 0; k < 3; ++k) {
        auto* go = MakeNode(info->baseOrder.get(), "Line" + std::to_string(k), {180, 200});
        Place(*go, {-140.0f + 200.0f * static_cast<float>(k), 60});
        auto* line = go->AddComponent<Order>();
        line->icon = MakeImage(go, "Icon", {90, 90});
        line->icon->transform().localPosition = {0, 50, 0};
        line->textQuantity = MakeText(go, "TextQuantity", {180, 36}, 28);
        Place(line->textQuantity->gameObject(), {0, -15});
        // The gems that buy what is missing of the line.
        auto* gem = MakePlate(go, "BtnGem", {130, 50}, {0, -70}, {0.2f, 0.45f, 0.7f, 1});
        line->btnGem = &gem->gameObject();
        line->textGem = MakeText(line->btnGem.get(), "TextGem", {80, 44}, 28);
        Place(line->textGem->gameObject(), {-20, 0});
        Badge(line->btnGem.get(), "IconGem", "gemIcon", {40, 0});
        info->orders.emplace_back(line);
    }
    // An order keeps its giver as an index into this list, so changing the sequence changes who
    // appears for orders already drawn.
    info->characterInfos = {{"Characters/giver_0.png", "Mira"}, {"Characters/giver_1.png", "Tomo"},
                            {"Characters/giver_2.png", "Bea"}, {"Characters/giver_3.png", "Old Kanoa"}};
    ui->popupInfo = info;
    engine::Ref<OrderBoardUI> self(ui);
    // Turns a method of the board into a press handler. It holds a reference instead of a raw
    // pointer, so a press after the board is gone does nothing.
    auto board = [self](void (OrderBoardUI::*press)()) {
        return [self, press] {
            if (auto* b = self.get()) (b->*press)();
        };
    };
    Pressable(*info->btnRefresh, board(&OrderBoardUI::OnClickRefresh));
    Pressable(*info->btnWatchAds, board(&OrderBoardUI::OnClickWatchAdsGoldenOrder));
    Pressable(*skip, board(&OrderBoardUI::OnClickSkipRefresh));
    Pressable(adWait->gameObject(), board(&OrderBoardUI::OnClickWatchAds));
    // As a ready order shows it until a card is chosen: the wait's and the golden card's parts hidden.
    info->refreshPanel->SetActive(false);
    info->btnWatchAds->SetActive(false);
    Pressable(*info->btnWatchAdsX2, board(&OrderBoardUI::OnClickWatchAdsX2));
    for (auto& line : info->orders)
        Pressable(*line->btnGem, [l = engine::Ref<Order>(line.get())] {
            if (auto* o = l.get()) o->OnClickUseGem();
        });
    return root;
}

}  // namespace isle::panels
