// The device login request: an 18-element MessagePack array, or a JSON object with the same keys.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "sdk/core/json_fields.h"

namespace isle::sdk {

// Platform codes of the login record.
enum class Platform : int32_t { ANDROID = 1, IOS = 2, WEBGL = 3 };

inline constexpr const char* TOVI_SDK_VERSION = "1.2.4.0";

struct LoginInfo {
    static constexpr int FIELD_COUNT = 18;
    static constexpr const char* IOS_PLATFORM = "IPhonePlayer";  // the device's platform name on iOS

    // The bare record that decoding fills.
    LoginInfo() = default;
    // This device's record, made now, with the platform code of the running platform.
    explicit LoginInfo(const std::string& appId);
    // The same with the given platform code; the web player's record carries no package name.
    LoginInfo(const std::string& appId, Platform platform);
    LoginInfo(const std::string& appId, const std::string& deviceId, const std::string& version, Platform platform,
              const std::string& pkName);

    // The platform code of the current runtime's device: iOS 2, the web player 3, anything else 1.
    static Platform RunningPlatform();
    // The device's full operating-system description; empty when it cannot be read.
    static std::string GetOperatingSystem();

    std::string appId;
    std::string deviceId;
    std::string version;
    int32_t os = 0;
    std::string pkName;
    std::string sdkVersion = TOVI_SDK_VERSION;
    std::string deviceName;
    std::string deviceModel;
    std::string deviceType;
    std::string operatingSystemFamily;
    std::string processorType;
    int32_t processorCount = 0;
    int32_t systemMemorySize = 0;
    std::string userClassify;
    int64_t loginDate = 0;  // ticks
    std::string countryCode;
    std::string installChannel;
    std::string utcOffset = "0";

    bool IsValid() const { return !appId.empty() && !deviceId.empty() && !version.empty(); }

    std::string ToMessagePack() const;
    // nil reads as none; anything but an array of fields of the right types throws DecodeError.
    static std::optional<LoginInfo> FromMessagePack(const std::string& bytes);

    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("appId", s.appId);
        v("deviceId", s.deviceId);
        v("version", s.version);
        v("os", s.os);
        v("pkName", s.pkName);
        v("sdkVersion", s.sdkVersion);
        v("deviceName", s.deviceName);
        v("deviceModel", s.deviceModel);
        v("deviceType", s.deviceType);
        v("operatingSystemFamily", s.operatingSystemFamily);
        v("processorType", s.processorType);
        v("processorCount", s.processorCount);
        v("systemMemorySize", s.systemMemorySize);
        v("userClassify", s.userClassify);
        v("loginDate", s.loginDate);
        v("countryCode", s.countryCode);
        v("installChannel", s.installChannel);
        v("utcOffset", s.utcOffset);
    }
    bool operator==(const LoginInfo&) const = default;
};
ISLE_SDK_JSON_RECORD(LoginInfo)

}  // namespace isle::sdk
