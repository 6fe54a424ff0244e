// SDK times: 64-bit counts of 100 ns ticks since 0001-01-01 00:00:00 UTC, as the back-end sends them.
#pragma once
#include <cstdint>

namespace isle::sdk {

inline constexpr int64_t TICKS_PER_MILLISECOND = 10'000;
inline constexpr int64_t TICKS_PER_SECOND = 10'000'000;
// Ticks at 1970-01-01 00:00:00 UTC.
inline constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

struct DateTime {
    int64_t ticks = 0;

    static constexpr DateTime FromTicks(int64_t t) { return DateTime{t}; }
    static constexpr DateTime FromUnixMilliseconds(int64_t ms) {
        return DateTime{UNIX_EPOCH_TICKS + ms * TICKS_PER_MILLISECOND};
    }
    constexpr int64_t UnixMilliseconds() const { return (ticks - UNIX_EPOCH_TICKS) / TICKS_PER_MILLISECOND; }
    constexpr double UnixSeconds() const {
        return static_cast<double>(ticks - UNIX_EPOCH_TICKS) / static_cast<double>(TICKS_PER_SECOND);
    }
    constexpr auto operator<=>(const DateTime&) const = default;
};

}  // namespace isle::sdk
