// Trade boat panel.
#include "panels/trade/trade_boat_ui.h"

#include <algorithm>

#include "data/config/config_wrapper_item.h"
#include "data/config/config_wrapper_order.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_order.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/input.h"
#include "engine/tween.h"
#include "frame/player_pref_controller.h"
#include "frame/utils.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"
#include "panels/trade/missing_items.h"
#include "world/map/map_manager.h"
#include "world/map_objects/map_object_links.h"

namespace isle::panels {
namespace {
// The owed-groups mark of the boat of the island being played: each island's boat owes its own groups.
// Island 0 keeps the key the mark had when one was shared, so a mark saved before stays with it.
std::string OwedGroupsKey() {
    const int map = world::MapManager::CurrentMapId();
    const std::string key = frame::PlayerPrefController::OldPointTradeBoat_KEY;
    // Island 2, for example, gets the shared key followed by "_2".
    return map == 0 ? key : key + "_" + std::to_string(map);
}
// Zero means nothing is owed. CheckComplete writes the mark when one or two groups are full, and
// Show, SendTradeBoat and OnCompleteGift clear it. The key is worked out at each call, so reads
// and writes go to the island current at that moment.
int OwedGroups() { return engine::Runtime::Current().prefs().GetInt(OwedGroupsKey(), 0); }
void SetOwedGroups(int groups) { engine::Runtime::Current().prefs().SetInt(OwedGroupsKey(), groups); }
}  // namespace
namespace {
using T = frame::QenMessageType;
using data::DataWrapperOrder;
constexpr const char* CLS = "TradeBoatUI";

int Now() { return data::wrapper::Now(); }
void SendDataChange() { data::wrapper::Send(frame::Message(T::OnDataChange)); }
void RaiseStartCrafting(const std::string& id) {
    data::DataWrapperQuest::GetAchievement(data::AchievementType::StartCrafting, id)->count += 1;
}
}  // namespace

// An installed hook has the last word, and is asked to give its notice. Visitor mode is consulted
// only when there is no hook.
bool CanInteractWithObject(const std::string& id) {
    const auto& canInteract = world::MapObjectLinks::Get().CanInteractWithObject;
    if (canInteract) return canInteract(id, true);
    if (!data::FollowControllerHook::IsVisitorMode()) return true;
    engine::Log::Warn(CLS, "refused " + id + " while visiting");
    return false;
}

// ---- request slot ----

data::OrderState* RequestTrade::Order() const {
    // The result points into the source's orders list and holds only until that list is changed or
    // replaced, which is why the other methods ask for it again instead of storing it. It is null
    // without a source or with a position outside the list.
    if (!source || position < 0 || position >= static_cast<int>(source->orders.size())) return nullptr;
    return &source->orders[static_cast<size_t>(position)];
}

// Only the first requirement line of a request is used, here and in Quantity. A missing request or
// an empty requirement gives an empty id and a quantity of 0.
std::string RequestTrade::IdItem() const {
    auto* o = Order();
    return o && !o->requirement.empty() ? o->requirement[0].id : std::string();
}

int RequestTrade::Quantity() const {
    auto* o = Order();
    return o && !o->requirement.empty() ? o->requirement[0].countValue : 0;
}

// Binds the slot to one entry of the source's list and draws it as finished or open. The slot
// shares ownership of the source, so the state stays alive as long as the slot refers to it.
void RequestTrade::Init(std::shared_ptr<data::OrderSourceState> orderSource, int orderPosition, const std::string& sourceId) {
    source = std::move(orderSource);
    position = orderPosition;
    orderSourceId = sourceId;
    // CompleteGroup slides the skeleton 1500 units to the right, so a slot used again has to bring
    // it back first.
    if (auto* s = skeleton.get()) s->transform().localPosition = {-18.1f, -74.2f, 0};
    gameObject().SetActive(true);
    // A finished request shows just its tick and returns early, so no stock is compared for goods
    // that were already handed over.
    if (IsComplete()) {
        SetShown(textQuantity, false);
        SetShown(tick, true);
        animation = "idle_after";
        SetShown(icon, false);
        return;
    }
    PanelFrameLinks::Get().LoadIcon(IdItem(), icon.get());
    SetShown(icon, true);
    CheckReserves();
    SetShown(textQuantity, true);
    SetShown(tick, false);
    animation = "idle_before";
}

// Writes stock against need: owning 3 of 5 gives "3/5" in white, and owning 5 gives "5/5" in
// green. The label is optional.
void RequestTrade::CheckReserves() {
    auto* label = textQuantity.get();
    if (!label) return;
    const int owned = data::DataWrapperItem::GetItem(IdItem()), need = Quantity();
    label->text = std::to_string(owned) + "/" + std::to_string(need);
    label->color = owned < need ? engine::Color::White() : engine::Color{0, 1, 0, 1};
}

// The panel sets onClick in InitActivePanel to open the bubble for this slot. A finished request
// ignores the press.
void RequestTrade::View() {
    if (IsComplete()) return;
    if (onClick) onClick(this);
}

// Hands the goods over and tells the rest of the game. The order is marked complete before any
// message goes out, because the listeners count finished requests as soon as they are called.
void RequestTrade::PutItemInOrder() {
    data::OrderState* order = Order();
    // Stops a second delivery of the same request from taking goods or raising counts again.
    if (!order || order->isCompleted) return;
    SetShown(tick, true);
    SetShown(textQuantity, false);
    animation = "start";
    DataWrapperOrder::CompleteOrder(orderSourceId, position);
    // The removal is capped at what is owned: a need of 5 with 3 in stock takes 3. Deliver can
    // arrive here through OnClickCompleteOrder, which does not compare stock.
    data::DataWrapperItem::RemoveItem(IdItem(), std::min(Quantity(), data::DataWrapperItem::GetItem(IdItem())));
    RaiseStartCrafting(orderSourceId);
    SendDataChange();
    // The group number lets the panel refresh just the row this request belongs to. It is read
    // through order after CompleteOrder, so that call must leave the orders list in place.
    data::wrapper::Send(frame::Message(T::OnCompleteOrder, orderSourceId, order->groupID));
    SaveData(true);
}

// Subscription follows the enabled state, so a slot that is switched off does not react to stock
// changes.
void RequestTrade::OnEnable() { Subscribe(this, {T::OnDataChange}, true); }
void RequestTrade::OnDisable() { Subscribe(this, {T::OnDataChange}, false); }
void RequestTrade::Handle(const frame::Message& m) {
    if (m.type == T::OnDataChange && !IsComplete()) CheckReserves();
}

// ---- group ----

int OrderRequestGroup::GetAmountComplete() const {
    // Only active slots count. InitActivePanel hides every slot and Init shows those in use, so
    // slots left from an earlier draw stay out of the number.
    int done = 0;
    for (auto& r : requestTrades)
        if (r && r->gameObject().activeSelf() && r->IsComplete()) ++done;
    return done;
}

// Two finished out of three shown gives "2/3" and the inactive circle; "3/3" makes the group
// complete. CompleteGroups reads the isComplete flag set here, so this has to run after slots are
// shown or a request is finished. With no slot shown, 0 of 0 also counts as complete.
void OrderRequestGroup::UpdateTextQuality() {
    int shown = 0;
    for (auto& r : requestTrades)
        if (r && r->gameObject().activeSelf()) ++shown;
    const int done = GetAmountComplete();
    isComplete = done >= shown;
    SetText(textQuality, std::to_string(done) + "/" + std::to_string(shown));
    if (auto* c = circle.get()) c->sprite = engine::Sprite{isComplete ? "UI/circle_active.png" : "UI/circle_inactive.png", {32, 32}};
}

void OrderRequestGroup::CompleteGroup() {
    // The delay halves from slot to slot, 0.2, 0.1, 0.05, 0.025, so the later slots start to slide
    // slightly before the earlier ones. An empty entry still halves it.
    float delay = 0.2f;
    for (auto& r : requestTrades) {
        if (auto* s = r ? r->skeleton.get() : nullptr)
            engine::Tweens::LocalMoveX(*s, s->transform().localPosition.x + 1500, 3).SetDelay(delay).SetEase(engine::Ease::InOutQuad);
        delay /= 2;
    }
}

// ---- bubble ----

int PopupInfoRequest::GetExp() const {
    // The rate is cast to int before it is multiplied, here and in GetCoin, so any fraction is
    // lost per unit: a rate of 2.5 at quantity 4 would pay 8, not 10.
    if (!requestTrade) return 0;
    return requestTrade->Quantity() * static_cast<int>(data::ConfigWrapperItem::GetItemToExp(requestTrade->IdItem()));
}

int PopupInfoRequest::GetCoin() const {
    if (!requestTrade) return 0;
    return requestTrade->Quantity() * static_cast<int>(data::ConfigWrapperItem::GetItemToCoin(requestTrade->IdItem()));
}

int PopupInfoRequest::GetPrice() const {
    // Prices only what is missing: a need of 5 with 3 owned is priced for 2, the same number that
    // OnClickUseGem then adds to the stock.
    if (!requestTrade) return 0;
    const std::string id = requestTrade->IdItem();
    return MissingLinePrice(id, requestTrade->Quantity() - data::DataWrapperItem::GetItem(id));
}

// Places the bubble on the pressed request and fills it from that request. The request must not be
// null, although the methods that run later do check for that.
void PopupInfoRequest::Init(RequestTrade* request) {
    requestTrade = request;
    // A Close still running would switch the object off when its tween ends, hiding a bubble that
    // was just opened for another request.
    engine::Tweens::Kill(&gameObject());
    gameObject().transform().SetPosition(request->gameObject().transform().position());
    gameObject().transform().localScale = {};
    engine::Tweens::Scale(gameObject(), engine::Vec3{1.2f, 1.2f, 1}, 0.25f).SetEase(engine::Ease::OutBack);
    const bool owned = data::DataWrapperItem::GetItem(request->IdItem()) >= request->Quantity();
    // One press or the other is shown: exactly enough goods already gives the send, one too few
    // gives the gems.
    SetShown(buttonSend, owned);
    SetShown(buttonUseGem, !owned);
    PanelFrameLinks::Get().LoadIcon(request->IdItem(), icon.get());
    UpdateDirection(request->GroupID());
    SetText(textEXP, std::to_string(GetExp()));
    SetText(textCoin, std::to_string(GetCoin()));
    if (!owned) SetText(textGem, std::to_string(GetPrice()));
    gameObject().SetActive(true);
}

// Group 0 is the top row, so its bubble hangs below the request; the lower rows have theirs around
// it and slightly higher.
void PopupInfoRequest::UpdateDirection(int groupID) {
    auto* frame = popup.get();
    auto* rect = frame ? frame->GetComponent<engine::RectTransform>() : nullptr;
    const bool up = groupID == 0;
    // A pivot of 1.8 lies above the frame's top edge and pushes the whole frame beneath the point
    // it is placed on. A pivot of 0.4 lies inside the frame, just under its middle.
    if (rect) rect->pivot = up ? engine::Vec2{0.5f, 1.8f} : engine::Vec2{0.5f, 0.4f};
    if (auto* img = frame ? frame->GetComponent<engine::Image>() : nullptr) img->sprite = engine::Sprite{up ? spriteUp : spriteDown, {300, 200}};
    // The words and presses stand on the frame wherever its pivot puts it: children are placed from the
    // pivot, so the frame's middle lies (0.5 - pivot) of its height away.
    const float middle = rect ? (0.5f - rect->pivot.y) * rect->sizeDelta.y : 0;
    // With the 200 high frame, group 0 gives (0.5 - 1.8) * 200 - 18 = -278, and the other groups
    // give (0.5 - 0.4) * 200 = 20.
    if (auto* i = info.get()) i->transform().localPosition = engine::Vec3{0, middle + (up ? -18.0f : 0.0f), 0};
}

void PopupInfoRequest::OnClickSend() {
    // Stock is compared again at the press, since it may have changed after Init chose which
    // button to show.
    if (!requestTrade || data::DataWrapperItem::GetItem(requestTrade->IdItem()) < requestTrade->Quantity()) return;
    Deliver();
}

// The common end of the send press, the gem purchase and OnClickCompleteOrder: it completes the
// request, then pays exp and coins. It does not compare stock itself, so a caller that needs the
// goods to be there must check first. A missing or finished request pays nothing.
void PopupInfoRequest::Deliver() {
    RequestTrade* request = requestTrade;
    if (!request || request->IsComplete()) return;
    // Pay and source are read before PutItemInOrder, because its messages run other code while the
    // delivery is still under way.
    const int exp = GetExp(), coins = GetCoin();
    const std::string source = request->orderSourceId;
    request->PutItemInOrder();
    RaiseStartCrafting(source);
    auto& o = PanelObjectLinks::Get();
    const engine::Vec3 from = request->gameObject().transform().position();
    // The flying rewards are optional. The exp and coins are credited below whether or not this
    // hook is set.
    if (o.SpawnFromPoint) {
        if (exp > 0) o.SpawnFromPoint("ss_999", exp, from, true);
        if (coins > 0) o.SpawnFromPoint("ss_003", coins, from, true);
    }
    data::DataWrapperInfo::AddExp(exp);
    data::DataWrapperItem::AddItem("ss_003", coins);
    SendDataChange();
    data::wrapper::Send(frame::Message(T::OnCompleteOrder, source, 1));
    SendDataChange();
    SaveData(true);
    gameObject().SetActive(false);
}

void PopupInfoRequest::OnClickUseGem() {
    RequestTrade* request = requestTrade;
    if (!request || request->IsComplete()) return;
    const std::string id = request->IdItem();
    // The stock is read before payment and decides how much is added afterwards: with a need of 5
    // and 3 owned, 2 are added and Deliver then takes all 5.
    const int owned = data::DataWrapperItem::GetItem(id);
    // The panel is looked up when the callback runs, so the callback does nothing if the panel no
    // longer exists by then.
    auto closePanel = [] {
        if (auto* ui = TradeBoatUI::Existing()) ui->Close();
    };
    // When payment does not go through, no goods are added and the request stays open.
    if (!PayGems(GetPrice(), "buy_item", "buy_item_trade_boat_" + id, "PopupInfoRequest", closePanel)) return;
    data::DataWrapperItem::AddItem(id, std::max(0, request->Quantity() - owned));
    PanelFrameLinks::Get().Play(finishGemClip);
    Deliver();
}

// The search needs both the hook and a request, but bubble and panel are closed either way. The
// search comes first, while the request is still at hand.
void PopupInfoRequest::Find() {
    auto& map = PanelMapLinks::Get();
    if (map.FindSource && requestTrade) map.FindSource(requestTrade->IdItem(), true);
    gameObject().SetActive(false);
    if (auto* ui = TradeBoatUI::Existing()) ui->Close();
}

void PopupInfoRequest::Close() {
    // The tween ends later than this call, so it holds a Ref and checks it in case the bubble has
    // been destroyed meanwhile.
    engine::Ref<PopupInfoRequest> self(this);
    engine::Tweens::Scale(gameObject(), 0, 0.25f).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (auto* p = self.get()) p->gameObject().SetActive(false);
    });
}

