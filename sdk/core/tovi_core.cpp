// The concrete core and the SDK's bootstrap.
#include "sdk/core/tovi_core.h"

#include "sdk/analytics/tovi_analytics_hooks.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/core/domain_helper.h"
#include "sdk/core/utils.h"

namespace isle::sdk {
namespace {

constexpr const char* CLS = "ToviCore";

struct ToviCoreStatics {
    engine::Ref<ToviCore> instance;
    bool serializerRegistered = false;
};

struct ToviInitState {
    bool _initialized = false;
    bool autoInit = true;
    bool loaded = false;
    std::optional<sdk::ToviSettings> _toviSettings;
};

ToviCoreStatics& CoreStatics() { return engine::Runtime::Current().Get<ToviCoreStatics>(); }
ToviInitState& InitState() { return engine::Runtime::Current().Get<ToviInitState>(); }

std::string Trim(const std::string& s) {
    const char* blanks = " \t\r\n\v\f";
    auto b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

}  // namespace

ToviCore::ToviCore() : responseResolver(std::make_unique<ToviResponseResolver>(ToviStatics::Current().constants)) {}

ToviCore& ToviCore::Instance() {
    auto& statics = CoreStatics();
    if (statics.instance) return *statics.instance;
    engine::Log::Error(CLS, "Tovi is NOT set up!!! Please drag ToviObject to the scene and fill in appId");
    auto* go = engine::GameObject::Create("Tovi Decoy");
    auto* core = go->AddComponent<ToviCore>();
    core->isDecoy = true;
    if (!statics.instance) statics.instance = core;
    return *statics.instance;
}

void ToviCore::Initialize() { CoreStatics().serializerRegistered = true; }
bool ToviCore::SerializerRegistered() { return CoreStatics().serializerRegistered; }

void ToviCore::Awake() {
    auto& statics = CoreStatics();
    if (!statics.instance) {
        statics.instance = this;
        engine::GameObject::DontDestroyOnLoad(&gameObject());
    } else if (statics.instance->isDecoy) {
        engine::GameObject::Destroy(&statics.instance->gameObject());
        statics.instance = this;
        engine::GameObject::DontDestroyOnLoad(&gameObject());
    } else if (statics.instance.get() != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    if (isDecoy) return;
    SetRequestContentType(RequestContentType::MessagePack);
    WakeBehaviour();
}

LoginInfo ToviCore::GetLoginInfo(const std::string& appId) {
    auto& rt = engine::Runtime::Current();
    const auto& d = rt.device();
    LoginInfo info;
    info.appId = Trim(appId);
    info.deviceId = d.deviceUniqueIdentifier;
    info.version = d.appVersion;
    info.os = static_cast<int32_t>(Platform::ANDROID);
    info.pkName = d.identifier;
    info.sdkVersion = TOVI_SDK_VERSION;
    info.deviceName = d.deviceName;
    info.deviceModel = d.deviceModel;
    info.deviceType = d.deviceType;
    info.operatingSystemFamily = d.operatingSystemFamily;
    info.processorType = d.processorType;
    info.processorCount = d.processorCount;
    info.systemMemorySize = d.systemMemorySize;
    info.loginDate = DateTime::FromUnixMilliseconds(rt.clock().NowMs()).ticks;
    info.utcOffset = Utils::UtcOffsetString(d.utcOffsetMinutes);
    return info;
}

// ---- bootstrap ----------------------------------------------------------------------------------------

const std::optional<sdk::ToviSettings>& ToviInitialization::ToviSettings() {
    auto& state = InitState();
    if (!state._toviSettings) state._toviSettings = sdk::ToviSettings::LoadSettings();
    return state._toviSettings;
}

void ToviInitialization::LoadSettings() {
    auto& state = InitState();
    const auto& settings = ToviSettings();
    if (!settings) {
        engine::Log::Error("ToviInitialization", "Tovi Setting is not created");
        state._initialized = false;
        return;
    }
    if (Trim(settings->appId).empty()) {
        engine::Log::Error("ToviInitialization", "Tovi AppId is null or empty");
        return;
    }
    state.autoInit = settings->autoInit;

    auto& roots = DomainHelper::Current();
    // With no roots in the settings the game serves every role from its in-process back-end
    // (UseBackend), before or after this.
    if (settings->HasBuildRoots()) roots.SetBuildRoots(settings->GetBuildRoots());
    for (const auto& host : settings->allowedHosts) roots.AllowHost(host);
    ToviStatics::Current().geoLocationUrl = settings->geoLocationUrl;

    ToviAnalyticsHooks::Install();
    auto* go = engine::GameObject::Create("ToviObject");
    auto* core = go->AddComponent<ToviCore>();
    core->SetAppId(settings->appId);
    core->SetLogRuntime(settings->logRuntime);
    core->SetRequestTimeOut(settings->requestTimeOut);
    core->SetBackgroundInterval(settings->backgroundInterval);
    core->SetBackgroundIntervalMax(settings->backgroundIntervalMax);
    core->SetFirebaseInfo(settings->firebaseSDKVersion);
    ToviBehaviour::SetInstance(core);
    state._initialized = true;
}

void ToviInitialization::OnRuntimeInitialized() { GetToviConfig(); }

void ToviInitialization::GetToviConfig() {
    auto& state = InitState();
    if (!state._initialized || !state.autoInit) return;
    ToviCore::Instance().GetConfig([](const ConfigResponse& response) {
        auto& core = ToviCore::Instance();
        core.SetEnvironment(response.environment);
        core.Init();
    });
}

void ToviInitialization::UseBackend(const std::string& root) {
    DomainHelper::Current().SetBuildRoots(BuildRoots{root, root, root, root, root, root, root, root});
}

bool ToviInitialization::Initialized() { return InitState()._initialized; }
bool ToviInitialization::AutoInit() { return InitState().autoInit; }

}  // namespace isle::sdk
