// The SDK's settings asset ("ToviSettings", a JSON text asset in content/sdk/) and its ad-unit tables.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/domain_helper.h"
#include "sdk/core/json_fields.h"

namespace isle::sdk {

enum class MaxAdFormat : int32_t { Banner = 1, Interstitial = 2, MREC = 3, Native = 4, Rewarded = 5,
                                   CollapsibleBanner = 6, AppOpen = 7 };
enum class AdmobAdFormat : int32_t { AppOpen = 1, Banner = 2, Interstitial = 3, NativeAd = 4, Rewarded = 5,
                                     RewardedIntersitial = 6, CollapsibleBanner = 7, Banner300x250 = 8 };

struct MAXAdUnit {
    std::string adName;
    std::string adUnitId;
    MaxAdFormat adFormat = MaxAdFormat::Banner;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("adName", s.adName);
        v("adUnitId", s.adUnitId);
        v("adFormat", s.adFormat);
    }
};
ISLE_SDK_JSON_RECORD(MAXAdUnit)

struct AdmobAdUnit {
    std::string adName;
    std::string adUnitId;
    AdmobAdFormat adFormat = AdmobAdFormat::Banner;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("adName", s.adName);
        v("adUnitId", s.adUnitId);
        v("adFormat", s.adFormat);
    }
};
ISLE_SDK_JSON_RECORD(AdmobAdUnit)

struct ToviSettings {
    static constexpr const char* TOVI_SETTING_RESOURCE = "ToviSettings";
    static constexpr const char* ASSET_KEY = "sdk/ToviSettings";

    bool autoInit = true;
    std::string appId;
    bool logRuntime = false;
    int32_t requestTimeOut = 2;            // seconds
    int32_t backgroundInterval = 5000;     // ms
    int32_t backgroundIntervalMax = 10000; // ms
    bool isMaxEnable = false;
    std::string maxSdkKey;
    std::vector<MAXAdUnit> androidMAXUnitIds;
    std::vector<MAXAdUnit> iosMAXUnitIds;
    bool isAdmobEnable = false;
    std::string admobSDKVersion;
    std::string AdMobAndroidAppId;
    std::vector<AdmobAdUnit> androidAdmobUnitIds;
    std::string AdMobIosAppId;
    std::vector<AdmobAdUnit> iosAdmobUnitIds;
    std::string firebaseSDKVersion;
    // Roots of the build, by role. backendRoot, when set, serves every role (a back-end started apart);
    // with every root empty the game serves them from its in-process back-end.
    std::string backendRoot;
    std::string domainToviConfig;
    std::string domainSSO;
    std::string domainToviProd;
    std::string domainToviDev;
    std::string domainGame;
    std::string domainAds;
    std::string domainAnalytic;
    std::string domainSessionTime;
    // Further hosts a configuration answer may point roles at, beside the hosts of the roots above.
    std::vector<std::string> allowedHosts;
    std::string geoLocationUrl;

    // Rebuilt from the lists on every load, keyed by adName; a later unit replaces an earlier one.
    std::map<std::string, MAXAdUnit> dictAndroidMaxUnitIds;
    std::map<std::string, MAXAdUnit> dictIOSMaxUnitIds;
    std::map<std::string, AdmobAdUnit> dictAndroidAdmobUnitIds;
    std::map<std::string, AdmobAdUnit> dictIOSAdmobUnitIds;

    // The asset of the current runtime, or none (missing or malformed, with a log line).
    static std::optional<ToviSettings> LoadSettings();
    static std::optional<ToviSettings> Parse(const std::string& text);
    void LoadDict();
    std::optional<MAXAdUnit> GetMAXAdUnit(const std::string& name) const;
    std::optional<AdmobAdUnit> GetAdmobAdUnit(const std::string& name) const;
    BuildRoots GetBuildRoots() const;
    bool HasBuildRoots() const;

    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("autoInit", s.autoInit);
        v("appId", s.appId);
        v("logRuntime", s.logRuntime);
        v("requestTimeOut", s.requestTimeOut);
        v("backgroundInterval", s.backgroundInterval);
        v("backgroundIntervalMax", s.backgroundIntervalMax);
        v("isMaxEnable", s.isMaxEnable);
        v("maxSdkKey", s.maxSdkKey);
        v("androidMAXUnitIds", s.androidMAXUnitIds);
        v("iosMAXUnitIds", s.iosMAXUnitIds);
        v("isAdmobEnable", s.isAdmobEnable);
        v("admobSDKVersion", s.admobSDKVersion);
        v("AdMobAndroidAppId", s.AdMobAndroidAppId);
        v("androidAdmobUnitIds", s.androidAdmobUnitIds);
        v("AdMobIosAppId", s.AdMobIosAppId);
        v("iosAdmobUnitIds", s.iosAdmobUnitIds);
        v("firebaseSDKVersion", s.firebaseSDKVersion);
        v("backendRoot", s.backendRoot);
        v("domainToviConfig", s.domainToviConfig);
        v("domainSSO", s.domainSSO);
        v("domainToviProd", s.domainToviProd);
        v("domainToviDev", s.domainToviDev);
        v("domainGame", s.domainGame);
        v("domainAds", s.domainAds);
        v("domainAnalytic", s.domainAnalytic);
        v("domainSessionTime", s.domainSessionTime);
        v("allowedHosts", s.allowedHosts);
        v("geoLocationUrl", s.geoLocationUrl);
    }
};
ISLE_SDK_JSON_RECORD(ToviSettings)

}  // namespace isle::sdk