// Closes the bubble when a press lands outside it.
void PopupInfoRequest::Update() {
    auto& input = engine::Input::Current();
    if (!input.GetPointerDown()) return;
    // During the boat's tutorial a press elsewhere leaves the bubble open.
    if (PanelQuestLinks::Get().Active() == TRADE_BOAT_TUTORIAL) return;
    for (engine::GameObject* hit : engine::UiRaycastAll(input.pointerPosition())) {
        if (hit == iconFind.get() || hit == popup.get() || (icon && hit == &icon->gameObject())) return;
        // A hit may be a child of a slot or of the bubble, so its parents are searched too. A
        // press on a slot is left alone because it opens the bubble for that slot through View,
        // and closing here would work against it.
        for (engine::GameObject* up = hit; up; up = up->parent())
            if (up->GetComponent<RequestTrade>() || up == &gameObject()) return;
    }
    Close();
}

// ---- panel ----

TradeBoatUI* TradeBoatUI::Existing() { return ExistingPopup<TradeBoatUI>(); }

// Stays true while the closing tween runs, since the object is switched off only when the tween
// ends.
bool TradeBoatUI::IsOpen() {
    auto* ui = Existing();
    return ui && ui->gameObject().activeInHierarchy();
}

void TradeBoatUI::ShowStatic() {
    // Permission is asked before Instance(), so a refused visitor leaves the panel untouched.
    if (!CanInteractWithObject(TRADE_BOAT_SOURCE)) return;
    if (auto* ui = Instance()) ui->Show();
}

