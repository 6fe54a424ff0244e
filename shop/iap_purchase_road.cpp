// The purchase road: store events, the three-frame completion, the reward popup and the grant's record.
#include "shop/iap_purchase_road.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "data/data_links.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_offer.h"
#include "engine/bounded_json.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/player_pref_controller.h"
#include "frame/popup/popup_gift.h"
#include "frame/time_manager.h"
#include "shop/iap_pack_controller.h"
#include "shop/iap_silent_processer.h"
#include "shop/iap_transaction_status.h"
#include "shop/shop_links.h"
#include "world/map/map_manager.h"

namespace isle::shop {
namespace {
// Takes a purchase from the store's event to a saved grant. OnStoreComplete looks for the tapped
// button and calls Grant, which checks the receipt against the catalogue, the recorded transaction
// ids and the ids in progress, then starts a coroutine that opens the reward popup or adds the
// items itself. OnEarnReward records the transaction id, and SaveAndConsume writes the data before
// the store is told to consume. Receipts that come before the player's data and map are ready stay
// in waiting_ until Tick passes them to Grant again.
constexpr int STATUS_TAPPED_GRANTED = 8;
constexpr const char* GEM = "ss_001";
constexpr int PREMIUM_PASS_LEVELS = 20;

void Send(frame::Message m) {
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>()) bus->SendMessage(std::move(m));
}

// The lasting guard against a second grant: these ids are kept in the player's data, while
// onTheRoad_ and unsaved_ live only as long as the road object.
bool Recorded(const data::GameData& d, const std::string& transactionId) {
    return std::find(d.iapTransactionIds.begin(), d.iapTransactionIds.end(), transactionId) != d.iapTransactionIds.end();
}
}  // namespace

std::string PurchasePayload::ToText() const { return nlohmann::json{{"packName", packName}, {"orderId", orderId}}.dump(); }

// Only a string packName is required. A missing or non-string orderId is left empty:
// {"packName":"gem_1","orderId":7} still parses, and OnStoreComplete then skips the search for a
// button.
std::optional<PurchasePayload> PurchasePayload::Parse(const std::string& text) {
    auto doc = engine::TryParseBoundedJson(text);
    if (!doc.is_object() || !doc.value("packName", nlohmann::json()).is_string()) return std::nullopt;
    PurchasePayload p;
    p.packName = doc["packName"].get<std::string>();
    if (auto order = doc.value("orderId", nlohmann::json()); order.is_string()) p.orderId = order.get<std::string>();
    return p;
}

IAPPurchaseRoad& IAPPurchaseRoad::Get() { return engine::Runtime::Current().Get<IAPPurchaseRoad>(); }

void IAPPurchaseRoad::Install(std::shared_ptr<hosted::IStoreService> store) {
    store_ = std::move(store);
    if (!store_) return;
    // The listeners capture nothing and look the road up at each event, so the store holds no
    // pointer to this object.
    store_->SetListener([](const hosted::StoreReceipt& r) { IAPPurchaseRoad::Get().OnStoreComplete(r); },
                        [](const std::string& id, hosted::PurchaseFailureReason reason) {
                            IAPPurchaseRoad::Get().OnStoreFailure(id, reason);
                        });
}

void IAPPurchaseRoad::StartPurchase(QenIAPButton& button, const std::string& payload) {
    if (!store_) {
        engine::Log::Error(LOG, "there is no store to buy " + button.productId + " from");
        return;
    }
    // Drops the product's earlier entry and the entries whose button is gone, so a product has one
    // entry at most and a failure reaches the button that last started it.
    std::erase_if(starters_, [&](const auto& s) { return s.first == button.productId || !s.second; });
    starters_.emplace_back(button.productId, engine::Ref<QenIAPButton>(&button));
    // Called after the button is listed, so a failure reported from inside this call still finds
    // it.
    store_->InitiatePurchase(button.productId, payload);
}

void IAPPurchaseRoad::RestoreTransactions() {
    if (!store_) return;
    store_->RestoreTransactions([](bool success, const std::string& message) {
        engine::Log::Info(QenIAPButton::LOG, std::string("Transactions restored: ") + (success ? "True" : "False") +
                                                 " Message: " + message);
    });
}

