// The cross-promotion provider behind the ad hub: the maker's own campaigns, listed by the campaign
// server, their creatives downloaded one at a time into "ads_inhouse/" of the data folder, the list
// kept in "ads_inhouse_data.dat", shown full-screen and as an icon, each show and click reported back.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/runtime.h"
#include "engine/task.h"
#include "sdk/ads/ads_interface.h"

namespace isle::shop {

struct AdsElement {
    std::string type, url, name;
    std::string targetUrl, pknId, id;  // copied from the element's campaign when it is selected
};

struct AdsCampaign {
    std::string id, pknId, targetUrl;
    std::vector<AdsElement> arrImages;
    int64_t time = 0;
};

struct AdsCampaignCollection {
    int code = 0;
    std::optional<std::vector<AdsCampaign>> result;
};

// The JSON of a collection as the server sends it and the cache keeps it; none (the reason in `why`)
// for text that is not one.
std::optional<AdsCampaignCollection> ParseCampaigns(const std::string& text, std::string* why = nullptr);
std::string WriteCampaigns(const AdsCampaignCollection& collection);

class ZarvoAdsController : public engine::Component, public sdk::IAdsInterface {
public:
    static constexpr const char* LOG = "ZarvoAdsController";
    static constexpr const char* FILE_NAME = "ads_inhouse_data.dat";
    static constexpr const char* FOLDER = "ads_inhouse";
    static constexpr float START_DELAY_SECONDS = 4;  // real time
    static constexpr const char* KIND_ICON = "1";
    static constexpr const char* KIND_INTER_PORTRAIT = "4";
    static constexpr const char* KIND_INTER_LANDSCAPE = "5";
    static constexpr const char* KIND_VIDEO_PORTRAIT = "6";
    static constexpr const char* KIND_VIDEO_LANDSCAPE = "7";
    enum Act { Shown = 1, Clicked = 2 };

    // From the SDK settings' "campaignRoot" (the game's own back-end when empty), "campaignAppKey",
    // "campaignPackageName", "campaignStoreId" and "campaignHosts" (further hosts creatives may come from).
    std::string GET_ADS_LIST_URL, UPDATE_CAMP_URL;
    std::string zarvoAppKey, androidPackageName, iOSAppStoreId;
    engine::Ref<engine::GameObject> landscapeVideoAdsTemplate, verticalVideoAdsTemplate;
    engine::Ref<engine::GameObject> landscapeInterstitialAdsTemplate, verticalInterstitialAdsTemplate;
    std::optional<AdsCampaignCollection> campaigns;  // none before the cache is read
    std::string dataPath;
    std::string folder;  // where the creatives are kept
    AdsElement adsData;

    static ZarvoAdsController* Instance();

    bool IsVideoRewardAdsReady() override;
    void LoadRewardedVideo() override;
    void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override;
    bool IsInterstitialAdsReady() override;
    void LoadInterstitial() override;
    void ShowInterstitial(std::function<void()> onAdClosed) override;

    std::vector<AdsElement> GetAdsElementWithType(const std::string& type) const;
    void UpdateAdsCampaign(const std::string& campId, int act, const std::string& type);
    // The creative's file, or empty when its name is not a plain file name of the folder.
    std::string FileOf(const AdsElement& element) const;
    // Empty when `url` may be downloaded from; otherwise why not.
    std::string WhyRefused(const std::string& url) const;
    // Builds the four view templates under `parent` and hands them to the controller.
    void BuildTemplates(engine::GameObject& parent);
    // One of `count` creatives, drawn apart from the game's random source: which promotion shows leaves
    // the game's own draws (orders, loot) where they were.
    size_t Pick(size_t count);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ReadSettings();
    void ReadCache();
    void WriteCache();
    bool FullyCached(const AdsCampaign& campaign) const;
    bool IsNew(const AdsCampaign& campaign) const;
    engine::Task Run();
    engine::Task Download(AdsElement element);
    std::vector<AdsElement> Available(std::initializer_list<const char*> kinds) const;
    engine::GameObject* Spawn(const engine::Ref<engine::GameObject>& tpl, const AdsElement& element);

    std::vector<std::string> hosts_;  // hosts creatives may come from
    std::mt19937 picks_{std::random_device{}()};
};

// What the three views share: the element, its click mark reported at the next resume.
class ZarvoAdsView : public engine::Component {
public:
    AdsElement adsData;
    bool shouldUpdateAdsStatus = false;
    void OnClickAds() { shouldUpdateAdsStatus = !adsData.name.empty(); }
    void OnClickClose() { Close(); }
    void OnApplicationPause(bool paused) override;

protected:
    engine::GameObject* Part(const char* name) const { return gameObject().Find(name); }
    static void Show(engine::GameObject* part, bool on) {
        if (part) part->SetActive(on);
    }
    virtual void Close() {}
    // Binds the copy's "Click", "InstallButton" and (when asked) "CloseButton" buttons to it.
    void Bind(bool withClose);
    bool ShowPicture();  // false (the picture hidden) when the file is missing or unreadable
    engine::Task CountDown(float waitTime, float* elapsed, bool decimal);
};

class ZarvoInterstitialAds : public engine::Clonable<ZarvoInterstitialAds, ZarvoAdsView> {
public:
    float eslapseTime = 0;
    float waitTime = 3;
    void Awake() override;
    void Start() override;
    void Close() override;

private:
    engine::Task Run();
};

class ZarvoVideoAds : public engine::Clonable<ZarvoVideoAds, ZarvoAdsView> {
public:
    float eslapseTime = 0;
    float waitTime = 10;
    std::function<void()> onClose, onCloseAndReward;
    void Awake() override;
    void Start() override;
    void Close() override;

private:
    engine::Task Run();
};

// On the HUD; the object's own button is its click target.
class ZarvoAdsIcon : public engine::Clonable<ZarvoAdsIcon, ZarvoAdsView> {
public:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace isle::shop
