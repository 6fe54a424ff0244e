// Login and relogin of the core: the attempts of a session within their budget, 10 s apart; the
// country-code lookup; the answer applied to the core; and the watcher that logs in again after a
// background refusal. The login request is made in one place for all of them.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/task.h"
#include "sdk/core/environment.h"
#include "sdk/core/login_info.h"
#include "sdk/core/login_response.h"
#include "sdk/core/request_info.h"

namespace isle::sdk {

class ToviBehaviour;
struct RequestError;

class ToviLogin {
public:
    explicit ToviLogin(ToviBehaviour& core) : core_(core) {}

    void Init(LoginInfo loginInfo);
    void Login();
    void ProcessLoginInfo(const std::optional<LoginResponse>& loginResponse);
    // The core's tasks were stopped: the attempt under way and the watcher with them.
    void Stop();

    int RetryCount() const { return retryCount_; }
    bool IsWatcherRunning() const { return watcherRunning_; }

private:
    std::optional<RequestInfo> MakeLoginRequest(std::string& error) const;
    void SendLogin(bool afterLookup, uint64_t session);
    void LoginFailed(const RequestError& error, bool afterLookup, uint64_t session);
    void ScheduleLoginRetry();
    engine::Task GetCountryCode(std::function<void(const std::string&)> callback);
    engine::Task ReloginWatcher();
    static bool SameSession(const LoginInfo& a, const LoginInfo& b);

    ToviBehaviour& core_;
    int32_t retryCount_ = 0;
    bool watcherRunning_ = false;
    uint64_t session_ = 0;        // changes with every Init that starts a new session
    uint64_t loginInFlight_ = 0;  // id of the login request under way, 0 for none
    uint64_t nextLoginId_ = 0;
    std::optional<Environment> sessionEnvironment_;
};

}  // namespace isle::sdk
