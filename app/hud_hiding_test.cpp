// The HUD slides away under a building panel of the started game and comes back when it closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "app/returning_save.h"
#include "app/started_island.h"
#include "app/startup.h"
#include "engine/runtime.h"
#include "panels/construction/building_ui.h"
#include "engine/ui_widgets.h"
#include "ui/fly/item_prop.h"
#include "ui/hud/ui_play.h"

namespace isle::app {
namespace {

namespace fs = std::filesystem;

TEST(HudHiding, TheBuildShopHidesTheHudAndItsCloseBringsItBack) {
    const fs::path data = fs::temp_directory_path() / ("isle-hud-" + std::to_string(::getpid()));
    fs::remove_all(data);
    ASSERT_TRUE(MakeReturningSave(data));
    {
        // Lives in a block of its own so that the game is gone before its data folder is deleted.
        auto rt = StartToIsland(data);
        auto* hud = ui::UIPlay::Instance();
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(hud->canvasGroup);
        // A HUD already hidden would make the 0 below prove nothing.
        ASSERT_FLOAT_EQ(hud->canvasGroup->alpha, 1);
        auto* shop = panels::BuildingUI::Instance();
        ASSERT_NE(shop, nullptr);
        shop->Show(0);
        // The HUD takes time to go; a second lets it finish, which the comparisons with exactly 0
        // and 1 need.
        rt->StepFor(1.0f);
        EXPECT_FLOAT_EQ(hud->canvasGroup->alpha, 0);
        shop->Close(true);
        rt->StepFor(1.0f);
        EXPECT_FLOAT_EQ(hud->canvasGroup->alpha, 1);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

// Rewards fly to their counters over the HUD's buttons; a finger there meets the button, not the reward.
TEST(HudHiding, AFlyingRewardLetsAFingerThroughToTheButtonsItPasses) {
    const fs::path data = fs::temp_directory_path() / ("isle-hud-fly-" + std::to_string(::getpid()));
    fs::remove_all(data);
    ASSERT_TRUE(MakeReturningSave(data));
    {
        auto rt = StartToIsland(data);
        auto* hud = ui::UIPlay::Instance();
        ASSERT_NE(hud, nullptr);
        ui::ItemProp::Spawn("ss_003", 1000, *hud->bag.get(), true);
        ui::ItemProp::Spawn("ss_001", 50, *hud->bag.get(), false);
        // Long enough for the rewards to be under way, short enough that they have not all landed;
        // the count after the loops confirms it.
        rt->StepFor(0.3f);
        int flying = 0;
        for (auto* canvas : {rt->FindGameObject("UI/ItemPropCanvasOverlay"), rt->FindGameObject("UI/ItemPropCanvasMain")}) {
            ASSERT_NE(canvas, nullptr);
            for (const auto& prop : canvas->children()) {
                engine::GameObject* icon = prop->Find("icon");
                // Props without an icon or with a hidden one have nothing on screen to touch, so
                // they do not count as flying.
                if (!icon || !icon->activeInHierarchy()) continue;
                ++flying;
                // Casts at the centre of the icon, where it would be hit if it took touches, and
                // goes through all the hits, not just the first.
                for (engine::GameObject* hit : engine::UiRaycastAll(engine::ScreenCenterOf(*icon)))
                    EXPECT_NE(hit, icon) << "the reward catches the touch at " << icon->Path();
            }
        }
        // Without this the test would pass with no reward in the air, as the loops would check
        // nothing.
        EXPECT_GT(flying, 0);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

}  // namespace
}  // namespace isle::app
