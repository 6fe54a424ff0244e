// The SDK core. Index: statics · lifecycle · clock · senders · configuration · login.
#include "sdk/core/tovi_behaviour.h"

#include <algorithm>
#include <limits>

#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/clients/tovi_app.h"
#include "sdk/core/domain_helper.h"
#include "sdk/core/uri_extension.h"
#include "sdk/core/utils.h"

namespace isle::sdk {
namespace {

// Runs the central SDK component: engine callbacks drive its lifecycle, while login, configuration
// and sending are passed on to member objects and the transport. WakeBehaviour fills the shared
// state and registers the instance, Start creates the background runner, and quitting or
// destruction sets stop flags and asks the runner to stop. Optional features are reached through
// hooks in ToviStatics, and an unset hook is skipped. The last part looks for an attribution id
// through delayed calls, with a limit on the retries.
constexpr const char* CLS = "ToviBehaviour";

}  // namespace

// ---- statics ----------------------------------------------------------------------------------------

ToviBehaviour* ToviBehaviour::GetInstance() {
    // Null is a normal answer: it means that there are no statics or that no core is registered.
    auto* statics = ToviStatics::TryCurrent();
    return statics ? statics->instance.get() : nullptr;
}

// Replaces whatever is registered, unlike WakeBehaviour, which keeps an instance already there.
void ToviBehaviour::SetInstance(ToviBehaviour* core) { ToviStatics::Current().instance = core; }

std::optional<ConfigResponse> ToviBehaviour::GetCurrentConfig() { return ToviStatics::Current().currentConfig; }

// ---- lifecycle --------------------------------------------------------------------------------------

ToviBehaviour::ToviBehaviour() : shared_(std::make_shared<ToviSharedState>()) {
    // The last background relogin request lies a day back, so the first 401 asks at once.
    shared_->loginTimestampMs = std::numeric_limits<int64_t>::min() / 2;
}

ToviBehaviour::~ToviBehaviour() = default;

void ToviBehaviour::Awake() { WakeBehaviour(); }

void ToviBehaviour::WakeBehaviour() {
    auto& rt = engine::Runtime::Current();
    auto& statics = ToviStatics::Current();
    // SendRequestAsync hands shared_ to the transport, so the client, clock and the rest are put
    // there at wake-up, ahead of the first send.
    shared_->webClient = statics.webClient;
    shared_->clock = rt.clockPtr();
    shared_->reachability = &rt.reachability();
    shared_->packageName = Utils::GetPackageName(rt.device());

    StartCoroutine(TickCounter());
    // The handler captures this, so the token is kept for OnDestroy to unsubscribe with; otherwise
    // a later scene load would call into a destroyed core.
    sceneLoadedToken_ = rt.scenes().sceneLoaded.Subscribe([this](const std::string& scene) {
        try {
            if (auto& hook = ToviStatics::Current().hooks.CounterLogSceneActive) hook(scene);
        } catch (...) {
            // A failure of the scene hook never reaches the engine.
        }
    });
    // Tells OnDestroy that the token is real, as a core may be destroyed without ever waking.
    sceneHookSet_ = true;
    if (!statics.instance) statics.instance = this;
    _responseResolver = std::make_unique<ResponseResolver>(GetResponseResolver());
    DomainHelper::SetDomain(_environment);
    shared_->applicationFolder = rt.files().root().string();
    GetInstallChannel();  // the stored channel, for the first pages
}

void ToviBehaviour::Start() {
    auto& hooks = ToviStatics::Current().hooks;
    if (hooks.LoadTrackers) hooks.LoadTrackers();
    if (hooks.RecoverSpillFiles && !Utils::IsWebPlatform()) hooks.RecoverSpillFiles(GetApplicationFolder());
    if (hooks.CreateBackgroundRunner) {
        // The hook may return null; the pointer then stays empty and the stop paths skip it.
        _backgroundTaskRuner = hooks.CreateBackgroundRunner(*this, GetBackgroundInterval());
        if (_backgroundTaskRuner) _backgroundTaskRuner->Start();
    }
}

// Has no end of its own: each pass waits one real second and adds one to timeCount_, until the
// component's tasks are stopped.
engine::Task ToviBehaviour::TickCounter() {
    while (true) {
        co_await engine::WaitRealtime{1.0f};
        ++timeCount_;
    }
}

void ToviBehaviour::FixedUpdate(float dt) {
    // Advances before the early return below, because IsAllowSendScore depends on it even when
    // play-time logging is off.
    _timeSendScore += dt;
    const int32_t delay = ToviStatics::Current().constants.DelaySendTimePlay.load();
    // Zero or less turns play-time logging off; the time gathered so far is kept, not cleared.
    if (delay <= 0) return;
    _timePlay += dt;
    if (_timePlay >= static_cast<float>(delay)) {
        if (auto& hook = ToviStatics::Current().hooks.TimePlayRealTimeLog) hook(_timePlay);
        // The hook gets the time gathered, not the delay, and the overshoot is not carried over.
        // With a delay of 1 and steps of 0.4, it fires on the third step with about 1.2 and
        // counting restarts at 0.
        _timePlay = 0;
    }
}

void ToviBehaviour::OnApplicationPause(bool paused) {
    auto& hooks = ToviStatics::Current().hooks;
    if (paused) {
        // Logged before the queue is saved, so that an event this hook may add can still reach the
        // file.
        if (hooks.SessionTimeLog) hooks.SessionTimeLog(IsNewUser);
        if (hooks.SaveEventQueueToFileSync) hooks.SaveEventQueueToFileSync();
    }
    if (hooks.PauseTrackers) hooks.PauseTrackers(paused);
    if (!paused) OnResume();
}

void ToviBehaviour::OnApplicationQuit() {
    auto& hooks = ToviStatics::Current().hooks;
    if (hooks.SaveTrackers) hooks.SaveTrackers();
    if (hooks.SessionTimeLog) hooks.SessionTimeLog(IsNewUser);
    if (_backgroundTaskRuner && !Utils::IsWebPlatform()) StopBackground();
}

// Can be reached from OnApplicationQuit and again from OnDestroy; runnerStopped_ keeps RequestStop
// to one call. The shared flag is set even without a runner, and before the runner is asked to
// stop.
void ToviBehaviour::StopBackground() {
    shared_->backgroundStopped = true;
    if (_backgroundTaskRuner && !runnerStopped_) _backgroundTaskRuner->RequestStop();
    runnerStopped_ = true;
}

void ToviBehaviour::OnDisable() {
    // Tasks of a disabled component are stopped, the login under way and the watcher with them.
    login_.Stop();
}

void ToviBehaviour::OnDestroy() {
    // The runtime may already be gone at this point, and then there is no event left to
    // unsubscribe from.
    auto* rt = engine::Runtime::TryCurrent();
    if (rt && sceneHookSet_) rt->scenes().sceneLoaded.Unsubscribe(sceneLoadedToken_);
    sceneHookSet_ = false;
    shared_->foregroundStopped = true;
    StopBackground();
}

int ToviBehaviour::GetTotalTimePlay() const {
    auto& hook = ToviStatics::Current().hooks.GetTotalTimePlay;
    return hook ? hook() : 0;
}

void ToviBehaviour::OnPause() {
    if (auto& hook = ToviStatics::Current().hooks.SessionTimeLog) hook(IsNewUser);
}

void ToviBehaviour::OnResume() {
    if (auto& hook = ToviStatics::Current().hooks.SessionTimeRestart) hook();
}

// Separate from the overload taking a bool: this one and OnApplicationResume only set and clear
// the ad pause mark.
void ToviBehaviour::OnApplicationPause() {
    if (auto& hook = ToviStatics::Current().hooks.AdPauseMark) hook(true);
}

void ToviBehaviour::OnApplicationResume() {
    if (auto& hook = ToviStatics::Current().hooks.AdPauseMark) hook(false);
}

// ---- clock ------------------------------------------------------------------------------------------

DateTime ToviBehaviour::GetServerUtcTime() const {
    const int64_t deviceMs = engine::Runtime::Current().clock().NowMs();
    DateTime now = DateTime::FromUnixMilliseconds(deviceMs);
    // The product is taken in double and cut to whole ticks afterwards, so a difference of 1.5
    // adds one and a half seconds; a negative one moves the time back.
    now.ticks += static_cast<int64_t>(_diffSecondWithServer * static_cast<double>(TICKS_PER_SECOND));
    return now;
}

// Only compares and resets nothing, so asking repeatedly does not restart the wait.
bool ToviBehaviour::IsAllowSendScore() const {
    return _timeSendScore >= static_cast<float>(ToviStatics::Current().constants.DelayTimeSendScore.load());
}

// ---- senders ----------------------------------------------------------------------------------------

void ToviBehaviour::InvokeErrorCallback(const RequestInfo& requestInfo, int64_t statusCode, const std::string& error,
                                        const ErrorCallback& errorCallback) {
    transport_.RaiseError(requestInfo, RequestError{statusCode, error, false}, ToviTransport::WrapError(errorCallback));
}

std::pair<bool, int64_t> ToviBehaviour::SendRequestAsync(RequestInfo& requestInfo,
                                                         std::function<void()> errorCallback, bool forceLogin) {
    // Passes shared_ rather than this, so the transport gets the state it needs without a
    // reference to the core.
    return ToviTransport::SendAsync(shared_, requestInfo, std::move(errorCallback), forceLogin);
}


// ---- configuration ----------------------------------------------------------------------------------

void ToviBehaviour::SetEnvironment(Environment environment) {
    // Stored as well as applied, because WakeBehaviour sets the domain from _environment and would
    // otherwise bring back the earlier one.
    _environment = environment;
    DomainHelper::SetDomain(environment);
}

void ToviBehaviour::GetConfig(std::function<void(const ConfigResponse&)> onSuccess, const std::string& deviceId) {
    config_.GetConfig(std::move(onSuccess), deviceId);
}

// ---- login --------------------------------------------------------------------------------------------

LoginInfo ToviBehaviour::GetLoginInfo() {
    if (!_loginInfo) _loginInfo = GetLoginInfo(_appId);
    // Refreshed on each call, since SetUserClassify may run after the info was cached.
    _loginInfo->userClassify = _userClassify;
    return *_loginInfo;
}

void ToviBehaviour::Init() {
    _toviSdkVersion = GetToviSDKVersion();
    Init(GetLoginInfo());
}

void ToviBehaviour::Init(const std::string& deviceId) {
    // Builds a fresh info instead of taking _loginInfo, so the given device id does not end up in
    // the cached copy.
    LoginInfo info = GetLoginInfo(_appId);
    info.deviceId = deviceId;
    info.userClassify = _userClassify;
    _toviSdkVersion = GetToviSDKVersion();
    Init(std::move(info));
}

void ToviBehaviour::Init(LoginInfo loginInfo) { login_.Init(std::move(loginInfo)); }
void ToviBehaviour::Login() { login_.Login(); }
void ToviBehaviour::ProcessLoginInfo(const std::optional<LoginResponse>& loginResponse) {
    login_.ProcessLoginInfo(loginResponse);
}

void ToviBehaviour::SetUserClassify(const std::string& userClassify) {
    // The first non-empty value stays; passing an empty string before that leaves the slot open.
    if (!_userClassify.empty()) {
        LogUtil::LogError("UserClassify is set only once");
        return;
    }
    _userClassify = userClassify;
}

void ToviBehaviour::SetInstallChannel(const std::string& installChannel) {
    // An empty value must not wipe a channel that is already stored.
    if (installChannel.empty()) return;
    shared_->SetInstallChannel(installChannel);
    auto& prefs = engine::Runtime::Current().prefs();
    prefs.SetString("tovi_install_channel", installChannel);
    if (IsLoggedIn()) {
        if (auto& hook = ToviStatics::Current().hooks.UpdateInstallChannel) hook(installChannel, _userClassify);
    }
}

std::string ToviBehaviour::GetInstallChannel() {
    std::string channel = shared_->GetInstallChannel();
    // Falls back to the stored preference and copies it into shared_, which is why WakeBehaviour
    // calls this and ignores the result. With nothing stored, the next call looks again.
    if (channel.empty()) {
        channel = engine::Runtime::Current().prefs().GetString("tovi_install_channel", "");
        shared_->SetInstallChannel(channel);
    }
    return channel;
}

// ---- outside SDKs and the attribution id ----------------------------------------------------------

void ToviBehaviour::SetAdjustInfo(const AdjustInfo& adjustInfo) {
    auto& app = AppStatics::Current();
    app.sdkVersion.adjustSdk = adjustInfo.sdkVersion;
    app.appInfo.SetAdjustInfo(adjustInfo);
}

void ToviBehaviour::SetIronSourceInfo(const IronSourceInfo& ironSourceInfo) {
    auto& app = AppStatics::Current();
    app.sdkVersion.ironSourceSdk = ironSourceInfo.sdkVersion;
    app.appInfo.SetIronSourceInfo(ironSourceInfo);
}

void ToviBehaviour::SetMAXInfo(const MAXInfo& maxInfo) {
    auto& app = AppStatics::Current();
    app.sdkVersion.maxSdk = maxInfo.sdkVersion;
    app.appInfo.SetMAXInfo(maxInfo);
}

void ToviBehaviour::SetAdmobInfo(const AdmobInfo& admobInfo, const std::string& versionSdk) {
    auto& app = AppStatics::Current();
    app.sdkVersion.admobSdk = versionSdk;
    app.appInfo.SetAdmobInfo(admobInfo);
}

void ToviBehaviour::SetFacebookInfo(const FacebookInfo& facebookInfo, const std::string& versionSdk) {
    auto& app = AppStatics::Current();
    app.sdkVersion.facebookSdk = versionSdk;
    app.appInfo.SetFacebookInfo(facebookInfo);
}

void ToviBehaviour::SendAppInfo() {
    if (!_isTest) return;
    if (auto& hook = ToviStatics::Current().hooks.SendAppInfo) hook();
}

namespace {
constexpr const char* INVOKE_ADJUST = "InvokeGetAdjustId";
}  // namespace

void ToviBehaviour::SetFunctionGetAdjustId(GetAdjustIdFunc getAdjustIdFunc) {
    _getAdjustIdFunc = std::move(getAdjustIdFunc);
    Invoke(INVOKE_ADJUST, ADJUST_INVOKE_SECONDS, [this] { InvokeGetAdjustId(); });
}

void ToviBehaviour::SetFunctionGetAdjustId(GetAdjustId2Func getAdjustId2Func) {
    _getAdjustIdFunc2 = std::move(getAdjustId2Func);
    Invoke(INVOKE_ADJUST, ADJUST_INVOKE_SECONDS, [this] { InvokeGetAdjustId(); });
}

std::string ToviBehaviour::GetAdjustId() {
    // No function, or one that throws a std::exception, yields an empty string, which
    // InvokeGetAdjustId takes as no id yet.
    if (!_getAdjustIdFunc) return "";
    try {
        return _getAdjustIdFunc();
    } catch (const std::exception& e) {
        LogUtil::LogException(e);
        return "";
    }
}

std::string ToviBehaviour::GetToviId() { return _toviId.empty() ? GetAdjustId() : _toviId; }

// One pass of the id search: an id already available ends it, otherwise the callback function is
// asked or, without one, another pass is scheduled.
void ToviBehaviour::InvokeGetAdjustId() {
    const std::string id = GetToviId();
    if (!id.empty()) {
        if (IsLoggedIn()) {
            if (auto& hook = ToviStatics::Current().hooks.SetToviIdProperty) hook(id);
        }
        return;
    }
    // Copied into the callback below, which may run after this method has returned.
    auto retry = [this] {
        ++_retryAdjustCount;
        // The limit itself still counts: if it were 3, counts 1 to 3 would schedule another pass
        // and 4 would end the search.
        if (RETRY_ADJUST_NUM >= _retryAdjustCount) {
            Invoke(INVOKE_ADJUST, ADJUST_INVOKE_SECONDS, [this] { InvokeGetAdjustId(); });
        }
    };
    if (!_getAdjustIdFunc2) return retry();
    try {
        // The answer may come after this core is gone; it then has nobody to tell.
        _getAdjustIdFunc2([this, retry](const std::string& answer) {
            // Only the address is compared before this return; no member may be touched until the
            // core is known to be the registered one.
            if (ToviStatics::Current().instance.get() != this) return;
            _toviId = answer;
            // The answer is not reported here: the next pass finds it through GetToviId, and an
            // empty one just uses up a try.
            retry();
        });
    } catch (const std::exception& e) {
        LogUtil::LogException(e);
        retry();
    }
}

}  // namespace isle::sdk
