// What the app frame calls of the cloud service and of the SDK facade. Both live in later subsystems;
// they fill these per-runtime seams at start-up, and tests fill them with recording fakes.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json_record.h"
#include "engine/runtime.h"

namespace isle::frame {

// The announced or installed build: updateType 0 no notice, 1 optional update, 2 forced update.
struct BuildVersion {
    int updateType = 0;
    std::string message;
    std::string version;
};
ISLE_JSON_RECORD(BuildVersion, updateType, message, version)

// The cloud service (remote configuration, cloud save, analytics). `exists` is false until the
// service's scene singleton is up; the getters then answer with their shipped fallbacks.
struct FirebaseServiceController {
    bool exists = false;
    bool isTestMode = false;
    bool hasCompleteInitFirebase = false;
    bool isTester = false;

    // The raw remote-configuration value of `key`, empty when absent, and the service's boolean reading
    // of it (false when unset); both read what the service holds active now, whatever the flags say.
    std::function<std::string(const std::string& key)> remoteValue;
    std::function<bool(const std::string& key)> remoteBool;
    std::function<void(int islandId, int playTimeSeconds)> logIslandPlayTime;
    std::function<void(const std::string& source, const std::string& state, const std::string& bundleName)> logAssetBundle;

    // Another player's cloud save: for testing in place of the local save, or as an island visit.
    // Each reports once, through one of the callbacks; unfilled, they fail with "Not available yet".
    using LoadSuccess = std::function<void(const std::string& message)>;
    using LoadFailure = std::function<void(const std::string& error)>;
    using UserDataLoad = std::function<void(const std::string& id, LoadSuccess ok, LoadFailure fail)>;
    UserDataLoad loadUserDataForTest;
    UserDataLoad loadUserFriendData;

    static FirebaseServiceController& Get() { return engine::Runtime::Current().Get<FirebaseServiceController>(); }

    // The remote value when it may be used (not empty, not test mode, remote configuration ready).
    std::optional<std::string> UsableRemote(const std::string& key) const;
    // Remote value, else the shipped text asset `fallbackAsset`; empty when neither exists.
    std::string RemoteOrAsset(const std::string& key, const std::string& fallbackAsset) const;

    // Remote value, else the shipped text asset; nothing when neither exists.
    std::optional<std::string> RemoteOrShipped(const std::string& key, const std::string& fallbackAsset) const;

    // ---- remote-configuration getters that the lower layers read (the design tables read theirs
    // through data::ConfigSource) ----
    BuildVersion GetVersion() const;
    // The service's boolean reading of the active value, before the fetch as after it.
    bool GetConnection() const;
    bool GetEnableSocial() const;
    // True while remote configuration is not usable; then only the value "1" reads true.
    bool ShouldEnableEvent() const;
    bool ShouldShowNotice() const;
    // The quest whose completion suggests signing in ("q_12_3" while not usable); empty: never.
    std::string QuestSuggestLogin() const;
    // True while remote configuration is not usable, else the boolean reading of the value.
    bool ShouldEnergyAdsAlwaysShow() const;
    std::optional<std::string> GetCardCollectionEventData() const {
        return RemoteOrShipped("ConfigCardCollectionEvent", "Config/ConfigCardCollectionEvent");
    }
    std::optional<std::string> GetEventPassData() const { return RemoteOrShipped("ConfigEventPass", "Config/ConfigEventPass"); }
    std::optional<std::string> GetEventPassDataByName(const std::string& eventName) const;
    std::optional<std::string> GetPiggyBankData() const { return RemoteOrShipped("piggy_bank", "piggy_bank"); }
    std::optional<std::string> GetEnergyBankData() const { return RemoteOrShipped("energy_bank", "energy_bank"); }
    std::optional<std::string> GetIAPConfigData() const;
    std::optional<std::string> GetCoinPackData() const;
    std::optional<std::string> GetPlayerClassifyData() const {
        return RemoteOrShipped("player_classify_data", "player_classify_data");
    }
    // "ads_relax" + the player's class (0 to 6), remotely or as the shipped asset of that name.
    std::optional<std::string> GetAdsRelaxConfig(int playerClass) const;
    std::optional<std::string> GetChainPackConfig() const { return RemoteOrShipped("ConfigChainPack", "Config/ConfigChainPack"); }
    std::optional<std::string> GetDailyRewardConfig() const { return RemoteOrShipped("daily_reward", "Config/ConfigDailyReward"); }
    std::optional<std::string> GetLeaderboardRewardsData() const {
        return RemoteOrShipped("leader_board_milestone", "Config/leader_board_milestone");
    }
    std::string GetRateConfig() const { return RemoteOrAsset("rate_configs", "rate_configs"); }
    bool ShouldShowGoodRate() const;
    // The share of a purchase price reported as revenue; 0.7 when neither text reads.
    float GetInAppProcessedPercen() const;
    void LogIslandPlayTime(int islandId, int playTimeSeconds) const;
    void LogAssetBundle(const std::string& source, const std::string& state, const std::string& bundleName) const;
    void LoadUserDataForTest(const std::string& id, LoadSuccess ok, LoadFailure fail) const;
    void LoadUserFriendData(const std::string& id, LoadSuccess ok, LoadFailure fail) const;
    // The quests whose completion asks for a rating: `quest_id` of remote "rate_configs", else of the
    // shipped asset; empty (logged) when the value is malformed.
    std::vector<std::string> ConvertRateConfig() const;
    // Remote "level_bundle_data", else the shipped asset of the same name.
    std::string GetLevelBundleDatas() const { return RemoteOrAsset("level_bundle_data", "level_bundle_data"); }
};

// The game's facade over the SDK.
struct ToviController {
    using TimeSuccess = std::function<void(int64_t unixSeconds)>;
    using TimeFailure = std::function<void(const std::string& error)>;
    // Null until the facade exists.
    std::function<void(TimeSuccess, TimeFailure)> getServerTime;
    std::function<void(int preset, const std::string& value)> setUserProperty;
    // The SDK's login answer marks this device a tester (set by the back-end from its own list).
    std::function<bool()> isTest;

    static ToviController& Get() { return engine::Runtime::Current().Get<ToviController>(); }
    bool Exists() const { return static_cast<bool>(getServerTime); }
    void GetServerTime(TimeSuccess ok, TimeFailure fail) const;
    void SetUserProperties(int preset, const std::string& value) const;
    bool IsTest() const { return isTest && isTest(); }
    // The text after the last "(" of the selected locale's name, without ")" ("en"); a name without one, whole.
    static std::string GetLang();
    static std::string LangOf(const std::string& localeName);

    static constexpr int USER_PROPERTY_NAME = 0;
    static constexpr int USER_PROPERTY_AVATAR = 1;
    static constexpr int USER_PROPERTY_LANG = 5;
};

}  // namespace isle::frame
