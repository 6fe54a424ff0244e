// The SDK facade's operations, and what it fills of the frame's seam.
#include "cloud/tovi_controller.h"

#include "cloud/cloud_links.h"
#include "cloud/firebase_service_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "engine/bounded_json.h"
#include "engine/log.h"
#include "frame/cloud_seams.h"
#include "frame/player_pref_controller.h"
#include "hosted/push/push_messaging.h"
#include "sdk/analytics/tovi_analytics.h"
#include "sdk/clients/tovi_app.h"
#include "sdk/clients/tovi_user.h"
#include "sdk/clients/validator_gift_code.h"
#include "sdk/core/date_time.h"
#include "sdk/core/tovi_core.h"
#include "sdk/core/tovi_time.h"
#include "shop/player_classify_controller.h"

namespace isle::cloud {
namespace {
constexpr const char* CLS = "ToviController";

std::string Level() { return std::to_string(data::DataWrapperInfo::Level()); }
// Class 0 stands in when there is no classify controller, so a log is still sent.
std::string PlayerClass() {
    auto* classify = shop::PlayerClassifyController::Get();
    return std::to_string(classify ? classify->GetPlayerClassifyLevel() : 0);
}
// Empty when no scene is active.
std::string ActiveScene() {
    auto* scene = engine::Runtime::Current().scenes().GetActiveScene();
    return scene ? scene->name() : std::string();
}
}  // namespace

// The lambdas capture nothing and look the instance up per call, so a copy kept elsewhere never
// reaches a destroyed controller. A time request then still gets an answer through fail, while a
// user property is dropped.
void ToviController::OnRegistration() {
    auto& seam = frame::ToviController::Get();
    seam.getServerTime = [](frame::ToviController::TimeSuccess ok, frame::ToviController::TimeFailure fail) {
        if (auto* self = Instance()) self->GetServerTime(std::move(ok), std::move(fail));
        else if (fail) fail("the SDK facade is gone");
    };
    seam.setUserProperty = [](int preset, const std::string& value) {
        if (auto* self = Instance()) self->SetUserProperties(preset, value);
    };
    seam.isTest = [] { return sdk::ToviCore::Instance().IsTest(); };
}

// Undoes Start and OnRegistration. With the seam's functions emptied, the frame can test them to
// see that the facade is gone.
void ToviController::OnDestroy() {
    engine::Runtime::Current().scenes().sceneLoaded.Unsubscribe(sceneLoaded_);
    auto& seam = frame::ToviController::Get();
    seam.getServerTime = nullptr;
    seam.setUserProperty = nullptr;
    seam.isTest = nullptr;
}

void ToviController::Start() {
    // The subscription hears only later loads, so the scene already active is reported here first.
    SetScene(ActiveScene());
    sceneLoaded_ = engine::Runtime::Current().scenes().sceneLoaded.Subscribe([](const std::string& name) {
        if (auto* self = Instance()) self->SetScene(name);
    });
}

// ---- user properties and scene ----

void ToviController::SetUserProperties() {
    auto& auth = AuthenticationLinks::Get();
    auto* cloud = FirebaseServiceController::Instance();
    // Guards the dereference of firebaseUser below. When signed out, the email and the Firebase id
    // go out as empty strings and the other properties are still sent. The email also needs its
    // link to be filled.
    const bool signedIn = cloud && cloud->firebaseUser;
    using P = sdk::PropertyPreset;
    sdk::ToviUser::SetUserProperties(std::vector<sdk::Property>{
        {P::name, frame::PlayerPrefController::PlayerName()},
        {P::avatar, std::to_string(frame::PlayerPrefController::AvatarIndex())},
        {P::facebookId, frame::PlayerPrefController::FBUserID()},
        {P::email, signedIn && auth.CurrentUserEmail ? auth.CurrentUserEmail() : std::string()},
        {P::firebaseId, signedIn ? *cloud->firebaseUser : std::string()},
        {P::lang, GetLang()},
        {P::userType, PlayerClass()},
        {P::scene, ActiveScene()},
        {P::deviceName, engine::Runtime::Current().device().deviceModel},
    });
}

void ToviController::SetUserProperties(int preset, const std::string& value) {
    // The preset arrives as a plain int through the seam, so it is checked before the cast: 0 up
    // to and including receiveData passes, while -1 is logged and dropped. A preset added after
    // receiveData would be refused until this bound moves.
    if (preset < 0 || preset > static_cast<int>(sdk::PropertyPreset::receiveData)) {
        engine::Log::Warn(CLS, "unknown user property " + std::to_string(preset));
        return;
    }
    sdk::ToviUser::SetUserProperties(std::vector<sdk::Property>{{static_cast<sdk::PropertyPreset>(preset), value}});
}

void ToviController::SetScene(const std::string& sceneName) {
    SetUserProperties(static_cast<int>(sdk::PropertyPreset::scene), sceneName);
}

std::string ToviController::GetLang() { return frame::ToviController::GetLang(); }

void ToviController::SetFCMToken() {
    // Without a push service there is no token to ask for, and the stored one stays as it is.
    auto push = engine::Runtime::Current().Get<hosted::PushHost>().service;
    if (!push) return;
    // The queue's address is taken here, so the callback need not look up the current runtime from
    // the service's thread. The runtime must outlive the pending request.
    auto* rt = &engine::Runtime::Current();
    // The answer comes on the service's thread: only the main thread touches the preferences and the SDK.
    push->GetToken([queue = &rt->mainThread()](bool ok, const std::string& token, const std::string& error) {
        // Token and error are copied into the task, because the references may be gone by the time
        // the main thread runs it.
        queue->Post([ok, token, error] {
            if (!ok) {
                engine::Log::Error(CLS, "SetFCMToken: " + error);
                return;
            }
            auto* self = Instance();
            auto& prefs = engine::Runtime::Current().prefs();
            // A token equal to the stored one is not sent again. The instance is checked before
            // the store on purpose: a token saved with no controller to send it would match next
            // time and never reach the SDK.
            if (!self || token == prefs.GetString(FCM_TOKEN)) return;
            prefs.SetString(FCM_TOKEN, token);
            engine::Log::Info(CLS, "SetFCMToken: a new token for the SDK");
            self->SetUserProperties(static_cast<int>(sdk::PropertyPreset::fcmToken), token);
        });
    });
}

// ---- tracking logs ----

void ToviController::TrackLevel() {
    sdk::ToviAnalytics::LevelLog(Level(), sdk::LevelTrackingStatus::start, "", PlayerClass(), "");
}

// The status must be the number of a TaskQuestStatus value, as it is cast directly. The level is
// read once, so both level arguments agree.
void ToviController::TrackTask(const std::string& taskName, int status, const std::string& group) {
    const std::string level = Level();
    sdk::ToviAnalytics::TaskQuestLog(level, taskName, 0, static_cast<sdk::TaskQuestStatus>(status), group, PlayerClass(),
                                     level);
}

// Level and user type come from the caller here, unlike in TrackTask, which reads them itself.
void ToviController::AdsLogReward(const std::string& targetLevel, const std::string& where, const std::string& group,
                                  const std::string& userType) {
    sdk::ToviAnalytics::AdsLog(targetLevel, sdk::AdType::videoReward, where, group, userType, sdk::AdActionType::view, "");
}

void ToviController::AdsLogInterstitial(const std::string& targetLevel, const std::string& where,
                                        const std::string& group, const std::string& userType) {
    sdk::ToviAnalytics::AdsLog(targetLevel, sdk::AdType::interstitial, where, group, userType, sdk::AdActionType::view, "");
}

// The level is the caller's, but the class is read at the call. FlowType carries the direction;
// the amount is passed on unchanged.
void ToviController::LogResourceSpend(int level, const std::string& currency, const std::string& sourceDetail,
                                      int amount, const std::string& group) {
    sdk::ToviAnalytics::ResourceLog(std::to_string(level), sdk::FlowType::spend, currency, "", sourceDetail, amount, group,
                                    PlayerClass(), "");
}

void ToviController::LogResourceEarn(int level, const std::string& currency, const std::string& sourceDetail,
                                     int amount, const std::string& group) {
    sdk::ToviAnalytics::ResourceLog(std::to_string(level), sdk::FlowType::earn, currency, "", sourceDetail, amount, group,
                                    PlayerClass(), "");
}

// ---- custom events ----

void ToviController::LogAdViewed(const std::string& adsName, const std::string& group) {
    // The player's current level travels as rechargePoint.
    sdk::ToviAnalytics::LogEvent("ad_viewed", {{"adsName", adsName}, {"group", group}, {"userType", PlayerClass()},
                                               {"rechargePoint", Level()}});
}

void ToviController::LogIAPProgress(const std::string& orderId, const std::string& productName, int64_t status) {
    sdk::ToviAnalytics::LogEvent("iap_progress", {{"orderId", orderId}, {"productName", productName}, {"status", status}});
}

namespace {
// The map goes into pName and the source into pValue: LogSpendGem(3, "shop", 50) sends spend_gem
// with pName map_3, pValue shop and amount 50.
void MapEvent(const char* name, int mapId, const std::string& source, int value) {
    sdk::ToviAnalytics::LogEvent(name, {{"pName", "map_" + std::to_string(mapId)}, {"pValue", source}, {"amount", value}});
}
// Coin events carry no map, so pName is the fixed word source.
void SourceEvent(const char* name, const std::string& source, int value) {
    sdk::ToviAnalytics::LogEvent(name, {{"pName", "source"}, {"pValue", source}, {"amount", value}});
}
}  // namespace

void ToviController::LogSpendGem(int mapId, const std::string& source, int value) { MapEvent("spend_gem", mapId, source, value); }
void ToviController::LogEarnGem(int mapId, const std::string& source, int value) { MapEvent("earn_gem", mapId, source, value); }
void ToviController::LogSpendEnergy(int mapId, const std::string& source, int value) {
    MapEvent("spend_energy", mapId, source, value);
}
void ToviController::LogEarnEnergy(int mapId, const std::string& source, int value) {
    MapEvent("earn_energy", mapId, source, value);
}
void ToviController::LogSpendCoin(const std::string& source, int value) { SourceEvent("spend_coin", source, value); }
void ToviController::LogEarnCoin(const std::string& source, int value) { SourceEvent("earn_coin", source, value); }
void ToviController::LogCustomEvent(const std::string&, const std::string& source, int value) {
    SourceEvent("test_event", source, value);
}

// ---- gift codes and server time ----

void ToviController::RedeemGiftCode(const std::string& code, ui::SettingsServices::RedeemSuccess ok,
                                    ui::SettingsServices::RedeemFailure fail) {
    sdk::ValidatorGiftCode::RedeemGiftCode(
        code,
        [ok, fail](const std::string& gift) {
            // An empty gift counts as a success and hands over an empty pack.
            ui::GiftPack pack;
            if (!gift.empty()) {
                auto doc = engine::TryParseBoundedJson(gift);
                try {
                    // Text that does not parse to an object is thrown into the same catch as a
                    // list of the wrong type, such as a string among the amounts. A missing key is
                    // no error and leaves its list empty.
                    if (!doc.is_object()) throw std::invalid_argument("not an object");
                    if (doc.contains("items")) pack.items = doc["items"].get<std::vector<std::string>>();
                    if (doc.contains("amounts")) pack.amounts = doc["amounts"].get<std::vector<int>>();
                } catch (const std::exception&) {
                    engine::Log::Error(CLS, "the gift of a code is not a pack: " + gift);
                    // The caller gets the general server error, and the details go only to the
                    // log. The return keeps ok from being called as well.
                    if (fail) fail(sdk::ValidatorGiftCode::SERVER_ERROR);
                    return;
                }
            }
            // Called outside the try, so an exception from the caller's own code is not reported
            // as a bad pack.
            if (ok) ok(pack);
        },
        [fail](const std::string& message) {
            engine::Log::Error(CLS, message);
            if (fail) fail(message);
        });
}

int64_t ToviController::UnixSecondsFromTicks(int64_t ticks) {
    // With 10,000,000 ticks a second, the epoch plus 15,000,000 ticks gives 1. Half a second
    // before the epoch gives 0, not -1, because integer division drops the fraction.
    return (ticks - sdk::UNIX_EPOCH_TICKS) / sdk::TICKS_PER_SECOND;
}

// Passes the SDK's answer on as Unix seconds. Either callback may be empty, and its answer is then
// dropped.
void ToviController::GetServerTime(TimeSuccess ok, TimeFailure fail) {
    sdk::ToviTime::GetUTCTime(
        [ok](sdk::DateTime t) {
            if (ok) ok(UnixSecondsFromTicks(t.ticks));
        },
        [fail](const std::string& error) {
            if (fail) fail(error);
        });
}

// ---- Facebook settings ----

void ToviFacebookInfo::SetFacebookInfo() {
    auto text = engine::Runtime::Current().assets().Get("facebook_settings");
    // A missing asset is parsed as empty text, which yields no object, so it ends in the same
    // error below as an incomplete file.
    const auto doc = engine::TryParseBoundedJson(text.value_or(""));
    // Gives a value only for a key that holds a string: an appId written as the number 123 counts
    // as missing.
    auto field = [&doc](const char* key) -> std::optional<std::string> {
        auto it = doc.is_object() ? doc.find(key) : doc.end();
        if (it == doc.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    const auto appId = field("appId"), clientToken = field("clientToken"), version = field("sdkVersion");
    // All or nothing: one missing field leaves the SDK core untouched, so it never receives an id
    // without its token.
    if (!appId || !clientToken || !version) {
        engine::Log::Error("ToviFacebookInfo", "Get FacebookSdkInfo error: the shipped facebook_settings lack appId, "
                                               "clientToken or sdkVersion");
        return;
    }
    sdk::ToviCore::Instance().SetFacebookInfo(sdk::FacebookInfo{*appId, *clientToken}, *version);
}

}  // namespace isle::cloud
