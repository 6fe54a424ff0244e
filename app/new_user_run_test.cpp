// A new player's first minutes, through the shipped tap script: the landing dialog, then the first two
// tutorials to their ends, each step logged and each end announced on the bus.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/started_island.h"
#include "app/tap_script.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/touch_input_gate.h"
#include "quests/tutorial/tutorial_controller.h"
#include "ui/popup/ui_holder.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;
using data::DataWrapperTutorialDialog;

TEST(NewPlayer, PlaysTheLandingDialogAndTheFirstTwoTutorialsToTheirEnds) {
    const fs::path data = fs::temp_directory_path() / ("isle-new-user-" + std::to_string(::getpid()));
    fs::remove_all(data);
    std::ifstream in(fs::path(ISLE_APP_SOURCE) / "scripts" / "new_user_first_tutorials.tap");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto script = TapScript::Parse(text.str(), error);
    ASSERT_NE(script, nullptr) << error;
    {
        auto rt = StartToIsland(data);
        ::testing::internal::CaptureStdout();
        const bool done = RunScript(*rt, *script, 150);
        const std::string out = ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(done) << out;
        ASSERT_FALSE(script->failed()) << out;
        // In order: the dialog, tt0_1's two steps and its end, then tt0_1_2's two steps and its end.
        size_t at = 0;
        for (const char* line : {"isle: dialog d_0_01", "isle: bus 25", "isle: tutorial step tt0_1_1\n",
                                 "isle: bus 3 r_001", "isle: tutorial step tt0_1_2\n", "isle: bus 20 tt0_1\n",
                                 "isle: bus 25", "isle: tutorial step tt0_1_2_1\n", "isle: press-hint tt0_1_2 step 2",
                                 "isle: tutorial step tt0_1_2_2\n", "isle: bus 20 tt0_1_2\n"}) {
            const size_t found = out.find(line, at);
            ASSERT_NE(found, std::string::npos) << "missing, in order: " << line << "\n" << out;
            at = found + 1;
        }
        EXPECT_TRUE(DataWrapperTutorialDialog::HasDialogPlayed("d_0_01"));
        EXPECT_TRUE(DataWrapperTutorialDialog::HasTutorialPlayed("tt0_1"));
        EXPECT_TRUE(DataWrapperTutorialDialog::HasTutorialPlayed("tt0_1_2"));
        EXPECT_TRUE(quests::TutorialController::Active().empty());
        EXPECT_FALSE(engine::TouchInputGate::Current().HasBlockers());  // the world takes taps again
        ASSERT_NE(ui::UIHolder::Instance(), nullptr);
        EXPECT_TRUE(ui::UIHolder::Instance()->IsUIActive());  // the HUD is back after tt0_1_2
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

}  // namespace
}  // namespace isle::app
