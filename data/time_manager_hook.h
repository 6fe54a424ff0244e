// Server-corrected Unix seconds as the records and wrappers read them (`UnixTimeNow` of the clock).
// The clock fills the hook at start-up; until then, and in tests that set nothing, now is 0.
#pragma once
#include <functional>

namespace isle::data {

class TimeManagerHook {
public:
    static int UnixTimeNow();
    static void SetUnixTimeNow(std::function<int()> source);  // empty resets to 0
};

}  // namespace isle::data
