/*
 * Logs when the configuration and the login arrive, and which app the settings belong to. Awake
 * subscribes to the two events, and Start loads the settings.
 */
#include "sdk/samples/test_setting.h"

#include "engine/log.h"
#include "sdk/core/tovi_behaviour.h"
#include "sdk/core/tovi_settings.h"

namespace isle::sdk::samples {
namespace {
constexpr const char* CLS = "TestSetting";
}

// Subscribing here rather than in Start means that an event raised between the two is logged as
// well.
void TestSetting::Awake() {
    engine::Log::Info(CLS, "TestSetting created");
    onConfig_ = {ToviBehaviour::OnGetConfig(), [](ConfigResponse config) {
                     engine::Log::Info(CLS, "Environment: " + EnvironmentName(config.environment));
                 }};
    onLogin_ = {ToviBehaviour::OnLoginSuccess(), [] { engine::Log::Info(CLS, "Login Tovi Success"); }};
}

void TestSetting::Start() {
    engine::Log::Info(CLS, "TestSetting started");
    // A missing or malformed settings asset is logged by the loader itself.
    if (auto settings = ToviSettings::LoadSettings()) engine::Log::Info(CLS, "Settings of app " + settings->appId);
}

}  // namespace isle::sdk::samples
