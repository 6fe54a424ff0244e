// The SDK core. Index: statics · lifecycle · clock · senders · configuration · login · relogin watcher.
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

// One exchange handed to a pool thread; the task polls `done` once per frame.
struct Exchange {
    std::atomic<bool> done{false};
    WebResponse response;
};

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

std::shared_ptr<Exchange> StartExchange(const std::shared_ptr<ToviSharedState>& shared, WebRequest request) {
    auto exchange = std::make_shared<Exchange>();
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

}  // namespace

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
    loginInFlight_ = 0;
    watcherRunning_ = false;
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
    auto exchange = StartExchange(shared_, std::move(web));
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

bool ToviBehaviour::SameSession(const LoginInfo& a, const LoginInfo& b) {
    // The stamp and the offset change with every record made; they do not make another device.
    LoginInfo x = a, y = b;
    x.loginDate = y.loginDate = 0;
    x.utcOffset = y.utcOffset;
    x.countryCode = y.countryCode;
    return x == y;
}

void ToviBehaviour::Init(LoginInfo loginInfo) {
    engine::Log::Info(CLS, "Tovi Environment: " + EnvironmentName(_environment));
    loginInfo.installChannel = GetInstallChannel();
    loginInfo.appId = Utils::Trim(loginInfo.appId);

    const bool sameSession = session_ != 0 && sessionEnvironment_ == _environment && _loginInfo &&
                             SameSession(*_loginInfo, loginInfo);
    _loginInfo = loginInfo;
    DomainHelper::SetDomain(_environment);
    _retryCount = _loginRetry > 0 ? _loginRetry : std::numeric_limits<int32_t>::max();

    if (sameSession && (IsLoggedIn() || loginInFlight_ != 0)) {
        // The same device in the same environment keeps its session.
    } else {
        if (!sameSession) {
            // A new session: answers and retries of the old one are dropped, and so is its token, which
            // belongs to another device or environment. Events wait for the new login.
            shared_->SetToken("");
            ++session_;
            sessionEnvironment_ = _environment;
            loginInFlight_ = 0;
            CancelInvoke("Login");
        }
        Login();
    }
    if (!watcherRunning_) {
        watcherRunning_ = true;
        StartCoroutine(ReloginWatcher());
    }
}

void ToviBehaviour::ScheduleLoginRetry() {
    Invoke("Login", LOGIN_RETRY_SECONDS, [this] { Login(); });
}

void ToviBehaviour::Login() {
    if (!_loginInfo) return;
    _loginInfo->appId = Utils::Trim(_loginInfo->appId);
    if (!_loginInfo->IsValid()) return;
    if (loginInFlight_ != 0) return;  // one attempt at a time; its answer decides what follows
    if (_retryCount <= 0) return;
    --_retryCount;

    auto& prefs = engine::Runtime::Current().prefs();
    _loginInfo->countryCode = prefs.GetString("CountryCode", "");
    const uint64_t session = session_;
    if (_loginInfo->countryCode.empty()) {
        loginInFlight_ = ++nextLoginId_;
        const uint64_t lookup = loginInFlight_;
        StartCoroutine(GetCountryCode([this, session, lookup](const std::string& code) {
            if (session != session_ || loginInFlight_ != lookup || !_loginInfo) return;
            loginInFlight_ = 0;
            _loginInfo->countryCode = code;
            auto& p = engine::Runtime::Current().prefs();
            p.SetString("CountryCode", code);
            p.Save();
            SendLogin(true, session);
        }));
        return;
    }
    SendLogin(false, session);
}

void ToviBehaviour::SendLogin(bool afterLookup, uint64_t session) {
    std::optional<RequestInfo> request;
    try {
        request.emplace(DomainHelper::Current().GetLoginUrl(GetRequestContentType()), "POST");
        GetRequestResolver().Resolve(*request, *_loginInfo);
    } catch (const std::exception& e) {
        LoginFailed(RequestError{500, e.what(), false}, afterLookup, session);
        return;
    }
    const uint64_t id = loginInFlight_ = ++nextLoginId_;
    auto onAnswer = [this, session, id](std::optional<LoginResponse> answer) {
        if (loginInFlight_ == id) loginInFlight_ = 0;
        if (session != session_) return;
        ProcessLoginInfo(answer);
    };
    auto onError = [this, session, id, afterLookup](const RequestError& error) {
        if (loginInFlight_ == id) loginInFlight_ = 0;
        if (session != session_) return;
        LoginFailed(error, afterLookup, session);
    };
    StartCoroutine(SendForeground(std::move(*request), SendKind::Plain, {}, false,
                                  MakeBodyHandler<std::optional<LoginResponse>>(onAnswer, {}), onError));
}

void ToviBehaviour::LoginFailed(const RequestError& error, bool afterLookup, uint64_t) {
    auto& hooks = ToviStatics::Current().hooks;
    if (!Utils::IsWebPlatform() && hooks.WriteFileSync && _loginInfo) hooks.WriteFileSync(GetApplicationFolder(), *_loginInfo);
    if (!afterLookup) {
        // Only the server's own 500 ends the budget; a client-side one is retried like any failure.
        if (error.code == 500 && error.fromServer) _retryCount = 0;
    } else if (AllowLogRuntime()) {
        engine::Log::Error(CLS, "Fail to login: " + std::to_string(error.code) + " " + error.text);
    }
    ScheduleLoginRetry();
}

