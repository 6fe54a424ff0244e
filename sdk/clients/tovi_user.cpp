// The user record client and its waiting task for writes made before login.
#include "sdk/clients/tovi_user.h"

#include <cctype>
#include <charconv>
#include <memory>
#include <stdexcept>

#include "engine/bounded_json.h"
#include "engine/device_info.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/clients/tovi_client.h"
#include "sdk/core/tovi_behaviour.h"
#include "sdk/core/uri_extension.h"
#include "sdk/core/utils.h"

namespace isle::sdk {
namespace {

// Writes and reads the player's record on the server. A write goes out at once when the player is
// logged in and the network is reachable; otherwise it is merged into a pending map, and a single
// waiting task posts both maps when sending becomes possible. The pending maps, the task handle
// and the deep link flag live in UserStatics, which running requests hold only weakly. Reads pass
// their text on through callbacks, some after parsing or changing it. Without a core, these calls
// do nothing.
constexpr const char* CLS = "ToviUser";

// Indexed by the numeric value of PropertyPreset, so the order here must match the enum. These are
// also the keys sent to the server.
const char* const PRESET_NAMES[] = {"name",      "avatar", "facebookId", "email",      "firebaseId", "lang",
                                    "userType",  "fcmToken", "scene",    "deviceName", "toviid",     "receiveData"};

// Both conditions are needed: a reachable network without a login still makes a write wait.
bool CanSendNow(const ToviBehaviour& core) {
    return core.IsLoggedIn() &&
           engine::Runtime::Current().reachability().Get() != engine::NetworkReachability::NotReachable;
}

// A JSON string is returned without its quotes, other values as their JSON text: "An" gives An, 5
// gives 5. Calling dump on strings as well would add quotes and escapes.
std::string ValueText(const nlohmann::ordered_json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Sends one map to its path; once the server accepts it, every entry that still holds the sent value
// leaves the pending map (a newer write of the key stays for the next send).
engine::Task PostMap(ToviBehaviour& core, const char* path, PropertyMap sent, bool customData) {
    // Only the body is filtered. The unfiltered map is used for clearing, so a rejected entry also
    // leaves the pending map on success and does not come back with a later send.
    PropertyMap body = ToviUser::FilterProperties(sent, customData);
    // The request may outlive the user state, so the callback holds it weakly and does nothing if
    // it is gone.
    std::weak_ptr<UserStatics> weak = ToviStatics::Current().user;
    auto accepted = [weak, sent, customData](const std::string&) {
        auto statics = weak.lock();
        if (!statics) return;
        PropertyMap& pending = customData ? statics->queueCustomData : statics->queueParams;
        for (const auto& [key, value] : sent) {
            auto it = pending.find(key);
            // Erases only on an equal value. If "lang" was sent as "en" and "vi" was written
            // meanwhile, "vi" stays pending. The loop runs over the sent copy, so erasing from the
            // pending map does not disturb it.
            if (it != pending.end() && it->second == value) pending.erase(it);
        }
    };
    co_await ToviClient::Send<std::string>(core, DomainHelper::FormatUrl(DomainHelper::Current().domainTovi(), path),
                                           "POST", nlohmann::ordered_json(body).dump(), std::move(accepted), {}, true);
}

// Waits frame by frame until a send is possible, then posts the pending properties and after them
// the pending custom data. The weak pointer is taken by value, because a coroutine must not rely
// on arguments of a caller that has already returned.
engine::Task IEDelaySetProperty(std::weak_ptr<UserStatics> weak) {
    // The handle goes with the task, however it ends (sent, or stopped with its core).
    struct ClearHandle {
        std::weak_ptr<UserStatics> statics;
        // Runs when the coroutine frame is destroyed, also if the task is stopped while waiting.
        // Without it the handle would stay set and Write would never start another waiting task.
        ~ClearHandle() {
            if (auto s = statics.lock()) s->delayTask = 0;
        }
    } clear{weak};
    while (true) {
        // Asked anew in each round, since the core can disappear between two frames.
        auto* core = ToviBehaviour::GetInstance();
        if (!core) co_return;
        if (CanSendNow(*core)) break;
        co_await engine::NextFrame{};
    }
    auto statics = weak.lock();
    auto* core = ToviBehaviour::GetInstance();
    if (!statics || !core) co_return;
    // Copies are sent and the maps keep their entries until the server accepts them, so a failed
    // post loses nothing.
    PropertyMap properties = statics->queueParams;
    PropertyMap custom = statics->queueCustomData;
    // Drops the strong reference before the awaits, so this task does not keep the user state
    // alive while requests run.
    statics.reset();
    if (!properties.empty()) co_await PostMap(*core, ToviUser::SET_PATH, std::move(properties), false);
    if (!custom.empty()) co_await PostMap(*core, ToviUser::SET_CUSTOM_DATA_PATH, std::move(custom), true);
}

// Common way for properties and custom data; the flag selects the pending map and the path
// together, so the two kinds never mix.
void Write(const PropertyMap& map, bool customData) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    auto& statics = UserStatics::Current();
    PropertyMap& pending = customData ? statics.queueCustomData : statics.queueParams;
    if (CanSendNow(*core)) {
        // What is written now is newer than what waits for the same key.
        for (const auto& [key, value] : map) pending.erase(key);
        core->StartCoroutine(PostMap(*core, customData ? ToviUser::SET_CUSTOM_DATA_PATH : ToviUser::SET_PATH, map,
                                     customData));
        return;
    }
    // A later write of the same key replaces the earlier one, so only the newest value is sent.
    for (const auto& [key, value] : map) pending[key] = value;
    // Zero means that no task is waiting. One task serves both maps, so further writes only add to
    // them.
    if (statics.delayTask == 0) statics.delayTask = core->StartCoroutine(IEDelaySetProperty(ToviStatics::Current().user));
}

// Throws std::invalid_argument for a link that is not absolute, so callers of SendDeepLink and
// GetReferrer have to expect it.
Uri ParseLink(const std::string& link) {
    auto uri = Uri::ParseAbsolute(link);
    if (!uri) throw std::invalid_argument("not an absolute uri: " + link);
    return *uri;
}

}  // namespace

std::string PresetName(PropertyPreset preset) {
    auto i = static_cast<size_t>(preset);
    // A value past the table becomes its number as text: with 12 names, 12 gives "12".
    return i < std::size(PRESET_NAMES) ? PRESET_NAMES[i] : std::to_string(i);
}

UserStatics& UserStatics::Current() {
    auto& statics = ToviStatics::Current();
    // Created on first use and owned by ToviStatics. The shared pointer lets tasks and callbacks
    // notice when the state has gone.
    if (!statics.user) statics.user = std::make_shared<UserStatics>();
    return *statics.user;
}

// Returns a copy without the entries that may not be sent; each one left out is logged and the
// others still go. The input is unchanged.
PropertyMap ToviUser::FilterProperties(const PropertyMap& properties, bool customData) {
    PropertyMap out;
    for (const auto& [key, value] : properties) {
        if (key.empty()) {
            LogUtil::LogError("Property name is null or empty!!");
            continue;
        }
        // Ranking rows separate their fields with '|', and name and avatar are two of those
        // fields. Custom data is exempt, even under the same keys.
        if (!customData && (key == "name" || key == "avatar") && ValueText(value).find('|') != std::string::npos) {
            LogUtil::LogError("Invalid character in " + ValueText(value));
            continue;
        }
        out[key] = value;
    }
    return out;
}

void ToviUser::SetUserProperties(const PropertyMap& properties) { Write(properties, false); }

void ToviUser::SetUserProperties(const std::vector<Property>& properties) {
    PropertyMap map;
    // If a preset occurs twice in the list, the later value wins.
    for (const auto& p : properties) map[PresetName(p.name)] = p.value;
    SetUserProperties(map);
}

void ToviUser::SetCustomData(const PropertyMap& data) { Write(data, true); }

// Hands over the answer as raw text. Without a field list the query is still sent, as an empty
// "?fields=".
void ToviUser::GetProperties(const std::optional<std::vector<PropertyPreset>>& fields,
                             std::function<void(const std::string&)> onSuccess, ErrorCallback errorCallBack) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    std::string joined;
    if (fields) {
        // The comma goes before each name but the first, for example "name,avatar"; the joined
        // text is encoded as a whole afterwards.
        for (auto f : *fields) joined += (joined.empty() ? "" : ",") + PresetName(f);
    }
    ToviClient::Get<std::string>(*core, DomainHelper::Current().domainTovi(), PROPERTIES_PATH,
                                 "?fields=" + UriExtension::PercentEncode(joined), std::move(onSuccess),
                                 std::move(errorCallBack));
}

