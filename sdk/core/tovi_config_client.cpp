// The configuration request and its answer: the environment, the logging flag, new server roots and
// the background intervals; a default in Production whenever anything fails.
#include "sdk/core/tovi_config_client.h"

#include <nlohmann/json.hpp>

#include "engine/bounded_json.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/core/domain_helper.h"
#include "sdk/core/tovi_behaviour.h"
#include "sdk/core/uri_extension.h"

namespace isle::sdk {
namespace {
// Fetches the app's configuration and spreads it over the core, the domain table and the
// per-runtime statics. GetConfig builds a fresh login record, puts its fields in the query and
// sends a GET as a coroutine on the core. A decoded answer is applied and announced. Being
// offline, a bad URL, a refused request or an unreadable answer leads to ApplyDefaultConfig
// instead. Both routes share one successCalled flag, which limits the caller's callback to a
// single call.
constexpr const char* CLS = "ToviBehaviour";  // the core's name in log lines
}

// The event is raised on every call here, but onSuccess only while successCalled is false.
// emptyData sets data to an empty string, while otherwise the field keeps its initial value.
void ToviConfigClient::ApplyDefaultConfig(const std::function<void(const ConfigResponse&)>& onSuccess, bool emptyData,
                                          bool& successCalled) {
    ConfigResponse config;
    if (emptyData) config.data = std::string();
    core_.SetEnvironment(Environment::Production);
    auto& statics = ToviStatics::Current();
    statics.OnGetConfig.Invoke(config.Clone());
    if (onSuccess && !successCalled) {
        // Set before the call, so a callback that throws still counts as called.
        successCalled = true;
        try {
            onSuccess(config);
        } catch (const std::exception& e) {
            engine::Log::Error(CLS, std::string("GetConfig callback threw: ") + e.what());
        }
    }
    // Stored last: during the event and the callback, currentConfig still holds the earlier value.
    statics.currentConfig = config;
}

void ToviConfigClient::GetConfig(std::function<void(const ConfigResponse&)> onSuccess, const std::string& deviceId) {
    core_._loginInfo = core_.GetLoginInfo(core_._appId);
    if (!deviceId.empty()) core_._loginInfo->deviceId = deviceId;
    // On the heap because the answer arrives after this method has returned, and both lambdas need
    // the same flag.
    auto successCalled = std::make_shared<bool>(false);
    auto& rt = engine::Runtime::Current();
    const std::string url = DomainHelper::GetConfigUrl() + UriExtension::BuildQuery({
                                                               {"appId", core_._loginInfo->appId},
                                                               {"deviceId", core_._loginInfo->deviceId},
                                                               {"platform", std::to_string(core_._loginInfo->os)},
                                                           });
    // Offline, the callback runs before GetConfig returns, so callers can't count on a later
    // frame.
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
            auto response = engine::ParseBoundedJson(text).get<ConfigResponse>();
            core_.SetEnvironment(response.environment);
            core_._enableLogError = response.enableLogError;
            if (response.domains) DomainHelper::SetDomain(*response.domains);
            core_.SetBackgroundInterval(response.backgroundInterval);
            core_.SetBackgroundIntervalMax(response.backgroundIntervalMax);
            // The runner may be absent, as a hook can create none. An existing one is given the
            // new delay directly.
            if (core_._backgroundTaskRuner) core_._backgroundTaskRuner->SetDelay(response.backgroundInterval);
            auto& statics = ToviStatics::Current();
            // Raised before successCalled is set, so if an exception leaves this call, onSuccess
            // still gets the default.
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
    // Asked for as std::string, so the text reaches onText undecoded and parse errors end in its
    // own catch.
    core_.StartCoroutine(core_.SendRequest<std::string>(std::move(*request), onText, onError, false));
}

}  // namespace isle::sdk
