// The store's in-app purchase service as the game sees it: a catalogue of products, purchases started
// with a payload, and a receipt per purchase that stays pending until the game consumes it. The
// embedded store serves this machine; the fake scripts each purchase for tests.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hosted/store/decimal.h"

namespace isle::hosted {

// The store's failure reasons, in the order of their codes 0 to 7.
enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);

struct StoreProduct {
    std::string id{};
    std::string localizedTitle{};
    std::string localizedDescription{};
    std::string localizedPriceString{};
    Decimal localizedPrice{};        // the price shown, as a number
    std::string isoCurrencyCode{};   // of that price
};

struct StoreReceipt {
    std::string transactionId;
    std::string productId;
    std::string payload;  // what the game gave at the start of the purchase
};

class IStoreService {
public:
    using OnComplete = std::function<void(const StoreReceipt&)>;
    using OnFailure = std::function<void(const std::string& productId, PurchaseFailureReason reason)>;
    using OnRestore = std::function<void(bool success, const std::string& message)>;

    virtual ~IStoreService() = default;
    virtual bool IsInitialized() const = 0;
    virtual std::optional<StoreProduct> GetProduct(const std::string& productId) const = 0;
    // Where completions and failures go; one listener, replaced by the next call.
    virtual void SetListener(OnComplete onComplete, OnFailure onFailure) = 0;
    virtual void InitiatePurchase(const std::string& productId, const std::string& payload) = 0;
    // Every purchase confirmed but not consumed yet, oldest first.
    virtual std::vector<StoreReceipt> PendingPurchases() const = 0;
    // The game has granted the purchase: it leaves the pending list for good.
    virtual void ConsumePurchase(const std::string& transactionId) = 0;
    virtual void RestoreTransactions(OnRestore onRestore) = 0;
    // Delivers what is due; the game calls it once a frame.
    virtual void Update() = 0;
};

}  // namespace isle::hosted