// Opens the panel in a fixed order: find or draw the boat's state, fill the slots, count the full
// groups, and only then decide whether rewards from an earlier boat are owed. An owed gift is
// shown first, and OnCompleteGift then brings up the body.
void TradeBoatUI::Show() {
    isShowOldGift = false;
    sending_ = false;
    if (!data::wrapper::CurrentMap()) {
        engine::Log::Warn(CLS, "TradeBoatUI: CurrentMap hoặc orderSources null, không mở TradeBoat để tránh freeze.");
        return;
    }
    orderSourceState = DataWrapperOrder::GetOrderSource(sourceId);
    gameObject().SetActive(true);
    // OnCompleteGift sets timeCompleted to the moment of return, so this renews a boat whose
    // return lies more than one full trip in the past. At exactly one trip it is not renewed.
    if (orderSourceState && Now() - orderSourceState->timeCompleted > TRADE_BOAT_TRIP) DataWrapperOrder::RenewOrderSource(sourceId);
    // With no stored state, one is drawn and read back. If there is still none, the object
    // activated above is switched off again, before the HUD has been hidden.
    if (!orderSourceState) {
        DataWrapperOrder::RenewOrderSource(sourceId);
        orderSourceState = DataWrapperOrder::GetOrderSource(sourceId);
    }
    if (!orderSourceState) {
        engine::Log::Warn(CLS, "TradeBoatUI: orderSourceState vẫn null sau RenewOrderSource, đóng popup.");
        gameObject().SetActive(false);
        return;
    }
    PanelHudLinks::Get().HideHud();
    // The body starts at scale zero and stays there while an owed gift is shown; the tween at the
    // end of Show, or the one in OnCompleteGift, brings it up.
    if (auto* body = popup.get()) body->transform().localScale = {};
    if (auto* bubble = popupInfo.get()) bubble->gameObject().SetActive(false);
    SetShown(panelComplete, false);
    SetShown(popupConfirmTradeBoat, false);
    SetShown(panelActive, true);
    // The slots go first because this sets each group's isComplete, which SetInfoRewards counts
    // for the circles and the send press.
    InitActivePanel();
    SetInfoRewards();
    // Show can run again while the panel is open, and the flag keeps it from subscribing twice.
    // OnDisable clears it.
    if (!listening_) Subscribe(this, {T::OnCompleteOrder, T::OnDataChange}, true);
    listening_ = true;
    SaveData(true);
    // A mark with no full group now means the groups belonged to an earlier boat. If two were
    // filled and never sent, the mark is 2 and the next draw opens by paying for two. While the
    // current boat has a full group the mark is left alone.
    if (CompleteGroups() == 0 && OwedGroups() > 0) {
        const int owed = OwedGroups();
        // Cleared before paying, so opening the panel again cannot pay the same groups twice.
        SetOwedGroups(0);
        if (!orderSourceState->rewards.empty()) {
            isShowOldGift = true;
            PayRewards(owed);
            return;
        }
    }
    if (auto* body = popup.get()) engine::Tweens::Scale(*body, 1, 0.5f).SetEase(engine::Ease::OutBack);
    PanelFrameLinks::Get().Play(appearClip);
    PanelFrameLinks::Get().Play(tradeboatClip);
}

