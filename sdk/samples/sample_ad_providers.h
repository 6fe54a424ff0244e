// The ad providers of the ads sample. The mediation placeholders stand where a host wires its
// mediation SDK: never ready, their loads and shows do nothing. The sample network is the stand-in
// network as a mediation SDK behaves: it fills at start and again after every show.
#pragma once
#include <functional>

#include "engine/game_object.h"
#include "sdk/ads/ads_interface.h"
#include "sdk/ads/stand_in_ad_network.h"

namespace isle::sdk::samples {

class PlaceholderAdsController : public engine::Component, public IAdsInterface {
public:
    void LoadRewardedVideo() override {}
    bool IsVideoRewardAdsReady() override { return false; }
    void ShowVideoAds(std::function<void()>, std::function<void()>) override {}
    bool IsInterstitialAdsReady() override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial(std::function<void()>) override {}
};

class SampleMAXAdsController final : public PlaceholderAdsController {};
class SampleIronSourceAdsController final : public PlaceholderAdsController {};

class AdmobInitialization final : public engine::Component {
public:
    void InitAdmobSDKVersion() {}
};

class SampleAdNetwork final : public StandInAdNetwork {
public:
    void Start() override {
        LoadRewardedVideo();
        LoadInterstitial();
    }
    void ShowVideoAds(std::function<void()> onReward, std::function<void()> onClose) override {
        StandInAdNetwork::ShowVideoAds(std::move(onReward), std::move(onClose));
        LoadRewardedVideo();
    }
    void ShowInterstitial(std::function<void()> onClose) override {
        StandInAdNetwork::ShowInterstitial(std::move(onClose));
        LoadInterstitial();
    }
};

}  // namespace isle::sdk::samples
