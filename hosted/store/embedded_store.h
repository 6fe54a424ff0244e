// The store of this machine: sells the products it is given, approves a purchase on the next frame
// and keeps the confirmed purchases that the game has not consumed in a file of the data folder, so a
// purchase outlives a crash between the store's confirmation and the game's grant.
#pragma once
#include <filesystem>
#include <functional>
#include <vector>

#include "hosted/store/store_service.h"

namespace isle::hosted {

class EmbeddedStore : public IStoreService {
public:
    static constexpr const char* FILE_NAME = "store_purchases.json";
    using IdSource = std::function<std::string()>;

    // `folder` holds the pending purchases; `newTransactionId` names each purchase uniquely.
    EmbeddedStore(std::filesystem::path folder, std::vector<StoreProduct> products, IdSource newTransactionId);

    bool IsInitialized() const override { return true; }
    std::optional<StoreProduct> GetProduct(const std::string& productId) const override;
    void SetListener(OnComplete onComplete, OnFailure onFailure) override;
    void InitiatePurchase(const std::string& productId, const std::string& payload) override;
    std::vector<StoreReceipt> PendingPurchases() const override { return pending_; }
    void ConsumePurchase(const std::string& transactionId) override;
    void RestoreTransactions(OnRestore onRestore) override;
    void Update() override;

private:
    void Load();
    bool Write() const;

    std::filesystem::path file_;
    std::vector<StoreProduct> products_;
    IdSource newTransactionId_;
    OnComplete onComplete_;
    OnFailure onFailure_;
    std::vector<StoreReceipt> pending_;
    std::vector<StoreReceipt> toDeliver_;
    std::vector<std::string> toFail_;
    std::vector<OnRestore> restores_;
};

}  // namespace isle::hosted