void TradeBoatUI::InitActivePanel() {
    // Slots are hidden before they are filled, because UpdateTextQuality counts whichever ones are
    // active.
    for (auto& g : orderRequestGroups)
        if (g)
            for (auto& r : g->requestTrades) SetShown(r, false);
    // The slots per group come from the boat's tier for the player's level, failing that from the
    // order board, and failing both stay at 3.
    int slots = 3;
    if (const auto* tier = data::ConfigWrapperOrder::GetTradeBoatDataByLevel(data::DataWrapperInfo::Level())) {
        slots = tier->slots;
    } else {
        engine::Log::Warn(CLS, "TradeBoatUI: GetTradeBoatDataByLevel null, dùng slots mặc định để tránh freeze.");
        if (const auto* board = data::ConfigWrapperOrder::GetOrderBoardDataByLevel(data::DataWrapperInfo::Level())) slots = board->slots;
    }
    for (size_t g = 0; g < orderRequestGroups.size(); ++g) {
        OrderRequestGroup* group = orderRequestGroups[g].get();
        if (!group) continue;
        int k = 0;
        // p is the place in the whole list and k the place within the group. Group numbers 0, 1, 0
        // put entries 0 and 2 into the first two slots of group 0. The slot is given p, since
        // RequestTrade uses it to index the full list.
        for (size_t p = 0; p < orderSourceState->orders.size(); ++p) {
            if (orderSourceState->orders[p].groupID != static_cast<int>(g)) continue;
            // Requests beyond the tier's slots, or beyond the slots that were built, are not shown
            // and so do not count towards the group.
            if (k < slots && k < static_cast<int>(group->requestTrades.size()))
                if (auto* slot = group->requestTrades[static_cast<size_t>(k)].get()) {
                    slot->Init(orderSourceState, static_cast<int>(p), sourceId);
                    slot->onClick = [this](RequestTrade* r) {
                        if (auto* bubble = popupInfo.get()) bubble->Init(r);
                    };
                }
            ++k;
        }
        group->UpdateTextQuality();
    }
    // The stay runs from the draw, not from the opening of the panel. Once it is over the result
    // is zero or less, which is shown as zero.
    const int remaining = orderSourceState->initTimeStamp + TRADE_BOAT_STAY - Now();
    SetText(textTimeReset, frame::Utils::FormatTimeSecond(std::max(0, remaining)));
    // An earlier countdown has to stop first, or two would write different times into the same
    // text.
    if (stay_) StopCoroutine(stay_);
    stay_ = StartCoroutine(StayCountDown(remaining));
    SetShown(panelComplete, false);
    SetShown(panelActive, true);
}