void IAPPurchaseRoad::OnStoreComplete(const hosted::StoreReceipt& receipt) {
    engine::Log::Info(LOG, "the store confirmed purchase " + receipt.transactionId + " of " + receipt.productId);
    auto payload = PurchasePayload::Parse(receipt.payload);
    // The button of the tap hears first (its overlay and handlers), if it is still there.
    if (payload && !payload->orderId.empty()) {
        for (auto* pack : engine::Runtime::Current().FindAll<CustomPack>(true)) {
            // Matched by order id, not by product, because several buttons may sell the same
            // product and only one was tapped.
            if (pack->orderId != payload->orderId) continue;
            // Its handlers close the overlay and start the grant; the grant below goes on only if none did.
            if (QenIAPButton* button = pack->iapButton.get()) button->onPurchaseComplete.Invoke(receipt);
            else if (auto* overlay = IAPTransactionStatus::Existing()) overlay->ShowStatus(true, receipt.productId, 7);
            // If a handler has already called Grant, the id is in onTheRoad_ and this call stops
            // there. If the road was not ready, waiting_ holds the receipt twice, and the second
            // copy is dropped in the same way on a later Tick.
            Grant(receipt, engine::Ref<CustomPack>(pack));
            return;
        }
    }
    // Reached when the payload has no order id or no button carries it. ShowStatus reads neither
    // the product nor the 7 on success, and the empty button reference below only means that
    // nobody is notified at the end.
    if (auto* overlay = IAPTransactionStatus::Existing()) overlay->ShowStatus(true, receipt.productId, 7);
    Grant(receipt, {});
}

void IAPPurchaseRoad::OnStoreFailure(const std::string& productId, hosted::PurchaseFailureReason reason) {
    for (auto& [id, button] : starters_) {
        if (id != productId || !button) continue;
        button->onPurchaseFailed.Invoke(productId, reason);
        return;
    }
    engine::Log::Warn(LOG, "a failed purchase of " + productId + " reached no button: " +
                               hosted::PurchaseFailureReasonName(reason));
}

bool IAPPurchaseRoad::Ready() {
    auto* dc = data::DataController::Self();
    auto* map = world::MapManager::Instance();
    // A grant writes into gameData, so during a visit or before the map has loaded, receipts have
    // to wait.
    return dc && dc->gameData && !data::DataController::IsVisiting() && map && map->HasLoadMap;
}

void IAPPurchaseRoad::Tick() {
    // Runs even when the road is not ready: receipts confirmed meanwhile go through Grant into
    // waiting_.
    if (store_) store_->Update();
    if (!Ready()) return;
    // The store's held purchases are listed once, on the first ready Tick. One that also arrives
    // as an event is stopped in Grant by the recorded ids or by onTheRoad_.
    if (!startHeld_ && store_) {
        startHeld_ = true;
        for (const auto& r : store_->PendingPurchases()) waiting_.push_back({r, {}});
    }
    // The list is emptied before the loop because Grant may push a receipt back when Ready turns
    // false; adding to the vector being walked would break the iteration. Such receipts are tried
    // again on the next Tick.
    auto waiting = std::exchange(waiting_, {});
    for (auto& w : waiting) Grant(w.receipt, w.button);
}

