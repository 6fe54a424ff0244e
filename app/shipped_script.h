// Test kit of the tap script: a shipped script read from app/scripts, and a run to its end that
// returns what it printed.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/started_island.h"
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

// Runs the script within `seconds` of game time, in frames of `frame` seconds; a test failure when it does
// not end or fails.
inline std::string RunScriptToEnd(engine::Runtime& rt, TapScript& script, int seconds, float frame = 1.0f / 60) {
    ::testing::internal::CaptureStdout();
    const bool done = RunScript(rt, script, static_cast<float>(seconds), frame);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(done) << out;
    EXPECT_FALSE(script.failed()) << out;
    return out;
}

}  // namespace isle::app