// Counts down from the given number without reading the clock again, and in real time, so a paused
// game does not hold it up. Starting from 3 it writes 2, 1 and 0. Clearing stay_ at the end tells
// InitActivePanel that there is nothing to stop.
engine::Task TradeBoatUI::StayCountDown(int remaining) {
    while (remaining > 0) {
        --remaining;
        SetText(textTimeReset, frame::Utils::FormatTimeSecond(remaining));
        co_await engine::WaitRealtime{1};
    }
    stay_ = 0;
}

// Relies on the flags UpdateTextQuality last wrote, and does not look at the requests itself.
int TradeBoatUI::CompleteGroups() const {
    int c = 0;
    for (auto& g : orderRequestGroups)
        if (g && g->isComplete) ++c;
    return c;
}

// Circles light by number, not by row: if only the last group is full, the first circle lights.
// PayRewards likewise pays from the front of the list. The send press and its gray picture share
// one spot, so just one of them is shown.
void TradeBoatUI::SetPointComplete() {
    const int c = CompleteGroups();
    for (size_t i = 0; i < rewardCircles.size(); ++i)
        if (auto* img = rewardCircles[i].get())
            img->sprite = engine::Sprite{static_cast<int>(i) < c ? "UI/circle_active.png" : "UI/circle_inactive.png", {32, 32}};
    SetShown(sendButton, c > 0);
    SetShown(grayButton, c == 0);
}

// Entry j of the rewards belongs to text j and icon j. With 4 rewards and 6 texts, the last two
// texts and their icons are hidden.
void TradeBoatUI::SetInfoRewards() {
    SetPointComplete();
    const auto& rewards = orderSourceState->rewards;
    auto& frameLinks = PanelFrameLinks::Get();
    for (size_t j = 0; j < rewardTexts.size(); ++j) {
        const bool paid = j < rewards.size();
        SetShown(rewardTexts[j], paid);
        if (j < rewardIcons.size()) SetShown(rewardIcons[j], paid);
        if (!paid) continue;
        SetText(rewardTexts[j], std::to_string(rewards[j].countValue));
        if (j < rewardIcons.size()) frameLinks.LoadIcon(rewards[j].id, rewardIcons[j].get());
    }
}

// The message carries the source id first and the group second. Another source's orders are
// ignored; a group that is absent or out of range refreshes no row, but the circles and the check
// still follow.
void TradeBoatUI::Handle(const frame::Message& m) {
    if (m.type != T::OnCompleteOrder) return;
    const std::string* source = m.Get<std::string>(0);
    const int* group = m.Get<int>(1);
    if (!source || *source != sourceId) return;
    if (group && *group >= 0 && *group < static_cast<int>(orderRequestGroups.size()))
        if (auto* g = orderRequestGroups[static_cast<size_t>(*group)].get()) g->UpdateTextQuality();
    SetPointComplete();
    StartCoroutine(CheckComplete());
}

engine::Task TradeBoatUI::CheckComplete() {
    // The message arrives in the middle of Deliver, before the coins and exp are added. Waiting a
    // frame lets the delivery finish before the boat can be sent.
    co_await engine::NextFrame{};
    // One delivery sends OnCompleteOrder twice, so two of these checks can be waiting. Once the
    // first has begun the send, sending_ ends the second.
    if (sending_ || !orderSourceState || orderSourceState->isCompleted) co_return;
    const int c = CompleteGroups();
    // Three full groups send the boat without a press. One or two are recorded as owed, in case
    // the player leaves without sending.
    if (c >= 3) SendTradeBoat();
    else if (c > 0) SetOwedGroups(c);
}

