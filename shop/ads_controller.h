// The ad hub: whether a placement may show an ad now (its class's daily quota and cooldown), the shows
// through the first ready provider among its children, and the day's counts per placement kept in
// "ads_data.dat". It grants nothing: the feature grants in its own reward callback, then counts.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/config/config_shop_records.h"
#include "engine/event.h"
#include "engine/json_record.h"
#include "engine/runtime.h"
#include "engine/scene_singleton.h"
#include "sdk/ads/ads_interface.h"

namespace isle::shop {

struct AdsData {
    std::string adsName;
    int adsCount = 0;
    double adsTimeStamp = 0;
};
ISLE_JSON_RECORD(AdsData, adsName, adsCount, adsTimeStamp)

struct AdsDataCollection {
    std::vector<AdsData> adsCollection;
};
ISLE_JSON_RECORD(AdsDataCollection, adsCollection)

// The hub's watch milestones as the analytics and attribution report them (unset: nothing).
struct AdsMilestoneLinks {
    // LogWatchAds(total, "inter" or "reward") and AppsFlyerController.LogWatchTotalAds(total).
    std::function<void(int total, const std::string& adType)> LogWatchAds;
    std::function<void(int total)> LogWatchTotalAds;
    static AdsMilestoneLinks& Get() { return engine::Runtime::Current().Get<AdsMilestoneLinks>(); }
};

class AdsController : public engine::SceneSingleton<AdsController> {
public:
    static constexpr const char* LOG = "AdsController";
    static constexpr const char* FILE_NAME = "ads_data.dat";
    static constexpr const char* ADS_WATCHED_TODAY = "ads_watched_today";
    static constexpr const char* ADS_FULL_TIMESTAMP = "adsFullTimestamp";
    static constexpr const char* TOTAL_INTER = "total_inter_ads_watched";
    static constexpr const char* TOTAL_REWARD = "total_reward_ads_watched";
    static constexpr const char* TOTAL_ADS = "total_ads_watched";

    AdsDataCollection adsDataCollection;
    std::string dataPath;
    std::vector<sdk::IAdsInterface*> adsController;  // the providers among the children, in child order

    bool CanShowAds(const std::string& adsName);
    void OnWatchAdsCompleted(const std::string& adsName);
    void SetCoolDownAds(const std::string& adsName);
    void ResetAdsCount(const std::string& adsName);
    int GetAdsCount(const std::string& adsName);
    int GetAdsCooldownSecond(const std::string& adsName);
    int GetAdsCooldown(const std::string& adsName);
    data::AdsSetting GetAdsSettingByName(const std::string& name) const;
    bool IsRewardVideoAdsReady();
    bool IsInterstitialAdsReady();
    void ShowVideoReward(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed);
    void ShowInterstitial(std::function<void()> onSuccessShow, std::function<void()> onFailShow);
    void LoadAdsData();

    void OnDestroy() override;
    static AdsController* Get() { return Instance(); }

protected:
    void OnRegistration() override;

private:
    AdsData* Record(const std::string& adsName);
    void Reset();
    void Save();
    void OnNewDay();
    void Milestone(const std::string& adType);

    engine::EventToken newDay_ = 0;
};

}  // namespace isle::shop
