// Loading the settings asset and looking up ad units.
#include "engine/bounded_json.h"
#include "sdk/core/tovi_settings.h"

#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::sdk {

std::optional<ToviSettings> ToviSettings::Parse(const std::string& text) {
    try {
        ToviSettings settings = engine::ParseJsonText(text).get<ToviSettings>();
        settings.LoadDict();
        return settings;
    } catch (const std::exception& e) {
        engine::Log::Error("ToviSettings", std::string("settings asset is malformed: ") + e.what());
        return std::nullopt;
    }
}

std::optional<ToviSettings> ToviSettings::LoadSettings() {
    auto text = engine::Runtime::Current().assets().Get(ASSET_KEY);
    if (!text) return std::nullopt;
    return Parse(*text);
}

void ToviSettings::LoadDict() {
    dictAndroidMaxUnitIds.clear();
    dictIOSMaxUnitIds.clear();
    dictAndroidAdmobUnitIds.clear();
    dictIOSAdmobUnitIds.clear();
    for (const auto& u : androidMAXUnitIds) dictAndroidMaxUnitIds[u.adName] = u;
    for (const auto& u : iosMAXUnitIds) dictIOSMaxUnitIds[u.adName] = u;
    for (const auto& u : androidAdmobUnitIds) dictAndroidAdmobUnitIds[u.adName] = u;
    for (const auto& u : iosAdmobUnitIds) dictIOSAdmobUnitIds[u.adName] = u;
}

std::optional<MAXAdUnit> ToviSettings::GetMAXAdUnit(const std::string& name) const {
    auto it = dictAndroidMaxUnitIds.find(name);
    if (it == dictAndroidMaxUnitIds.end()) {
        engine::Log::Error("ToviSettings", "Not found MaxAdUnit with name: '" + name + "'");
        return std::nullopt;
    }
    return it->second;
}

std::optional<AdmobAdUnit> ToviSettings::GetAdmobAdUnit(const std::string& name) const {
    auto it = dictAndroidAdmobUnitIds.find(name);
    if (it == dictAndroidAdmobUnitIds.end()) {
        engine::Log::Error("ToviSettings", "Not found AdmobAdUnit with name: '" + name + "'");
        return std::nullopt;
    }
    return it->second;
}

BuildRoots ToviSettings::GetBuildRoots() const {
    if (!backendRoot.empty()) {
        return BuildRoots{backendRoot, backendRoot, backendRoot, backendRoot,
                          backendRoot, backendRoot, backendRoot, backendRoot};
    }
    return BuildRoots{domainToviConfig, domainSSO, domainToviProd, domainToviDev,
                      domainGame, domainAds, domainAnalytic, domainSessionTime};
}

bool ToviSettings::HasBuildRoots() const {
    const BuildRoots r = GetBuildRoots();
    for (const std::string* root : {&r.toviConfig, &r.sso, &r.toviProd, &r.toviDev, &r.game, &r.ads, &r.analytic,
                                    &r.sessionTime}) {
        if (!root->empty()) return true;
    }
    return false;
}

}  // namespace isle::sdk
