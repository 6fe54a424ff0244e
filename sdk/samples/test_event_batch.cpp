/*
 * Clears the preferences on Awake, then leaves the login and the level events to the keys "Login"
 * and "SendEvent". It does not log in by itself.
 */
#include "sdk/samples/test_event_batch.h"

#include "engine/runtime.h"
#include "sdk/analytics/tovi_analytics.h"
#include "sdk/core/tovi_core.h"
#include "sdk/samples/sample_keys.h"

namespace isle::sdk::samples {

// The preferences are this runtime's own, kept in the samples' data folder, never the game's.
void TestEventBatch::Awake() { engine::Runtime::Current().prefs().DeleteAll(); }

void TestEventBatch::Start() {
    SampleKeys::Current().Bind(*this, "Login", [this] { Login(); });
    SampleKeys::Current().Bind(*this, "SendEvent", [this] { SendEvent(); });
}

// The environment from the configuration is set before Init is called. The login check is made
// when the configuration arrives, so a press after a login does not call Init again.
void TestEventBatch::Login() {
    ToviCore::Instance().GetConfig([](const ConfigResponse& config) {
        auto& core = ToviCore::Instance();
        core.SetEnvironment(config.environment);
        if (!core.IsLoggedIn()) core.Init();
    });
}

void TestEventBatch::SendEvent() {
    ToviAnalytics::LevelLog("1_1_1", LevelTrackingStatus::start, "", "", "");
    ToviAnalytics::LevelLog("1_1_1", LevelTrackingStatus::win, "", "", "");
}

}  // namespace isle::sdk::samples
