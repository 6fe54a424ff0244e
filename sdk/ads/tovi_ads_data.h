// The ready in-house ads: one per kind and orientation, each with its creative file, kept as JSON in
// the preference store.
#pragma once
#include <optional>
#include <string>

#include "sdk/ads/tovi_ads.h"

namespace isle::sdk {

struct ToviAdsData {
    std::string id;
    ToviAdsType type = ToviAdsType::Icon;
    std::string fileName;
    std::string urlRedirect;
    std::string filePath;

    bool IsAdsAvaiable() const;  // a file lies at filePath
    std::string GetAdsPath() const { return filePath; }
    bool operator==(const ToviAdsData&) const = default;

    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("id", s.id);
        v("type", s.type);
        v("fileName", s.fileName);
        v("urlRedirect", s.urlRedirect);
        v("filePath", s.filePath);
    }
};
ISLE_SDK_JSON_RECORD(ToviAdsData)

struct ToviAdsStore {
    std::optional<ToviAdsData> icon, banner, square, adFullPortrait, adFullLandscape, videoPortrait, videoLandscape;

    // Landscape when the screen's width is at least its height.
    static bool IsLandScape();
    // A slot counts only while its ad's file exists; the full-screen kinds take the current orientation.
    std::optional<ToviAdsData> GetAdsData(ToviAdsType type) const;
    std::optional<ToviAdsData> GetIconAd() const;
    std::optional<ToviAdsData> GetBannerAd() const;
    std::optional<ToviAdsData> GetSquareAd() const;
    std::optional<ToviAdsData> GetInterstitialAd() const;
    std::optional<ToviAdsData> GetVideoAd() const;
    void ResetAds(ToviAdsType type);
    void UpdateAdsData(const Campaign& campaign, const AdsItem& item, const std::string& folder);

    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("icon", s.icon);
        v("banner", s.banner);
        v("square", s.square);
        v("adFullPortrait", s.adFullPortrait);
        v("adFullLandscape", s.adFullLandscape);
        v("videoPortrait", s.videoPortrait);
        v("videoLandscape", s.videoLandscape);
    }

private:
    std::optional<ToviAdsData>* Slot(ToviAdsType type);
};
ISLE_SDK_JSON_RECORD(ToviAdsStore)

}  // namespace isle::sdk
