// For tests that switch on the developer-only preferences: this device is a confirmed tester of a
// developer build, the one place where those preferences count.
#pragma once

#include "frame/cloud_seams.h"
#include "frame/dev/tester_gate.h"

namespace isle::frame {

inline void BecomeConfirmedTester() {
    FirebaseServiceController::Get().isTester = true;
    TesterGate::Get().buildKind = BuildKind::Developer;
}

}  // namespace isle::frame
