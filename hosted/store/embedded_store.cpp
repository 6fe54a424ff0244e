// The embedded store and its pending-purchase file.
#include "hosted/store/embedded_store.h"

#include <nlohmann/json.hpp>

#include "engine/bounded_json.h"
#include "engine/files.h"
#include "engine/log.h"

namespace isle::hosted {
namespace {
constexpr const char* CLS = "EmbeddedStore";
}

// The switch has no default, so a compiler can warn when a new reason lacks a name. Unknown and
// values outside the enumeration share the last return.
const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: break;
    }
    return "Unknown";
}

// Purchases loaded here appear in PendingPurchases but are not queued for the listener, so after a
// start the game has to look there to find what it still owes.
EmbeddedStore::EmbeddedStore(std::filesystem::path folder, std::vector<StoreProduct> products, IdSource newTransactionId)
    : file_(std::move(folder) / FILE_NAME), products_(std::move(products)), newTransactionId_(std::move(newTransactionId)) {
    Load();
}

std::optional<StoreProduct> EmbeddedStore::GetProduct(const std::string& productId) const {
    for (const auto& p : products_)
        if (p.id == productId) return p;
    return std::nullopt;
}

// Replaces the previous listener. Results are queued until Update, so a listener set after
// InitiatePurchase but before the next Update still receives them.
void EmbeddedStore::SetListener(OnComplete onComplete, OnFailure onFailure) {
    onComplete_ = std::move(onComplete);
    onFailure_ = std::move(onFailure);
}

void EmbeddedStore::InitiatePurchase(const std::string& productId, const std::string& payload) {
    // Even a refusal known at once goes through the queue, so the caller is never called back from
    // within its own call.
    if (!GetProduct(productId)) {
        toFail_.push_back(productId);
        return;
    }
    // Without an id source the product id stands in as the transaction id. ConsumePurchase matches
    // on this id and removes every entry that carries it.
    StoreReceipt receipt{newTransactionId_ ? newTransactionId_() : productId, productId, payload};
    pending_.push_back(receipt);
    // Confirmed only once it is on disk: a purchase the store cannot keep is not taken.
    if (!Write()) {
        // The receipt is still the last element, so pop_back takes back exactly this purchase and
        // leaves the earlier ones pending.
        pending_.pop_back();
        toFail_.push_back(productId);
        return;
    }
    toDeliver_.push_back(std::move(receipt));
}

void EmbeddedStore::ConsumePurchase(const std::string& transactionId) {
    // An unknown or already consumed id changes no size and costs no write.
    const auto before = pending_.size();
    std::erase_if(pending_, [&](const StoreReceipt& r) { return r.transactionId == transactionId; });
    if (pending_.size() != before) Write();
}

void EmbeddedStore::RestoreTransactions(OnRestore onRestore) { restores_.push_back(std::move(onRestore)); }

void EmbeddedStore::Update() {
    // Each queue is emptied into a local before its callbacks run. A callback may start another
    // purchase, which would otherwise grow the vector being walked; a purchase started by a
    // completion is itself delivered at the next Update.
    auto deliver = std::exchange(toDeliver_, {});
    for (const auto& r : deliver)
        if (onComplete_) onComplete_(r);
    auto fail = std::exchange(toFail_, {});
    for (const auto& id : fail)
        if (onFailure_) onFailure_(id, PurchaseFailureReason::ProductUnavailable);
    // A restore reports success and redelivers nothing; receipts still held are read through
    // PendingPurchases.
    auto restores = std::exchange(restores_, {});
    for (auto& done : restores)
        if (done) done(true, "");
}

void EmbeddedStore::Load() {
    auto text = engine::ReadFile(file_);
    if (!text) return;
    auto doc = engine::TryParseBoundedJson(*text);
    if (!doc.is_array()) {
        engine::Log::Error(CLS, "the pending purchases are unreadable; " + file_.string() + " kept aside");
        // Moved away because the next Write would replace the file and lose its content.
        engine::MoveFile(file_, file_.string() + ".invalid");
        return;
    }
    for (const auto& e : doc) {
        // The null default lets one test cover both a missing id and one of the wrong type.
        // is_object has to come first, since value() throws on anything else.
        if (!e.is_object() || !e.value("transactionId", nlohmann::json()).is_string() ||
            !e.value("productId", nlohmann::json()).is_string()) {
            engine::Log::Error(CLS, "a pending purchase without its ids is skipped: " + e.dump());
            continue;
        }
        // Unlike the ids, the payload may be missing or not a text; the purchase is then kept with
        // an empty one.
        const auto payload = e.value("payload", nlohmann::json());
        pending_.push_back({e["transactionId"].get<std::string>(), e["productId"].get<std::string>(),
                            payload.is_string() ? payload.get<std::string>() : std::string()});
    }
}

bool EmbeddedStore::Write() const {
    // Explicitly an array: with nothing pending the file holds [], whereas a default-constructed
    // json would be written as null, which Load sets aside as unreadable.
    nlohmann::json doc = nlohmann::json::array();
    for (const auto& r : pending_)
        doc.push_back({{"transactionId", r.transactionId}, {"productId", r.productId}, {"payload", r.payload}});
    std::string error;
    if (engine::WriteFileAtomic(file_, doc.dump(1), &error)) return true;
    engine::Log::Error(CLS, "the pending purchases could not be written: " + error);
    return false;
}

}  // namespace isle::hosted
