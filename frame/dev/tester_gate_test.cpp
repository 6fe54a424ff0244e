// The developer-only "SkipTutorial" switch counts only where the developer tools open.
#include "frame/dev/tester_gate.h"

#include <gtest/gtest.h>

#include "frame/cloud_seams.h"
#include "frame/player_pref_controller.h"

namespace isle::frame {
namespace {

TEST(TesterGateTest, SkipTutorialReadsAsSetOnlyForAConfirmedTester) {
    struct Case {
        BuildKind kind;
        bool isTester;
        bool backendConfirms;
        bool skips;
    };
    const Case cases[] = {
        {BuildKind::Developer, true, false, true},
        {BuildKind::Developer, false, true, false},
        {BuildKind::Release, true, true, true},
        {BuildKind::Release, true, false, false},
        {BuildKind::Release, false, false, false},
    };
    for (const auto& c : cases) {
        engine::Runtime rt;
        TesterGate::Get().buildKind = c.kind;
        FirebaseServiceController::Get().isTester = c.isTester;
        ToviController::Get().isTest = [confirms = c.backendConfirms] { return confirms; };
        PlayerPrefController::SetSkipTutorial(true);
        EXPECT_EQ(PlayerPrefController::SkipTutorial(), c.skips) << int(c.kind) << c.isTester << c.backendConfirms;
        // The stored value is kept either way: a tester's switch survives a start before the confirmation.
        EXPECT_EQ(rt.prefs().GetInt(PlayerPrefController::SkipTutorial_KEY), 1);
    }
}

}  // namespace
}  // namespace isle::frame
