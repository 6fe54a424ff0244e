// The mediation service behind the ad hub: the provider that loads and shows its rewarded and
// interstitial units, retries failed loads with a growing wait, pauses the SDK core around every
// full-screen ad, mirrors each ad event into the SDK's ad tracking and reports impression revenue.
#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "hosted/ads/mediation_platform.h"
#include "sdk/ads/ads_interface.h"

namespace isle::shop {

// What the provider reports to the services not built here (unset: nothing).
struct MediationLinks {
    // FirebaseServiceController.LogShowReward, LogShowInter, LogWatchCompleteInter.
    std::function<void()> LogShowReward, LogShowInter, LogWatchCompleteInter;
    // FirebaseServiceController.GetInAppProcessedPercen (unset: 0).
    std::function<float()> GetInAppProcessedPercent;
    // The analytics event "ad_impression": source, ad-unit name, format, revenue.
    std::function<void(const std::string& source, const std::string& unit, const std::string& format, double revenue)>
        LogAdImpression;
    // The attribution service: its start, its ad-revenue report (network, revenue, ad unit, ad type,
    // placement) and AppsFlyerController.LogWatchAmountAds.
    std::function<void()> StartAttribution;
    std::function<void(const std::string& network, double revenue, const std::string& adUnit, const std::string& adType,
                       const std::string& placement)>
        ReportAdRevenue;
    std::function<void(const hosted::MediationAdInfo& info)> LogWatchAmountAds;
    static MediationLinks& Get() { return engine::Runtime::Current().Get<MediationLinks>(); }
};

// The run's mediation state: the service's readiness and the funnel steps already sent.
struct MediationState {
    bool initStarted = false;
    bool isInitSuccess = false;
    hosted::MediationConfiguration sdkConfiguration;
    std::set<std::string> funnel;
    std::vector<std::string> sent;  // the steps in the order they were sent
    engine::Ref<engine::Component> instance;   // the live MaxAdsController
    engine::Ref<engine::Component> tracking;   // ToviMaxTracking
    static MediationState& Get() { return engine::Runtime::Current().Get<MediationState>(); }
};

hosted::IMediationPlatform* Mediation();
std::shared_ptr<hosted::IMediationPlatform> MediationShared();

// ToviMaxInitialization.InitMaxSDK: starts the service (at application load).
void InitMaxSDK();
// ToviMaxInfo.SetMaxInfo: the mediation record for the SDK's app report.
void SetMaxInfo();
std::string GetMaxPluginVersion();
// ToviMaxCounterLog.CounterLog: each funnel step once per run.
void MaxCounterLog(const std::string& step);

class MaxAdsController : public engine::Component, public sdk::IAdsInterface {
public:
    static constexpr const char* LOG = "MaxAdsController";
    static constexpr const char* PERMISSION_KEY = "notification_permission_requested";
    static constexpr const char* PROCESSED_PERCENT_KEY = "inapp_processed_percent";
    static constexpr int API_LEVEL_NOTIFICATIONS = 33;

    std::string AD_REWARD_UNIT_ID, AD_FULL_UNIT_ID;
    bool isLoadingRewardVideo = false, isLoadingInterstitial = false;
    bool isRewardShowing = false, isInterstitialShowing = false;
    bool isInterstitialClick = false, isRewardedClick = false;
    int retryRewardedVideoAttempt = 0, retryInterstitialAttempt = 0;
    engine::Event<hosted::MediationConfiguration> OnSdkInitializedEvent;

    static MaxAdsController* Instance();

    bool IsVideoRewardAdsReady() override;
    void LoadRewardedVideo() override;
    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override;
    bool IsInterstitialAdsReady() override;
    void LoadInterstitial() override;
    void ShowInterstitial(std::function<void()> onAdClosed) override;
    bool IsRewardOrInterShowing() const { return isRewardShowing || isInterstitialShowing; }
    bool IsRewardOrInterClicked() const { return isRewardedClick || isInterstitialClick; }
    void ReleaseMarkAdClick() { isRewardedClick = isInterstitialClick = false; }
    // Seconds the next load waits after `attempts` failures in a row.
    static float RetryDelay(int attempts);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void OnReady();
    void RequestNotificationPermission();
    void LogImpression(const std::string& adUnitId, const hosted::MediationAdInfo& info);

    bool kept_ = false;
    std::shared_ptr<hosted::IMediationPlatform> platform_;  // outlives the subscriptions below
    std::function<void()> onUserEarnedReward_, onAdClosed_, onAdFullClosed_;
    std::vector<std::function<void()>> unsubscribe_;
};

// ToviMaxTracking: every ad event of the four kinds of unit as the SDK's ad tracking.
class ToviMaxTracking : public engine::Component {
public:
    static void Initialize(engine::GameObject& persistentParent);
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<hosted::IMediationPlatform> platform_;
    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace isle::shop
