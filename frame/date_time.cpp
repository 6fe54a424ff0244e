// Calendar arithmetic of DateTime (civil from days after H. Hinnant).
#include "frame/date_time.h"

#include <cstdio>

namespace isle::frame {

namespace {
// 2000 and 2024 are leap years; 1900 is not, being divisible by 100 but not by 400.
constexpr bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
constexpr int DaysInMonth(int y, int m) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be 1 to 12, because it indexes the table directly.
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}
}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
    // The order matters: the month is checked before DaysInMonth uses it as an index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    int64_t days = DaysFromYear1(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return DateTime(days * MS_PER_DAY + hour * 3'600'000LL + minute * 60'000LL + second * 1000LL + millisecond);
}

std::optional<DateTime> DateTime::FromUnixMilliseconds(int64_t ms) {
    const int64_t offset = UNIX_EPOCH_DAYS * MS_PER_DAY;
    // The limits are moved to the Unix scale and tested before the addition, so an extreme ms
    // cannot overflow.
    if (ms < -offset || ms > MaxValue().ms_ - offset) return std::nullopt;
    return DateTime(ms + offset);
}

DateTime::Civil DateTime::ToCivil() const {
    // Counts days from 0000-03-01, so that the leap day falls at the end of a year. For
    // 1970-01-01, z is 719468, era 4 and doe 135080.
    int64_t z = ms_ / MS_PER_DAY - UNIX_EPOCH_DAYS + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days to find the year within the era: here 369, giving y = 1969.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0: doy 306 gives mp 10, so day 1 of month 1.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the next calendar year, hence 1970.
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

int DateTime::Year() const { return ToCivil().year; }
int DateTime::Month() const { return ToCivil().month; }
int DateTime::Day() const { return ToCivil().day; }

std::string DateTime::ToString() const {
    Civil c = ToCivil();
    // The longest text is 23 characters plus the terminator.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", c.year, c.month, c.day, Hour(), Minute(),
                  Second(), Millisecond());
    return buf;
}

}  // namespace isle::frame
