// The phone's local-notification service as the game sees it: channels made once, notifications created,
// scheduled for a local date-time and cancelled, the delivered and expired events, and the notification
// the player tapped to open the game. The embedded service serves this machine; the fake records for tests.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/json_record.h"

namespace isle::hosted {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    bool popupStyle = true;
    bool showsBadge = true;
    bool lights = false;
    bool vibrates = true;
    std::vector<int64_t> vibrationPattern;  // milliseconds, off and on in turn
    bool highPriority = false;
    bool lockScreenPublic = true;
};
ISLE_JSON_RECORD(NotificationChannel, id, name, description, popupStyle, showsBadge, lights, vibrates,
                 vibrationPattern, highPriority, lockScreenPublic)

struct LocalNotification {
    int id = 0;
    std::string title{};
    std::string body{};
    std::string group{};  // the channel it is shown in
    int64_t deliveryLocalMs = 0;  // the device's local clock reading, counted as if it were UTC
    std::string data{};
    std::string smallIcon{};
    std::string largeIcon{};
    int badgeNumber = 0;  // 0: none
    bool reschedule = false;
};
ISLE_JSON_RECORD(LocalNotification, id, title, body, group, deliveryLocalMs, data, smallIcon, largeIcon,
                 badgeNumber, reschedule)

class INotificationService {
public:
    virtual ~INotificationService() = default;
    engine::Event<LocalNotification> onDelivered;
    engine::Event<LocalNotification> onExpired;

    virtual void Initialize(const std::vector<NotificationChannel>& channels) = 0;
    // A blank notification to fill and schedule; nothing when the service refuses one.
    virtual std::optional<LocalNotification> CreateNotification() = 0;
    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    // The notification the player opened the game from, if any.
    virtual std::optional<LocalNotification> OpeningNotification() const = 0;
    // Delivers what is due by `localNowMs`; the game calls it once a frame.
    virtual void Update(int64_t localNowMs) = 0;
};

// The runtime's notification service; the start-up installs the embedded one unless a test put its own.
struct NotificationHost {
    std::shared_ptr<INotificationService> service;
};

}  // namespace isle::hosted
