// The SDK's ad server (the "ads" root): cross-promotion settings, the campaign of one kind of in-house
// ad, show and click reports, and whether a slot goes to the in-house ads or to the mediation.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/json_fields.h"

namespace isle::sdk {

enum class ToviAdsType : int32_t {
    Icon = 1,
    Banner = 2,
    Square = 3,
    AdFullPortrait = 4,
    AdFullLandscape = 5,
    VideoAdPortrait = 6,
    VideoAdLandscape = 7,
};
// The member name; another value as its digits.
std::string ToString(ToviAdsType type);

enum class AdSourceType : int32_t { InHouse = 0, OutHouse = 1 };

struct AdsItem {
    int32_t type = 0;
    std::string url, name, installLink;

    // Letters, digits, '.', '-' and '_', not starting with '.', at most 128 bytes: a name that stays
    // in the folder it is written to.
    static bool IsPlainFileName(const std::string& name);
    // The name's last path part when that is plain; none otherwise.
    static std::optional<std::string> SafeFileName(const std::string& name);
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("type", s.type);
        v("url", s.url);
        v("name", s.name);
        v("installLink", s.installLink);
    }
};
ISLE_SDK_JSON_RECORD(AdsItem)

struct Campaign {
    std::string id;
    std::vector<AdsItem> ads;
    std::string pknId;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("id", s.id);
        v("ads", s.ads);
        v("pknId", s.pknId);
    }
};
ISLE_SDK_JSON_RECORD(Campaign)

struct ActionAdsData {
    enum class AdsActionType : int32_t { Show = 1, Click = 2 };
    std::string campId;
    int32_t act = 0;
    int32_t type = 0;
    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("campId", s.campId);
        v("act", s.act);
        v("type", s.type);
    }
};
ISLE_SDK_JSON_RECORD(ActionAdsData)

struct ToviAds {
    using ErrorCallback = std::function<void(int64_t code, const std::string& error)>;

    struct AdsConfig {
        int32_t fileLimitCount = 60;
        bool enableFirstRequestAds = true;
        template <class S, class V>
        static void Fields(S& s, V&& v) {
            v("fileLimitCount", s.fileLimitCount);
            v("enableFirstRequestAds", s.enableFirstRequestAds);
        }
    };

    static constexpr const char* CONFIG_PATH = "/api/ads/config";
    static constexpr const char* REQUEST_ADS_PATH = "/api/ads/request";
    static constexpr const char* LOAD_ADS_PATH = "/api/ads/load?type={0}";
    static constexpr const char* ACTION_AD_PATH = "/api/ads/interact";
    static constexpr const char* AD_SOURCE_PATH = "/api/ads/getAdSource";
    static constexpr int AD_SOURCE_TIMEOUT_SECONDS = 1;

    static std::string GetConfigUrl();
    static std::string RequestAdsUrl();
    static std::string LoadAdsUrl();
    static std::string ActionAdUrl();
    static std::string GetAdSourceUrl();

    // Called back exactly once: the server's settings, or the defaults on any failure (an answer that
    // decodes to nothing included).
    static void GetConfig(std::function<void(const AdsConfig&)> callback);
    static void LoadAds(int32_t type, std::function<void(const Campaign&)> callback, ErrorCallback errorCallback);
    static void RequestAdsCampaign(std::function<void(const Campaign&)> callback, ErrorCallback errorCallback);
    static void ActionAds(int32_t act, int32_t type, const std::string& campId, std::function<void()> callback,
                          ErrorCallback errorCallback);
    // 0 is InHouse and another number is passed on; anything else, a failure or a time-out is OutHouse.
    static void GetAdSource(int32_t type, std::function<void(AdSourceType)> callback);
};
ISLE_SDK_JSON_RECORD(ToviAds::AdsConfig)

}  // namespace isle::sdk
