// The test programs' main: the log lines a test writes stay in its own log, and reach the console only
// when the test fails, so a passing run prints no warnings or errors that read as failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/log.h"

namespace {

class LogOnFailure : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        capture_ = std::make_unique<isle::engine::LogCapture>();
        isle::engine::Log::SetConsoleEnabled(false);
    }
    void OnTestEnd(const testing::TestInfo& info) override {
        isle::engine::Log::SetConsoleEnabled(true);
        if (!capture_) return;
        const auto lines = capture_->Lines();
        capture_.reset();
        if (!info.result()->Failed() || lines.empty()) return;
        std::printf("The test's log:\n");
        for (const auto& line : lines) {
            const char* level = line.level == isle::engine::LogLevel::Error     ? "error"
                                : line.level == isle::engine::LogLevel::Warning ? "warning"
                                                                                : "info";
            std::printf("  [%s] %s\n", level, line.text.c_str());
        }
        std::fflush(stdout);
    }
    std::unique_ptr<isle::engine::LogCapture> capture_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new LogOnFailure);
    return RUN_ALL_TESTS();
}
