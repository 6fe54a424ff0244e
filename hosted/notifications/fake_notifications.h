// A recording notification service for tests: every call is kept, an opening notification and refusals
// can be scripted.
#pragma once
#include <algorithm>

#include "hosted/notifications/notification_service.h"

namespace isle::hosted {

class FakeNotifications : public INotificationService {
public:
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> scheduled;  // every Schedule call, in order
    std::vector<LocalNotification> pending;
    std::vector<int> cancelled;
    int cancelAlls = 0;
    std::optional<LocalNotification> opening;
    bool refuse = false;  // CreateNotification gives nothing

    void Initialize(const std::vector<NotificationChannel>& c) override { channels = c; }
    std::optional<LocalNotification> CreateNotification() override {
        if (refuse) return std::nullopt;
        return LocalNotification{};
    }
    void Schedule(const LocalNotification& n) override {
        scheduled.push_back(n);
        std::erase_if(pending, [&](const LocalNotification& p) { return p.id == n.id; });
        pending.push_back(n);
    }
    void Cancel(int id) override {
        cancelled.push_back(id);
        std::erase_if(pending, [&](const LocalNotification& p) { return p.id == id; });
    }
    void CancelAll() override {
        ++cancelAlls;
        pending.clear();
    }
    std::optional<LocalNotification> OpeningNotification() const override { return opening; }
    void Update(int64_t) override {}
};

}  // namespace isle::hosted
