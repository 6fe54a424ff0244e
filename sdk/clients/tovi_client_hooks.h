// Plugs the server clients into the core's hooks: the install channel and attribution id uploads, and after every login the
// SDK version report (and for test accounts the app report first).
#pragma once
#include "sdk/core/tovi_hooks.h"

namespace isle::sdk {

struct ToviClientHooks {
    // Fills the empty hooks; hooks already set (a test's fake) stay.
    static void Install(ToviHooks& hooks);
};

}  // namespace isle::sdk
