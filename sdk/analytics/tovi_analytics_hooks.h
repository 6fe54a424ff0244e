// Plugs the analytics into the core's hooks: scene counters, session and play time, the pause spill,
// the login spill, the trackers' lifecycle and the background runner.
#pragma once
#include "sdk/core/tovi_hooks.h"

namespace isle::sdk {

struct ToviAnalyticsHooks {
    // Fills the empty hooks of the current runtime's core statics; hooks already set stay.
    static void Install();
    static void Install(ToviHooks& hooks);
};

}  // namespace isle::sdk
