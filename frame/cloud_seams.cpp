// Fallback rules of the cloud-service and SDK-facade seams.
#include "frame/cloud_seams.h"

#include "engine/bounded_json.h"
#include "engine/log.h"
#include "frame/game_utils.h"

namespace isle::frame {

std::optional<std::string> FirebaseServiceController::UsableRemote(const std::string& key) const {
    // The hook is tested before the call below because invoking an empty std::function throws.
    if (!exists || isTestMode || !hasCompleteInitFirebase || !remoteValue) return std::nullopt;
    std::string v = remoteValue(key);
    // An empty remote value counts as none, so callers take the same fallback as when the service
    // isn't ready.
    if (v.empty()) return std::nullopt;
    return v;
}

std::string FirebaseServiceController::RemoteOrAsset(const std::string& key, const std::string& fallbackAsset) const {
    if (auto v = UsableRemote(key)) return *v;
    // A missing asset becomes an empty string here, while RemoteOrShipped returns an optional and
    // so keeps missing and empty apart.
    return engine::Runtime::Current().assets().Get(fallbackAsset).value_or("");
}

std::vector<std::string> FirebaseServiceController::ConvertRateConfig() const {
    const std::string text = RemoteOrAsset("rate_configs", "rate_configs");
    std::vector<std::string> quests;
    // Having no text at all gives an empty list without a warning; text that lacks a quest_id
    // array is logged below.
    if (text.empty()) return quests;
    const auto doc = engine::TryParseBoundedJson(text);
    // find is used only on an object. For anything else ids is end(), and the check below returns
    // before it is dereferenced.
    const auto ids = doc.is_object() ? doc.find("quest_id") : doc.end();
    if (!doc.is_object() || ids == doc.end() || !ids->is_array()) {
        engine::Log::Warn("FirebaseServiceController", "rate_configs has no quest_id list; no quest asks for a rating");
        return quests;
    }
    // Entries that aren't strings are dropped one by one: ["a", 5, "b"] gives two quests.
    for (const auto& id : *ids)
        if (id.is_string()) quests.push_back(id.get<std::string>());
    return quests;
}

BuildVersion FirebaseServiceController::GetVersion() const {
    BuildVersion v;
    if (auto remote = UsableRemote("build_version")) {
        if (engine::ReadJson(*remote, v, "FirebaseServiceController")) return v;
        engine::Log::Warn("FirebaseServiceController", "remote build_version is malformed; the shipped one is used");
        // A failed read may already have filled some fields, so v is reset to keep remote values
        // from mixing with the shipped ones.
        v = {};
    }
    auto shipped = engine::Runtime::Current().assets().Get("build_version");
    // There is no further fallback: after this error the caller still receives a BuildVersion, so
    // the log is the only sign of the failure.
    if (!shipped || !engine::ReadJson(*shipped, v, "FirebaseServiceController"))
        engine::Log::Error("FirebaseServiceController", "the shipped build_version asset is missing or malformed");
    return v;
}

std::optional<std::string> FirebaseServiceController::RemoteOrShipped(const std::string& key,
                                                                      const std::string& fallbackAsset) const {
    if (auto v = UsableRemote(key)) return v;
    return engine::Runtime::Current().assets().Get(fallbackAsset);
}

// Asks the boolean hook without looking at isTestMode or hasCompleteInitFirebase, unlike the
// lookups that go through UsableRemote. Without a hook the answer is false.
bool FirebaseServiceController::GetConnection() const { return exists && remoteBool && remoteBool("connection_enable"); }

bool FirebaseServiceController::GetEnableSocial() const { return exists && remoteBool && remoteBool("enable_social"); }

bool FirebaseServiceController::ShouldEnableEvent() const {
    auto v = UsableRemote("should_enable_event");
    // On by default: no usable remote value means true, and of the usable ones only "1" does, so
    // "0" and "true" both switch events off.
    return !v || *v == "1";
}

bool FirebaseServiceController::ShouldShowNotice() const {
    auto v = UsableRemote("should_show_notice");
    return !v || *v == "1";
}

std::string FirebaseServiceController::QuestSuggestLogin() const {
    auto v = UsableRemote("should_suggest_login");
    // Three outcomes: no usable value gives the built-in quest id, "0" gives an empty string, and
    // other text is returned as the id itself.
    if (!v) return "q_12_3";
    return *v == "0" ? std::string() : *v;
}

bool FirebaseServiceController::ShouldEnergyAdsAlwaysShow() const {
    const bool remote = exists && remoteBool && remoteBool("should_energy_ads_always_show");
    // The remote flag can only add a reason to show: in test mode, before initialization completes
    // or without the service the result is true whatever it says.
    return isTestMode || !hasCompleteInitFirebase || !exists || remote;
}

std::optional<std::string> FirebaseServiceController::GetEventPassDataByName(const std::string& eventName) const {
    return engine::Runtime::Current().assets().Get("Config/Config" + eventName);
}

std::optional<std::string> FirebaseServiceController::GetIAPConfigData() const {
    return engine::Runtime::Current().assets().Get("iap_packs");
}

std::optional<std::string> FirebaseServiceController::GetCoinPackData() const {
    return engine::Runtime::Current().assets().Get("coin_packs");
}

std::optional<std::string> FirebaseServiceController::GetAdsRelaxConfig(int playerClass) const {
    // One name serves as both remote key and asset name; playerClass 2 reads "ads_relax2" in
    // either place.
    const std::string key = "ads_relax" + std::to_string(playerClass);
    return RemoteOrShipped(key, key);
}

bool FirebaseServiceController::ShouldShowGoodRate() const {
    const auto doc = engine::TryParseBoundedJson(GetRateConfig());
    auto it = doc.is_object() ? doc.find("shouldShowGoodRate") : doc.end();
    // The end() test covers a missing key as well as text that isn't an object. The type is
    // checked before get<bool>, which throws on other types.
    return it != doc.end() && it->is_boolean() && it->get<bool>();
}

float FirebaseServiceController::GetInAppProcessedPercen() const {
    const auto doc = engine::TryParseBoundedJson(RemoteOrAsset("inapp_processed_percent", "inapp_processed_percent"));
    auto it = doc.is_object() ? doc.find("processedPercent") : doc.end();
    // A value of the wrong type counts as missing: the string "0.5" also ends in the 0.7 default.
    if (it == doc.end() || !it->is_number()) {
        engine::Log::Warn("FirebaseServiceController", "inapp_processed_percent has no processedPercent; 0.7 is used");
        return 0.7f;
    }
    return it->get<float>();
}

void FirebaseServiceController::LogIslandPlayTime(int islandId, int playTimeSeconds) const {
    if (exists && !isTester && logIslandPlayTime) logIslandPlayTime(islandId, playTimeSeconds);
}

void FirebaseServiceController::LogAssetBundle(const std::string& source, const std::string& state,
                                               const std::string& bundleName) const {
    if (source.empty() || isTester || !logAssetBundle) return;
    logAssetBundle(source, state, bundleName);
}

namespace {
// Gives both loaders the same answer while their hook is unset: fail runs at once, before the call
// returns, so the caller isn't left waiting. With a hook set, both callbacks are moved into it and
// this function makes no further use of them.
void RunLoad(const FirebaseServiceController::UserDataLoad& load, const std::string& id,
             FirebaseServiceController::LoadSuccess ok, FirebaseServiceController::LoadFailure fail) {
    if (load) {
        load(id, std::move(ok), std::move(fail));
        return;
    }
    if (fail) fail("Not available yet");
}
}  // namespace

void FirebaseServiceController::LoadUserDataForTest(const std::string& id, LoadSuccess ok, LoadFailure fail) const {
    RunLoad(loadUserDataForTest, id, std::move(ok), std::move(fail));
}

void FirebaseServiceController::LoadUserFriendData(const std::string& id, LoadSuccess ok, LoadFailure fail) const {
    RunLoad(loadUserFriendData, id, std::move(ok), std::move(fail));
}

void ToviController::GetServerTime(TimeSuccess ok, TimeFailure fail) const {
    if (!getServerTime) {
        // The failure is reported before this method returns, so a caller must have its state
        // ready before asking for the time.
        if (fail) fail("the SDK facade is not ready");
        return;
    }
    getServerTime(std::move(ok), std::move(fail));
}

void ToviController::SetUserProperties(int preset, const std::string& value) const {
    if (setUserProperty) setUserProperty(preset, value);
}

std::string ToviController::GetLang() {
    std::string name;
    // Without a selected locale the name stays empty, and LangOf turns that into an empty code.
    if (auto* locale = Localization::Get().Table().SelectedLocale()) name = locale->name;
    return LangOf(name);
}

std::string ToviController::LangOf(const std::string& localeName) {
    // The last piece after a "(", without any ")": "English (en)" gives "en", "English" itself.
    const size_t open = localeName.rfind('(');
    // Searching from the end matters for names with two brackets: "Chinese (Simplified) (zh)"
    // leaves "zh)" here and "zh" after the erase.
    std::string code = open == std::string::npos ? localeName : localeName.substr(open + 1);
    std::erase(code, ')');
    return code;
}

}  // namespace isle::frame
