// An ad network that serves nothing real: its fills, failures, rewards and closes are scripted. The
// out-house provider of tests and samples, where no mediation service runs.
#pragma once
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "sdk/ads/ads_interface.h"

namespace isle::sdk {

class StandInAdNetwork : public engine::Clonable<StandInAdNetwork>, public IAdsInterface {
public:
    std::string name = "stand-in";
    bool fillVideo = true;         // a load makes a video ready
    bool fillInterstitial = true;  // a load makes an interstitial ready
    bool failShow = false;         // a show ends at once with the close only
    bool rewardVideos = true;      // a shown video rewards before its close
    int shows = 0;

    void LoadRewardedVideo() override { videoReady_ = fillVideo; }
    bool IsVideoRewardAdsReady() override { return videoReady_; }
    void ShowVideoAds(std::function<void()> onReward, std::function<void()> onClose) override {
        ++shows;
        videoReady_ = false;
        if (!failShow && rewardVideos && onReward) onReward();
        if (onClose) onClose();
    }
    void LoadInterstitial() override { interstitialReady_ = fillInterstitial; }
    bool IsInterstitialAdsReady() override { return interstitialReady_; }
    void ShowInterstitial(std::function<void()> onClose) override {
        ++shows;
        interstitialReady_ = false;
        if (onClose) onClose();
    }

private:
    bool videoReady_ = false;
    bool interstitialReady_ = false;
};

}  // namespace isle::sdk
