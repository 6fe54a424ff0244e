// A store for tests: each purchase follows the next scripted outcome (success, a failure reason,
// pending for ever, delivered twice), and the purchases it holds can be delivered again as a restore.
#pragma once
#include <deque>
#include <variant>

#include "hosted/store/store_service.h"

namespace isle::hosted {

class FakeStore : public IStoreService {
public:
    enum class Outcome { Success, NeverCompletes, DeliveredTwice };
    using Script = std::variant<Outcome, PurchaseFailureReason>;

    std::vector<StoreProduct> products;
    std::deque<Script> script;  // one entry per purchase; an empty script succeeds
    std::vector<std::string> started;   // "productId payload" per purchase started
    std::vector<std::string> consumed;  // transaction ids, in consumption order
    int nextId = 1;

    bool IsInitialized() const override { return true; }
    std::optional<StoreProduct> GetProduct(const std::string& productId) const override {
        for (const auto& p : products)
            if (p.id == productId) return p;
        return std::nullopt;
    }
    void SetListener(OnComplete onComplete, OnFailure onFailure) override {
        onComplete_ = std::move(onComplete);
        onFailure_ = std::move(onFailure);
    }
    void InitiatePurchase(const std::string& productId, const std::string& payload) override {
        started.push_back(productId + " " + payload);
        Script next = Outcome::Success;
        if (!script.empty()) {
            next = script.front();
            script.pop_front();
        }
        if (auto* reason = std::get_if<PurchaseFailureReason>(&next)) {
            failures_.push_back({productId, *reason});
            return;
        }
        StoreReceipt r{"t" + std::to_string(nextId++), productId, payload};
        pending_.push_back(r);
        const Outcome o = std::get<Outcome>(next);
        if (o == Outcome::NeverCompletes) return;
        toDeliver_.push_back(r);
        if (o == Outcome::DeliveredTwice) toDeliver_.push_back(r);
    }
    std::vector<StoreReceipt> PendingPurchases() const override { return pending_; }
    void ConsumePurchase(const std::string& transactionId) override {
        consumed.push_back(transactionId);
        std::erase_if(pending_, [&](const StoreReceipt& r) { return r.transactionId == transactionId; });
    }
    void RestoreTransactions(OnRestore onRestore) override {
        for (const auto& r : pending_) toDeliver_.push_back(r);
        restores_.push_back(std::move(onRestore));
    }
    void Update() override {
        auto deliver = std::exchange(toDeliver_, {});
        for (const auto& r : deliver)
            if (onComplete_) onComplete_(r);
        auto failures = std::exchange(failures_, {});
        for (const auto& [id, reason] : failures)
            if (onFailure_) onFailure_(id, reason);
        auto restores = std::exchange(restores_, {});
        for (auto& done : restores)
            if (done) done(true, "restored");
    }
    // A receipt the store sends without a purchase of this game's (another product, a replay).
    void Deliver(StoreReceipt r) { toDeliver_.push_back(std::move(r)); }

private:
    OnComplete onComplete_;
    OnFailure onFailure_;
    std::vector<StoreReceipt> pending_;
    std::vector<StoreReceipt> toDeliver_;
    std::vector<std::pair<std::string, PurchaseFailureReason>> failures_;
    std::vector<OnRestore> restores_;
};

}  // namespace isle::hosted
