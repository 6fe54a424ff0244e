// The in-house cross-promotion ads: one ready ad per kind and orientation, creatives downloaded into
// "adinhouse/" under the data folder, the store kept in the preference "tovi_ads_inhouse", shows
// reported to the ad server. One live controller per runtime; a second one destroys its object.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "sdk/ads/ads_interface.h"
#include "sdk/ads/tovi_ads_data.h"

namespace isle::sdk {

class AdInhouseController;

// The controller's events and live instance, per runtime.
struct AdsStatics {
    engine::Ref<AdInhouseController> instance;
    engine::Event<ToviAdsData> OnAdClickEvent;
    engine::Event<ToviAdsData> OnAdOpenedEvent;
    engine::Event<ToviAdsData> OnAdCloseEvent;
    engine::Event<ToviAdsData, std::string> OnAdOpenFailEvent;  // the ad, the failure's message
    engine::Event<std::string> OnAdLoadFailEvent;                 // the failure's message
    static AdsStatics& Current();
};

class AdInhouseController : public engine::Component, public IAdsInterface {
public:
    static constexpr const char* FOLDER = "adinhouse";
    static constexpr int DOWNLOAD_TIMEOUT_SECONDS = 30;
    static constexpr size_t MAX_CREATIVE_BYTES = 32 * 1024 * 1024;
    using OpenCallback = std::function<void(const ToviAdsData&)>;

    static AdInhouseController* Instance();

    std::string adsFolder;
    ToviAdsStore adsStore;
    std::string keyData = "tovi_ads_inhouse";
    // The full-screen views' templates, set on the scene.
    engine::Ref<engine::GameObject> landscapeVideoAdsTemplate, verticalVideoAdsTemplate;
    engine::Ref<engine::GameObject> landscapeInterstitialAdsTemplate, verticalInterstitialAdsTemplate;

    void Awake() override;
    void OnDestroy() override;

    void LoadAds(ToviAdsType type);
    void LoadIconAd() { LoadAds(ToviAdsType::Icon); }
    void LoadBannerAd() { LoadAds(ToviAdsType::Banner); }
    void LoadInterstitial() override { LoadAds(InterstitialType()); }
    void LoadRewardedVideo() override { LoadAds(VideoType()); }

    bool IsNetworkEnabled() const;
    bool IsBannerAdsReady() const { return IsNetworkEnabled() && GetAdsData(ToviAdsType::Banner).has_value(); }
    bool IsInterstitialAdsReady() override { return IsNetworkEnabled() && adsStore.GetInterstitialAd().has_value(); }
    bool IsVideoRewardAdsReady() override { return IsNetworkEnabled() && adsStore.GetVideoAd().has_value(); }
    std::optional<ToviAdsData> GetAdsData(ToviAdsType type) const { return adsStore.GetAdsData(type); }

    void ShowAd(ToviAdsType type, OpenCallback onOpen);
    void OnShowIconAd(OpenCallback onOpen) { ShowAd(ToviAdsType::Icon, std::move(onOpen)); }
    void OnShowBannderAd(OpenCallback onOpen) { ShowAd(ToviAdsType::Banner, std::move(onOpen)); }
    void OnShowSquareAd(OpenCallback onOpen) { ShowAd(ToviAdsType::Square, std::move(onOpen)); }
    void OnShowInterstitialAd(OpenCallback onOpen) { ShowAd(InterstitialType(), std::move(onOpen)); }
    void OnShowVideoAd(OpenCallback onOpen) { ShowAd(VideoType(), std::move(onOpen)); }
    void ShowInterstitial(std::function<void()> onClose) override;
    void ShowVideoAds(std::function<void()> onReward, std::function<void()> onClose) override;

    // From the views.
    void OnClickAd(const ToviAdsData& ad);
    void OnCLoseAd(const ToviAdsData& ad);

    static bool IsLandScape() { return ToviAdsStore::IsLandScape(); }
    static ToviAdsType InterstitialType() {
        return IsLandScape() ? ToviAdsType::AdFullLandscape : ToviAdsType::AdFullPortrait;
    }
    static ToviAdsType VideoType() { return IsLandScape() ? ToviAdsType::VideoAdLandscape : ToviAdsType::VideoAdPortrait; }

private:
    void SettingsStep();
    void CleanFolder(int32_t fileLimitCount);
    void LoadStore();
    void SaveStore();
    engine::Task Download(Campaign campaign, AdsItem item);

    engine::EventToken loginToken_ = 0;
    bool subscribed_ = false;
};

// Logs the controller's events.
class ToviAdsEventController : public engine::Component {
public:
    void Awake() override;
};

}  // namespace isle::sdk
