// Store completions that no tap of this game started: the only one that means anything is the pre-order
// product, bought on the store's page before the game came out. It marks the player as a pre-order
// buyer and raises the pre-order gift on the player's own island.
#pragma once
#include <string>

#include "engine/device_info.h"
#include "hosted/store/store_service.h"

namespace isle::shop {

class IAPSilentProcesser {
public:
    static constexpr const char* LOG = "IAPSilentProcesser";

    // The application's store package id followed by ".preorder".
    static std::string PreorderProductId();
    static std::string PreorderProductId(const engine::DeviceInfo& device);
    // True for the pre-order product, which sets "is_preorder_user"; every other product is ignored.
    static bool ProcessPurchase(const std::string& productId);
    // The pre-order's receipt: the gift popup is raised for it. False (logged, the receipt kept) when
    // it cannot be; true also for a receipt that is not the pre-order's (ignored).
    static bool OnCompletePurchase(const hosted::StoreReceipt& receipt);
};

}  // namespace isle::shop
