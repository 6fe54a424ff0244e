// SDK utilities: logging, device and time helpers, ad type names.
#include "sdk/core/utils.h"

#include <cctype>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/bounded_json.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/core/uri_extension.h"

namespace isle::sdk {
namespace {

// Writes the SDK's log lines, answers questions about the device, the locale and the UTC offset,
// and turns ad type names into AdType values. LogRequestInfo sends the url through RedactUrl and
// the body through RedactJson, and both mask by the same two tests: a secret-sounding name or a
// value shaped like an e-mail address. The device helpers without arguments read the current
// runtime and fall back to false, an empty string or a zero offset when there is none. Their
// counterparts with arguments need no runtime.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Matches anywhere in the name and in any letter case, so "pushToken" and "access_token" both
// count through "token". A word added here takes effect in urls and JSON bodies alike.
bool IsSecretName(std::string_view name) {
    std::string n = Lower(name);
    for (const char* word : {"token", "email", "mail_address", "password", "secret", "authorization"}) {
        if (n.find(word) != std::string::npos) return true;
    }
    return false;
}

bool LooksLikeEmail(std::string_view s) {
    auto at = s.find('@');
    return at != std::string_view::npos && at > 0 && s.find('.', at) != std::string_view::npos;
}

constexpr const char* MASK = "***";

// Walks the tree and masks in place. `secret` is inherited, so everything below a secret key is
// masked whatever the inner names are: {"token":{"id":5}} becomes {"token":{"id":"***"}}. Nulls
// stay, and numbers and booleans are masked only under a secret key.
void RedactValue(nlohmann::json& j, bool secret) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) RedactValue(it.value(), secret || IsSecretName(it.key()));
    } else if (j.is_array()) {
        for (auto& e : j) RedactValue(e, secret);
    } else if (j.is_string()) {
        if (secret || LooksLikeEmail(j.get_ref<const std::string&>())) j = MASK;
    } else if (secret && !j.is_null()) {
        j = MASK;
    }
}

}  // namespace

void LogUtil::Log(std::string_view message) { engine::Log::Info(CLS, message); }
void LogUtil::LogError(std::string_view message) { engine::Log::Error(CLS, message); }
void LogUtil::LogWarning(std::string_view message) { engine::Log::Warn(CLS, message); }
void LogUtil::LogException(const std::exception& e) { engine::Log::Error(CLS, e.what()); }

// Masks query values only; whatever stands before the "?" is copied unchanged.
std::string LogUtil::RedactUrl(const std::string& url) {
    auto q = url.find('?');
    if (q == std::string::npos) return url;
    std::string out = url.substr(0, q + 1);
    std::string_view rest = std::string_view(url).substr(q + 1);
    bool first = true;
    while (!rest.empty() || first) {
        auto amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (!first) out += "&";
        first = false;
        auto eq = pair.find('=');
        // Name and value are decoded for the tests alone, so "mail=x%40y.com" is recognised as an
        // address. What goes into the output is the original encoded text or the mask.
        std::string name = UriExtension::PercentDecode(pair.substr(0, eq));
        std::string value = eq == std::string_view::npos ? "" : UriExtension::PercentDecode(pair.substr(eq + 1));
        if (eq != std::string_view::npos && (IsSecretName(name) || LooksLikeEmail(value))) {
            out += std::string(pair.substr(0, eq)) + "=" + MASK;
        } else {
            out += std::string(pair);
        }
        if (amp == std::string_view::npos) break;
    }
    return out;
}

std::string LogUtil::RedactJson(const std::string& body) {
    if (body.empty()) return body;
    try {
        auto j = engine::ParseBoundedJson<nlohmann::ordered_json>(body);
        nlohmann::json plain = j;  // masking on a copy; key order does not matter in a log line
        RedactValue(plain, false);
        return plain.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception&) {
        // A body that cannot be parsed cannot be masked by key, so only its size is logged.
        return "<" + std::to_string(body.size()) + " bytes>";
    }
}

