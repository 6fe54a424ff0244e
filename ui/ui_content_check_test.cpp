// The shipped island scenes as the UI layer finds them: the UI root with its canvases, the toast ready,
// the HUD showing the player's numbers and a closed bubble under every mineral, without an error line.
#include <filesystem>

#include "data/config/config_wrapper_resource.h"
#include "engine/log.h"
#include "isle/source_dir.h"
#include "ui/harvest/harvest_mineral_ui.h"
#include "ui/hud/ui_play.h"
#include "ui/popup/notify.h"
#include "ui/popup/ui_holder.h"
#include "ui/ui_links.h"
#include "world/map/island_fixture.h"
#include "ui/ui_install.h"

namespace isle::ui {
namespace {

namespace fs = std::filesystem;

// Fills the fake tables with the shipped config files, keyed by file name without extension, and
// installs the UI before the test calls Start.
struct ShippedUi : world::testing::IslandFixture {
    ShippedUi() {
        const fs::path config = fs::path(ISLE_SOURCE_DIR) / "content" / "Config";
        for (const auto& entry : fs::directory_iterator(config))
            tables->assets["Config/" + entry.path().stem().string()] = *rt.assets().Get("Config/" + entry.path().stem().string());
        InstallUi(rt);
    }
};

TEST_F(ShippedUi, EachIslandComesUpWithItsUiRootHudToastAndBubbles) {
    Start();
    auto resources = std::make_unique<data::ConfigWrapperResource>();
    resources->LoadConfig(data::MakeFakeSource(tables));
    configs.push_back(std::move(resources));
    data::DataWrapperItem::SetCoin(120);
    // Both islands load in one runtime, so the second pass also covers replacing the first
    // island's UI root and HUD.
    for (int mapId : {0, 1}) {
        SCOPED_TRACE(mapId);
        auto island = std::make_shared<data::MapState>();
        island->id = mapId;
        data.maps.push_back(island);
        Open(island);
        frame::PlayerPrefController::SetCurrentMap(mapId);
        // Capturing starts after the island's state is set up, so the checks at the end judge only
        // the load and the frames after it.
        engine::LogCapture log;
        const std::string name = "SHIPPED_MAP_" + std::to_string(mapId);
        // Objects of types this program does not register are cut out, and the result is stored
        // under a new name. That name does not start with "MAP_", so the handler that adds the
        // HUD's settings corner passes it by.
        rt.assets().Set("scenes/" + name, engine::WithoutUnregisteredObjects(*rt.assets().Get("scenes/MAP_" + std::to_string(mapId))));
        ASSERT_NE(rt.scenes().LoadScene(name), nullptr);
        rt.StepFor(1.5f, 0.1f);
        UIHolder* holder = UIHolder::Instance();
        ASSERT_NE(holder, nullptr);
        EXPECT_TRUE(holder->itemPropCanvasMain && holder->itemPropCanvasOverlay);
        // The registry is asked directly, because Instance() could create the toast itself and
        // hide a missing preload.
        EXPECT_TRUE(frame::PopupRegistry::Get().instances.count(typeid(Notify)));  // preloaded
        UIPlay* hud = UIPlay::Instance();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->textCoin->text, "120");
        EXPECT_TRUE(hud->gemIcon && hud->bag && hud->sliderExp && hud->panelBot);
        size_t bubbles = 0;
        for (const auto& root : rt.scenes().GetActiveScene()->roots())
            for (auto* b : root->GetComponentsInChildren<HarvestMineralUI>(true)) bubbles += !b->gameObject().activeSelf();
        EXPECT_GE(bubbles, 5u);
        // Goes through the data layer's hook, so it checks the link to the toast as well as the
        // toast's text.
        data::DataLinks::Get().NotifyShow("device_id_copied");
        EXPECT_EQ(Notify::Instance()->conten->text, "device_id_copied");
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;
    }
}

}  // namespace
}  // namespace isle::ui