engine::Task ToviBehaviour::GetCountryCode(std::function<void(const std::string&)> callback) {
    const std::string url = ToviStatics::Current().geoLocationUrl;
    if (url.empty()) {
        // The embedded stand-in for the lookup service: what the system locale tells.
        std::string code = Utils::CountryFromLocale(engine::Runtime::Current().device().systemLocale);
        if (code.empty()) {
            code = UNKNOWN_COUNTRY;
            engine::Log::Info(CLS, "GetCountryCode: no geolocation service and no region in the system locale; "
                                   "the country is \"unknown\"");
        }
        callback(code);
        co_return;
    }
    if (!Uri::Parse(url)) {
        engine::Log::Error(CLS, "GetCountryCode Error: the geolocation service's address is not a url");
        callback(std::string());
        co_return;
    }
    WebRequest web;
    web.url = url;
    web.timeoutSeconds = GetRequestTimeOut();
    auto exchange = StartExchange(shared_, std::move(web));
    // A named awaiter: GCC 12 destroys a co_await temporary twice when the task is stopped mid-wait.
    engine::WaitUntil answered{[exchange] { return exchange->done.load(); }};
    co_await answered;
    std::string code;
    const WebResponse& res = exchange->response;
    if (res.ok()) {
        try {
            code = nlohmann::json::parse(res.body).get<GeoInfo>().country;
        } catch (const std::exception&) {
            code.clear();
        }
    } else {
        engine::Log::Error(CLS, "GetCountryCode Error: " + res.error);
    }
    callback(code);
}

void ToviBehaviour::ProcessLoginInfo(const std::optional<LoginResponse>& loginResponse) {
    try {
        if (!loginResponse) throw std::runtime_error("no login answer");
        if (loginResponse->accessToken.empty()) {
            ScheduleLoginRetry();
            return;
        }
        std::string token = loginResponse->accessToken;
        std::erase(token, ' ');
        shared_->SetToken(token);
        const int64_t deviceMs = engine::Runtime::Current().clock().NowMs();
        _diffSecondWithServer = static_cast<double>(loginResponse->utcTime - DateTime::FromUnixMilliseconds(deviceMs).ticks) /
                                static_cast<double>(TICKS_PER_SECOND);
        shared_->shouldRelogin = false;
        _isTest = loginResponse->isTest;
        IsAllowTracking = loginResponse->allowTracking;
        UserId = loginResponse->userId;
        IsNewUser = loginResponse->isNew;
        if (loginResponse->createdAt > 0) _installDate = DateTime::FromTicks(loginResponse->createdAt);
        auto& statics = ToviStatics::Current();
        if (loginResponse->logBatchSize > 0) statics.constants.LogBatchSize = loginResponse->logBatchSize;
        if (loginResponse->delayTimeSendScore > 0) {
            statics.constants.DelayTimeSendScore = loginResponse->delayTimeSendScore;
        }
        if (loginResponse->delaySendTimePlay > 0) statics.constants.DelaySendTimePlay = loginResponse->delaySendTimePlay;
        if (statics.OnLoginSuccess.Count() > 0) statics.OnLoginSuccess.Invoke();  // throwing handlers are logged
        if (_isTest && statics.hooks.SendAppInfo) statics.hooks.SendAppInfo();
        if (statics.hooks.SetSDKVersion) statics.hooks.SetSDKVersion();
        if (AllowLogRuntime()) LogUtil::Log("Login success");
    } catch (const std::exception& e) {
        ScheduleLoginRetry();
        if (AllowLogRuntime()) LogUtil::LogException(e);
    }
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

// ---- relogin watcher ------------------------------------------------------------------------------

engine::Task ToviBehaviour::ReloginWatcher() {
    float backoff = 0;
    while (true) {
        if (!_loginInfo || !_loginInfo->IsValid()) {
            watcherRunning_ = false;
            co_return;
        }
        if (shared_->shouldRelogin.load() && loginInFlight_ == 0) {
            std::optional<RequestInfo> request;
            try {
                request.emplace(DomainHelper::Current().GetLoginUrl(GetRequestContentType()), "POST");
                GetRequestResolver().Resolve(*request, *_loginInfo);
            } catch (const std::exception& e) {
                engine::Log::Error(CLS, std::string("relogin: ") + e.what());
                request.reset();
            }
            if (request) {
                const uint64_t id = loginInFlight_ = ++nextLoginId_;
                const uint64_t session = session_;
                auto onAnswer = [this, id, session](std::optional<LoginResponse> answer) {
                    if (loginInFlight_ == id) loginInFlight_ = 0;
                    if (session == session_) ProcessLoginInfo(answer);
                };
                auto onError = [this, id](const RequestError&) {
                    if (loginInFlight_ == id) loginInFlight_ = 0;
                };
                engine::Task attempt = SendForeground(std::move(*request), SendKind::Plain, {}, false,
                                                      MakeBodyHandler<std::optional<LoginResponse>>(onAnswer, {}),
                                                      onError);
                co_await attempt;
            }
            // While the server keeps refusing, wait longer after each attempt.
            if (shared_->shouldRelogin.load()) {
                backoff = backoff <= 0 ? 1.0f : std::min(backoff * 2, RELOGIN_BACKOFF_MAX_SECONDS);
                co_await engine::WaitRealtime{backoff};
            } else {
                backoff = 0;
            }
        }
        co_await engine::WaitRealtime{RELOGIN_POLL_SECONDS};
    }
}

}  // namespace isle::sdk
