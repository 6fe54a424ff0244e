// What an ad provider offers the ad facade: rewarded videos and interstitials (banners and medium
// rectangles are offered to providers; the facade does not use them).
#pragma once
#include <functional>

namespace isle::sdk {

class IVideoRewardAd {
public:
    virtual ~IVideoRewardAd() = default;
    virtual void LoadRewardedVideo() = 0;
    virtual bool IsVideoRewardAdsReady() = 0;
    virtual void ShowVideoAds(std::function<void()> onReward, std::function<void()> onClose) = 0;
};

class IInterstitialAd {
public:
    virtual ~IInterstitialAd() = default;
    virtual bool IsInterstitialAdsReady() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(std::function<void()> onClose) = 0;
};

class IBannerAd {
public:
    virtual ~IBannerAd() = default;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

class IMrecAd {
public:
    virtual ~IMrecAd() = default;
    virtual void ShowMREC() = 0;
    virtual void HideMREC() = 0;
};

class IAdsInterface : public IVideoRewardAd, public IInterstitialAd {};

}  // namespace isle::sdk
