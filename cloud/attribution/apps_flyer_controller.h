// The attribution reports: ad and purchase milestones sent to the hosted attribution service as named
// events with text values. A scene singleton beside the cloud service. It makes no tester check of
// its own: the calls that come through the analytics are skipped there for testers.
#pragma once
#include <string>

#include "engine/scene_singleton.h"
#include "hosted/ads/mediation_platform.h"
#include "hosted/store/decimal.h"

namespace isle::cloud {

struct PurchasedProduct;

class AppsFlyerController : public engine::SceneSingleton<AppsFlyerController> {
public:
    static constexpr const char* AF_INTERS_SHOW = "af_inters_show";
    static constexpr const char* AF_INTERS_DISPLAYED = "af_inters";
    static constexpr const char* AF_REWARD_SHOW = "af_reward_show";
    static constexpr const char* AF_REWARD_DISPLAYED = "af_rewarded";
    static constexpr const char* AF_IAP = "af_iap";
    static constexpr const char* COUNT_ADS_REWARD = "count_ads_reward";
    static constexpr const char* IN_APP_PROCESSED_PERCENT = "inapp_processed_percent";
    static constexpr float DEFAULT_PROCESSED_PERCENT = 0.7f;
    static constexpr int MILESTONES[] = {3, 7, 12};
    // "revenue_for_<m>_ads": the revenue since milestone m last reported.
    static std::string RevenueKey(int milestone);

    // The service's start, when the ad mediation is ready.
    void StartAttribution();
    void ReportAdRevenue(const std::string& network, double revenue, const std::string& adUnit,
                         const std::string& adType, const std::string& placement);

    void LogEvent(const std::string& name, const std::string& value);
    void LogInterShow();
    void LogInterDisplayed();
    void LogRewardShow();
    void LogRewardDisplayed(const std::string& adsName);
    void LogWatchTotalAds(int amount);
    void LogLevel(int level);
    void LogWatchAds(int amount, const std::string& adType);
    // Once per paid impression: the running count, and the milestones of 3, 7 and 12 impressions.
    void LogWatchAmountAds(const hosted::MediationAdInfo* impression);
    void LogInAppPurchase(const PurchasedProduct& product);
    // The share of `price` reported as revenue, "#.#####"; empty when it rounds to nothing.
    std::string GetAppsflyerRevenue(const hosted::Decimal& price) const;
};

}  // namespace isle::cloud
