// Server-corrected Unix seconds as the records and wrappers read them (`UnixTimeNow` of the clock).
// The clock fills the hook of its runtime at start-up; until then now is the runtime's device clock,
// and 0 where no runtime runs (records built in plain tests).
#pragma once
#include <functional>

namespace isle::data {

class TimeManagerHook {
public:
    static int UnixTimeNow();
    static void SetUnixTimeNow(std::function<int()> source);  // empty: back to the device clock
};

}  // namespace isle::data
