// Text from a request or a failure, made safe for one log line.
#pragma once
#include <string>
#include <string_view>

namespace isle::backend {

// Backslash, control bytes and every byte outside printable ASCII are written as escapes ("\\", "\n",
// "\x85"), so a value can neither break the line nor forge one; printable ASCII stays as it is.
std::string LogValue(std::string_view text);

}  // namespace isle::backend