void IAPPurchaseRoad::Grant(const hosted::StoreReceipt& receipt, engine::Ref<CustomPack> button) {
    if (!Ready()) {
        waiting_.push_back({receipt, std::move(button)});
        return;
    }
    auto& player = *data::DataController::Self()->gameData;
    // Handled before the payload is parsed, as a pre-order receipt need not name a pack.
    if (receipt.productId == IAPSilentProcesser::PreorderProductId()) {
        // A recorded id is consumed, or saved first while it is still in unsaved_. A new id enters
        // onTheRoad_ and stays there until RecordGift has tried to save it, so a second delivery
        // raises no second gift. If the gift cannot be raised, the id is taken out so that another
        // delivery can try.
        if (Recorded(player, receipt.transactionId)) {
            if (!unsaved_.contains(receipt.transactionId)) store_->ConsumePurchase(receipt.transactionId);
            else SaveAndConsume(receipt.transactionId);
        } else if (onTheRoad_.insert(receipt.transactionId).second && !IAPSilentProcesser::OnCompletePurchase(receipt))
            onTheRoad_.erase(receipt.transactionId);
        return;
    }
    auto payload = PurchasePayload::Parse(receipt.payload);
    auto* catalogue = IAPPackController::Get();
    const data::Pack* pack = payload && catalogue ? catalogue->GetPackByName(payload->packName) : nullptr;
    // Returning without consuming leaves the purchase with the store, and as the id has not
    // entered onTheRoad_ yet, a later delivery is checked afresh.
    if (!pack) {
        engine::Log::Error(LOG, "purchase " + receipt.transactionId + " of " + receipt.productId +
                                    " names no pack of the catalogue (payload " + receipt.payload + "); kept pending");
        return;
    }
    // The payload chooses the pack but the receipt tells what was paid for. Without this test, a
    // receipt for t1 whose payload names a pack of t2 would grant the t2 pack.
    if (pack->id != receipt.productId) {
        engine::Log::Error(LOG, "purchase " + receipt.transactionId + " is of " + receipt.productId + ", not of " +
                                    pack->name + "'s " + pack->id + "; refused and kept pending");
        return;
    }
    if (Recorded(player, receipt.transactionId)) {
        // Granted before; only the store had not heard of it, or the save of this run's grant failed.
        if (!unsaved_.contains(receipt.transactionId)) store_->ConsumePurchase(receipt.transactionId);
        else SaveAndConsume(receipt.transactionId);
        return;
    }
    // The id stays in the set until SaveAndConsume removes it, so it covers the frames of waiting
    // and the time the popup is open. From then on the recorded id stops a repeat.
    if (!onTheRoad_.insert(receipt.transactionId).second) return;  // delivered twice

    auto* container = frame::ManagerContainer::Instance();
    if (!container) return;
    // On the persistent host: an offer hiding its button must not take the grant with it.
    auto complete = [](hosted::StoreReceipt receipt, PurchasePayload payload, engine::Ref<CustomPack> button) -> engine::Task {
        // The lambda captures nothing and takes its parameters by value, so the coroutine owns the
        // receipt, payload and button reference after Grant has returned and the lambda itself is
        // gone.
        co_await engine::WaitFrames{COMPLETION_FRAMES};
        auto& road = IAPPurchaseRoad::Get();
        // Looked up again after the wait instead of carrying the pack pointer across frames.
        auto* catalogue = IAPPackController::Get();
        const data::Pack* pack = catalogue ? catalogue->GetPackByName(payload.packName) : nullptr;
        std::vector<frame::GiftReward> rewards;
        // Items and amounts pair by position and the shorter list sets the length: three items
        // with two amounts give two rewards.
        if (pack)
            for (size_t i = 0; i < pack->items.size() && i < pack->amounts.size(); ++i)
                rewards.push_back({pack->items[i], pack->amounts[i]});
        // Both callbacks hold copies, because the popup may call them after this coroutine has
        // ended.
        auto grant = [receipt, payload] { IAPPurchaseRoad::Get().OnEarnReward(receipt, payload); };
        auto mark = [id = receipt.transactionId] { IAPPurchaseRoad::Get().MarkGrant(id); };
        frame::PopupGift* popup = rewards.empty() ? nullptr : frame::PopupGift::Instance();
        if (popup) {
            popup->Show(rewards, 0, payload.packName, SUB_SOURCE, {}, false, false, grant, mark);
        } else {
            // The order matters: the mark has to show the record before the items change it, and
            // OnEarnReward saves, so it comes after the items.
            mark();
            for (const auto& r : rewards) data::DataWrapperItem::AddItem(r.id, r.amount);
            road.OnEarnReward(receipt, payload);
        }
        // The reference is empty if the button was destroyed during the wait. With a popup this
        // line runs as soon as Show returns, which does not mean that OnEarnReward has run.
        if (auto* b = button.get()) b->onPurchaseCompleted.Invoke(payload.packName);
    };
    container->StartCoroutine(complete(receipt, *payload, std::move(button)), false);
}

void IAPPurchaseRoad::MarkGrant(const std::string& transactionId) {
    if (auto* dc = data::DataController::Self()) marks_[transactionId] = dc->SnapshotMark();
}

void IAPPurchaseRoad::SaveAndConsume(const std::string& transactionId) {
    std::optional<nlohmann::ordered_json> mark;
    // The mark is taken out of the map, so it serves one attempt. A repeated save started by Grant
    // passes an empty mark, as does RecordGift, which takes none.
    if (auto node = marks_.extract(transactionId)) mark = std::move(node.mapped());
    // The offers' states kept in preferences go first: a kill after the player file then keeps both.
    engine::Runtime::Current().prefs().Save();
    bool saved = false;
    if (auto* dc = data::DataController::Self()) {
        // While a tutorial's snapshot waits, the save writes the snapshot: it must hold the grant too.
        const bool carried = dc->CarryIntoSnapshot(mark);
        dc->SaveData(false);
        // Both parts are needed: a written player file does not count as saved if the grant could
        // not be carried into the snapshot.
        saved = dc->CheckSaveData(true) && carried;
    }
    // Removed even when the save failed, since the recorded id now prevents a second grant.
    onTheRoad_.erase(transactionId);
    if (!saved) {
        // While the id is in this set, Grant answers a repeated receipt with another save instead
        // of consuming it. The set is not stored, so after a restart only the ids in the loaded
        // data decide.
        unsaved_.insert(transactionId);
        engine::Log::Error(LOG, "purchase " + transactionId + " is granted but the save did not write it; "
                                "the store keeps it until a start finds it saved");
        return;
    }
    unsaved_.erase(transactionId);
    // Only now, with the grant and its transaction id on disk, may the store forget the purchase.
    if (store_) store_->ConsumePurchase(transactionId);
}

