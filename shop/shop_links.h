// What the shop calls of the parts above it or not built yet: the event pass's record and table (filled
// by the live events), the SDK facade's purchase progress and the purchase analytics. Unset: nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/runtime.h"

namespace isle::shop {

struct EventPassPacks {
    std::string premiumPackName;
    std::string normalPackName;
};

struct ShopLinks {
    // ConfigWrapperEventPass.GetEventPassData's two pack names; none while no table is loaded.
    std::function<std::optional<EventPassPacks>()> GetEventPassData;
    // DataWrapperEventPass.AddLevel(amount), and GetEventPassState().hasUnlockPremium = true.
    std::function<void(int amount)> AddLevel;
    std::function<void()> UnlockPremium;

    // ToviController.LogIAPProgress(orderId, productName, status).
    std::function<void(const std::string& orderId, const std::string& productName, int64_t status)> LogIAPProgress;
    // FirebaseServiceController.LogFirstIAP, LogInAppPurchase, LogIAP, LogShowIAPPopup.
    std::function<void(const std::string& source, int level)> LogFirstIAP;
    std::function<void(const std::string& productId, const std::string& packName, const std::string& location,
                       const std::string& transactionId)>
        LogInAppPurchase;
    std::function<void(const std::string& source, float price)> LogIAP;
    std::function<void(const std::string& popupName)> LogShowIAPPopup;
    // FirebaseServiceController.LogSaleGem, LogSaleGemBuySuccess and LogFlashSale.
    std::function<void(const std::string& source, const std::string& action)> LogSaleGem;
    std::function<void(const std::string& source, const std::string& packId)> LogSaleGemBuySuccess;
    std::function<void(const std::string& action)> LogFlashSale;
    // FirebaseServiceController.LogPiggyBank(level text) and TrackBuyPiggyBank(level).
    std::function<void(const std::string& level)> LogPiggyBank;
    std::function<void(int level)> TrackBuyPiggyBank;
    // FirebaseServiceController.LogDailyReward(index): "track_daily_reward".
    std::function<void(int index)> LogDailyReward;

    static ShopLinks& Get() { return engine::Runtime::Current().Get<ShopLinks>(); }
};

}  // namespace isle::shop
