// Log with a class-name prefix ("DataController: ..."), a console sink and a memory sink for tests.
// Thread-safe: the SDK's background sender logs from its worker.
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace isle::engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;  // "<Class>: <message>"
};

class Log {
public:
    static void Info(std::string_view cls, std::string_view msg) { Write(LogLevel::Info, cls, msg); }
    static void Warn(std::string_view cls, std::string_view msg) { Write(LogLevel::Warning, cls, msg); }
    static void Error(std::string_view cls, std::string_view msg) { Write(LogLevel::Error, cls, msg); }
    static void Write(LogLevel level, std::string_view cls, std::string_view msg);

    // Console output threshold; tests and headless runs lower the noise.
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);
};

// Captures every line written while it lives (nesting allowed). For tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear();

private:
    friend class Log;
    void Push(LogLine line);
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace isle::engine