// Asks with no field list and parses the answer into a record. Both an empty answer and an
// unreadable one go to errorCallBack with code 200, since the request itself succeeded.
void ToviUser::GetProperties(std::function<void(const UserProperties&)> onSuccess, ErrorCallback errorCallBack) {
    GetProperties(
        std::nullopt,
        [onSuccess, errorCallBack](const std::string& text) {
            if (text.empty()) {
                if (errorCallBack) errorCallBack(200, "Not Found Data");
                return;
            }
            UserProperties record;
            try {
                record = engine::ParseBoundedJson<nlohmann::ordered_json>(text).get<UserProperties>();
            } catch (const std::exception& e) {
                if (errorCallBack) errorCallBack(200, e.what());
                return;
            }
            // Stands outside the try block, so an exception thrown by onSuccess is not reported as
            // a reading failure.
            if (onSuccess) onSuccess(record);
        },
        errorCallBack);
}

void ToviUser::GetCustomData(const std::vector<std::string>& keys, std::function<void(const std::string&)> onSuccess,
                             ErrorCallback errorCallBack) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    std::string joined;
    for (const auto& k : keys) joined += (joined.empty() ? "" : ",") + k;
    ToviClient::Get<std::string>(*core, DomainHelper::Current().domainTovi(), GET_CUSTOM_DATA_PATH,
                                 "?keys=" + UriExtension::PercentEncode(joined), std::move(onSuccess),
                                 std::move(errorCallBack));
}

