// The concrete core and the SDK's bootstrap.
#include "sdk/core/tovi_core.h"

#include "sdk/analytics/tovi_analytics_hooks.h"
#include "sdk/clients/tovi_client_hooks.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/core/domain_helper.h"
#include "sdk/core/utils.h"

namespace isle::sdk {
namespace {

// Keeps one core per runtime in the statics and brings it up from the stored settings.
// LoadSettings checks the settings, fills in the domain roots, installs the hooks, then creates
// and configures the core. GetToviConfig relies on that having succeeded: it requests the
// configuration and starts Init from the answer. Instance can be called at any time, since it
// creates a decoy core when none exists, and Awake lets a real core take the decoy's place.
constexpr const char* CLS = "ToviCore";

}  // namespace

ToviCore::ToviCore() : responseResolver(std::make_unique<ToviResponseResolver>(ToviStatics::Current().constants)) {}

ToviCore& ToviCore::Instance() {
    auto& statics = ToviStatics::Current();
    if (statics.coreInstance) return *statics.coreInstance;
    engine::Log::Error(CLS, "Tovi is NOT set up!!! Please drag ToviObject to the scene and fill in appId");
    auto* go = engine::GameObject::Create("Tovi Decoy");
    auto* core = go->AddComponent<ToviCore>();
    core->isDecoy = true;
    // Awake may already have claimed the slot, so it is filled only when still empty.
    if (!statics.coreInstance) statics.coreInstance = core;
    return *statics.coreInstance;
}

void ToviCore::Initialize() { ToviStatics::Current().serializerRegistered = true; }
bool ToviCore::SerializerRegistered() { return ToviStatics::Current().serializerRegistered; }

// Settles which core owns the slot: the first one takes it, a later one replaces a decoy, and a
// later one that finds a real core removes itself.
void ToviCore::Awake() {
    auto& statics = ToviStatics::Current();
    auto& instance = statics.coreInstance;
    if (!instance) {
        instance = this;
        engine::GameObject::DontDestroyOnLoad(&gameObject());
    } else if (instance->isDecoy) {
        engine::GameObject::Destroy(&instance->gameObject());
        instance = this;
        engine::GameObject::DontDestroyOnLoad(&gameObject());
    } else if (instance.get() != this) {
        // Returns before WakeBehaviour, so a surplus core never runs the shared wake step.
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    if (isDecoy) return;
    SetRequestContentType(RequestContentType::MessagePack);
    WakeBehaviour();
}

LoginInfo ToviCore::GetLoginInfo(const std::string& appId) { return LoginInfo(appId, Platform::ANDROID); }

// ---- bootstrap ----------------------------------------------------------------------------------------

const std::optional<sdk::ToviSettings>& ToviInitialization::ToviSettings() {
    auto& state = ToviStatics::Current();
    // Only a successful load is cached. While there are no settings, each call tries again.
    if (!state.settings) state.settings = sdk::ToviSettings::LoadSettings();
    return state.settings;
}

void ToviInitialization::LoadSettings() {
    auto& state = ToviStatics::Current();
    const auto& settings = ToviSettings();
    if (!settings) {
        engine::Log::Error("ToviInitialization", "Tovi Setting is not created");
        state.initialized = false;
        return;
    }
    // An appId of blanks only, such as "  ", counts as empty and stops here, before any core is
    // created.
    if (Utils::Trim(settings->appId).empty()) {
        engine::Log::Error("ToviInitialization", "Tovi AppId is null or empty");
        return;
    }
    state.autoInit = settings->autoInit;

    auto& roots = DomainHelper::Current();
    // With no roots in the settings the game serves every role from its in-process back-end
    // (UseBackend), before or after this.
    if (settings->HasBuildRoots()) roots.SetBuildRoots(settings->GetBuildRoots());
    for (const auto& host : settings->allowedHosts) roots.AllowHost(host);
    state.geoLocationUrl = settings->geoLocationUrl;

    // Installed before AddComponent, so the hooks are in place for whatever the core runs on
    // creation.
    ToviAnalyticsHooks::Install();
    ToviClientHooks::Install(state.hooks);
    auto* go = engine::GameObject::CreatePersistent("ToviObject");
    auto* core = go->AddComponent<ToviCore>();
    core->SetAppId(settings->appId);
    core->SetLogRuntime(settings->logRuntime);
    core->SetRequestTimeOut(settings->requestTimeOut);
    core->SetBackgroundInterval(settings->backgroundInterval);
    core->SetBackgroundIntervalMax(settings->backgroundIntervalMax);
    core->SetFirebaseInfo(settings->firebaseSDKVersion);
    ToviBehaviour::SetInstance(core);
    // Set once the core is configured and registered, because GetToviConfig does nothing without
    // it.
    state.initialized = true;
}

void ToviInitialization::OnRuntimeInitialized() { GetToviConfig(); }

void ToviInitialization::GetToviConfig() {
    auto& state = ToviStatics::Current();
    if (!state.initialized || !state.autoInit) return;
    // The callback looks the core up again instead of capturing it, so a core replaced while the
    // request was in flight is not used.
    ToviCore::Instance().GetConfig([](const ConfigResponse& response) {
        auto& core = ToviCore::Instance();
        core.SetEnvironment(response.environment);
        // Init waits for the configuration, but a failed request also calls back with the
        // Production default, so an offline start still reaches the login.
        core.Init();
    });
}

void ToviInitialization::UseBackend(const std::string& root) {
    // The same root fills all eight roles, so one back-end answers for every service.
    DomainHelper::Current().SetBuildRoots(BuildRoots{root, root, root, root, root, root, root, root});
}

bool ToviInitialization::Initialized() { return ToviStatics::Current().initialized; }
bool ToviInitialization::AutoInit() { return ToviStatics::Current().autoInit; }

}  // namespace isle::sdk
