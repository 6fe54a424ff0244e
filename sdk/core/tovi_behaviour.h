// The SDK core: session state, static events and the reactions to the engine's life events. Its
// senders are its ToviTransport, its configuration request its ToviConfigClient, login and relogin
// its ToviLogin. ToviCore is its one concrete form.
//
// Index: statics (per runtime) · thread-shared state · ToviBehaviour (fields, lifecycle, senders,
// configuration and login) · SendRequest templates at the end.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/task.h"
#include "sdk/core/config_response.h"
#include "sdk/core/constants.h"
#include "sdk/core/date_time.h"
#include "sdk/core/environment.h"
#include "sdk/core/login_info.h"
#include "sdk/core/login_response.h"
#include "sdk/core/request_info.h"
#include "sdk/core/tovi_config_client.h"
#include "sdk/core/tovi_hooks.h"
#include "sdk/core/tovi_login.h"
#include "sdk/core/tovi_serializer.h"
#include "sdk/core/tovi_statics.h"
#include "sdk/core/tovi_transport.h"
#include "sdk/core/web_client.h"

namespace isle::engine {
class ThreadPool;
class ReachabilitySource;
class UtcClock;
}  // namespace isle::engine

namespace isle::sdk {

class ToviBehaviour;
struct AdjustInfo;
struct IronSourceInfo;
struct MAXInfo;
struct AdmobInfo;
struct FacebookInfo;

// ---- the core -------------------------------------------------------------------------------------

class ToviBehaviour : public engine::Component {
public:
    using ErrorCallback = std::function<void(int64_t code, const std::string& error)>;
    static constexpr int BACKGROUND_TIMEOUT_SECONDS = ToviTransport::BACKGROUND_TIMEOUT_SECONDS;
    static constexpr float LOGIN_RETRY_SECONDS = 10;
    static constexpr const char* UNKNOWN_COUNTRY = "unknown";
    static constexpr float RELOGIN_POLL_SECONDS = 0.1f;
    // Never longer than the login retry: a refused relogin is tried again within 10 s.
    static constexpr float RELOGIN_BACKOFF_MAX_SECONDS = LOGIN_RETRY_SECONDS;

    ToviBehaviour();
    ~ToviBehaviour() override;

    // Statics.
    static ToviBehaviour* GetInstance();
    static void SetInstance(ToviBehaviour* core);
    static std::optional<ConfigResponse> GetCurrentConfig();
    static engine::Event<>& OnLoginSuccess() { return ToviStatics::Current().OnLoginSuccess; }
    static engine::Event<std::string>& OnMaintain() { return ToviStatics::Current().OnMaintain; }
    static engine::Event<std::string, int64_t, std::string>& OnApiError() { return ToviStatics::Current().OnApiError; }
    static engine::Event<ConfigResponse>& OnGetConfig() { return ToviStatics::Current().OnGetConfig; }
    static std::string GetToviSDKVersion() { return TOVI_SDK_VERSION; }

    // Engine hooks: creation, start, fixed step, pause, quit.
    void Awake() override;
    void Start() override;
    void FixedUpdate(float dt) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual LoginInfo GetLoginInfo(const std::string& appId) = 0;
    virtual const IToviRequestResolver& GetRequestResolver() const = 0;
    virtual const IToviResponseResolver& GetResponseResolver() const = 0;

    // Configuration, login and relogin.
    virtual void GetConfig(std::function<void(const ConfigResponse&)> onSuccess, const std::string& deviceId = "");
    virtual void Init();
    virtual void Init(const std::string& deviceId);
    void Init(LoginInfo loginInfo);
    LoginInfo GetLoginInfo();
    // The login record once made (by Init or GetLoginInfo); none before.
    const std::optional<LoginInfo>& GetLoginInfoIfMade() const { return _loginInfo; }
    void Login();
    void ProcessLoginInfo(const std::optional<LoginResponse>& loginResponse);
    void SetUserClassify(const std::string& userClassify);
    void SetInstallChannel(const std::string& installChannel);
    std::string GetInstallChannel();
    void SetEnvironment(Environment environment);

