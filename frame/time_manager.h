// The game's one clock: whole Unix seconds from the server, advanced once a second of real time; the
// new-day event, play-time counting, the long-absence reset, the connection-error popup and the
// version gate. Every timer of the game stores a start stamp and compares it with UnixTimeNow().
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/event.h"
#include "engine/scene_singleton.h"
#include "frame/ip_layer_validion_checker.h"

namespace isle::frame {

struct BuildVersion;

// What the clock calls of the player and island records; the data layer fills these at start-up.
struct PlayTimeHooks {
    std::function<void()> addTotalPlayTimeMinute;          // TotalPlayTime += 1 (minutes)
    std::function<int64_t()> getLevelStartTime;
    std::function<void(int64_t)> setLevelStartTime;
    std::function<void(int64_t seconds)> addLevelPlayTime;
    std::function<void()> updateIslandPlayTime;
    std::function<int()> getIslandTotalPlayTime;
    std::function<int()> getCurrentMap;
    std::function<void()> startIslandSession;
};

class TimeManager : public engine::SceneSingleton<TimeManager>, public IPLayerValidionChecker {
public:
    static constexpr const char* DEVICE_TIME_TESTING_KEY = "USE_DEVICE_TIME_FOR_TESTING";
    static constexpr int64_t RESET_GAP_SECONDS = 18000;

    // Process-wide (per runtime) clock state; it outlives the component.
    struct Shared {
        int64_t unixTimeNow = 0;
        int64_t alterTime = 0;
        bool HasInit = false;
        int64_t loginTime = 0;
        engine::Event<> onNewDay;
        PlayTimeHooks hooks;
    };
    static Shared& State();

    static int64_t UnixTimeNow();
    static bool HasInit();
    static engine::EventToken SubscribeNewDayEvent(std::function<void()> action);
    static void UnsubscribeNewDayEvent(engine::EventToken token);
    static PlayTimeHooks& Hooks() { return State().hooks; }

    // Component state.
    bool USE_DEVICE_TIME_FOR_TESTING = false;
    bool isValid = false;
    // The popup, kept as state for the panel that draws it.
    bool popupVisible = false;
    bool circleLoadingVisible = false;
    std::string textError;
    std::string textTitle;
    bool buttonRetryVisible = false;
    bool buttonUpdateVisible = false;
    bool buttonSkipVisible = false;
    std::string storeLink = "market://details?id=com.isle.game";
    std::string lastOpenedUrl;

    bool IsValid() override { return isValid; }
    void UpdateTime(int64_t time);
    void OnFailToRetrieve(const std::string& message);
    void Reconnect();
    void OnClickUpdate();
    void OnClickSkip();
    void ShowUnexpectedError(const std::string& error);
    void SetUseDeviceTimeForTesting(bool useDeviceTime);
    bool IsUsingDeviceTimeForTesting() const { return USE_DEVICE_TIME_FOR_TESTING; }
    std::string GetCurrentTimeSourceName() const { return USE_DEVICE_TIME_FOR_TESTING ? "Device" : "Server"; }

    // "a.b.c" optionally followed by b and a build suffix; false when either side cannot be read.
    static bool HasNewerVersion(const std::string& installed, const std::string& announced);

    void Start() override;
    void OnDestroy() override;
    void OnRegistration() override { engine::GameObject::DontDestroyOnLoad(&gameObject()); }
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    engine::Task Fetch();
    engine::Task Tick();
    engine::Task PlayTimeCounter();
    void RestartFetch();
    void StartFetch();
    void CheckVersion();
    void CheckLongAbsence();
    void ShowConnectionError();
    void OnInternetConnectionLost();
    void OnInternetConnectionRestored();
    void BookPlayTime(bool logIsland);
    int64_t DeviceSeconds() const;
    engine::TaskId fetch_ = 0;
    engine::EventToken lostToken_ = 0, restoredToken_ = 0;
};

}  // namespace isle::frame
