// Test kit of the tap script: a shipped script read from app/scripts, and a run to its end that
// returns what it printed.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/startup.h"
#include "app/tap_script.h"

namespace isle::app {

inline std::unique_ptr<TapScript> ShippedScript(const char* name) {
    std::ifstream in(std::filesystem::path(ISLE_APP_SOURCE) / "scripts" / name);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto script = TapScript::Parse(text.str(), error);
    EXPECT_NE(script, nullptr) << name << ": " << error;
    return script;
}

// Runs the script within `seconds` of frames; a test failure when it does not end or fails.
inline std::string RunScriptToEnd(engine::Runtime& rt, TapScript& script, int seconds) {
    ::testing::internal::CaptureStdout();
    bool done = false;
    for (int i = 0; i < 60 * seconds && !done; ++i) {
        done = script.Step(rt);
        if (!done) rt.Step(1.0f / 60);
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(done) << StatusLine(rt) << "\n" << out;
    EXPECT_FALSE(script.failed()) << out;
    return out;
}

}  // namespace isle::app
