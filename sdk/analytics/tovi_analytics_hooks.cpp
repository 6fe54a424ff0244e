// The analytics behind the core's hooks.
#include "sdk/analytics/tovi_analytics_hooks.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/analytics/event_background_service.h"
#include "sdk/analytics/save_login_service.h"
#include "sdk/analytics/scheduled_task_runner_service.h"
#include "sdk/analytics/tovi_analytics.h"
#include "sdk/analytics/tovi_duration.h"
#include "sdk/analytics/tovi_play_time.h"
#include "sdk/analytics/write_file_service.h"
#include "sdk/core/tovi_behaviour.h"
#include "sdk/core/utils.h"

namespace isle::sdk {
namespace {

// A hook already set (a test's fake, the game's own) stays.
template <class F, class G>
void Fill(F& hook, G&& fn) {
    // Testing the hook before assigning makes Install repeatable: a second call finds the hooks
    // set and leaves them as they are.
    if (!hook) hook = std::forward<G>(fn);
}

}  // namespace

// The hooks belong to the current runtime's ToviStatics, so the runtime must exist before this
// call and each new runtime needs its own Install.
void ToviAnalyticsHooks::Install() { Install(ToviStatics::Current().hooks); }

void ToviAnalyticsHooks::Install(ToviHooks& hooks) {
    Fill(hooks.CounterLogSceneActive, [](const std::string& scene) {
        // One loaded scene becomes one counter item with the scene's name as key and 1 as amount.
        // The group, user and level fields go out empty.
        ToviAnalytics::CounterLog({CounterItem(scene, 1)}, "scene_active", "", "", "", "");
    });
    Fill(hooks.SessionTimeLog, [](bool isNewUser) { ToviAnalytics::SessionTimeLog(isNewUser); });
    Fill(hooks.TimePlayRealTimeLog, [](float seconds) { ToviAnalytics::TimePlayRealTimeLog(seconds); });
    Fill(hooks.SaveEventQueueToFileSync, [] {
        auto* core = ToviBehaviour::GetInstance();
        // Without a core there is no context to build, and on the web platform the queue is not
        // spilled here; both cases return without doing anything.
        if (!core || Utils::IsWebPlatform()) return;
        EventBackgroundService::SaveEventQueueToFileSync(AnalyticsStatics::Current().Context(*core));
    });
    Fill(hooks.WriteFileSync, [](const std::string& folder, const LoginInfo& record) {
        // The time and the platform are read here, from the calling thread's runtime, and handed
        // to the service as plain values.
        auto& rt = engine::Runtime::Current();
        SaveLoginService::WriteFileSync(folder, record, rt.clock().NowMs(), Utils::IsWebPlatform());
    });
    Fill(hooks.LoadTrackers, [] {
        ToviTotalTimePlay::GetInstance().OnLoadGame();
        ToviTaskQuestDuration::GetInstance().OnLoadGame();
        ToviLevelDuration::GetInstance().OnLoadGame();
        ToviLevelMiniGameDuration::GetInstance().OnLoadGame();
        ToviSessionTime::GetInstance().OnLoadGame();
        DurationWatcher::GetInstance().OnLoadGame();
        SingleDurationWatcher::GetInstance().OnLoadGame();
        // The journal's unsent events are back in the queue before the first pass.
        AnalyticsStatics::Current().Queue();
    });
    Fill(hooks.PauseTrackers, [](bool paused) {
        ToviLevelDuration::GetInstance().OnPauseChanged(paused);
        ToviLevelMiniGameDuration::GetInstance().OnPauseChanged(paused);
        ToviTaskQuestDuration::GetInstance().OnPauseChanged(paused);
        ToviSessionTime::GetInstance().OnPauseChanged(paused);
        DurationWatcher::GetInstance().OnPauseChanged(paused);
        SingleDurationWatcher::GetInstance().OnPauseChanged(paused);
        ToviTotalTimePlay::GetInstance().OnPauseChanged(paused);
    });
    Fill(hooks.SaveTrackers, [] {
        ToviLevelDuration::GetInstance().OnQuit();
        ToviLevelMiniGameDuration::GetInstance().OnQuit();
        ToviTaskQuestDuration::GetInstance().OnQuit();
        ToviSessionTime::GetInstance().OnQuit();
        DurationWatcher::GetInstance().OnQuit();
        ToviTotalTimePlay::GetInstance().OnQuit();
        SingleDurationWatcher::GetInstance().OnQuit();
    });
    Fill(hooks.GetTotalTimePlay, [] { return ToviTotalTimePlay::GetTotalTimePlay(); });
    Fill(hooks.SessionTimeRestart, [] { ToviSessionTime::Restart(); });
    // Only the total play time and the session time are marked around an ad; the level, task and
    // watcher trackers are not touched by this hook.
    Fill(hooks.AdPauseMark, [](bool adOpen) {
        if (adOpen) {
            ToviTotalTimePlay::GetInstance().MarkPause();
            ToviSessionTime::GetInstance().MarkPause();
        } else {
            ToviTotalTimePlay::GetInstance().MarkResume();
            ToviSessionTime::GetInstance().MarkResume();
        }
    });
    Fill(hooks.RecoverSpillFiles, [](const std::string& folder) {
        WriteFileService::RecoverTemporaryFiles(folder);
        // Event files are recovered first, then logins. Only the login count is reported, and a
        // count of zero logs nothing.
        const int logins = SaveLoginService::RecoverTemporaryFiles(folder);
        if (logins > 0) {
            engine::Log::Info("ToviAnalytics", "recovered " + std::to_string(logins) + " saved logins");
        }
    });
    Fill(hooks.CreateBackgroundRunner, [](ToviBehaviour& core,
                                      int intervalMs) -> std::unique_ptr<IBackgroundTaskRunner> {
        if (Utils::IsWebPlatform()) return nullptr;
        // The call is made for its effect: it readies the context for this core, so the shared
        // pointer read on the next line can be dereferenced by the work below.
        AnalyticsStatics::Current().Context(core);
        std::shared_ptr<AnalyticsContext> ctx = AnalyticsStatics::Current().context;
        // The interval callback holds the shared state itself rather than the core, so it can
        // still be called after the core has gone. The load on each call picks up an interval
        // changed while the runner lives.
        auto shared = core.GetSharedState();
        auto runner = std::make_unique<ScheduledTaskRunnerService>(
            intervalMs, nullptr, [shared] { return shared->backgroundIntervalMax.load(); });
        // The work needs to hand the runner to the pass. A raw pointer serves because returning
        // the unique_ptr moves ownership and leaves the object at the same address; a shared owner
        // inside the runner's own callback would form a cycle.
        auto* self = runner.get();
        // Capturing ctx by value keeps the context alive for as long as the work is held, even if
        // AnalyticsStatics drops its own pointer first. The work looks up no current runtime
        // itself, since that lookup depends on the thread.
        runner->SetWork([ctx, self] { EventBackgroundService::DoWorkBackground(*ctx, self); });
        return runner;
    });
}

}  // namespace isle::sdk
