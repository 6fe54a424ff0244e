// The app as a whole on the SDK server: the update check, the SDK version report, the MAX ad units, and
// the integration report of test accounts. The update check, the version report and the ad units need
// no login.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/json_fields.h"
#include "sdk/core/tovi_settings.h"  // the ad-unit records and formats

namespace isle::sdk {

// The engine's version text, reported as the SDK's host version.
inline constexpr const char* ENGINE_VERSION_TEXT = "isle-engine 1.0";

struct SDKVersion {
    SDKVersion() : unityVersion(ENGINE_VERSION_TEXT) {}
    std::string toviSdk;
    std::string adjustSdk;
    std::string ironSourceSdk;
    std::string maxSdk;
    std::string admobSdk;
    std::string firebaseSdk;
    std::string facebookSdk;
    std::string unityVersion;

    SDKVersion& SetToviSDKVersion(std::string v) { return toviSdk = std::move(v), *this; }
    SDKVersion& SetAdjustSdkVersion(std::string v) { return adjustSdk = std::move(v), *this; }
    SDKVersion& SetIronSourceSdkVersion(std::string v) { return ironSourceSdk = std::move(v), *this; }
    SDKVersion& SetMaxSdkVersion(std::string v) { return maxSdk = std::move(v), *this; }
    SDKVersion& SetAdmobSdkVersion(std::string v) { return admobSdk = std::move(v), *this; }
    SDKVersion& SetFirebaseSdkVersion(std::string v) { return firebaseSdk = std::move(v), *this; }
    SDKVersion& SetFacebookSdkVersion(std::string v) { return facebookSdk = std::move(v), *this; }
    bool Equals(const SDKVersion* other) const { return other && *this == *other; }
    bool operator==(const SDKVersion&) const = default;

    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("toviSdk", s.toviSdk);
        v("adjustSdk", s.adjustSdk);
        v("ironSourceSdk", s.ironSourceSdk);
        v("maxSdk", s.maxSdk);
        v("admobSdk", s.admobSdk);
        v("firebaseSdk", s.firebaseSdk);
        v("facebookSdk", s.facebookSdk);
        v("unityVersion", s.unityVersion);
    }
};
ISLE_SDK_JSON_RECORD(SDKVersion)

using MAXAdFormat = MaxAdFormat;
std::optional<MAXAdFormat> MAXAdFormatFromName(const std::string& name);

struct AdjustInfo {
    AdjustInfo() = default;
    AdjustInfo(const std::string& appTokenKey, std::string environment, const std::string& sdkVersion);
    std::string appTokenKey, environment, sdkVersion;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("appTokenKey", s.appTokenKey);
        v("environment", s.environment);
        v("sdkVersion", s.sdkVersion);
    }
};
ISLE_SDK_JSON_RECORD(AdjustInfo)

struct IronSourceInfo {
    IronSourceInfo() = default;
    IronSourceInfo(const std::string& appKey, const std::string& sdkVersion);
    std::string appKey, sdkVersion;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("appKey", s.appKey);
        v("sdkVersion", s.sdkVersion);
    }
};
ISLE_SDK_JSON_RECORD(IronSourceInfo)

struct MAXInfo {
    MAXInfo() = default;
    MAXInfo(const std::string& sdkKey, const std::string& sdkVersion, std::vector<MAXAdUnit> adUnits);
    std::string sdkKey, sdkVersion;
    std::vector<MAXAdUnit> adUnits;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("sdkKey", s.sdkKey);
        v("sdkVersion", s.sdkVersion);
        v("adUnits", s.adUnits);
    }
};
ISLE_SDK_JSON_RECORD(MAXInfo)

struct AdmobInfo {
    AdmobInfo() = default;
    AdmobInfo(const std::string& admobAppId, std::vector<AdmobAdUnit> adUnits);
    std::string admobAppId;
    std::vector<AdmobAdUnit> adUnits;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("admobAppId", s.admobAppId);
        v("adUnits", s.adUnits);
    }
};
ISLE_SDK_JSON_RECORD(AdmobInfo)

struct FacebookInfo {
    FacebookInfo() = default;
    FacebookInfo(std::string id, std::string token) : appId(std::move(id)), clientToken(std::move(token)) {}
    std::string appId, clientToken;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("appId", s.appId);
        v("clientToken", s.clientToken);
    }
};
ISLE_SDK_JSON_RECORD(FacebookInfo)

// A record never set is written as null.
struct AppInfo {
    std::optional<AdjustInfo> adjustInfo;
    std::optional<IronSourceInfo> ironSourceInfo;
    std::optional<MAXInfo> maxInfo;
    std::optional<AdmobInfo> admobInfo;
    std::optional<FacebookInfo> facebookInfo;
    std::string packageName;

    void SetAdjustInfo(AdjustInfo v) { adjustInfo = std::move(v); }
    void SetIronSourceInfo(IronSourceInfo v) { ironSourceInfo = std::move(v); }
    void SetMAXInfo(MAXInfo v) { maxInfo = std::move(v); }
    void SetAdmobInfo(AdmobInfo v) { admobInfo = std::move(v); }
    void SetFacebookInfo(FacebookInfo v) { facebookInfo = std::move(v); }

    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("adjustInfo", s.adjustInfo);
        v("ironSourceInfo", s.ironSourceInfo);
        v("maxInfo", s.maxInfo);
        v("admobInfo", s.admobInfo);
        v("facebookInfo", s.facebookInfo);
        v("packageName", s.packageName);
    }
};
ISLE_SDK_JSON_RECORD(AppInfo)

struct GetUpdateAppRequest {
    std::string appId;
    int32_t os = 0;
    std::string version, lang, sdkVersion;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("appId", s.appId);
        v("os", s.os);
        v("version", s.version);
        v("lang", s.lang);
        v("sdkVersion", s.sdkVersion);
    }
};
ISLE_SDK_JSON_RECORD(GetUpdateAppRequest)

struct UpdateInfo {
    int32_t forceUpdate = 0;
    std::string version, message, link;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("forceUpdate", s.forceUpdate);
        v("version", s.version);
        v("message", s.message);
        v("link", s.link);
    }
};
ISLE_SDK_JSON_RECORD(UpdateInfo)

// The core's reports, one set per runtime.
struct AppStatics {
    SDKVersion sdkVersion;
    AppInfo appInfo;
    static AppStatics& Current();
};

using MaxAdUnitIds = std::map<MAXAdFormat, std::vector<std::string>>;

struct ToviApp {
    using ErrorCallback = std::function<void(int64_t code, const std::string& error)>;
    static constexpr const char* GET_UPDATE_PATH = "/api/app/getUpdate";
    static constexpr const char* SET_SDK_VERSION_PATH = "/api/app/setSDKVersion";
    static constexpr const char* MAX_AD_UNITS_PATH = "/api/app/get-max-adunit-ids";

    static void GetUpdate(const std::string& lang, std::function<void(const UpdateInfo&)> onSuccess,
                          std::function<void()> nothingUpdateCallBack, ErrorCallback errorCallback);
    static void SetSDKVersion(const SDKVersion& version, std::function<void()> onSuccess, ErrorCallback errorCallback);
    static void GetMaxAdUnitIds(std::function<void(const MaxAdUnitIds&)> onResponse, ErrorCallback errorCallback);
    // A JSON object of format names to id arrays; throws for anything else.
    static MaxAdUnitIds ParseMaxAdUnitIds(const std::string& text);
};

struct ToviTester {
    static constexpr const char* APP_INFO_PATH = "/api/tester/check/appinfo";
    static void SendAppInfo(AppInfo appInfo);
};

}  // namespace isle::sdk
