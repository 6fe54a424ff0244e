// The daily reward's reminders counted from tomorrow 10:00 on the device's clock against the window's
// true end, whatever the device's offset from UTC.
#include "shop/push_notification_controller.h"

#include <gtest/gtest.h>

namespace isle::shop {
namespace {

TEST(DailyRewardPushes, CountWholeDaysFromTomorrowTenLocalAndKeepTheLastFourteen) {
    const auto now = *frame::DateTime::FromParts(2027, 1, 4, 12, 0);
    const auto tomorrow10 = *frame::DateTime::FromParts(2027, 1, 5, 10, 0);
    struct Case {
        int64_t afterTomorrow10;  // the window's end, seconds after tomorrow 10:00 local
        size_t count;
        int firstCount, firstDaysLeft;
        int firstDay;  // of January
    };
    const Case cases[] = {
        {86399, 0, 0, 0, 0},       // less than a day: none
        {86400, 1, 1, 1, 5},       // exactly one day
        {3 * 86400 + 5, 3, 1, 3, 5},
        {20 * 86400, 14, 7, 14, 11},  // only the days with 14 or fewer left
        {-5 * 86400, 0, 0, 0, 0},
    };
    for (int offset : {0, 7 * 60, -5 * 60}) {
        // The end as a true Unix time: local 10:00 is that many minutes ahead of UTC.
        const int64_t trueTomorrow10 = tomorrow10.UnixMilliseconds() / 1000 - int64_t{offset} * 60;
        for (const Case& c : cases) {
            const auto pushes = DailyRewardPushes(trueTomorrow10 + c.afterTomorrow10, now, offset);
            SCOPED_TRACE("offset " + std::to_string(offset) + " end +" + std::to_string(c.afterTomorrow10));
            ASSERT_EQ(pushes.size(), c.count);
            if (pushes.empty()) continue;
            EXPECT_EQ(pushes.front().count, c.firstCount);
            EXPECT_EQ(pushes.front().daysLeft, c.firstDaysLeft);
            EXPECT_EQ(pushes.front().delivery, *frame::DateTime::FromParts(2027, 1, c.firstDay, 10, 0));
            EXPECT_EQ(pushes.back().daysLeft, 1);
            EXPECT_EQ(pushes.back().delivery, tomorrow10.AddDays(pushes.back().count - 1));
            for (size_t i = 1; i < pushes.size(); ++i) EXPECT_EQ(pushes[i].count, pushes[i - 1].count + 1);
        }
    }
}

}  // namespace
}  // namespace isle::shop
