// The purchase road from the store's confirmation to the grant, one per game: a purchase is granted
// exactly once and never lost. The store keeps a purchase pending until the grant has been saved with
// its transaction id; a receipt already saved is only consumed; purchases the store still holds at
// start take the same road once the player's own data and the island are up.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ref.h"
#include "hosted/store/store_service.h"
#include "shop/custom_pack.h"

namespace isle::shop {

struct PurchasePayload {
    std::string packName;
    std::string orderId;
    std::string ToText() const;
    static std::optional<PurchasePayload> Parse(const std::string& text);
};

class IAPPurchaseRoad {
public:
    static constexpr const char* LOG = "IAPPurchaseRoad";
    static constexpr int COMPLETION_FRAMES = 3;
    static constexpr const char* SUB_SOURCE = "IAP";

    static IAPPurchaseRoad& Get();

    // The store of this game: its events come here, and it is advanced once a frame on the persistent host.
    void Install(std::shared_ptr<hosted::IStoreService> store);
    hosted::IStoreService* store() const { return store_.get(); }

    // A button starts a purchase of its product.
    void StartPurchase(QenIAPButton& button, const std::string& payload);
    void RestoreTransactions();
    // The road of a confirmed purchase; `button` hears of it once the reward popup is open.
    void Grant(const hosted::StoreReceipt& receipt, engine::Ref<CustomPack> button);

    // The pre-order gift has been given: saved with its transaction id, then the store forgets it.
    void RecordGift(const std::string& transactionId);

    // Advances the store and takes up waiting receipts once the player's own island is up; once a frame.
    void Tick();
    // Receipts waiting for the player's own data (a visit, the start-up).
    size_t waiting() const { return waiting_.size(); }

private:
    struct Waiting {
        hosted::StoreReceipt receipt;
        engine::Ref<CustomPack> button;
    };
    void OnStoreComplete(const hosted::StoreReceipt& receipt);
    void OnStoreFailure(const std::string& productId, hosted::PurchaseFailureReason reason);
    static bool Ready();
    void OnEarnReward(const hosted::StoreReceipt& receipt, const PurchasePayload& payload);
    // The live record just before a grant's items come, for a tutorial snapshot to take the grant too.
    void MarkGrant(const std::string& transactionId);
    // Writes the preferences and the player's data now; only once the player file holds the grant may
    // the store forget the purchase. Otherwise it stays pending for the next start.
    void SaveAndConsume(const std::string& transactionId);

    std::shared_ptr<hosted::IStoreService> store_;
    std::vector<std::pair<std::string, engine::Ref<QenIAPButton>>> starters_;  // product id, last button
    std::vector<Waiting> waiting_;
    std::set<std::string> onTheRoad_;  // transaction ids between confirmation and the saved grant
    std::set<std::string> unsaved_;    // granted in this run, but no save has put them on disk yet
    std::map<std::string, std::optional<nlohmann::ordered_json>> marks_;  // transaction id -> MarkGrant
    bool startHeld_ = false;           // the purchases held at start have been taken up
};

}  // namespace isle::shop
