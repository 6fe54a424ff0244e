// The SDK's whole per-runtime state, one runtime service: the core's statics and events, the
// bootstrap's settings, the server roots, the spill writers' bookkeeping and (made by the analytics
// on first use) the analytics queue and the clients' state. Two runtimes in one process share none of it.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/ref.h"
#include "sdk/core/config_response.h"
#include "sdk/core/constants.h"
#include "sdk/core/domain_helper.h"
#include "sdk/core/locked_value.h"
#include "sdk/core/tovi_hooks.h"
#include "sdk/core/tovi_settings.h"
#include "sdk/core/web_client.h"

namespace isle::engine {
class ThreadPool;
}

namespace isle::sdk {

class ToviBehaviour;
class ToviCore;
struct AnalyticsStatics;
struct UserStatics;
struct AppStatics;

// What the spill writers share; they run on the main thread and on the runner's thread.
struct SpillState {
    std::string GetCurrentFilePath() const { return currentFilePath.Get(); }
    void SetCurrentFilePath(std::string path) { currentFilePath.Set(std::move(path)); }

    LockedValue<std::string> currentFilePath;  // the file being written; empty after a good write
};

struct ToviStatics {
    ToviStatics();
    ~ToviStatics();

    // ToviBehaviour
    engine::Ref<ToviBehaviour> instance;
    std::optional<ConfigResponse> currentConfig;
    engine::Event<> OnLoginSuccess;
    engine::Event<std::string> OnMaintain;
    engine::Event<std::string, int64_t, std::string> OnApiError;  // url, status, error
    engine::Event<ConfigResponse> OnGetConfig;
    Constants constants;
    ToviHooks hooks;
    std::shared_ptr<IWebClient> webClient;
    std::string geoLocationUrl;  // the IP-geolocation service; a setting
    DomainRoots roots;
    engine::ThreadPool& pool();  // made on first use

    // ToviCore and ToviInitialization
    engine::Ref<ToviCore> coreInstance;
    bool serializerRegistered = false;
    bool initialized = false;
    bool autoInit = true;
    std::optional<ToviSettings> settings;

    SpillState spill;
    std::shared_ptr<AnalyticsStatics> analytics;
    std::shared_ptr<UserStatics> user;  // the user record client's, made on first use
    std::shared_ptr<AppStatics> app;    // the version and app reports, made on first use

    static ToviStatics& Current();
    static ToviStatics* TryCurrent();

private:
    std::unique_ptr<engine::ThreadPool> pool_;
};

}  // namespace isle::sdk
