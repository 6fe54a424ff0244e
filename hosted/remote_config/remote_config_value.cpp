// The service's boolean reading of a value.
#include <algorithm>
#include <cctype>

#include "hosted/remote_config/remote_config_service.h"

namespace isle::hosted {

bool RemoteConfigValue::BooleanValue(bool* malformed) const {
    // Cleared up front, so the early returns below leave no stale true from a previous call.
    if (malformed) *malformed = false;
    std::string t = text.value_or("");
    // Taking the character as unsigned matters: std::tolower is undefined for negative values,
    // which bytes beyond ASCII can have.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
        if (t == yes) return true;
    for (const char* no : {"", "0", "false", "f", "no", "n", "off"})
        if (t == no) return false;
    if (malformed) *malformed = true;
    return false;
}

}  // namespace isle::hosted
