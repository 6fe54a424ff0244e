// The embedded service keeps its schedule on disk across starts, delivers what falls due while the game
// runs, lets a notification for a past time expire, and sets an unreadable schedule aside.
#include "hosted/notifications/embedded_notifications.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/files.h"
#include "engine/log.h"

namespace isle::hosted {
namespace {
namespace fs = std::filesystem;

struct ScheduleFolder : ::testing::Test {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    fs::path dir = fs::temp_directory_path() / ("isle-noti-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    static LocalNotification At(int id, int64_t ms) { return LocalNotification{.id = id, .deliveryLocalMs = ms}; }
};

TEST_F(ScheduleFolder, TheScheduleOutlivesTheGameAndDueOnesAreDeliveredOnceAndPastOnesExpire) {
    {
        EmbeddedNotifications service(dir);
        service.Schedule(At(0, 5000));
        service.Schedule(At(4, 9000));
        // Replacing erases the old entry and appends the new one, so the order becomes 4, 0 and
        // the time 6000 is found at index 1 below.
        service.Schedule(At(0, 6000));  // the same id replaces the pending one
    }
    // A second instance on the same folder knows only what the first one wrote to the file.
    EmbeddedNotifications service(dir);
    ASSERT_EQ(service.pending().size(), 2u);
    EXPECT_EQ(service.pending()[1].deliveryLocalMs, 6000);
    std::vector<int> delivered, expired;
    service.onDelivered.Subscribe([&](const LocalNotification& n) { delivered.push_back(n.id); });
    service.onExpired.Subscribe([&](const LocalNotification& n) { expired.push_back(n.id); });
    // 6000 is due at exactly 6000, while 9000 stays pending. The Update at 7000 finds nothing
    // more, which shows that a delivery is not repeated.
    service.Update(6000);
    service.Update(7000);
    EXPECT_EQ(delivered, std::vector<int>{0});
    // The last Update saw 7000, so 6500 is already past: it expires inside Schedule and never
    // enters the file.
    service.Schedule(At(7, 6500));
    EXPECT_EQ(expired, std::vector<int>{7});
    // Only id 4 is left on disk, since 0 was delivered and 7 expired.
    EXPECT_EQ(EmbeddedNotifications(dir).pending().size(), 1u) << "the delivered one left the file";
    service.Cancel(4);
    EXPECT_TRUE(EmbeddedNotifications(dir).pending().empty());
}

TEST_F(ScheduleFolder, AnUnreadableScheduleIsSetAsideWithALogLineAndABadEntryIsSkipped) {
    // Text that does not parse makes the constructor move the file to the .invalid name and begin
    // with nothing pending.
    ASSERT_TRUE(engine::WriteFileAtomic(dir / EmbeddedNotifications::FILE_NAME, "{not json"));
    {
        engine::LogCapture log;
        EXPECT_TRUE(EmbeddedNotifications(dir).pending().empty());
        EXPECT_TRUE(log.Contains("unreadable"));
    }
    EXPECT_TRUE(fs::exists(dir / (std::string(EmbeddedNotifications::FILE_NAME) + ".invalid")));
    // The first entry has no id and is skipped; the second gives only two fields and still loads,
    // so one bad entry does not cost the rest of the schedule.
    ASSERT_TRUE(engine::WriteFileAtomic(dir / EmbeddedNotifications::FILE_NAME, R"([{"title":"x"},{"id":3,"data":"Day_5"}])"));
    engine::LogCapture log;
    EmbeddedNotifications service(dir);
    ASSERT_EQ(service.pending().size(), 1u);
    EXPECT_EQ(service.pending()[0].data, "Day_5");
    EXPECT_TRUE(log.Contains("without its id"));
}

}  // namespace
}  // namespace isle::hosted
