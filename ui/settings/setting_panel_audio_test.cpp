// The settings' music and sound switches over the real audio manager, and the choice surviving a
// restart of the game on the same data folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui_widgets.h"
#include "frame/audio_manager.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"
#include "ui/settings/setting_panel.h"
#include "ui/settings/settings_components.h"
#include "ui/ui_install.h"
#include "world/world_install.h"
#include "data/data_install.h"
#include "frame/frame_install.h"

namespace isle::ui {
namespace {

namespace fs = std::filesystem;

// One run of the game with a real audio manager. Building a second one on the same folder, after
// the first is destroyed, plays the part of a restart.
struct Game {
    // Declared before audio, so the runtime exists when the manager is constructed.
    engine::Runtime rt;
    std::shared_ptr<frame::AudioManager> audio = std::make_shared<frame::AudioManager>();
    // Static because it runs in the initializer list, before any member has been built.
    static engine::RuntimeOptions On(const fs::path& folder) {
        engine::RuntimeOptions options;
        options.dataFolder = folder;
        return options;
    }
    explicit Game(const fs::path& folder) : rt(On(folder)) {
        rt.scenes().RegisterBuilder("MAP_0", [](engine::Scene&) {});
        rt.scenes().LoadScene("MAP_0");
        auto* c = engine::GameObject::Create("ManagerContainer")->AddComponent<frame::ManagerContainer>();
        // The container shares ownership, and the test keeps its own pointer to read the manager's
        // state.
        c->managerGroups = {{{std::make_shared<frame::MessageManager>(), audio}}};
        rt.StepFor(0.1f);
        auto* root = engine::GameObject::Create("UIRoot");
        root->AddComponent<engine::RectTransform>();
        // The panel is built beneath this root, hence the click path that starts with "UIRoot".
        frame::UIHolder::Get().root = root;
        frame::InstallFrame(rt);
        data::InstallData(rt);
        world::InstallWorld(rt);
        InstallUi(rt);
    }
};

TEST(SettingPanelAudio, SwitchesFlipTheManagerAndTheirMarksAndHoldAfterARestart) {
    engine::Log::SetConsoleEnabled(false);
    // The process id keeps test programs running side by side out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("isle_settings_audio_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    {
        Game game(folder);
        auto* panel = SettingPanel::Instance();
        ASSERT_NE(panel, nullptr);
        panel->Show();
        EXPECT_FALSE(panel->slashMusic->activeSelf());
        EXPECT_FALSE(panel->slashSound->activeSelf());
        // Goes through the real button, which also proves the object path and the handler's
        // binding; the sound switch below calls its handler directly.
        ASSERT_TRUE(engine::ClickButton(game.rt, "UIRoot/SettingPanel/Popup/Music"));
        EXPECT_FALSE(game.audio->Music());
        EXPECT_TRUE(panel->slashMusic->activeSelf());
        // Off and on again, so both the manager and the mark must be back where they began.
        panel->OnClickSound();
        panel->OnClickSound();
        EXPECT_TRUE(game.audio->SFX());
        EXPECT_FALSE(panel->slashSound->activeSelf());
        // Written out before this run ends, since the next one has only the folder to learn from.
        game.rt.prefs().Save();
    }
    {
        Game game(folder);
        EXPECT_FALSE(game.audio->Music());
        auto* panel = SettingPanel::Instance();
        panel->Show();
        // No click happened in this run, so the mark can only come from the saved choice.
        EXPECT_TRUE(panel->slashMusic->activeSelf());
    }
    fs::remove_all(folder);
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace isle::ui
