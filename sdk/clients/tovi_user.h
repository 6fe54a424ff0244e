// The player's record on the SDK server: preset properties, custom data, invites, the install referrer
// and the install channel. Every call returns at once; answers come to the callbacks on the main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/task.h"
#include "sdk/core/json_fields.h"

namespace isle::sdk {

class ToviBehaviour;

enum class PropertyPreset : int32_t {
    name = 0,
    avatar = 1,
    facebookId = 2,
    email = 3,
    firebaseId = 4,
    lang = 5,
    userType = 6,
    fcmToken = 7,
    scene = 8,
    deviceName = 9,
    toviid = 10,
    receiveData = 11,
};
std::string PresetName(PropertyPreset preset);

struct Property {
    Property(PropertyPreset n, nlohmann::ordered_json v) : name(n), value(std::move(v)) {}
    PropertyPreset name;
    nlohmann::ordered_json value;
};

// Text keys to any JSON value, in the order they were written.
using PropertyMap = nlohmann::ordered_json::object_t;

struct UserProperties {
    std::string id;
    std::string name;
    std::string avatar;
    std::string facebookId;
    std::string email;
    std::string lang;
    std::string userType;
    std::string fcmToken;
    std::string scene;
    std::string deviceName;
    std::string toviid;
    nlohmann::ordered_json data = nlohmann::ordered_json::object();  // the custom data
    double iapRevenue = 0;
    int32_t iapCount = 0;
    double maxIAP = 0;
    double avgIAP = 0;

    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("id", s.id);
        v("name", s.name);
        v("avatar", s.avatar);
        v("facebookId", s.facebookId);
        v("email", s.email);
        v("lang", s.lang);
        v("userType", s.userType);
        v("fcmToken", s.fcmToken);
        v("scene", s.scene);
        v("deviceName", s.deviceName);
        v("toviid", s.toviid);
        v("data", s.data);
        v("iapRevenue", s.iapRevenue);
        v("iapCount", s.iapCount);
        v("maxIAP", s.maxIAP);
        v("avgIAP", s.avgIAP);
    }
};
ISLE_SDK_JSON_RECORD(UserProperties)

// What the client keeps per runtime: writes that wait for a login, and the deep-link mark.
struct UserStatics {
    bool sendDeepLink = false;
    // One map per path; a later write of a key replaces its pending value.
    PropertyMap queueParams;
    PropertyMap queueCustomData;
    engine::TaskId delayTask = 0;  // IEDelaySetProperty while it runs

    static UserStatics& Current();
};

struct ToviUser {
    using ErrorCallback = std::function<void(int64_t code, const std::string& error)>;
    static constexpr const char* SET_PATH = "/api/user/set";
    static constexpr const char* SET_CUSTOM_DATA_PATH = "/api/user/set/custom/data";
    static constexpr const char* PROPERTIES_PATH = "/api/user/properties";
    static constexpr const char* GET_CUSTOM_DATA_PATH = "/api/user/get/custom/data";
    static constexpr const char* INSTALL_CHANNEL_PATH = "/api/user/update/install-channel";
    static constexpr const char* REFERRER_PATH = "/api/user/log/referrer";
    static constexpr const char* INVITE_CODE_PATH = "/api/user/inviteCode";
    static constexpr const char* INVITE_COUNT_PATH = "/api/user/inviteCount";
    static constexpr const char* INVITE_LINK_PATH = "/api/user/inviteLink";

    static void SetUserProperties(const PropertyMap& properties);
    static void SetUserProperties(const std::vector<Property>& properties);
    static void SetCustomData(const PropertyMap& data);

    static void GetProperties(const std::optional<std::vector<PropertyPreset>>& fields,
                              std::function<void(const std::string&)> onSuccess, ErrorCallback errorCallBack);
    static void GetProperties(std::function<void(const UserProperties&)> onSuccess, ErrorCallback errorCallBack);
    static void GetCustomData(const std::vector<std::string>& keys, std::function<void(const std::string&)> onSuccess,
                              ErrorCallback errorCallBack);

    static void UpdateInstallChannel(const std::string& installChannel, const std::string& userClassify,
                                     ErrorCallback errorCallBack);
    static void LogInstallReferrer(const std::string& referrer);
    // Logs the link's query once per process, as soon as the core is logged in. Throws
    // std::invalid_argument for a link that is not an absolute url.
    static void SendDeepLink(const std::string& deepLink);
    // The link's "referrer" parameter decoded twice; throws std::invalid_argument like SendDeepLink.
    static std::string GetReferrer(const std::string& link);

    static void GetInviteCode(std::function<void(const std::string&)> onComplete);
    static void GetInviteCount(std::function<void(int32_t)> onComplete);
    static void GetInviteLink(std::function<void(const std::string&)> onComplete);
    static std::string GetInviteReferrerCode(const std::string& inviteCode);
    static void GetInviteReferrerCode(std::function<void(const std::string&)> onComplete);

    // The property filter of SET_PATH; custom data gets only the empty-key rule.
    static PropertyMap FilterProperties(const PropertyMap& properties, bool customData);
    // Letters, digits and -_.!*() stay, a space becomes "+", every other byte "%xx".
    static std::string FormEncode(const std::string& text);
};

}  // namespace isle::sdk
