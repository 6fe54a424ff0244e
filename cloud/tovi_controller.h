// The game's facade over the SDK: user properties and the current scene, the push token, the level,
// task, ad and resource logs, a few custom events, gift codes and the server time. A scene singleton
// beside the cloud service. ToviFacebookInfo hands the Facebook settings to the SDK core.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/event.h"
#include "engine/scene_singleton.h"
#include "ui/settings/settings_services.h"

namespace isle::cloud {

class ToviController : public engine::SceneSingleton<ToviController> {
public:
    static constexpr const char* FCM_TOKEN = "FCM_Token";

    // ---- user properties and scene ----
    void SetUserProperties();  // the nine of the player's record
    void SetUserProperties(int preset, const std::string& value);
    void SetScene(const std::string& sceneName);
    static std::string GetLang();
    void SetFCMToken();

    // ---- tracking logs (level and class taken at the call) ----
    void TrackLevel();
    void TrackTask(const std::string& taskName, int status, const std::string& group);
    void AdsLogReward(const std::string& targetLevel, const std::string& where, const std::string& group,
                      const std::string& userType);
    void AdsLogInterstitial(const std::string& targetLevel, const std::string& where, const std::string& group,
                            const std::string& userType);
    void LogResourceSpend(int level, const std::string& currency, const std::string& sourceDetail, int amount,
                          const std::string& group);
    void LogResourceEarn(int level, const std::string& currency, const std::string& sourceDetail, int amount,
                         const std::string& group);

    // ---- custom events ----
    void LogAdViewed(const std::string& adsName, const std::string& group);
    void LogIAPProgress(const std::string& orderId, const std::string& productName, int64_t status);
    void LogSpendGem(int mapId, const std::string& source, int value);
    void LogEarnGem(int mapId, const std::string& source, int value);
    void LogSpendEnergy(int mapId, const std::string& source, int value);
    void LogEarnEnergy(int mapId, const std::string& source, int value);
    void LogSpendCoin(const std::string& source, int value);
    void LogEarnCoin(const std::string& source, int value);
    void LogCustomEvent(const std::string& eventName, const std::string& source, int value);

    // ---- gift codes and server time ----
    void RedeemGiftCode(const std::string& code, ui::SettingsServices::RedeemSuccess ok,
                        ui::SettingsServices::RedeemFailure fail);
    using TimeSuccess = std::function<void(int64_t unixSeconds)>;
    using TimeFailure = std::function<void(const std::string& error)>;
    void GetServerTime(TimeSuccess ok, TimeFailure fail);
    // Whole seconds since 1970 of a time in 100-nanosecond ticks since 0001-01-01, truncated toward zero.
    static int64_t UnixSecondsFromTicks(int64_t ticks);

    void Start() override;

protected:
    void OnRegistration() override;
    void OnDestroy() override;

private:
    engine::EventToken sceneLoaded_ = 0;
};

struct ToviFacebookInfo {
    static constexpr const char* pluginVersion = "0.0.0.2";
    static std::string GetPluginVersion() { return pluginVersion; }
    // The Facebook application id and client token of the shipped "facebook_settings" to the SDK core.
    static void SetFacebookInfo();
};

}  // namespace isle::cloud
