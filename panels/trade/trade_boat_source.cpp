// Trade boat map object.
#include "panels/trade/trade_boat_source.h"

#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_order.h"
#include "frame/player_pref_controller.h"
#include "frame/utils.h"
#include "panels/panel_widgets.h"
#include "panels/trade/trade_boat_ui.h"
#include "panels/trade/trade_boat_wait_ui.h"
#include "world/buildings/building_kind_steps.h"
#include "world/map/map_manager.h"

namespace isle::panels {
namespace {
using T = frame::QenMessageType;
using data::DataWrapperOrder;
int Now() { return data::wrapper::Now(); }
engine::GameObject* Child(engine::GameObject& root, const std::string& name) { return world::NamedChild(root, name); }
}  // namespace

// The names read here replace the defaults in names_, and Awake looks the children up by them, so
// this has to run before Awake.
void TradeBoatSource::ReadFields(const nlohmann::json& fields) {
    OrderSourceObject::ReadFields(fields);
    engine::ReadField(fields, "sourceObject", names_[0]);
    engine::ReadField(fields, "sourceInactiveObject", names_[1]);
    engine::ReadField(fields, "tickIcon", names_[2]);
    engine::ReadField(fields, "textCountDown", names_[3]);
}

void TradeBoatSource::Awake() {
    // A reference that is already set is kept; the search by name only fills gaps.
    if (!sourceObject) sourceObject = Child(gameObject(), names_[0]);
    if (!sourceInactiveObject) sourceInactiveObject = Child(gameObject(), names_[1]);
    if (!tickIcon) tickIcon = Child(gameObject(), names_[2]);
    if (!textCountDown)
        if (auto* go = Child(gameObject(), names_[3])) textCountDown = go->GetComponent<engine::Text>();
}

// Fetches the state again from the order data. It follows each renewal here, so the timers do not
// run on the old draw.
void TradeBoatSource::Read() { orderSourceState = DataWrapperOrder::GetOrderSource(id); }

void TradeBoatSource::ListenUnlocked(bool on) { Subscribe(this, {T::OnDataChange, T::OnCompleteTradeBoat, T::OnCompleteOrder}, on); }

void TradeBoatSource::Start() {
    Read();
    // A locked boat hides both of its looks, which also makes OnClick do nothing, and waits for a
    // level-up. It starts no timers.
    if (!CanUnlock()) {
        Subscribe(this, {T::OnLevelUp}, true);
        listeningLevel_ = true;
        // Drops the level subscription when the map goes; the flag stops OnDestroy from dropping
        // it a second time.
        if (world::MapManager* m = world::MapManager::Instance())
            m->SubscribeOnDestroy([self = engine::Ref<TradeBoatSource>(this)] {
                if (auto* s = self.get(); s && s->listeningLevel_) {
                    Subscribe(s, {T::OnLevelUp}, false);
                    s->listeningLevel_ = false;
                }
            });
        SetShown(sourceObject, false);
        SetShown(sourceInactiveObject, false);
        return;
    }
    // Draws new orders when there are none yet or the return time has passed. This comes before
    // HasComplete, which must judge the new draw and not the expired one.
    if (!orderSourceState || orderSourceState->orders.empty() || Now() > orderSourceState->timeCompleted) {
        DataWrapperOrder::RenewOrderSource(id);
        Read();
    }
    ListenUnlocked(true);
    CheckTickIcon();
    const bool away = HasComplete();
    if (away) StartAway();
    else StartStay();
    SetShown(sourceObject, !away);
    SetShown(sourceInactiveObject, away);
}

void TradeBoatSource::OnDestroy() {
    ListenUnlocked(false);
    if (listeningLevel_) Subscribe(this, {T::OnLevelUp}, false);
    listeningLevel_ = false;
}

bool TradeBoatSource::CanUnlock() const { return data::DataWrapperInfo::Level() >= unlockLevel; }

// Away once sent, or once the stay has run out. A draw at 1000 counts as docked through 44199 and
// as away from 44200 on. With no state the boat counts as docked.
bool TradeBoatSource::HasComplete() const {
    if (!orderSourceState) return false;
    if (orderSourceState->isCompleted) return true;
    return orderSourceState->initTimeStamp + STAY_SECONDS - Now() <= 0;
}

// Hides the tick, then shows it again at the first open order whose first requirement is in stock.
// Completed orders and those without requirements are skipped.
void TradeBoatSource::CheckTickIcon() {
    SetShown(tickIcon, false);
    if (!orderSourceState) return;
    for (auto& order : orderSourceState->orders) {
        if (order.isCompleted || order.requirement.empty()) continue;
        if (data::DataWrapperItem::GetItem(order.requirement[0].id) >= order.requirement[0].countValue) {
            SetShown(tickIcon, true);
            return;
        }
    }
}

void TradeBoatSource::Appear() {
    SetShown(sourceObject, true);
    SetShown(sourceInactiveObject, false);
    animatorState = "Appear";
}

// Zeroing the ids marks the tasks as not running, so a later start does not try to stop them
// again.
void TradeBoatSource::StopTasks() {
    for (engine::TaskId* t : {&stay_, &away_, &departure_}) {
        if (*t) StopCoroutine(*t);
        *t = 0;
    }
}

void TradeBoatSource::StartStay() {
    if (stay_) StopCoroutine(stay_);
    stay_ = StartCoroutine(Stay());
}

void TradeBoatSource::StartAway() {
    if (away_) StopCoroutine(away_);
    away_ = StartCoroutine(AwayCountDown());
}

engine::Task TradeBoatSource::Stay() {
    while (true) {
        // The time left is worked out from the clock on each pass instead of being counted down,
        // so a late wake-up adds no drift.
        const int remaining = orderSourceState ? orderSourceState->initTimeStamp + STAY_SECONDS - Now() : 0;
        if (remaining <= 0) break;
        co_await engine::WaitRealtime{1};
    }
    // The task is about to end by itself, so its id is cleared first and nobody tries to stop it
    // later.
    stay_ = 0;
    animatorState = "Disappear";
    if (departure_) StopCoroutine(departure_);
    departure_ = StartCoroutine(Departure(DEPARTURE_SECONDS));
}

engine::Task TradeBoatSource::AwayCountDown() {
    for (bool first = true;; first = false) {
        const int remaining = orderSourceState ? orderSourceState->timeCompleted - Now() : 0;
        if (remaining <= 0) break;
        // The first pass only checks the time, so the text is first written a second after the
        // countdown starts.
        if (!first) SetText(textCountDown, frame::Utils::FormatTimeSecond(remaining));
        co_await engine::WaitRealtime{1};
    }
    away_ = 0;
    Appear();
}

// Leaves the boat visible while it departs, then swaps to the away look and starts the countdown
// to its return.
engine::Task TradeBoatSource::Departure(float seconds) {
    co_await engine::WaitSeconds{seconds};
    departure_ = 0;
    SetShown(sourceObject, false);
    SetShown(sourceInactiveObject, true);
    StartAway();
}

void TradeBoatSource::Handle(const frame::Message& m) {
    switch (m.type) {
        case T::OnDataChange: CheckTickIcon(); break;
        case T::OnLevelUp:
            // A level-up may still fall short of the unlock level; the boat then keeps listening.
            if (!CanUnlock()) break;
            if (frame::PlayerPrefController::SkipTutorial()) SetShown(sourceObject, !HasComplete());
            // Trades the level subscription for the ones an unlocked boat needs, so later
            // level-ups no longer reach this case.
            Subscribe(this, {T::OnLevelUp}, false);
            listeningLevel_ = false;
            ListenUnlocked(true);
            Read();
            break;
        case T::OnCompleteTradeBoat:
            Read();
            // The stay has to be stopped here, or it could run out during the departure and start
            // another one.
            StopTasks();
            animatorState = "Disappear";
            departure_ = StartCoroutine(Departure(DEPARTURE_SECONDS));
            break;
        default: break;
    }
}

// Away is tested first, so the wait popup wins whenever the away look is active. With neither look
// active the tap does nothing.
void TradeBoatSource::OnClick() {
    if (Away()) OnClickInactiveSource();
    else if (sourceObject && sourceObject->activeSelf()) OnClickSource();
}

void TradeBoatSource::OnClickSource() { TradeBoatUI::ShowStatic(); }

void TradeBoatSource::OnClickInactiveSource() {
    if (!CanInteractWithObject("trade boat")) return;
    auto* wait = TradeBoatWaitUI::Instance();
    if (!wait) return;
    engine::Ref<TradeBoatSource> self(this);
    wait->Show([self] {
        auto* s = self.get();
        if (!s) return;
        // Renew, then read: StartStay below measures from the initTimeStamp of the state fetched
        // here.
        DataWrapperOrder::RenewOrderSource(s->id);
        s->Read();
        s->Appear();
        // Back early: its new stay runs from now.
        s->StopTasks();
        // Has to come after StopTasks, which would otherwise cancel the new stay together with the
        // old countdown.
        s->StartStay();
    });
}

}  // namespace isle::panels
