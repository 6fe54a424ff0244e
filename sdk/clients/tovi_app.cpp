// The app client and the tester report.
#include "sdk/clients/tovi_app.h"

#include <nlohmann/json.hpp>

#include "engine/bounded_json.h"
#include "sdk/clients/tovi_client.h"
#include "sdk/core/uri_extension.h"
#include "sdk/core/utils.h"

namespace isle::sdk {
namespace {

// Asks the service for app updates and ad unit ids, and sends it the SDK version and the tester's
// app information. Each call takes the running core and its login info, posts or gets text through
// ToviClient, and interprets the answer in a callback. Without a core every request returns
// silently and no callback runs. The small constructors tidy the ad network settings, and
// AppStatics keeps this client's state on the runtime's statics.
constexpr const char* MAX_FORMAT_NAMES[] = {"Banner", "Interstitial", "MREC", "Native",
                                            "Rewarded", "CollapsibleBanner", "AppOpen"};


}  // namespace

// Token and version lose surrounding blanks, while the environment is kept exactly as given.
AdjustInfo::AdjustInfo(const std::string& appTokenKey, std::string env, const std::string& version)
    : appTokenKey(Utils::Trim(appTokenKey)), environment(std::move(env)), sdkVersion(Utils::Trim(version)) {}

IronSourceInfo::IronSourceInfo(const std::string& key, const std::string& version)
    : appKey(Utils::Trim(key)), sdkVersion(Utils::Trim(version)) {}

MAXInfo::MAXInfo(const std::string& key, const std::string& version, std::vector<MAXAdUnit> units)
    : sdkKey(Utils::Trim(key)), sdkVersion(Utils::Trim(version)), adUnits(std::move(units)) {}

AdmobInfo::AdmobInfo(const std::string& appId, std::vector<AdmobAdUnit> units)
    : admobAppId(Utils::Trim(appId)), adUnits(std::move(units)) {}

// The match is exact, including case: "banner" gives no format.
std::optional<MAXAdFormat> MAXAdFormatFromName(const std::string& name) {
    for (size_t i = 0; i < std::size(MAX_FORMAT_NAMES); ++i) {
        // The enum counts from 1 and the table from 0, so "Banner" at 0 becomes 1 and "AppOpen" at
        // 6 becomes 7. The table must keep the enum's order, or names would turn into the wrong
        // format without an error.
        if (name == MAX_FORMAT_NAMES[i]) return static_cast<MAXAdFormat>(i + 1);
    }
    return std::nullopt;
}

AppStatics& AppStatics::Current() {
    auto& statics = ToviStatics::Current();
    // Made on first use and owned by the statics object, so it lives no longer than its shared
    // owners.
    if (!statics.app) statics.app = std::make_shared<AppStatics>();
    return *statics.app;
}

void ToviApp::GetUpdate(const std::string& lang, std::function<void(const UpdateInfo&)> onSuccess,
                        std::function<void()> nothingUpdateCallBack, ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    const auto& info = core->GetLoginInfoIfMade();
    if (!info) {
        // Only the log tells of a missing login; none of the three callbacks runs.
        LogUtil::LogError("LoginInfo is null");
        return;
    }
    GetUpdateAppRequest request{info->appId, info->os, info->version, lang, ToviBehaviour::GetToviSDKVersion()};
    // Read now and captured by value, so the answer's handler does not need the core any more.
    const bool logRuntime = core->AllowLogRuntime();
    ToviClient::Post<std::string>(
        *core, DomainHelper::Current().domainTovi(), GET_UPDATE_PATH, ToviClient::JsonText(request),
        [onSuccess, nothingUpdateCallBack, errorCallback, logRuntime](const std::string& answer) {
            // An empty body is the service's way of saying there is no update, so it must be
            // handled before parsing, which would reject it.
            if (answer.empty()) {
                if (nothingUpdateCallBack) nothingUpdateCallBack();
                return;
            }
            UpdateInfo update;
            try {
                update = engine::ParseBoundedJson<nlohmann::ordered_json>(answer).get<UpdateInfo>();
            } catch (const std::exception& e) {
                if (logRuntime) LogUtil::LogException(e);
                // The request itself succeeded, hence 200 with the parser's message: the body was
                // unusable.
                if (errorCallback) errorCallback(200, e.what());
                return;
            }
            // Outside the try, so an exception from the caller's own handler is not reported as a
            // bad answer.
            if (onSuccess) onSuccess(update);
        },
        errorCallback, false);
}

void ToviApp::SetSDKVersion(const SDKVersion& version, std::function<void()> onSuccess, ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    if (!core->GetLoginInfoIfMade()) {
        LogUtil::LogError("LoginInfo is null");
        return;
    }
    const bool logRuntime = core->AllowLogRuntime();
    ToviClient::Post<std::string>(
        *core, DomainHelper::Current().domainTovi(), SET_SDK_VERSION_PATH, ToviClient::JsonText(version),
        [onSuccess, errorCallback, logRuntime](const std::string& answer) {
            // Only the exact text "1" counts as success; anything else reaches errorCallback as
            // 200 with no message.
            if (answer != "1") {
                if (errorCallback) errorCallback(200, "");
                return;
            }
            try {
                // Unlike in GetUpdate, the caller's handler runs inside the try, so a failure in
                // it comes back through errorCallback after onSuccess has started.
                if (onSuccess) onSuccess();
            } catch (const std::exception& e) {
                if (logRuntime) LogUtil::LogException(e);
                if (errorCallback) errorCallback(200, e.what());
            }
        },
        errorCallback, false);
}

// Throws on the first thing it cannot accept, so callers get the complete map or none.
// {"Banner":["a","b"],"MREC":[]} gives two entries, the second with an empty list.
MaxAdUnitIds ToviApp::ParseMaxAdUnitIds(const std::string& text) {
    MaxAdUnitIds out;
    auto j = engine::ParseBoundedJson(text);
    if (!j.is_object()) throw std::invalid_argument("ad units: not a JSON object");
    for (const auto& [name, ids] : j.items()) {
        auto format = MAXAdFormatFromName(name);
        // One unknown name rejects the whole answer, including formats already read.
        if (!format) throw std::invalid_argument("ad units: unknown format " + name);
        out[*format] = ids.get<std::vector<std::string>>();
    }
    return out;
}

void ToviApp::GetMaxAdUnitIds(std::function<void(const MaxAdUnitIds&)> onResponse, ErrorCallback errorCallback) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    const auto& info = core->GetLoginInfoIfMade();
    if (!info) {
        // No login is answered with an empty map, not an error, so the caller can carry on without
        // ids.
        if (onResponse) onResponse({});
        return;
    }
    const bool logRuntime = core->AllowLogRuntime();
    // Text values are encoded so that an ampersand or a blank in one cannot split the query; os is
    // a number and needs none.
    const std::string query = "?&appId=" + UriExtension::PercentEncode(info->appId) +
                              "&deviceId=" + UriExtension::PercentEncode(info->deviceId) +
                              "&os=" + std::to_string(info->os) + "&version=" + UriExtension::PercentEncode(info->version);
    ToviClient::Get<std::string>(
        *core, DomainHelper::Current().domainTovi(), MAX_AD_UNITS_PATH, query,
        [onResponse, logRuntime](const std::string& answer) {
            MaxAdUnitIds units;
            try {
                if (!answer.empty()) units = ParseMaxAdUnitIds(answer);
            } catch (const std::exception& e) {
                if (logRuntime) LogUtil::LogException(e);
                units.clear();
            }
            // A damaged answer also arrives here, as an empty map; errorCallback is not told of
            // it.
            if (onResponse) onResponse(units);
        },
        [onResponse, errorCallback](int64_t code, const std::string& error) {
            // A failed request calls both callbacks, this one first, so an empty map alone does
            // not prove that the service answered.
            if (onResponse) onResponse({});
            if (errorCallback) errorCallback(code, error);
        },
        false);
}

void ToviTester::SendAppInfo(AppInfo appInfo) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    try {
        const auto& info = core->GetLoginInfoIfMade();
        // Thrown to reach the catch below, which logs a missing login like other failures here.
        if (!info) throw std::logic_error("LoginInfo is null");
        // Replaces whatever package name the caller filled in; appInfo is a copy, so the caller's
        // object stays unchanged.
        appInfo.packageName = info->pkName;
        // Both callbacks are empty, so the caller learns nothing of the outcome.
        ToviClient::Post<std::string>(*core, DomainHelper::Current().domainTovi(), APP_INFO_PATH, ToviClient::JsonText(appInfo),
                                      {}, {}, true);
    } catch (const std::exception& e) {
        LogUtil::LogError(std::string("Lỗi SendAppInfo: ") + e.what());
    }
}

}  // namespace isle::sdk
