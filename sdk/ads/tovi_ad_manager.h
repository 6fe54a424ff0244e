// The single entry for rewarded videos and interstitials: one in-house provider and out-house
// providers in order of preference; the ad server says which source serves a slot, and a slot the
// chosen source cannot fill falls back to the other.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "sdk/ads/ads_interface.h"

namespace isle::sdk {

class AdInhouseController;

class ToviAdManager : public engine::Component {
public:
    engine::Ref<AdInhouseController> adInhouseController;
    std::vector<IAdsInterface*> adOutHouseController;

    // Every provider on this object and its children, in child order, in-house controllers left out.
    void Start() override;
    void AddAdOutHouseController(IAdsInterface* provider) { adOutHouseController.push_back(provider); }

    virtual bool IsRewardVideoAdsReady();
    virtual bool IsInterstitialReady();
    virtual bool CanShowAds(const std::string& adsName) { return (void)adsName, true; }
    virtual void ShowVideoAds(std::function<void()> onReward, std::function<void()> onClose);
    virtual void ShowInterstitial(std::function<void()> onShowCompleted, std::function<void()> onClose);

    bool ShowVideoAdsOutHouse(const std::function<void()>& onReward, const std::function<void()>& onClose);
    bool ShowInterstitialOutHouse(const std::function<void()>& onShowCompleted, const std::function<void()>& onClose);
    bool ShowVideoAdsInHouse(const std::function<void()>& onReward, const std::function<void()>& onClose);
    bool ShowInterstitialInHouse(const std::function<void()>& onShowCompleted, const std::function<void()>& onClose);
};

// The facade with one live instance per runtime, kept across scene loads; a second destroys its object.
class CustomAdsController : public ToviAdManager {
public:
    static CustomAdsController* Instance();
    void Start() override;
    void OnDestroy() override;
};

}  // namespace isle::sdk
