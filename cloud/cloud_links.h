// What the cloud service calls of parts built later: the hosted authentication and the sign-in state,
// the visited friend's live listener, and the attribution events. They fill these per-runtime seams
// once they exist; until then an unset seam does nothing, and tests fill them with recording fakes.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime.h"
#include "hosted/store/decimal.h"

namespace isle::data {
struct GameData;
}

namespace isle::cloud {

struct AuthenticationLinks {
    // The hosted authentication: whether it has a default instance, its current user's id and e-mail
    // (none when nobody is signed in), and its sign-out.
    std::function<bool()> HasDefaultInstance;
    std::function<std::optional<std::string>()> CurrentUserId;
    std::function<std::string()> CurrentUserEmail;
    std::function<void()> SignOut;
    // AuthStateChanged subscribed to the service's state-changed event.
    std::function<void()> SubscribeAuthStateChanged;
    // The manual sync button's device check.
    std::function<void()> CheckDeviceIdForSyncButton;
    // The live listener on a visited friend's follows document.
    std::function<void()> StopRealTimeListenerForVisitedFriend;

    static AuthenticationLinks& Get() { return engine::Runtime::Current().Get<AuthenticationLinks>(); }
};

// The follow controller's side of a sign-in and a sign-out; unset while no follow controller is
// registered, and then skipped.
struct FollowControllerLinks {
    // Does nothing when a listener runs already or the social features are still locked.
    std::function<void()> StartRealTimeFollowListener;
    std::function<void()> ClearCache;

    static FollowControllerLinks& Get() { return engine::Runtime::Current().Get<FollowControllerLinks>(); }
};

// The store's record of a purchased product, as the purchase reports read it.
struct PurchasedProduct {
    std::string storeId;
    std::string type = "Consumable";  // "Consumable", "NonConsumable" or "Subscription"
    hosted::Decimal localizedPrice;
    std::string isoCurrencyCode;
    std::string transactionId;  // empty when the store gave none
};

// AppsFlyerController's events that the analytics operations pass on.
struct AttributionLinks {
    std::function<void(const PurchasedProduct& product)> LogInAppPurchase;
    std::function<void()> LogInterDisplayed;
    std::function<void(const std::string& adsName)> LogRewardDisplayed;
    std::function<void(int level)> LogLevel;
    std::function<void(int amount, const std::string& adType)> LogWatchAds;

    static AttributionLinks& Get() { return engine::Runtime::Current().Get<AttributionLinks>(); }
};

// The swap of a loaded record onto this device, which the visit loader provides.
struct DevLoaderLinks {
    using Text = std::function<void(const std::string&)>;
    std::function<void(std::shared_ptr<data::GameData> record, const std::string& userId, Text ok, Text fail)>
        ReplaceCurrentDataWithTestData;

    static DevLoaderLinks& Get() { return engine::Runtime::Current().Get<DevLoaderLinks>(); }
};

}  // namespace isle::cloud
