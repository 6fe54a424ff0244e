// The error-log and bug-report channels of the game server. Both are reserved: their addresses
// exist, their calls take their arguments and do nothing; no request is made.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace isle::sdk {

enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class ToviErrorLog {
public:
    static std::string LogErrorUrl();
    static void Log(const std::string&, const std::string&, const std::string&, LogType) {}
};

class ToviBug {
public:
    static std::string LogBugUrl();
    static void Log(const std::string&, const std::string&, const std::vector<std::string>&,
                    const std::function<void()>&, const std::function<void()>&) {}
};

}  // namespace isle::sdk
