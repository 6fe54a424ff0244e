/*
 * Logs one line before a capture exists and one during it, then checks that the capture holds the
 * second, joined as tag, colon, text.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

using namespace isle::engine;

TEST(Log, CaptureSeesPrefixedLinesOnlyWhileAlive) {
    Log::SetConsoleEnabled(false);
    Log::Info("Before", "not seen");
    {
        LogCapture cap;
        Log::Warn("DataController", "SaveData blocked");
        EXPECT_TRUE(cap.Contains("DataController: SaveData blocked"));
        EXPECT_EQ(cap.Lines().at(0).level, LogLevel::Warning);
        EXPECT_FALSE(cap.Contains("not seen"));
    }
    Log::SetConsoleEnabled(true);
}
