// Calls of the core into SDK parts that are built on top of it (analytics queue and background runner,
// spill files, duration and play-time trackers, the user and app clients). Each hook is named after the
// call it stands for; an empty hook does nothing. Tests put recording fakes here.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "sdk/core/login_info.h"

namespace isle::sdk {

class ToviBehaviour;

// The background sender's runner (ScheduledTaskRunnerService).
class IBackgroundTaskRunner {
public:
    virtual ~IBackgroundTaskRunner() = default;
    virtual void Start() = 0;
    virtual void SetDelay(int milliseconds) = 0;
    virtual void RequestStop() = 0;
};

struct ToviHooks {
    // ToviAnalytics.CounterLog("scene_active", {scene: 1})
    std::function<void(const std::string& sceneName)> CounterLogSceneActive;
    // ToviAnalytics.SessionTimeLog(IsNewUser)
    std::function<void(bool isNewUser)> SessionTimeLog;
    // ToviAnalytics.TimePlayRealTimeLog(seconds)
    std::function<void(float seconds)> TimePlayRealTimeLog;
    // EventBackgroundService.SaveEventQueueToFileSync()
    std::function<void()> SaveEventQueueToFileSync;
    // SaveLoginService.WriteFileSync(folder, record)
    std::function<void(const std::string& folder, const LoginInfo& record)> WriteFileSync;
    // The trackers, in the orders the core calls them.
    std::function<void()> LoadTrackers;
    std::function<void(bool paused)> PauseTrackers;
    std::function<void()> SaveTrackers;
    // ToviTotalTimePlay.GetTotalTimePlay()
    std::function<int()> GetTotalTimePlay;
    // ToviSessionTime.Restart()
    std::function<void()> SessionTimeRestart;
    // The ad-pause mark of the total play time and the session time (true: an ad opened).
    std::function<void(bool adOpen)> AdPauseMark;
    // Before the first pass: what a crash left half-written in the spill folders.
    std::function<void(const std::string& folder)> RecoverSpillFiles;
    // Makes the background runner with the core's interval.
    std::function<std::unique_ptr<IBackgroundTaskRunner>(ToviBehaviour& core, int intervalMs)>
        CreateBackgroundRunner;
    // ToviTester.SendAppInfo(_appInfo)
    std::function<void()> SendAppInfo;
    // ToviApp.SetSDKVersion(_sdkVersion)
    std::function<void()> SetSDKVersion;
    // ToviUser.SetUserProperties({toviid: id})
    std::function<void(const std::string& id)> SetToviIdProperty;
    // ToviUser.UpdateInstallChannel(channel, userClassify)
    std::function<void(const std::string& installChannel, const std::string& userClassify)> UpdateInstallChannel;
};

}  // namespace isle::sdk
