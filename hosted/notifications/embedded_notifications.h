// The notification service of this machine: its schedule is a file in the data folder, so what a pause
// scheduled is still pending after the game is closed. A notification due while the game runs is
// delivered; one scheduled for a time already past expires at once.
#pragma once
#include <filesystem>

#include "hosted/notifications/notification_service.h"

namespace isle::hosted {

class EmbeddedNotifications : public INotificationService {
public:
    static constexpr const char* FILE_NAME = "local_notifications.json";

    explicit EmbeddedNotifications(const std::filesystem::path& folder);

    void Initialize(const std::vector<NotificationChannel>& channels) override;
    std::optional<LocalNotification> CreateNotification() override { return LocalNotification{}; }
    void Schedule(const LocalNotification& notification) override;
    void Cancel(int id) override;
    void CancelAll() override;
    std::optional<LocalNotification> OpeningNotification() const override { return std::nullopt; }
    void Update(int64_t localNowMs) override;

    const std::vector<LocalNotification>& pending() const { return pending_; }
    const std::vector<NotificationChannel>& channels() const { return channels_; }

private:
    void Load();
    void Write() const;

    std::filesystem::path file_;
    std::vector<NotificationChannel> channels_;
    std::vector<LocalNotification> pending_;
    int64_t lastNowMs_ = 0;
};

}  // namespace isle::hosted
