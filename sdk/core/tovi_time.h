// The server's UTC time, for the game's clock.
#pragma once
#include <functional>
#include <string>

#include "sdk/core/date_time.h"

namespace isle::sdk {

struct ToviTime {
    static std::string TimeUrl();
    // Silent without a core. A bad answer reaches onFail, so a caller waiting on it is never left hanging.
    static void GetUTCTime(std::function<void(DateTime)> onSuccess, std::function<void(const std::string&)> onFail);
};

}  // namespace isle::sdk
