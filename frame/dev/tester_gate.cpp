/*
 * Decides from the tester flag, the build kind and the login answer whether the developer tools
 * open, and logs a warning for each refusal made through Check.
 */
#include "frame/dev/tester_gate.h"

#include <string>

#include "engine/log.h"
#include "frame/cloud_seams.h"

namespace isle::frame {

bool TesterGate::Allows(BuildKind kind) {
    if (!FirebaseServiceController::Get().isTester) return false;
    return kind == BuildKind::Developer || ToviController::Get().IsTest();
}

bool TesterGate::Check(std::string_view cls, std::string_view what) {
    if (Get().Unlocked()) return true;
    engine::Log::Warn(cls, std::string(what) + " refused - this device is not a confirmed tester");
    return false;
}

}  // namespace isle::frame