// No full group does nothing, three send at once, and one or two ask for confirmation, since the
// remaining groups would be given up.
void TradeBoatUI::OnClickSend() {
    const int c = CompleteGroups();
    if (c == 0 || sending_) return;
    if (c >= 3) {
        SendTradeBoat();
        return;
    }
    if (auto* confirm = popupConfirmTradeBoat.get()) {
        confirm->SetActive(true);
        confirm->transform().localScale = {};
        engine::Tweens::Scale(*confirm, 1, 0.5f).SetEase(engine::Ease::OutBack);
    }
}

void TradeBoatUI::ConfirmClose() {
    auto* confirm = popupConfirmTradeBoat.get();
    if (!confirm) return;
    engine::Ref<engine::GameObject> ref(confirm);
    engine::Tweens::Scale(*confirm, 0, 0.49f).SetEase(engine::Ease::InBack).OnComplete([ref] {
        if (auto* go = ref.get()) go->SetActive(false);
    });
}

// Starts the departure: full groups slide off and the gift is shown. The boat's state is marked as
// sent later, in OnCompleteGift, when the gift has been closed.
void TradeBoatUI::SendTradeBoat() {
    if (sending_ || !orderSourceState || orderSourceState->isCompleted) return;
    SetShown(sendButton, false);
    SetShown(popupConfirmTradeBoat, false);
    const int c = CompleteGroups();
    for (auto& g : orderRequestGroups)
        if (g && g->isComplete) g->CompleteGroup();
    // These groups are paid now, so the mark must not pay them again at a later opening.
    SetOwedGroups(0);
    if (orderSourceState->rewards.empty()) {
        engine::Log::Error(CLS, "TradeBoat: popupGift hoặc rewards không tồn tại, không thể hiển thị gift!");
        return;
    }
    // Set before the gift is shown, because OnCompleteGift ignores a callback that arrives while
    // it is false.
    sending_ = true;
    PayRewards(c);
}

