// Who may use the developer tools: the cloud service's tester flag, which every client can read from the
// remote tester list, and outside developer builds also the SDK login answer, which the back-end gives
// only to devices on its own list.
#pragma once
#include <string_view>

#include "engine/runtime.h"

namespace isle::frame {

enum class BuildKind { Developer, Release };

#ifdef ISLE_DEVELOPER_BUILD
inline constexpr BuildKind COMPILED_BUILD_KIND = BuildKind::Developer;
#else
inline constexpr BuildKind COMPILED_BUILD_KIND = BuildKind::Release;
#endif

struct TesterGate {
    // The build kind the rule is applied for; tests set the other kind to check both.
    BuildKind buildKind = COMPILED_BUILD_KIND;

    static TesterGate& Get() { return engine::Runtime::Current().Get<TesterGate>(); }

    // The one rule.
    static bool Allows(BuildKind kind);
    bool Unlocked() const { return Allows(buildKind); }
    // Unlocked, or a log line for `cls` that `what` was refused.
    static bool Check(std::string_view cls, std::string_view what);
};

}  // namespace isle::frame