void IAPPurchaseRoad::RecordGift(const std::string& transactionId) {
    auto* dc = data::DataController::Self();
    if (!dc || !dc->gameData || transactionId.empty()) return;
    // Added before SaveAndConsume, so the file that allows the consumption also holds the id.
    dc->gameData->iapTransactionIds.push_back(transactionId);
    Send(frame::Message(frame::QenMessageType::OnDataChange));
    SaveAndConsume(transactionId);
}

void IAPPurchaseRoad::OnEarnReward(const hosted::StoreReceipt& receipt, const PurchasePayload& payload) {
    auto* dc = data::DataController::Self();
    if (!dc || !dc->gameData) return;
    auto& links = ShopLinks::Get();
    const std::string& packName = payload.packName;
    // Read before BuyIAP records this purchase, and kept for the first-purchase event that is
    // logged after the save.
    const bool isFirstIAP = !data::DataWrapperIAP::HasBoughtIAP();
    if (isFirstIAP) frame::PlayerPrefController::SetFirstIAPTimestamp(static_cast<int>(frame::TimeManager::UnixTimeNow()));

    auto passPacks = links.GetEventPassData ? links.GetEventPassData() : std::nullopt;
    if (!passPacks) engine::Log::Warn(LOG, "no event pass table is loaded; the pass steps of " + packName + " are skipped");
    if (passPacks && packName == passPacks->premiumPackName && links.AddLevel) links.AddLevel(PREMIUM_PASS_LEVELS);
    data::DataWrapperIAP::BuyIAP(packName);
    // Either pass pack unlocks the premium pass, but only the premium pack also gets the 20 levels
    // above.
    if (passPacks && (packName == passPacks->premiumPackName || packName == passPacks->normalPackName) &&
        links.UnlockPremium)
        links.UnlockPremium();
    // Pushed before the save below, so items and id reach the disk together. An id saved without
    // its items would make Grant consume the purchase as already given.
    dc->gameData->iapTransactionIds.push_back(receipt.transactionId);

    Send(frame::Message(frame::QenMessageType::OnBuyIAP, packName, receipt.transactionId));
    Send(frame::Message(frame::QenMessageType::OnDataChange));
    SaveAndConsume(receipt.transactionId);

    auto& data = data::DataLinks::Get();
    // The save attempt is over by here, so nothing below decides whether the purchase is consumed.
    // The hooks may be unset, hence the test before each call.
    if (data.isFullyAuthenticated && data.isFullyAuthenticated() && data.postData) data.postData(false, true);
    if (links.LogIAPProgress) links.LogIAPProgress(payload.orderId, packName, STATUS_TAPPED_GRANTED);
    // A std::exception from a logging hook is caught here, so it does not travel into the popup or
    // coroutine that called this method.
    try {
        if (isFirstIAP && links.LogFirstIAP) links.LogFirstIAP(packName, data::DataWrapperInfo::Level());
        if (links.LogInAppPurchase) links.LogInAppPurchase(receipt.productId, packName, "shop", receipt.transactionId);
        if (links.LogIAP) {
            auto* catalogue = IAPPackController::Get();
            links.LogIAP(packName, catalogue ? catalogue->GetPackPriceByName(packName) : 0);
        }
        auto* catalogue = IAPPackController::Get();
        if (const data::Pack* pack = catalogue ? catalogue->GetPackByName(packName) : nullptr) {
            // The gem amount is held back and logged last: items ss_001 and ss_003 with amounts 80
            // and 500 log ss_003 first, then ss_001. Without gems it stays empty and nothing is
            // logged for them.
            std::optional<int> gems;
            for (size_t i = 0; i < pack->items.size() && i < pack->amounts.size(); ++i) {
                if (pack->items[i] == GEM) gems = pack->amounts[i];
                else frame::GameUtils::LogCurrencyEarn(pack->items[i], packName, pack->amounts[i], SUB_SOURCE);
            }
            if (gems) frame::GameUtils::LogCurrencyEarn(GEM, packName, *gems, SUB_SOURCE);
        }
        frame::PlayerPrefController::SetDemandIAP("default");
    } catch (const std::exception& e) {
        engine::Log::Error(LOG, std::string("purchase analytics failed after the grant: ") + e.what());
    }
}

}  // namespace isle::shop
