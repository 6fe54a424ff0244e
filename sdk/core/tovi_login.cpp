// Login and relogin of the core. Index: session start · attempts within the budget · country-code
// lookup · the answer · relogin watcher.
#include "sdk/core/tovi_login.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/bounded_json.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/core/domain_helper.h"
#include "sdk/core/tovi_behaviour.h"
#include "sdk/core/uri_extension.h"
#include "sdk/core/utils.h"

namespace isle::sdk {
namespace {
constexpr const char* CLS = "ToviBehaviour";  // the core's name in log lines, as before the split
}

void ToviLogin::Stop() {
    loginInFlight_ = 0;
    watcherRunning_ = false;
}

bool ToviLogin::SameSession(const LoginInfo& a, const LoginInfo& b) {
    // The stamp and the offset change with every record made; they do not make another device.
    LoginInfo x = a, y = b;
    x.loginDate = y.loginDate = 0;
    x.utcOffset = y.utcOffset;
    x.countryCode = y.countryCode;
    return x == y;
}

void ToviLogin::Init(LoginInfo loginInfo) {
    engine::Log::Info(CLS, "Tovi Environment: " + EnvironmentName(core_._environment));
    loginInfo.installChannel = core_.GetInstallChannel();
    loginInfo.appId = Utils::Trim(loginInfo.appId);

    const bool sameSession = session_ != 0 && sessionEnvironment_ == core_._environment && core_._loginInfo &&
                             SameSession(*core_._loginInfo, loginInfo);
    core_._loginInfo = loginInfo;
    DomainHelper::SetDomain(core_._environment);
    retryCount_ = core_._loginRetry > 0 ? core_._loginRetry : std::numeric_limits<int32_t>::max();

    if (sameSession && (core_.IsLoggedIn() || loginInFlight_ != 0)) {
        // The same device in the same environment keeps its session.
    } else {
        if (!sameSession) {
            // A new session: answers and retries of the old one are dropped, and so is its token, which
            // belongs to another device or environment. Events wait for the new login.
            core_.shared_->SetToken("");
            ++session_;
            sessionEnvironment_ = core_._environment;
            loginInFlight_ = 0;
            core_.CancelInvoke("Login");
        }
        Login();
    }
    if (!watcherRunning_) {
        watcherRunning_ = true;
        core_.StartCoroutine(ReloginWatcher());
    }
}

void ToviLogin::ScheduleLoginRetry() {
    core_.Invoke("Login", ToviBehaviour::LOGIN_RETRY_SECONDS, [this] { Login(); });
}

void ToviLogin::Login() {
    if (!core_._loginInfo) return;
    core_._loginInfo->appId = Utils::Trim(core_._loginInfo->appId);
    if (!core_._loginInfo->IsValid()) return;
    if (loginInFlight_ != 0) return;  // one attempt at a time; its answer decides what follows
    if (retryCount_ <= 0) return;
    --retryCount_;

    auto& prefs = engine::Runtime::Current().prefs();
    core_._loginInfo->countryCode = prefs.GetString("CountryCode", "");
    const uint64_t session = session_;
    if (core_._loginInfo->countryCode.empty()) {
        loginInFlight_ = ++nextLoginId_;
        const uint64_t lookup = loginInFlight_;
        core_.StartCoroutine(GetCountryCode([this, session, lookup](const std::string& code) {
            if (session != session_ || loginInFlight_ != lookup || !core_._loginInfo) return;
            loginInFlight_ = 0;
            core_._loginInfo->countryCode = code;
            // A failed lookup gives the empty code already stored: no flush for it at every login.
            auto& p = engine::Runtime::Current().prefs();
            if (!p.HasKey("CountryCode") || p.GetString("CountryCode", "") != code) {
                p.SetString("CountryCode", code);
                p.Save();
            }
            SendLogin(true, session);
        }));
        return;
    }
    SendLogin(false, session);
}

std::optional<RequestInfo> ToviLogin::MakeLoginRequest(std::string& error) const {
    try {
        RequestInfo request(DomainHelper::Current().GetLoginUrl(core_.GetRequestContentType()), "POST");
        core_.GetRequestResolver().Resolve(request, *core_._loginInfo);
        return request;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

void ToviLogin::SendLogin(bool afterLookup, uint64_t session) {
    std::string error;
    std::optional<RequestInfo> request = MakeLoginRequest(error);
    if (!request) {
        LoginFailed(RequestError{500, error, false}, afterLookup, session);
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
    core_.StartCoroutine(core_.transport_.Send(std::move(*request), ToviBehaviour::SendKind::Plain, {}, false,
                                  core_.MakeBodyHandler<std::optional<LoginResponse>>(onAnswer, {}), onError));
}

void ToviLogin::LoginFailed(const RequestError& error, bool afterLookup, uint64_t) {
    auto& hooks = ToviStatics::Current().hooks;
    if (!Utils::IsWebPlatform() && hooks.WriteFileSync && core_._loginInfo) hooks.WriteFileSync(core_.GetApplicationFolder(), *core_._loginInfo);
    if (!afterLookup) {
        // Only the server's own 500 ends the budget; a client-side one is retried like any failure.
        if (error.code == 500 && error.fromServer) retryCount_ = 0;
    } else if (core_.AllowLogRuntime()) {
        engine::Log::Error(CLS, "Fail to login: " + std::to_string(error.code) + " " + error.text);
    }
    ScheduleLoginRetry();
}

engine::Task ToviLogin::GetCountryCode(std::function<void(const std::string&)> callback) {
    const std::string url = ToviStatics::Current().geoLocationUrl;
    if (url.empty()) {
        // The embedded stand-in for the lookup service: what the system locale tells.
        std::string code = Utils::CountryFromLocale(engine::Runtime::Current().device().systemLocale);
        if (code.empty()) {
            code = ToviBehaviour::UNKNOWN_COUNTRY;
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
    web.timeoutSeconds = core_.GetRequestTimeOut();
    auto exchange = WebExchange::Start(core_.shared_, std::move(web));
    // A named awaiter: GCC 12 destroys a co_await temporary twice when the task is stopped mid-wait.
    engine::WaitUntil answered{[exchange] { return exchange->done.load(); }};
    co_await answered;
    std::string code;
    const WebResponse& res = exchange->response;
    if (res.ok()) {
        try {
            code = engine::ParseBoundedJson(res.body).get<GeoInfo>().country;
        } catch (const std::exception&) {
            code.clear();
        }
    } else {
        engine::Log::Error(CLS, "GetCountryCode Error: " + res.error);
    }
    callback(code);
}

void ToviLogin::ProcessLoginInfo(const std::optional<LoginResponse>& loginResponse) {
    try {
        if (!loginResponse) throw std::runtime_error("no login answer");
        if (loginResponse->accessToken.empty()) {
            ScheduleLoginRetry();
            return;
        }
        std::string token = loginResponse->accessToken;
        std::erase(token, ' ');
        core_.shared_->SetToken(token);
        const int64_t deviceMs = engine::Runtime::Current().clock().NowMs();
        core_._diffSecondWithServer = static_cast<double>(loginResponse->utcTime - DateTime::FromUnixMilliseconds(deviceMs).ticks) /
                                static_cast<double>(TICKS_PER_SECOND);
        core_.shared_->shouldRelogin = false;
        core_._isTest = loginResponse->isTest;
        core_.IsAllowTracking = loginResponse->allowTracking;
        core_.UserId = loginResponse->userId;
        core_.IsNewUser = loginResponse->isNew;
        if (loginResponse->createdAt > 0) core_._installDate = DateTime::FromTicks(loginResponse->createdAt);
        auto& statics = ToviStatics::Current();
        if (loginResponse->logBatchSize > 0) statics.constants.LogBatchSize = loginResponse->logBatchSize;
        if (loginResponse->delayTimeSendScore > 0) {
            statics.constants.DelayTimeSendScore = loginResponse->delayTimeSendScore;
        }
        if (loginResponse->delaySendTimePlay > 0) statics.constants.DelaySendTimePlay = loginResponse->delaySendTimePlay;
        if (statics.OnLoginSuccess.Count() > 0) statics.OnLoginSuccess.Invoke();  // throwing handlers are logged
        core_.SendAppInfo();
        if (statics.hooks.SetSDKVersion) statics.hooks.SetSDKVersion();
        if (core_.AllowLogRuntime()) LogUtil::Log("Login success");
    } catch (const std::exception& e) {
        ScheduleLoginRetry();
        if (core_.AllowLogRuntime()) LogUtil::LogException(e);
    }
}

// ---- relogin watcher ----------------------------------------------------------------------------------

engine::Task ToviLogin::ReloginWatcher() {
    float backoff = 0;
    while (true) {
        if (!core_._loginInfo || !core_._loginInfo->IsValid()) {
            watcherRunning_ = false;
            co_return;
        }
        if (core_.shared_->shouldRelogin.load() && loginInFlight_ == 0) {
            std::string error;
            std::optional<RequestInfo> request = MakeLoginRequest(error);
            if (!request) engine::Log::Error(CLS, "relogin: " + error);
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
                engine::Task attempt = core_.transport_.Send(std::move(*request), ToviBehaviour::SendKind::Plain, {}, false,
                                                      core_.MakeBodyHandler<std::optional<LoginResponse>>(onAnswer, {}),
                                                      onError);
                co_await attempt;
            }
            // While the server keeps refusing, wait longer after each attempt.
            if (core_.shared_->shouldRelogin.load()) {
                backoff = backoff <= 0 ? 1.0f : std::min(backoff * 2, ToviBehaviour::RELOGIN_BACKOFF_MAX_SECONDS);
                co_await engine::WaitRealtime{backoff};
            } else {
                backoff = 0;
            }
        }
        co_await engine::WaitRealtime{ToviBehaviour::RELOGIN_POLL_SECONDS};
    }
}

}  // namespace isle::sdk
