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
#include "ui/hud/ui_play.h"

namespace isle::app {
namespace {

namespace fs = std::filesystem;

TEST(HudHiding, TheBuildShopHidesTheHudAndItsCloseBringsItBack) {
    const fs::path data = fs::temp_directory_path() / ("isle-hud-" + std::to_string(::getpid()));
    fs::remove_all(data);
    ASSERT_TRUE(MakeReturningSave(data));
    {
        auto rt = StartToIsland(data);
        auto* hud = ui::UIPlay::Instance();
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(hud->canvasGroup);
        ASSERT_FLOAT_EQ(hud->canvasGroup->alpha, 1);
        auto* shop = panels::BuildingUI::Instance();
        ASSERT_NE(shop, nullptr);
        shop->Show(0);
        rt->StepFor(1.0f);
        EXPECT_FLOAT_EQ(hud->canvasGroup->alpha, 0);
        shop->Close(true);
        rt->StepFor(1.0f);
        EXPECT_FLOAT_EQ(hud->canvasGroup->alpha, 1);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

}  // namespace
}  // namespace isle::app
