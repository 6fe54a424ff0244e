// The game's local notifications: nothing is pending while the game runs; a pause schedules the few that
// the player's state calls for (energy, the latest timer, the trade boat, the daily reward, the fixed
// reminders), a resume cancels them all. Works while the notifications setting is on.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "engine/game_object.h"
#include "engine/scene_singleton.h"
#include "engine/task.h"
#include "frame/date_time.h"
#include "hosted/notifications/notification_service.h"

namespace isle::shop {

enum class PushNotiType {
    EnergyFull = 0,
    CompleteTool = 1,
    Daily_1_1 = 2,
    Daily_1_2 = 3,
    Daily_2 = 4,
    Day_3 = 5,
    Day_5 = 6,
    HarvestAnimal = 7,
    HarvestPlant = 8,
    HarvestTree = 9,
    TradeboatReturn = 10,
    Daily_reward_push_1 = 101,  // up to Daily_reward_push_14 = 114: 100 + the days left
};
// The type's name, also the notification's data text ("Daily_reward_push_3" for 103).
std::string PushNotiTypeName(int id);

// What the controller reads of the daily reward calendar and reports to the analytics. Unset: nothing.
struct NotificationLinks {
    // The end (Unix seconds) of the daily reward's window while a reward waits to be claimed.
    std::function<std::optional<int64_t>()> DailyRewardWindowEnd;
    // FirebaseServiceController.LogEvent(name, "source", source): "push_local_send", "_click", "_cancel".
    std::function<void(const std::string& name, const std::string& source)> LogPushLocal;
    static NotificationLinks& Get() { return engine::Runtime::Current().Get<NotificationLinks>(); }
};

// One reminder of a waiting daily reward: on the count-th day from tomorrow, at 10:00 local.
struct DailyRewardPush {
    int count = 0;
    int daysLeft = 0;
    frame::DateTime delivery;
};
// The reminders for a window ending at `windowEnd` (Unix seconds), one per whole day from tomorrow 10:00
// local to the end, the last fourteen only; none when the window ends less than a day after that.
std::vector<DailyRewardPush> DailyRewardPushes(int64_t windowEnd, const frame::DateTime& localNow, int utcOffsetMinutes);

class PushNotificationController : public engine::SceneSingleton<PushNotificationController> {
public:
    static constexpr const char* ChannelId = "game_channel0";
    static constexpr const char* ReminderChannelId = "reminder_channel1";
    static constexpr const char* NewsChannelId = "news_channel2";
    static constexpr int SPACING_SECONDS = 3600;
    static constexpr int MAX_DAILY_REWARD_PUSHES = 14;

    std::shared_ptr<hosted::INotificationService> manager;
    std::set<int> notiQueued;
    bool canPush = false;
    int64_t timeEnd = 0;

    void SendNotification(const std::string& title, const std::string& body, const frame::DateTime& deliveryTime,
                          const std::string& data, int badgeNumber, bool reschedule, int id,
                          const std::string& channelId, const std::string& smallIcon, const std::string& largeIcon);
    void CancelNotification(int id);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // The device's local clock now, read as if it were UTC.
    static frame::DateTime LocalNow();

private:
    engine::Task StartUp();
    void OnPause();
    void OnResume();
    // The spacing rule and the quiet hours of the timed notifications; a pass moves the stamp.
    bool PassesTimedRules(const frame::DateTime& deliveryTime);
    void Push(PushNotiType type, const std::string& titleKey, const std::string& bodyKey,
              const std::vector<std::string>& bodyArgs, const frame::DateTime& deliveryTime, int badge);
    void PushTimed(PushNotiType type, const std::string& key, const std::string& itemName, const frame::DateTime& deliveryTime);
    void PushLatestTimer(const frame::DateTime& localNow, int64_t now);
    // False when the daily reward's window ends too soon for any reminder: the pause ends there.
    bool PushDailyReward(const frame::DateTime& localNow);
    void InitLocalPush(const frame::DateTime& localNow);
    void Log(const std::string& name, const std::string& source) const;

    engine::EventToken delivered_ = 0, expired_ = 0;
};

// Puts the controller on its own object under the persistent container, over the runtime's service (the
// embedded one unless a test installed its own).
void InstallNotifications(engine::GameObject& host);

}  // namespace isle::shop