void TradeBoatUI::PayRewards(int groups) {
    const auto& all = orderSourceState->rewards;
    // Each group is worth two rewards: 2 groups take the first 4 entries. The list's length is the
    // limit, so 3 groups with 5 entries take 5.
    const size_t n = std::min(all.size(), static_cast<size_t>(2 * std::max(0, groups)));
    std::vector<data::CountObject> rewards(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
    engine::Ref<TradeBoatUI> self(this);
    auto& f = PanelFrameLinks::Get();
    if (f.PopupGiftShow)
        f.PopupGiftShow(rewards, 1, "trade_boat_reward", "Ingame", [self] {
            if (auto* ui = self.get()) ui->OnCompleteGift();
        }, true, false);
}

// Serves both gifts. After an owed one the current boat has not left, so the panel just opens.
// After a send the boat is marked as gone and the panel closes.
void TradeBoatUI::OnCompleteGift() {
    if (isShowOldGift) {
        engine::Log::Warn(CLS, "TradeBoat: Đang trong trạng thái show gift cũ, reset trạng thái để tránh stuck");
        isShowOldGift = false;
        SetOwedGroups(0);
        if (auto* body = popup.get()) engine::Tweens::Scale(*body, 1, 0.5f).SetEase(engine::Ease::OutBack);
        PanelFrameLinks::Get().Play(appearClip);
        PanelFrameLinks::Get().Play(tradeboatClip);
        return;
    }
    if (!sending_ || !orderSourceState) return;
    data::wrapper::Send(frame::Message(T::OnCompleteTradeBoat));
    orderSourceState->isCompleted = true;
    // This is the moment of return, which Show later compares with the clock. The save comes after
    // both fields are written, so it holds the departure.
    orderSourceState->timeCompleted = Now() + TRADE_BOAT_TRIP;
    Close();
    SaveData(true);
}

void TradeBoatUI::Close() {
    // While an owed gift is up, the body is still at scale zero and OnCompleteGift is about to
    // open it, so closing is refused until then.
    if (isShowOldGift) return;
    PanelFrameLinks::Get().Play(appearClip);
    engine::Ref<TradeBoatUI> self(this);
    // The HUD comes back and the object goes off together, after the tween, or at once when there
    // is no body to shrink.
    auto done = [self] {
        auto* ui = self.get();
        if (!ui) return;
        PanelHudLinks::Get().ShowHud();
        ui->gameObject().SetActive(false);
    };
    auto* body = popup.get();
    if (!body) {
        done();
        return;
    }
    engine::Tweens::Scale(*body, 0, 0.49f).SetEase(engine::Ease::InBack).OnComplete(done);
}

void TradeBoatUI::OnDisable() {
    // Unsubscribes only if Show had subscribed, and resets the flag so that the next Show
    // subscribes again.
    if (listening_) Subscribe(this, {T::OnCompleteOrder, T::OnDataChange}, false);
    listening_ = false;
}

// Acts as a press on slot index of the first group, so a finished request is ignored here too. An
// index outside the slots does nothing.
void TradeBoatUI::OnClickOrderTut(int index) {
    if (orderRequestGroups.empty() || !orderRequestGroups[0]) return;
    auto& slots = orderRequestGroups[0]->requestTrades;
    if (index >= 0 && index < static_cast<int>(slots.size()) && slots[static_cast<size_t>(index)])
        slots[static_cast<size_t>(index)]->View();
}

void TradeBoatUI::OnClickCompleteOrder() {
    // Goes straight to Deliver without the stock check of OnClickSend, so a request can be
    // completed with too few goods.
    if (auto* bubble = popupInfo.get()) bubble->Deliver();
}

namespace {
// The panel fits the narrowest canvas a screen makes (942 x 1080 units): the time left at the top, the
// three groups of requests in rows with their rewards at the right, the send press at the foot.
constexpr engine::Vec2 BODY_SIZE{920, 1040};
// Rows are placed 250 apart, so a height of 230 leaves a gap of 20 between them.
constexpr engine::Vec2 GROUP_SIZE{880, 230};
constexpr float REQUEST_SIDE = 140;

// A picture press of `side` units at `at`, or a picture alone without `click`.
engine::GameObject* PicturePress(engine::GameObject* parent, const std::string& name, const std::string& key,
                                 engine::Vec2 at, float side, std::function<void()> click) {
    // Without a click the picture lets presses through, which a tick lying over a slot needs if
    // the slot is to stay pressable.
    auto* image = ShowPicture(*MakeNode(parent, name, {side, side}), key);
    Place(image->gameObject(), at);
    if (click) image->gameObject().AddComponent<engine::Button>()->onClick.AddListener(std::move(click));
    else image->raycastTarget = false;
    return &image->gameObject();
}

// A number with its picture on the left.
engine::Text* Figure(engine::GameObject* parent, const std::string& name, const std::string& icon, engine::Vec2 at) {
    // The first four letters are replaced: "TextEXP" gives "IconEXP". The name must have at least
    // four letters, or substr throws.
    PicturePress(parent, "Icon" + name.substr(4), icon, {at.x - 45, at.y}, 44, nullptr);
    auto* text = MakeText(parent, name, {90, 40}, 28);
    Place(text->gameObject(), {at.x + 25, at.y});
    return text;
}
}  // namespace

// Builds the whole panel in code and fills the references the methods above use. Presses hold a
// Ref to their target instead of a plain pointer, so one that outlives its target does nothing.
engine::GameObject* TradeBoatUI::BuildTemplate(engine::GameObject* parent) {
    auto* root = MakeNode(parent, "TradeBoatUI", {1080, 1920});
    root->AddComponent<engine::Canvas>();
    auto* ui = root->AddComponent<TradeBoatUI>();
    auto* body = &MakePlate(root, "Popup", BODY_SIZE, {}, PANEL_PLATE)->gameObject();
    ui->popup = body;
    ui->panelActive = MakeNode(body, "PanelActive", BODY_SIZE);
    ui->panelComplete = MakeNode(body, "PanelComplete", BODY_SIZE);
    ui->textTimeReset = MakeText(body, "TextTimeReset", {460, 44}, 30);
    Place(ui->textTimeReset->gameObject(), {-200, BODY_SIZE.y / 2 - 60});
    // The send press, and the confirmation it asks for while fewer than all groups are full.
    engine::Ref<TradeBoatUI> self(ui);
    const engine::Vec2 sendAt{0, -BODY_SIZE.y / 2 + 80};
    ui->sendButton = PicturePress(body, "BtnSend", "BtnSendBoat", sendAt, 110, [self] {
        if (auto* u = self.get()) u->OnClickSend();
    });
    ui->grayButton = PicturePress(body, "BtnGray", "BtnGray", sendAt, 110, nullptr);
    // The confirmation hangs from the root and not from the body, so it has a scale of its own to
    // animate.
    ui->popupConfirmTradeBoat = &MakePlate(root, "PopupConfirm", {700, 400}, {}, PANEL_PLATE)->gameObject();
    PicturePress(ui->popupConfirmTradeBoat.get(), "iconBoat", "BtnSendBoat", {0, 60}, 140, nullptr);
    PicturePress(ui->popupConfirmTradeBoat.get(), "buttonYes", "buttonYes", {-170, -110}, 110, [self] {
        if (auto* u = self.get()) u->SendTradeBoat();
    });
    PicturePress(ui->popupConfirmTradeBoat.get(), "buttonNo", "buttonNo", {170, -110}, 110, [self] {
        if (auto* u = self.get()) u->ConfirmClose();
    });
    ui->popupConfirmTradeBoat->SetActive(false);
    // nothing else closes the panel
    PicturePress(body, "BtnClose", "btnClose", {BODY_SIZE.x / 2 - 60, BODY_SIZE.y / 2 - 60}, 100, [self] {
        if (auto* u = self.get()) u->Close();
    });
    // Three groups match the count of three at which CheckComplete and OnClickSend send the boat
    // without asking.
    for (int g = 0; g < 3; ++g) {
        // Gives row centers of 280, 30 and -220. The last row ends at -335, above the send press,
        // whose top edge is at -385.
        const float y = BODY_SIZE.y / 2 - 240 - 250.0f * static_cast<float>(g);
        auto* go = &MakePlate(ui->panelActive.get(), "Group" + std::to_string(g), GROUP_SIZE, {0, y})->gameObject();
        auto* group = go->AddComponent<OrderRequestGroup>();
        group->textQuality = MakeText(go, "TextQuality", {110, 44}, 30);
        Place(group->textQuality->gameObject(), {-375, 40});
        group->circle = MakeImage(go, "Circle", {50, 50});
        group->circle->raycastTarget = false;
        Place(group->circle->gameObject(), {-375, -30});
        // Four slots is the most a group can show, whatever the tier allows. Their centers at
        // -240, -80, 80 and 240 leave the row's right end free for the rewards.
        for (int k = 0; k < 4; ++k) {
            auto* plate = MakePlate(go, "Request" + std::to_string(k), {REQUEST_SIDE, REQUEST_SIDE},
                                    {-240.0f + 160.0f * static_cast<float>(k), 0}, {0.16f, 0.17f, 0.23f, 1});
            auto* slot = plate->gameObject().AddComponent<RequestTrade>();
            plate->gameObject().AddComponent<engine::Button>()->onClick.AddListener([r = engine::Ref<RequestTrade>(slot)] {
                if (auto* t = r.get()) t->View();
            });
            slot->icon = MakeImage(&plate->gameObject(), "Icon", {84, 84});
            slot->icon->raycastTarget = false;
            Place(slot->icon->gameObject(), {0, 16});
            slot->textQuantity = MakeText(&plate->gameObject(), "TextQuantity", {REQUEST_SIDE, 34}, 26);
            Place(slot->textQuantity->gameObject(), {0, -48});
            slot->skeleton = MakeNode(&plate->gameObject(), "Skeleton");
            slot->tick = PicturePress(&plate->gameObject(), "Tick", "IconTick", {0, 0}, 84, nullptr);
            group->requestTrades.emplace_back(slot);
        }
        ui->orderRequestGroups.emplace_back(group);
        // The group's share of the boat's rewards, at its row's right end.
        auto* circle = MakeImage(body, "RewardCircle" + std::to_string(g), {44, 44});
        circle->raycastTarget = false;
        Place(circle->gameObject(), {GROUP_SIZE.x / 2 - 60, y + 70});
        ui->rewardCircles.emplace_back(circle);
        // Two rewards a group, added row by row, so reward j of group g has index 2 * g + j.
        // SetInfoRewards and PayRewards depend on this order.
        for (int j = 0; j < 2; ++j) {
            const std::string name = std::to_string(g) + "_" + std::to_string(j);
            const float rowY = y + 10 - 50.0f * static_cast<float>(j);
            auto* icon = MakeImage(body, "RewardIcon" + name, {44, 44});
            icon->raycastTarget = false;
            Place(icon->gameObject(), {GROUP_SIZE.x / 2 - 95, rowY});
            ui->rewardIcons.emplace_back(icon);
            auto* text = MakeText(body, "Reward" + name, {80, 40}, 28);
            Place(text->gameObject(), {GROUP_SIZE.x / 2 - 30, rowY});
            ui->rewardTexts.emplace_back(text);
        }
    }
    // The chosen request's bubble: what it pays, and the send or the gems that buy what is missing.
    auto* bubbleGo = MakeNode(root, "PopupInfoRequest", {320, 220});
    auto* bubble = bubbleGo->AddComponent<PopupInfoRequest>();
    bubble->spriteUp.clear(), bubble->spriteDown.clear();  // a plain plate: no bubble picture in the table
    // UpdateDirection reads this frame's height to place Info, so the words follow if the size is
    // changed.
    bubble->popup = &MakePlate(bubbleGo, "Frame", {300, 200}, {}, {0.94f, 0.9f, 0.8f, 1})->gameObject();
    bubble->info = MakeNode(bubble->popup.get(), "Info", {300, 200});
    bubble->textEXP = Figure(bubble->info.get(), "TextEXP", "expIcon", {-70, 50});
    bubble->textCoin = Figure(bubble->info.get(), "TextCoin", "coinIcon", {-70, 0});
    for (auto* t : {bubble->textEXP.get(), bubble->textCoin.get()}) t->color = {0.15f, 0.12f, 0.1f, 1};
    bubble->icon = MakeImage(bubble->info.get(), "Icon", {80, 80});
    Place(bubble->icon->gameObject(), {80, 35});
    bubble->iconFind = PicturePress(bubble->info.get(), "IconFind", "IconFind", {-70, -60}, 60, nullptr);
    engine::Ref<PopupInfoRequest> info(bubble);
    bubble->buttonSend = PicturePress(bubble->info.get(), "BtnSend", "BtnSendItem", {80, -55}, 70, [info] {
        if (auto* b = info.get()) b->OnClickSend();
    });
    auto* gem = MakePlate(bubble->info.get(), "BtnUseGem", {130, 56}, {70, -55}, {0.2f, 0.45f, 0.7f, 1});
    gem->gameObject().AddComponent<engine::Button>()->onClick.AddListener([info] {
        if (auto* b = info.get()) b->OnClickUseGem();
    });
    // Lies almost on top of BtnSend; Init shows one of the two.
    bubble->buttonUseGem = &gem->gameObject();
    bubble->textGem = MakeText(bubble->buttonUseGem.get(), "TextGem", {80, 44}, 28);
    Place(bubble->textGem->gameObject(), {-20, 0});
    PicturePress(bubble->buttonUseGem.get(), "IconGem", "gemIcon", {40, 0}, 40, nullptr);
    // The bubble starts hidden, and its Init switches it on when a request is pressed.
    bubbleGo->SetActive(false);
    ui->popupInfo = bubble;
    return root;
}

}  // namespace isle::panels
