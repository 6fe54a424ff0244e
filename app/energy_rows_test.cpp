// The started game's energy popup carries its pack rows, and a row short of gems reaches the gem shop.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "app/returning_save.h"
#include "app/started_island.h"
#include "app/startup.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/runtime.h"
#include "panels/construction/energy_element.h"
#include "ui/economy/energy_panel.h"
#include "ui/hud/hud_seams.h"
#include "ui/hud/ui_play.h"

namespace isle::app {
namespace {

namespace fs = std::filesystem;

TEST(EnergyRows, TheHudsEnergyPopupSellsItsPacksAndSendsTheShortToTheGemShop) {
    const fs::path data = fs::temp_directory_path() / ("isle-energy-rows-" + std::to_string(::getpid()));
    fs::remove_all(data);
    ASSERT_TRUE(MakeReturningSave(data));
    {
        // The inner block ends the runtime before the folder it plays from is removed.
        auto rt = StartToIsland(data);
        int gemShop = 0;
        // Stands in for opening the shop: the link only counts its calls, so the test can tell
        // that the short row asked for the shop exactly once.
        ui::PanelLinks::Get().ShopPanelShow = [&gemShop] { ++gemShop; };
        auto* hud = ui::UIPlay::Instance();
        ASSERT_NE(hud, nullptr);
        hud->OnClickAddEnergy();
        rt->StepFor(0.5f);
        auto* popup = ui::EnergyPanel::Instance();
        ASSERT_TRUE(popup && popup->gameObject().activeInHierarchy());
        auto rows = popup->gameObject().GetComponentsInChildren<panels::EnergyElement>();
        ASSERT_FALSE(rows.empty());
        panels::EnergyElement* row = rows.front();
        ASSERT_FALSE(row->pack.id.empty());

        // The player gets exactly the price of one pack, so a single setup covers both outcomes.
        // With a price of 10, the first click takes the gems from 10 to 0 and adds the pack's
        // energy; the second finds 0 against 10 and goes to the shop.
        data::DataWrapperItem::SetGem(row->pack.gem);
        const int energy = data::DataWrapperItem::Energy();
        row->OnClick();
        EXPECT_EQ(data::DataWrapperItem::Energy(), energy + row->pack.energy);
        EXPECT_EQ(data::DataWrapperItem::Gem(), 0);
        row->OnClick();
        EXPECT_EQ(gemShop, 1);
        // The popup is checked half a second after the second click, which leaves it time to
        // close.
        rt->StepFor(0.5f);
        EXPECT_FALSE(popup->gameObject().activeSelf());
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

}  // namespace
}  // namespace isle::app