    // Senders. The two resumable ones are started on the core: StartCoroutine(SendRequest<T>(...)).
    // T = std::string reads the answer as text; T = std::optional<R> hands an undecodable answer to the
    // success callback as none; any other T reports it as 500.
    template <class T>
    engine::Task SendRequest(RequestInfo requestInfo, std::function<void(T)> successCallback,
                             ErrorCallback errorCallback, bool forceAuthen);
    template <class T>
    engine::Task SendMultiPartFormData(WWWForm form, RequestInfo requestInfo, bool forceAuthen,
                                       std::function<void(T)> successCallback, ErrorCallback errorCallback);
    // Blocking; runs on a pool thread and makes no engine call. The answer text goes to the request's
    // callback. Gives (success, HTTP status).
    std::pair<bool, int64_t> SendRequestAsync(RequestInfo& requestInfo, std::function<void()> errorCallback,
                                              bool forceLogin);
    static std::pair<bool, int64_t> SendRequestAsync(const std::shared_ptr<ToviSharedState>& shared,
                                                     RequestInfo& requestInfo, std::function<void()> errorCallback,
                                                     bool forceLogin, bool* answered = nullptr) {
        return ToviTransport::SendAsync(shared, requestInfo, std::move(errorCallback), forceLogin, answered);
    }
    void InvokeErrorCallback(const RequestInfo& requestInfo, int64_t statusCode, const std::string& error,
                             const ErrorCallback& errorCallback);

    // Plain reads and writes.
    bool IsLoggedIn() const { return !shared_->GetToken().empty(); }
    std::string GetAccessToken() const { return shared_->GetToken(); }
    const std::string& GetAppId() const { return _appId; }
    Environment GetEnvironment() const { return _environment; }
    const std::string& GetApplicationFolder() const { return shared_->applicationFolder; }
    RequestContentType GetRequestContentType() const { return shared_->requestContentType.load(); }
    std::optional<DateTime> GetInstallDate() const { return _installDate; }
    bool AllowLogRuntime() const { return shared_->logRuntime.load(); }
    const ResponseResolver& GetResolver() const { return *_responseResolver; }
    const std::shared_ptr<ToviSharedState>& GetSharedState() const { return shared_; }
    void SetAppId(const std::string& appId) { _appId = appId; }
    void SetLogRuntime(bool on) { shared_->logRuntime = on; }
    void SetRequestTimeOut(int seconds) { shared_->requestTimeOut = seconds; }
    void SetBackgroundInterval(int ms) { shared_->backgroundInterval = ms; }
    void SetBackgroundIntervalMax(int ms) { shared_->backgroundIntervalMax = ms; }
    int GetBackgroundInterval() const { return shared_->backgroundInterval.load(); }
    int GetBackgroundIntervalMax() const { return shared_->backgroundIntervalMax.load(); }
    int GetRequestTimeOut() const { return shared_->requestTimeOut.load(); }
    void SetRequestContentType(RequestContentType type) { shared_->requestContentType = type; }
    void SetFirebaseInfo(const std::string& versionSdk) { _firebaseSdkVersion = versionSdk; }
    // The outside SDKs the app carries, for the version report and the testers' app report.
    void SetAdjustInfo(const AdjustInfo& adjustInfo);
    void SetIronSourceInfo(const IronSourceInfo& ironSourceInfo);
    void SetMAXInfo(const MAXInfo& maxInfo);
    void SetAdmobInfo(const AdmobInfo& admobInfo, const std::string& versionSdk);
    void SetFacebookInfo(const FacebookInfo& facebookInfo, const std::string& versionSdk);
    // Test accounts only.
    void SendAppInfo();

    // The attribution id, stored as the user property "toviid": tried ADJUST_INVOKE_SECONDS after a
    // provider is set, then again on that pace while it stays empty, at most RETRY_ADJUST_NUM more times.
    static constexpr float ADJUST_INVOKE_SECONDS = 30;
    static constexpr int RETRY_ADJUST_NUM = 5;
    using GetAdjustIdFunc = std::function<std::string()>;
    using GetAdjustId2Func = std::function<void(std::function<void(const std::string&)> answer)>;
    void SetFunctionGetAdjustId(GetAdjustIdFunc getAdjustIdFunc);
    void SetFunctionGetAdjustId(GetAdjustId2Func getAdjustId2Func);
    // Empty when there is no provider or it throws.
    std::string GetAdjustId();
    std::string GetToviId();
    void InvokeGetAdjustId();
    const std::string& GetFirebaseSdkVersion() const { return _firebaseSdkVersion; }
    const std::string& GetToviSdkVersionSent() const { return _toviSdkVersion; }
    bool IsTest() const { return _isTest; }
    bool ShouldRelogin() const { return shared_->shouldRelogin.load(); }
    void SetShouldRelogin(bool v) { shared_->shouldRelogin = v; }
    int RetryCount() const { return login_.RetryCount(); }
    bool EnableLogError() const { return _enableLogError; }
    IBackgroundTaskRunner* GetBackgroundTaskRunner() const { return _backgroundTaskRuner.get(); }
    bool IsReloginWatcherRunning() const { return login_.IsWatcherRunning(); }

