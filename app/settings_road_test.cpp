// The settings family by a player's touches alone, in the started game: the side menu opens the settings,
// its switches and doors answer, and every panel it opens closes again.
#include <gtest/gtest.h>

#include "app/island_game.h"
#include "app/shipped_script.h"
#include "frame/audio_manager.h"
#include "frame/manager_container.h"
#include "ui/hud/ui_play.h"
#include "ui/settings/gift_code_panel.h"
#include "ui/settings/language_panel.h"
#include "ui/settings/setting_panel.h"
#include "ui/storage/inventory_ui.h"

namespace isle::app {
namespace {

TEST(SettingsRoad, APlayerSwitchesMusicAndSoundOffVisitsTwoPanelsAndClosesTheSettings) {
    IslandGame game("settings-road");
    auto script = ShippedScript("settings_from_the_side_menu.tap");
    ASSERT_NE(script, nullptr);
    const std::string out = RunScriptToEnd(*game.rt, *script, 120);
    auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->Music()) << out;
    EXPECT_FALSE(audio->SFX()) << out;
    for (engine::GameObject* panel : {&ui::SettingPanel::Instance()->gameObject(), &ui::LanguagePanel::Instance()->gameObject(),
                                      &ui::GiftCodePanel::Instance()->gameObject()})
        EXPECT_FALSE(panel->activeInHierarchy()) << panel->Path() << " stays open\n" << out;
    // The HUD came back under the closed settings: its storage button opened the storage.
    EXPECT_TRUE(ui::InventoryUI::Instance() && ui::InventoryUI::Instance()->gameObject().activeInHierarchy()) << out;
}

}  // namespace
}  // namespace isle::app
