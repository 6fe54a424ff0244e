// The device screen settings the game changes, kept per runtime (Runtime::Get<ScreenSettings>()).
// Stands in for the platform call until a front-end applies it.
#pragma once

namespace isle::frame {

struct ScreenSettings {
    static constexpr int NEVER_SLEEP = -1;
    static constexpr int SYSTEM_SETTING = -2;
    int sleepTimeout = SYSTEM_SETTING;
};

}  // namespace isle::frame