    DateTime GetServerUtcTime() const;
    double GetDiffSecondWithServer() const { return _diffSecondWithServer; }
    bool IsAllowSendScore() const;
    void ResetTimeSendScore() { _timeSendScore = 0; }
    int TimeCount() const { return timeCount_; }
    // Seconds played on this installation (0 before the trackers exist).
    int GetTotalTimePlay() const;
    void OnPause();
    void OnResume();
    // The ad layer's pair around a full-screen ad.
    void OnApplicationPause();
    void OnApplicationResume();

    bool IsAllowTracking = false;
    bool IsNewUser = false;
    std::optional<std::string> UserId;

protected:
    // Wake step shared by every core (the creation hook of the base).
    void WakeBehaviour();

    std::unique_ptr<ResponseResolver> _responseResolver;
    std::string _appId;
    int32_t _loginRetry = 10;
    int32_t _fileLimitDay = 15;
    Environment _environment = Environment::Production;
    std::optional<LoginInfo> _loginInfo;
    std::string _userClassify;
    double _diffSecondWithServer = 0;
    float _timeSendScore = 0;
    float _timePlay = 0;
    bool _isTest = false;
    bool _enableLogError = false;
    std::string _toviSdkVersion;
    std::string _firebaseSdkVersion;
    std::string _toviId;
    GetAdjustIdFunc _getAdjustIdFunc;
    GetAdjustId2Func _getAdjustIdFunc2;
    int _retryAdjustCount = 0;
    std::unique_ptr<IBackgroundTaskRunner> _backgroundTaskRuner;
    std::optional<DateTime> _installDate;
    std::shared_ptr<ToviSharedState> shared_;

private:
    friend class ToviLogin;
    friend class ToviConfigClient;
    using BodyHandler = ToviTransport::BodyHandler;
    using SendKind = ToviTransport::SendKind;

    // Decodes a success answer into T with the core's resolvers (see SendRequest).
    template <class T>
    BodyHandler MakeBodyHandler(std::function<void(T)> success, ErrorCallback error);

    // Asks the runner to stop and abandons its post in flight.
    void StopBackground();
    engine::Task TickCounter();

    ToviTransport transport_{shared_, [this] { Login(); }};
    ToviLogin login_{*this};
    ToviConfigClient config_{*this};
    int timeCount_ = 0;
    engine::EventToken sceneLoadedToken_ = 0;
    bool sceneHookSet_ = false;
    bool runnerStopped_ = false;
};

// ---- templates --------------------------------------------------------------------------------------

template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {
    using value_type = U;
};

template <class T>
ToviBehaviour::BodyHandler ToviBehaviour::MakeBodyHandler(std::function<void(T)> success, ErrorCallback error) {
    return [this, success = std::move(success), error = std::move(error)](const RequestInfo& request,
                                                                          const std::string& body) {
        if (!success) return;
        if constexpr (IsOptional<T>::value) {
            using U = typename IsOptional<T>::value_type;
            auto decoded = ToviSerializer::Deserialize<U>(body, GetResolver());
            try {
                success(decoded.value);
            } catch (const std::exception& e) {
                engine::Log::Error("ToviBehaviour", std::string("success callback threw: ") + e.what());
            }
        } else {
            auto decoded = ToviSerializer::Deserialize<T>(body, GetResolver());
            if (!decoded.ok() || !decoded.value) {
                InvokeErrorCallback(request, 500, decoded.ok() ? "empty answer" : decoded.error, error);
                return;
            }
            try {
                success(std::move(*decoded.value));
            } catch (const std::exception& e) {
                // The caller's own fault: logged, never reported to its error callback as well.
                engine::Log::Error("ToviBehaviour", std::string("success callback threw: ") + e.what());
            }
        }
    };
}

template <class T>
engine::Task ToviBehaviour::SendRequest(RequestInfo requestInfo, std::function<void(T)> successCallback,
                                        ErrorCallback errorCallback, bool forceAuthen) {
    auto onError = ToviTransport::WrapError(errorCallback);
    return transport_.Send(std::move(requestInfo), SendKind::Plain, {}, forceAuthen,
                           MakeBodyHandler<T>(std::move(successCallback), std::move(errorCallback)),
                           std::move(onError));
}

template <class T>
engine::Task ToviBehaviour::SendMultiPartFormData(WWWForm form, RequestInfo requestInfo, bool forceAuthen,
                                                  std::function<void(T)> successCallback,
                                                  ErrorCallback errorCallback) {
    const std::string boundary = MultipartBoundary(form);
    requestInfo.SetBodyRaw(EncodeMultipart(form, boundary));
    auto onError = ToviTransport::WrapError(errorCallback);
    return transport_.Send(std::move(requestInfo), SendKind::Multipart, boundary, forceAuthen,
                           MakeBodyHandler<T>(std::move(successCallback), std::move(errorCallback)),
                           std::move(onError));
}

}  // namespace isle::sdk
