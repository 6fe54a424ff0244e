// Small shared operations of the SDK: the logger with its request line, device and time helpers, ad
// type names and language codes.
#pragma once
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/core/request_info.h"

namespace isle::engine {
struct DeviceInfo;
}

namespace isle::sdk {

enum class AdType : int32_t {
    interstitial = 1,
    videoReward = 2,
    banner = 3,
    interstitialReward = 4,
    native = 5,
    appOpenAd = 6,
    collapsibleBanner = 7,
    MREC = 8,
    offerWall = 9,
    banner300x250 = 10,
};

struct LanguageCode {
    static constexpr const char* en = "en";
    static constexpr const char* vi = "vi";
    static constexpr const char* zh = "zh";
    static constexpr const char* ko = "ko";
    static constexpr const char* fr = "fr";
    static constexpr const char* hi = "hi";
    static constexpr const char* it = "it";
    static constexpr const char* pt = "pt";
    static constexpr const char* ru = "ru";
    static constexpr const char* es = "es";
    static constexpr const char* th = "th";
};

struct LogUtil {
    static constexpr const char* CLS = "Tovi";
    static void Log(std::string_view message);
    static void LogError(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogException(const std::exception& e);
    // One line per request while runtime logging is on. Headers never appear; tokens, e-mail
    // addresses and push tokens in the url or a JSON body are masked.
    static void LogRequestInfo(bool logRuntime, const RequestInfo& requestInfo, int64_t responseCode);
    // The masking used by the request line.
    static std::string RedactUrl(const std::string& url);
    static std::string RedactJson(const std::string& body);
};

struct Utils {
    static constexpr const char* WEB_PLATFORM = "WebGL";  // the device's platform name in a web player

    static bool IsWebPlatform(const engine::DeviceInfo& device);
    static bool IsWebPlatform();  // of the current runtime; false without one
    // Leading and trailing blanks removed; IsBlank: nothing else in it.
    static std::string Trim(const std::string& text);
    static bool IsBlank(std::string_view text);

    // The values of the current runtime's device.
    static std::string GetPackageName();
    static std::string GetAppVersion();
    static std::chrono::minutes GetUtcOffsetNow();
    static std::string GetUtcOffsetString();

    static std::string GetPackageName(const engine::DeviceInfo& device);
    // The region of a locale name ("en_US.UTF-8" gives "US"); empty when it names none ("C", "POSIX").
    static std::string CountryFromLocale(std::string_view locale);
    static std::string UtcOffsetString(int offsetMinutes);
    static std::optional<AdType> GetAdType(std::string_view text);
};

}  // namespace isle::sdk
