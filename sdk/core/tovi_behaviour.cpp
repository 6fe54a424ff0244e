// The SDK core. Index: exchanges · statics · lifecycle · clock · senders · configuration · login.
#include "sdk/core/tovi_behaviour.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/thread_pool.h"
#include "sdk/core/domain_helper.h"
#include "sdk/core/error_message.h"
#include "sdk/core/uri_extension.h"
#include "sdk/core/utils.h"

namespace isle::sdk {
namespace {

constexpr const char* CLS = "ToviBehaviour";

std::optional<ErrorMessage> ReadErrorMessage(const std::string& body) {
    if (body.empty()) return std::nullopt;
    try {
        auto j = nlohmann::json::parse(body);
        if (!j.is_object()) return std::nullopt;
        return j.get<ErrorMessage>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// ---- exchanges ------------------------------------------------------------------------------------

std::shared_ptr<WebExchange> WebExchange::Start(const std::shared_ptr<ToviSharedState>& shared, WebRequest request) {
    auto exchange = std::make_shared<WebExchange>();
    // A runtime that goes does not wait for the answer.
    // Weak: a client that keeps its requests must not keep the core's state alive.
    request.cancelled = [weak = std::weak_ptr(shared)] {
        auto s = weak.lock();
        return !s || s->foregroundStopped.load();
    };
    ToviStatics::Current().pool().Run([exchange, client = shared->webClient, request = std::move(request)] {
        try {
            exchange->response = client->Send(request);
        } catch (const std::exception& e) {
            exchange->response = WebResponse{};
            exchange->response.error = e.what();
        }
        exchange->done = true;
    });
    return exchange;
}

// ---- statics ----------------------------------------------------------------------------------------

ToviBehaviour* ToviBehaviour::GetInstance() {
    auto* statics = ToviStatics::TryCurrent();
    return statics ? statics->instance.get() : nullptr;
}

void ToviBehaviour::SetInstance(ToviBehaviour* core) { ToviStatics::Current().instance = core; }

std::optional<ConfigResponse> ToviBehaviour::GetCurrentConfig() { return ToviStatics::Current().currentConfig; }

std::string EncodeMultipart(const WWWForm& form, const std::string& boundary) {
    std::string body;
    for (const auto& f : form.fields) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + f.name + "\"";
        if (!f.fileName.empty()) body += "; filename=\"" + f.fileName + "\"\r\nContent-Type: " + f.mimeType;
        body += "\r\n\r\n" + f.value + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

std::string MultipartBoundary(const WWWForm& form) {
    for (uint64_t n = 0;; ++n) {
        std::string boundary = "isle-form-boundary-" + std::to_string(n);
        bool clash = false;
        for (const auto& f : form.fields) clash = clash || f.value.find(boundary) != std::string::npos;
        if (!clash) return boundary;
    }
}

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
    shared_->webClient = statics.webClient;
    shared_->clock = rt.clockPtr();
    shared_->reachability = &rt.reachability();
    shared_->packageName = Utils::GetPackageName(rt.device());

    StartCoroutine(TickCounter());
    sceneLoadedToken_ = rt.scenes().sceneLoaded.Subscribe([this](const std::string& scene) {
        try {
            if (auto& hook = ToviStatics::Current().hooks.CounterLogSceneActive) hook(scene);
        } catch (...) {
            // A failure of the scene hook never reaches the engine.
        }
    });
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
        _backgroundTaskRuner = hooks.CreateBackgroundRunner(*this, GetBackgroundInterval());
        if (_backgroundTaskRuner) _backgroundTaskRuner->Start();
    }
}

engine::Task ToviBehaviour::TickCounter() {
    while (true) {
        co_await engine::WaitRealtime{1.0f};
        ++timeCount_;
    }
}

void ToviBehaviour::FixedUpdate(float dt) {
    _timeSendScore += dt;
    const int32_t delay = ToviStatics::Current().constants.DelaySendTimePlay.load();
    if (delay <= 0) return;
    _timePlay += dt;
    if (_timePlay >= static_cast<float>(delay)) {
        if (auto& hook = ToviStatics::Current().hooks.TimePlayRealTimeLog) hook(_timePlay);
        _timePlay = 0;
    }
}

void ToviBehaviour::OnApplicationPause(bool paused) {
    auto& hooks = ToviStatics::Current().hooks;
    if (paused) {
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
    now.ticks += static_cast<int64_t>(_diffSecondWithServer * static_cast<double>(TICKS_PER_SECOND));
    return now;
}

bool ToviBehaviour::IsAllowSendScore() const {
    return _timeSendScore >= static_cast<float>(ToviStatics::Current().constants.DelayTimeSendScore.load());
}

// ---- senders ----------------------------------------------------------------------------------------

void ToviBehaviour::InvokeErrorCallback(const RequestInfo& requestInfo, int64_t statusCode, const std::string& error,
                                        const ErrorCallback& errorCallback) {
    RaiseError(requestInfo, RequestError{statusCode, error, false}, WrapError(errorCallback));
}

void ToviBehaviour::RaiseError(const RequestInfo& requestInfo, const RequestError& error,
                               const ErrorHandler& onError) {
    auto& ev = ToviStatics::Current().OnApiError;
    if (ev.Count() > 0) ev.Invoke(requestInfo.GetApiUrl(), error.code, error.text);
    if (!onError) return;
    try {
        onError(error);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("error callback threw: ") + e.what());
    }
}

ToviBehaviour::ErrorHandler ToviBehaviour::WrapError(ErrorCallback error) {
    if (!error) return {};
    return [error = std::move(error)](const RequestError& e) { error(e.code, e.text); };
}

engine::Task ToviBehaviour::SendForeground(RequestInfo requestInfo, SendKind kind, std::string multipartBoundary,
                                           bool forceAuthen, BodyHandler onBody, ErrorHandler onError) {
    auto& rt = engine::Runtime::Current();
    if (rt.reachability().Get() == engine::NetworkReachability::NotReachable) {
        RaiseError(requestInfo, {504, "Network is not available", false}, onError);
        co_return;
    }
    const std::string token = shared_->GetToken();
    if (forceAuthen && token.empty()) {
        RaiseError(requestInfo, {403, kind == SendKind::Plain ? "Tovi is not Init" : "Not Logged", false}, onError);
        co_return;
    }
    requestInfo.SetTimeout(GetRequestTimeOut());
    WebRequest web;
    web.url = requestInfo.GetApiUrl();
    web.method = requestInfo.method();
    web.body = requestInfo.bodyRaw();
    web.timeoutSeconds = requestInfo.timeout();
    if (kind == SendKind::Plain) {
        web.headers = requestInfo.ForegroundHeaders(token, shared_->packageName);
    } else {
        web.method = "POST";
        if (!token.empty()) web.headers.emplace_back("Authorization", "Bearer " + token);
        web.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + multipartBoundary);
    }
    auto exchange = WebExchange::Start(shared_, std::move(web));
    // A named awaiter: GCC 12 destroys a co_await temporary twice when the task is stopped mid-wait.
    engine::WaitUntil answered{[exchange] { return exchange->done.load(); }};
    co_await answered;

    const WebResponse& res = exchange->response;
    try {
        LogUtil::LogRequestInfo(AllowLogRuntime(), requestInfo, res.status);
        if (res.ok()) {
            if (onBody) onBody(requestInfo, res.body);
            co_return;
        }
        if (!res.answered && kind == SendKind::Plain) {
            RaiseError(requestInfo, {502, "Connection Error", false}, onError);
            co_return;
        }
        const int64_t status = res.status;
        const std::optional<ErrorMessage> message = ReadErrorMessage(res.body);
        if (status == 401) {
            shared_->SetToken("");
            if (kind == SendKind::Plain) RaiseError(requestInfo, {401, "Unauthorized", true}, onError);
            Login();
        } else if (status == StatusCode::Maintain && kind == SendKind::Plain) {
            shared_->SetToken("");
            const std::string text = message ? message->Message : std::string();
            auto& ev = ToviStatics::Current().OnMaintain;
            if (ev.Count() > 0) ev.Invoke(text);
            RaiseError(requestInfo, {StatusCode::Maintain, text, true}, onError);
        } else {
            const std::string text = message ? message->Message : res.error;
            RaiseError(requestInfo, {status, text, res.answered}, onError);
            engine::Log::Error(CLS, text);
        }
    } catch (const std::exception& e) {
        RaiseError(requestInfo, {500, e.what(), false}, onError);
        if (AllowLogRuntime()) LogUtil::LogException(e);
    }
}

std::pair<bool, int64_t> ToviBehaviour::SendRequestAsync(RequestInfo& requestInfo,
                                                         std::function<void()> errorCallback, bool forceLogin) {
    return SendRequestAsync(shared_, requestInfo, std::move(errorCallback), forceLogin);
}

std::pair<bool, int64_t> ToviBehaviour::SendRequestAsync(const std::shared_ptr<ToviSharedState>& shared,
                                                         RequestInfo& requestInfo,
                                                         std::function<void()> errorCallback, bool forceLogin,
                                                         bool* answered) {
    auto fail = [&] {
        if (errorCallback) errorCallback();
    };
    if (answered) *answered = false;
    try {
        if (shared->reachability &&
            shared->reachability->Get() == engine::NetworkReachability::NotReachable) {
            fail();
            return {false, 502};
        }
        const std::string token = shared->GetToken();
        if (forceLogin && token.empty()) {
            fail();
            return {false, 401};
        }
        requestInfo.SetTimeout(std::max<int>(shared->requestTimeOut.load(), BACKGROUND_TIMEOUT_SECONDS));
        WebRequest web;
        web.url = requestInfo.GetApiUrl();
        web.method = requestInfo.method();
        web.body = requestInfo.bodyRaw();
        web.timeoutSeconds = requestInfo.timeout();
        web.headers = requestInfo.BackgroundHeaders(token, shared->packageName);
        web.cancelled = [weak = std::weak_ptr(shared)] {
            auto s = weak.lock();
            return !s || s->backgroundStopped.load();
        };
        WebResponse res = shared->backgroundStopped.load() ? WebResponse{} : shared->webClient->Send(web);
        if (!res.answered) {
            // Unreachable, timed out or abandoned at quit: a connection error, not a failure of the
            // device, so a caller that counts 500 as delivered keeps what it sent.
            LogUtil::LogRequestInfo(shared->logRuntime.load(), requestInfo, 0);
            fail();
            return {false, 502};
        }
        if (answered) *answered = true;
        LogUtil::LogRequestInfo(shared->logRuntime.load(), requestInfo, res.status);
        if (res.ok()) {
            if (requestInfo.callback()) requestInfo.callback()(res.body);
            return {true, res.status};
        }
        if (res.status == 401) {
            const int64_t now = shared->clock ? shared->clock->NowMs() : 0;
            int64_t last = shared->loginTimestampMs.load();
            // At most one relogin request per 5 s, even with several senders at once.
            if (now - last > 5000 && shared->loginTimestampMs.compare_exchange_strong(last, now)) {
                shared->shouldRelogin = true;
            }
            fail();
            return {false, 401};
        }
        LogUtil::LogError(res.reasonPhrase);
        fail();
        return {false, res.status};
    } catch (const std::exception& e) {
        LogUtil::LogRequestInfo(shared->logRuntime.load(), requestInfo, 0);
        fail();
        if (shared->logRuntime.load()) LogUtil::LogException(e);
        return {false, 500};
    }
}

// ---- configuration ----------------------------------------------------------------------------------

void ToviBehaviour::SetEnvironment(Environment environment) {
    _environment = environment;
    DomainHelper::SetDomain(environment);
}

void ToviBehaviour::ApplyDefaultConfig(const std::function<void(const ConfigResponse&)>& onSuccess,
                                       bool emptyData, bool& successCalled) {
    ConfigResponse config;
    if (emptyData) config.data = std::string();
    SetEnvironment(Environment::Production);
    auto& statics = ToviStatics::Current();
    statics.OnGetConfig.Invoke(config.Clone());
    if (onSuccess && !successCalled) {
        successCalled = true;
        try {
            onSuccess(config);
        } catch (const std::exception& e) {
            engine::Log::Error(CLS, std::string("GetConfig callback threw: ") + e.what());
        }
    }
    statics.currentConfig = config;
}

void ToviBehaviour::GetConfig(std::function<void(const ConfigResponse&)> onSuccess, const std::string& deviceId) {
    _loginInfo = GetLoginInfo(_appId);
    if (!deviceId.empty()) _loginInfo->deviceId = deviceId;
    auto successCalled = std::make_shared<bool>(false);
    auto& rt = engine::Runtime::Current();
    const std::string url = DomainHelper::GetConfigUrl() + UriExtension::BuildQuery({
                                                               {"appId", _loginInfo->appId},
                                                               {"deviceId", _loginInfo->deviceId},
                                                               {"platform", std::to_string(_loginInfo->os)},
                                                           });
    if (rt.reachability().Get() == engine::NetworkReachability::NotReachable) {
        ApplyDefaultConfig(onSuccess, false, *successCalled);
        return;
    }
    std::optional<RequestInfo> request;
    try {
        request.emplace(url, "GET");
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("GetConfig Error2: ") + e.what());
        ApplyDefaultConfig(onSuccess, true, *successCalled);
        return;
    }
    auto onText = [this, onSuccess, successCalled](std::string text) {
        try {
            auto response = nlohmann::json::parse(text).get<ConfigResponse>();
            SetEnvironment(response.environment);
            _enableLogError = response.enableLogError;
            if (response.domains) DomainHelper::SetDomain(*response.domains);
            SetBackgroundInterval(response.backgroundInterval);
            SetBackgroundIntervalMax(response.backgroundIntervalMax);
            if (_backgroundTaskRuner) _backgroundTaskRuner->SetDelay(response.backgroundInterval);
            auto& statics = ToviStatics::Current();
            statics.OnGetConfig.Invoke(response.Clone());
            *successCalled = true;
            if (onSuccess) {
                try {
                    onSuccess(response);
                } catch (const std::exception& e) {
                    // Called once: a throwing callback is not called again with the default.
                    engine::Log::Error(CLS, std::string("GetConfig callback threw: ") + e.what());
                }
            }
            statics.currentConfig = response;
        } catch (const std::exception& e) {
            engine::Log::Error(CLS, std::string("GetConfig Error2: ") + e.what());
            ApplyDefaultConfig(onSuccess, true, *successCalled);
        }
    };
    auto onError = [this, onSuccess, successCalled](int64_t, const std::string&) {
        ApplyDefaultConfig(onSuccess, false, *successCalled);
    };
    StartCoroutine(SendRequest<std::string>(std::move(*request), onText, onError, false));
}

// ---- login --------------------------------------------------------------------------------------------

LoginInfo ToviBehaviour::GetLoginInfo() {
    if (!_loginInfo) _loginInfo = GetLoginInfo(_appId);
    _loginInfo->userClassify = _userClassify;
    return *_loginInfo;
}

void ToviBehaviour::Init() {
    _toviSdkVersion = GetToviSDKVersion();
    Init(GetLoginInfo());
}

void ToviBehaviour::Init(const std::string& deviceId) {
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
    if (!_userClassify.empty()) {
        LogUtil::LogError("UserClassify is set only once");
        return;
    }
    _userClassify = userClassify;
}

void ToviBehaviour::SetInstallChannel(const std::string& installChannel) {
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
    if (channel.empty()) {
        channel = engine::Runtime::Current().prefs().GetString("tovi_install_channel", "");
        shared_->SetInstallChannel(channel);
    }
    return channel;
}

}  // namespace isle::sdk