// Has an error callback but none for success, so the caller hears only of failures.
void ToviUser::UpdateInstallChannel(const std::string& installChannel, const std::string& userClassify,
                                    ErrorCallback errorCallBack) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::Get<std::string>(*core, DomainHelper::Current().domainTovi(), INSTALL_CHANNEL_PATH,
                                 "?installChannel=" + UriExtension::PercentEncode(installChannel) +
                                     "&userClassify=" + UriExtension::PercentEncode(userClassify),
                                 {}, std::move(errorCallBack));
}

void ToviUser::LogInstallReferrer(const std::string& referrer) {
    auto* core = ToviBehaviour::GetInstance();
    // An empty referrer is skipped without a request; with a referrer, neither success nor failure
    // is reported.
    if (referrer.empty() || !core) return;
    ToviClient::Get<std::string>(*core, DomainHelper::Current().domainTovi(), REFERRER_PATH,
                                 "?referrer=" + UriExtension::PercentEncode(referrer), {}, {});
}

void ToviUser::SendDeepLink(const std::string& deepLink) {
    auto& statics = UserStatics::Current();
    // At most one link is sent for the lifetime of the user state. Leaving here or at the login
    // check does not set the flag, so a call made before login can be repeated later.
    if (statics.sendDeepLink || deepLink.empty()) return;
    auto* core = ToviBehaviour::GetInstance();
    if (!core || !core->IsLoggedIn()) return;
    const Uri uri = ParseLink(deepLink);
    LogInstallReferrer(uri.query);
    // Set last, after parsing: a link that throws leaves the flag clear, and a valid link can
    // still follow. A link without a query sets it too, although LogInstallReferrer then sends
    // nothing.
    statics.sendDeepLink = true;
}

std::string ToviUser::GetReferrer(const std::string& link) {
    // Called only for its exception; the parsed result is not needed.
    ParseLink(link);
    auto once = UriExtension::GetQueryParamValue(link, "referrer");
    // A missing parameter and an empty one give the same empty text.
    if (!once || once->empty()) return {};
    return UriExtension::PercentDecode(*once);
}

void ToviUser::GetInviteCode(std::function<void(const std::string&)> onComplete) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::Get<std::string>(*core, DomainHelper::Current().domainGame(), INVITE_CODE_PATH, "",
                                 [onComplete](const std::string& text) {
                                     std::string upper = text;
                                     // The cast to unsigned char is required: std::toupper is
                                     // undefined for negative values, which a plain char can hold.
                                     for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                                     if (onComplete) onComplete(upper);
                                 },
                                 {});
}

void ToviUser::GetInviteCount(std::function<void(int32_t)> onComplete) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    ToviClient::Get<std::string>(*core, DomainHelper::Current().domainGame(), INVITE_COUNT_PATH, "",
                                 [onComplete](const std::string& text) {
                                     int32_t count = 0;
                                     auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
                                     // The whole text must be one number in range. "12" passes,
                                     // while "", "12 " and "12.5" are logged and onComplete is not
                                     // called, so a caller must not wait for it.
                                     if (ec != std::errc() || p != text.data() + text.size()) {
                                         engine::Log::Warn(CLS, "invite count is not a number");
                                         return;
                                     }
                                     if (onComplete) onComplete(count);
                                 },
                                 {});
}

void ToviUser::GetInviteLink(std::function<void(const std::string&)> onComplete) {
    auto* core = ToviBehaviour::GetInstance();
    if (!core) return;
    // The link is passed on exactly as the server sent it; a failure is not reported to the
    // caller.
    ToviClient::Get<std::string>(*core, DomainHelper::Current().domainGame(), INVITE_LINK_PATH, "",
                                 std::move(onComplete), {});
}

// Keeps letters, digits and -_.!*() as they are, writes a space as '+' and any other byte as '%'
// with two lowercase hex digits.
std::string ToviUser::FormEncode(const std::string& text) {
    static const char* HEX = "0123456789abcdef";
    std::string out;
    // Reading bytes as unsigned keeps the shift and mask below within 0 to 15, also for bytes of
    // 128 and more. A character of several UTF-8 bytes becomes several escapes.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '*' || c == '(' || c == ')') {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out += '%';
            // The high half of the byte comes first: '=' is 0x3D, so 3 and then 13 give "%3d".
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

// The '=' is encoded along with the code, so "AB1" gives "inviteCode%3dAB1", which can stand as
// the value of a single query parameter.
std::string ToviUser::GetInviteReferrerCode(const std::string& inviteCode) { return FormEncode("inviteCode=" + inviteCode); }

void ToviUser::GetInviteReferrerCode(std::function<void(const std::string&)> onComplete) {
    // The code arrives in upper case from GetInviteCode. If that request fails, onComplete is not
    // called.
    GetInviteCode([onComplete](const std::string& code) {
        if (onComplete) onComplete(GetInviteReferrerCode(code));
    });
}

}  // namespace isle::sdk
