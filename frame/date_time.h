// A calendar date-time to the millisecond, years 1 to 9999, proleptic Gregorian; the game reads it as UTC.
// Used by the Unix-time conversions and date parsers of Utils and by the clock.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace isle::frame {

class DateTime {
public:
    static constexpr int64_t MS_PER_DAY = 86'400'000;
    // Days from 0001-01-01 to 1970-01-01.
    static constexpr int64_t UNIX_EPOCH_DAYS = 719'162;

    constexpr DateTime() = default;

    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(DaysFromYear1(9999, 12, 31) * MS_PER_DAY + MS_PER_DAY - 1); }

    // Nothing when a field is out of its calendar range (month 13, 30 February, hour 24, ...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0);
    // Nothing outside MinValue..MaxValue.
    static std::optional<DateTime> FromUnixMilliseconds(int64_t ms);

    int64_t UnixMilliseconds() const { return ms_ - UNIX_EPOCH_DAYS * MS_PER_DAY; }
    int64_t MillisecondsSinceYear1() const { return ms_; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ms_ % MS_PER_DAY / 3'600'000); }
    int Minute() const { return static_cast<int>(ms_ % 3'600'000 / 60'000); }
    int Second() const { return static_cast<int>(ms_ % 60'000 / 1000); }
    int Millisecond() const { return static_cast<int>(ms_ % 1000); }
    // 0 = Sunday ... 6 = Saturday.
    int DayOfWeek() const { return static_cast<int>((ms_ / MS_PER_DAY + 1) % 7); }
    // Midnight of the same day.
    DateTime Date() const { return DateTime(ms_ - ms_ % MS_PER_DAY); }
    DateTime AddDays(int64_t days) const { return DateTime(ms_ + days * MS_PER_DAY); }

    // "yyyy-MM-dd HH:mm:ss.fff", for logs and test output.
    std::string ToString() const;

    auto operator<=>(const DateTime&) const = default;

    static constexpr int64_t DaysFromYear1(int y, unsigned m, unsigned d) {
        // Days from civil (H. Hinnant), shifted to count from 0001-01-01.
        y -= m <= 2;
        const int64_t era = (y >= 0 ? y : y - 399) / 400;
        const unsigned yoe = static_cast<unsigned>(y - era * 400);
        const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + static_cast<int64_t>(doe) - 719468 + UNIX_EPOCH_DAYS;
    }

private:
    explicit constexpr DateTime(int64_t ms) : ms_(ms) {}
    struct Civil {
        int year;
        int month;
        int day;
    };
    Civil ToCivil() const;

    int64_t ms_ = 0;  // since 0001-01-01 00:00:00.000
};

}  // namespace isle::frame
