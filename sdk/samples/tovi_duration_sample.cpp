/*
 * Takes one task quest through start, candone and done with the keys S, C and E. Start binds the
 * keys right away, but until WaitForLogin has set loggedIn_ a press is only logged as ignored.
 * Finishing the quest also logs how many seconds it took.
 */
#include "sdk/samples/tovi_duration_sample.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/analytics/tovi_analytics.h"
#include "sdk/analytics/tovi_duration.h"
#include "sdk/core/tovi_core.h"
#include "sdk/samples/sample_keys.h"

namespace isle::sdk::samples {
namespace {
constexpr const char* CLS = "ToviDurationSample";
}

void ToviDurationSample::Awake() {
    engine::Log::Info(CLS, "Data folder: " + engine::Runtime::Current().files().root().string());
}

void ToviDurationSample::Start() {
    // A key pressed before the login would report a quest for nobody.
    auto bind = [this](const char* key, void (ToviDurationSample::*op)()) {
        // The flag is read at each press, not when the key is bound, so the same binding begins to
        // work once the login is through.
        SampleKeys::Current().Bind(*this, key, [this, op, key] {
            if (loggedIn_) (this->*op)();
            else engine::Log::Info(CLS, std::string("not logged in yet, key ") + key + " ignored");
        });
    };
    bind("S", &ToviDurationSample::StartQuest);
    bind("C", &ToviDurationSample::CanDoQuest);
    bind("E", &ToviDurationSample::DoneQuest);
    StartCoroutine(WaitForLogin());
}

// Checks once a frame, and does not wait at all if the login is already done. The flag is never
// cleared, so a later logout would not block the keys again.
engine::Task ToviDurationSample::WaitForLogin() {
    while (!ToviCore::Instance().IsLoggedIn()) co_await engine::NextFrame{};
    loggedIn_ = true;
}

void ToviDurationSample::StartQuest() {
    ToviAnalytics::TaskQuestLog(LEVEL, QUEST, 1, TaskQuestStatus::start, "", "", "");
    engine::Log::Info(CLS, std::string("Start Quest: ") + QUEST);
}

void ToviDurationSample::CanDoQuest() { ToviAnalytics::TaskQuestLog(LEVEL, QUEST, 1, TaskQuestStatus::candone, "", "", ""); }

void ToviDurationSample::DoneQuest() {
    // Read before the done report, which ends the watch.
    int seconds = ToviTaskQuestDuration::GetTaskDuration(QUEST);
    ToviAnalytics::TaskQuestLog(LEVEL, QUEST, 1, TaskQuestStatus::done, "", "", "");
    engine::Log::Info(CLS, std::string("Done Quest: ") + QUEST + " - " + std::to_string(seconds) + "s");
}

// Only logs the change; the quest and its duration are not touched here.
void ToviDurationSample::OnApplicationPause(bool paused) {
    engine::Log::Info(CLS, std::string("Pause: ") + (paused ? "true" : "false"));
}

}  // namespace isle::sdk::samples
