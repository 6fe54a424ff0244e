// Process-wide log sinks.
#include "engine/log.h"

#include <algorithm>
#include <cstdio>

namespace isle::engine {
namespace {
struct Sinks {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    LogLevel consoleLevel = LogLevel::Warning;
    bool consoleEnabled = true;
};
// Created on first use, so code that logs during static initialization finds it ready.
Sinks& sinks() {
    static Sinks s;
    return s;
}
const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

// Class "A" and message "b" give "A: b"; an empty class gives no prefix. The sinks' lock is held
// during delivery, so a LogCapture being destroyed on another thread waits in its destructor until
// no line is on its way to it.
void Log::Write(LogLevel level, std::string_view cls, std::string_view msg) {
    std::string text;
    text.reserve(cls.size() + msg.size() + 2);
    if (!cls.empty()) {
        text.append(cls);
        text.append(": ");
    }
    text.append(msg);
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    for (LogCapture* c : s.captures) c->Push({level, text});
    // The levels compare in their declared order, so the default threshold keeps Info off the
    // console, while captures get every level.
    if (s.consoleEnabled && level >= s.consoleLevel) std::fprintf(stderr, "[%s] %s\n", levelName(level), text.c_str());
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(sinks().mutex);
    sinks().consoleLevel = level;
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(sinks().mutex);
    sinks().consoleEnabled = enabled;
}

LogCapture::LogCapture() {
    std::lock_guard lock(sinks().mutex);
    sinks().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    // Removes by address, so captures may end in any order.
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

void LogCapture::Push(LogLine line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
}

// Returns a copy, so the caller can walk it while other threads log.
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice counts once.
size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::count_if(lines_.begin(), lines_.end(),
                         [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace isle::engine