void LogUtil::LogRequestInfo(bool logRuntime, const RequestInfo& requestInfo, int64_t responseCode) {
    // Returns before any masking or parsing, so a request costs nothing here while runtime logging
    // is off.
    if (!logRuntime) return;
    engine::Log::Info(CLS, RedactUrl(requestInfo.GetApiUrl()) + ": " + std::to_string(responseCode) + " send " +
                               std::to_string(requestInfo.bodyRaw().size()) + " bytes \n" +
                               RedactJson(requestInfo.GetDataString()));
}

namespace {
// Shared by Trim and IsBlank, so a text is blank exactly when Trim makes it empty.
constexpr const char* BLANKS = " \t\r\n\v\f";
}

bool Utils::IsWebPlatform(const engine::DeviceInfo& device) { return device.platform == WEB_PLATFORM; }

bool Utils::IsWebPlatform() {
    auto* rt = engine::Runtime::TryCurrent();
    return rt && IsWebPlatform(rt->device());
}

std::string Utils::Trim(const std::string& text) {
    auto b = text.find_first_not_of(BLANKS);
    if (b == std::string::npos) return std::string();
    // The last non-blank exists once the first was found. For "  ab " the positions are 2 and 3,
    // which gives a length of 3 - 2 + 1 = 2.
    return text.substr(b, text.find_last_not_of(BLANKS) - b + 1);
}

bool Utils::IsBlank(std::string_view text) { return text.find_first_not_of(BLANKS) == std::string_view::npos; }

std::string Utils::GetPackageName(const engine::DeviceInfo& device) {
    // A web player yields an empty name here, not the device's identifier.
    if (IsWebPlatform(device)) return std::string();
    return device.identifier;
}

std::string Utils::CountryFromLocale(std::string_view locale) {
    // Encoding and modifier go first, otherwise "en_US.UTF-8" would leave "US.UTF-8" and fail the
    // length check below.
    locale = locale.substr(0, locale.find_first_of(".@"));
    const auto sep = locale.find_first_of("_-");
    if (sep == std::string_view::npos) return std::string();
    std::string region(locale.substr(sep + 1));
    // Only two letters count as a country: the area code in "es_419" gives an empty string, and
    // "pt_br" gives "BR".
    if (region.size() != 2) return std::string();
    for (char& c : region) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return std::string();
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return region;
}

std::string Utils::GetPackageName() {
    auto* rt = engine::Runtime::TryCurrent();
    return rt ? GetPackageName(rt->device()) : std::string();
}

std::string Utils::GetAppVersion() {
    auto* rt = engine::Runtime::TryCurrent();
    return rt ? rt->device().appVersion : std::string();
}

std::chrono::minutes Utils::GetUtcOffsetNow() {
    auto* rt = engine::Runtime::TryCurrent();
    return std::chrono::minutes(rt ? rt->device().utcOffsetMinutes : 0);
}

std::string Utils::UtcOffsetString(int offsetMinutes) {
    return std::to_string(offsetMinutes / 60);  // whole hours, toward zero
}

std::string Utils::GetUtcOffsetString() { return UtcOffsetString(static_cast<int>(GetUtcOffsetNow().count())); }

// Needs the whole name, not a part of it, in any letter case; an empty or unknown text gives
// nullopt.
std::optional<AdType> Utils::GetAdType(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::string t = Lower(text);
    struct Row {
        std::vector<const char*> names;
        AdType type;
    };
    // Built on the first call and only read afterwards. The names must be in lower case, because
    // they are compared with the lowered text.
    static const Row TABLE[] = {
        {{"rewarded_video", "reward", "rewarded"}, AdType::videoReward},
        {{"interstitial", "inter"}, AdType::interstitial},
        {{"banner", "leader"}, AdType::banner},
        {{"banner300x250"}, AdType::banner300x250},
        {{"interstitialreward", "rewardinterstitial", "interstitial_reward"}, AdType::interstitialReward},
        {{"app_open", "appopenad"}, AdType::appOpenAd},
        {{"native", "native_ad"}, AdType::native},
        {{"mrec"}, AdType::MREC},
        {{"offerwall"}, AdType::offerWall},
        {{"collapsiblebanner", "collapsible_banner"}, AdType::collapsibleBanner},
    };
    for (const auto& row : TABLE) {
        for (const char* name : row.names) {
            if (t == name) return row.type;
        }
    }
    return std::nullopt;
}

}  // namespace isle::sdk
