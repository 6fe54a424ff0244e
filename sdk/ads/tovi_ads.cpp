// The ad-server client.
#include "sdk/ads/tovi_ads.h"

#include <cctype>
#include <memory>

#include "sdk/clients/tovi_client.h"
#include "sdk/core/utils.h"

namespace isle::sdk {
namespace {

// Builds the ad server's URLs, sends the requests through the SDK core and hands decoded answers
// to callbacks. Without a running core a request returns at once and calls nothing, not even the
// error callback. Settings and ad source turn a failed request into a default answer, while
// campaign loads and action reports pass the failure to the caller's error callback. The name
// helpers cut a file name from outside down to one that stays within a folder.
constexpr const char* TYPE_NAMES[] = {"Icon",           "Banner",          "Square",          "AdFullPortrait",
                                      "AdFullLandscape", "VideoAdPortrait", "VideoAdLandscape"};

std::string Root() { return DomainHelper::Current().domainAds(); }

std::string TypeQuery(int32_t type) { return "?type=" + std::to_string(type); }

}  // namespace

// Accepts 1 to 128 letters, digits, dots, dashes and underscores. The ban on a leading dot rules
// out "." and ".." as well as hidden files.
bool AdsItem::IsPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    // The unsigned type matters: std::isalnum is undefined for negative values, which plain char
    // can give for bytes above 127.
    for (unsigned char c : name) {
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return false;
    }
    return true;
}

// Keeps what follows the last slash of either kind, then applies the plain-name test:
// "../data.dat" gives "data.dat", while "a/" and ".." give nothing.
std::optional<std::string> AdsItem::SafeFileName(const std::string& name) {
    const auto slash = name.find_last_of("/\\");
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (!IsPlainFileName(base)) return std::nullopt;
    return base;
}

std::string ToString(ToviAdsType type) {
    const auto v = static_cast<int32_t>(type);
    // The enum counts from 1 and the table from 0, so type 4 reads entry 3, "AdFullPortrait". A
    // value outside 1 to 7 comes back as its digits, 9 as "9".
    return v >= 1 && v <= 7 ? TYPE_NAMES[v - 1] : std::to_string(v);
}

std::string ToviAds::GetConfigUrl() { return Root() + CONFIG_PATH; }
std::string ToviAds::RequestAdsUrl() { return Root() + REQUEST_ADS_PATH; }
std::string ToviAds::LoadAdsUrl() { return Root() + LOAD_ADS_PATH; }
std::string ToviAds::ActionAdUrl() { return Root() + ACTION_AD_PATH; }
std::string ToviAds::GetAdSourceUrl() { return Root() + AD_SOURCE_PATH; }

void ToviAds::GetConfig(std::function<void(const AdsConfig&)> callback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    // One answer whatever happens: a throwing callback on the server's settings is not asked again.
    auto answered = std::make_shared<bool>(false);
    // The flag is set before the callback runs. If the callback throws, the flag already stands,
    // and a later call from the error path does nothing.
    auto once = [callback, answered](const AdsConfig& config) {
        if (*answered) return;
        *answered = true;
        if (callback) callback(config);
    };
    core->StartCoroutine(ToviClient::Send<std::optional<AdsConfig>>(
        *core, GetConfigUrl(), "GET", std::nullopt,
        [once](std::optional<AdsConfig> config) {
            try {
                // A reply without settings counts as the default settings, the same answer a
                // failed request gives.
                once(config.value_or(AdsConfig{}));
            } catch (const std::exception& e) {
                LogUtil::LogException(e);
            }
        },
        [once](int64_t, const std::string&) {
            try {
                once(AdsConfig{});
            } catch (const std::exception& e) {
                LogUtil::LogException(e);
            }
        },
        true));
}

void ToviAds::LoadAds(int32_t type, std::function<void(const Campaign&)> callback, ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    // The query is appended as text, "?type=4" for type 4. The lambda is there because the
    // caller's callback may be empty.
    ToviClient::Get<Campaign>(*core, Root(), "/api/ads/load", TypeQuery(type),
                              [callback](Campaign c) {
                                  if (callback) callback(c);
                              },
                              std::move(errorCallback));
}

void ToviAds::RequestAdsCampaign(std::function<void(const Campaign&)> callback, ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::Get<Campaign>(*core, Root(), REQUEST_ADS_PATH, "",
                              [callback](Campaign c) {
                                  if (callback) callback(c);
                              },
                              std::move(errorCallback));
}

void ToviAds::ActionAds(int32_t act, int32_t type, const std::string& campId, std::function<void()> callback,
                        ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    // The fields are filled by position as campaign, act, type, unlike this method's parameters.
    // Act and type are both int32_t, so swapping them would still compile. The reply's text is
    // ignored; success alone triggers the callback.
    ToviClient::Post<std::string>(*core, Root(), ACTION_AD_PATH, ToviClient::JsonText(ActionAdsData{campId, act, type}),
                                  [callback](const std::string&) {
                                      if (callback) callback();
                                  },
                                  std::move(errorCallback));
}

// With a core running, a failed request and an unreadable reply both answer OutHouse, so the
// caller can always go on to a source.
void ToviAds::GetAdSource(int32_t type, std::function<void(AdSourceType)> callback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    // The caller's own failure is logged, never turned into a second answer.
    auto answer = [callback](AdSourceType source) {
        try {
            if (callback) callback(source);
        } catch (const std::exception& e) {
            LogUtil::LogException(e);
        }
    };
    // The transport puts the core's request time-out in place of any asked for.
    ToviClient::Get<std::string>(
        *core, Root(), AD_SOURCE_PATH, TypeQuery(type),
        [answer](const std::string& text) {
            auto n = ToviClient::ParseDecimal<int32_t>(text);
            // A number is cast without a range check, so "7" yields a value that matches no named
            // source; callers should test for one source and treat the rest as the other.
            answer(n ? static_cast<AdSourceType>(*n) : AdSourceType::OutHouse);
        },
        [answer](int64_t, const std::string&) { answer(AdSourceType::OutHouse); });
}

}  // namespace isle::sdk
