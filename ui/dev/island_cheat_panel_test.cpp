// The shipped island scenes, loaded whole with every type they use, carry the developer panel: it finds its
// fields and buttons, and shows and works only where the tester rule unlocks it.
#include <gtest/gtest.h>

#include "engine/scene.h"

#include "ui/ui_links.h"

#include <filesystem>

#include "data/config/config_wrapper_resource.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/camera.h"
#include "engine/layer_mask.h"
#include "engine/log.h"
#include "engine/ui_widgets.h"
#include "frame/cloud_seams.h"
#include "frame/dev/tester_gate.h"
#include "frame/player_pref_controller.h"
#include "frame/time_manager.h"
#include "isle/source_dir.h"
#include "ui/dev/cheat_button.h"
#include "ui/settings/settings_components.h"
#include "world/map/island_fixture.h"
#include "ui/ui_install.h"

namespace isle::ui {
namespace {

namespace fs = std::filesystem;
// Root of the panel in the scene hierarchy; the tests append a button's name to it, so SetGem is
// pressed as "IslandUI/CheatPanel/SetGem".
constexpr const char* PANEL = "IslandUI/CheatPanel";

// Runs the shipped island scenes and shipped configs on top of the map fixture. A test first calls
// Unlock to choose who is playing, then LoadIsland to get the panel, and then presses buttons or
// runs commands on it.
struct ShippedIslandPanel : world::testing::IslandFixture {
    ShippedIslandPanel() {
        InstallUi(rt);
        const fs::path config = fs::path(ISLE_SOURCE_DIR) / "content" / "Config";
        for (const auto& entry : fs::directory_iterator(config)) {
            // The key is the file name without its extension, so items.json would land under
            // "Config/items". An entry the fixture already holds under that key is replaced by the
            // shipped one.
            const std::string key = "Config/" + entry.path().stem().string();
            tables->assets[key] = *rt.assets().Get(key);
        }
        Start();
        auto resources = std::make_unique<data::ConfigWrapperResource>();
        resources->LoadConfig(data::MakeFakeSource(tables));
        // The fixture's list takes ownership, so the loaded config outlives this constructor.
        configs.push_back(std::move(resources));
    }

    // Loads the shipped MAP_<id> under another name (the fixture's own island scenes are built ones).
    CheatButton* LoadIsland(int mapId) {
        // Reuses the fixture's state for this map if there is one. Otherwise a bare state is added
        // to the list, so a second load of the same id finds it again instead of adding a
        // duplicate.
        std::shared_ptr<data::MapState> island;
        for (auto& m : data.maps)
            if (m->id == mapId) island = m;
        if (!island) {
            island = std::make_shared<data::MapState>();
            island->id = mapId;
            data.maps.push_back(island);
        }
        Open(island);
        // The current map is set before the scene loads, so components that ask for it while
        // waking up get this island and not the one from the previous load.
        frame::PlayerPrefController::SetCurrentMap(mapId);
        const std::string name = "SHIPPED_MAP_" + std::to_string(mapId);
        rt.assets().Set("scenes/" + name, engine::WithoutUnregisteredObjects(*rt.assets().Get("scenes/MAP_" + std::to_string(mapId))));
        if (!rt.scenes().LoadScene(name)) return nullptr;
        // Half a second in steps of 0.1 gives the scene's components some frames to start before
        // the panel is looked up. The result is null if the scene fails to load or has no panel at
        // PANEL.
        rt.StepFor(0.5f, 0.1f);
        return engine::FindWidget<CheatButton>(rt, PANEL);
    }

    // Sets all inputs of the tester rule at once, so a case in a loop inherits nothing from the
    // one before. The login answer is captured by value because the hook is called long after this
    // function has returned.
    static void Unlock(bool tester, frame::BuildKind kind, bool loginConfirms) {
        auto& fb = frame::FirebaseServiceController::Get();
        fb.exists = fb.hasCompleteInitFirebase = true;
        fb.isTester = tester;
        frame::TesterGate::Get().buildKind = kind;
        frame::ToviController::Get().isTest = [loginConfirms] { return loginConfirms; };
    }
};

TEST_F(ShippedIslandPanel, TesterGetsAWorkingPanelOnEachIsland) {
    Unlock(true, frame::BuildKind::Release, true);
    for (int mapId : {0, 1}) {
        SCOPED_TRACE(mapId);
        // Capturing starts before the load, so errors logged while the scene comes up fail the
        // check at the end as well as errors from the button presses.
        engine::LogCapture log;
        CheatButton* panel = LoadIsland(mapId);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->enabled());
        EXPECT_TRUE(panel->gameObject().activeInHierarchy());
        for (const auto* field : {&panel->inputFieldQuestLevel, &panel->inputFieldGem, &panel->inputFieldExp,
                                  &panel->inputFieldCoin, &panel->inputFieldItem, &panel->inputFieldMapClear})
            EXPECT_TRUE(*field);
        EXPECT_TRUE(panel->textTimeSourceStatus);

        // The amount differs per island, 300 on map 0 and 301 on map 1, so gems left from the
        // first pass cannot make the second one succeed.
        panel->inputFieldGem->SetText(std::to_string(300 + mapId));
        EXPECT_TRUE(engine::ClickButton(rt, std::string(PANEL) + "/SetGem"));
        EXPECT_EQ(data::DataWrapperItem::Gem(), 300 + mapId);

        auto* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const int cloud = engine::LayerMask::NameToLayer("Cloud");
        // The button is a toggle: the first press takes the Cloud layer out of the main camera's
        // drawing, the second puts it back.
        EXPECT_TRUE(engine::ClickButton(rt, std::string(PANEL) + "/CullingCloud"));
        EXPECT_FALSE(camera->DrawsLayer(cloud));
        EXPECT_TRUE(engine::ClickButton(rt, std::string(PANEL) + "/CullingCloud"));
        EXPECT_TRUE(camera->DrawsLayer(cloud));
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}

TEST_F(ShippedIslandPanel, ListedDeviceTheLoginDidNotConfirmGetsNoPanelInReleaseBuilds) {
    struct Case {
        bool tester;
        frame::BuildKind kind;
        bool loginConfirms;
        bool shown;
    };
    // In a release build both the tester flag and the login confirmation are needed, and the first
    // two rows each lack one. A developer build drops the login condition but still wants the
    // tester flag.
    const Case cases[] = {
        {true, frame::BuildKind::Release, false, false},
        {false, frame::BuildKind::Release, true, false},
        {true, frame::BuildKind::Developer, false, true},
        {false, frame::BuildKind::Developer, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tester << int(c.kind) << c.loginConfirms);
        Unlock(c.tester, c.kind, c.loginConfirms);
        // Clears the gems between cases: the third case ends with 500, and the fourth expects 0.
        data::DataWrapperItem::SetGem(0);
        CheatButton* panel = LoadIsland(0);
        // A locked panel is still found in the scene; it is inactive, not absent.
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->gameObject().activeSelf(), c.shown);
        panel->inputFieldGem->SetText("500");
        EXPECT_EQ(engine::ClickButton(rt, std::string(PANEL) + "/SetGem"), c.shown);
        // Calling the command directly shows that it checks the rule itself and does not rely on
        // its button being hidden. In the unlocked case it repeats the click, and the total stays
        // 500 because the command sets gems and does not add them.
        panel->RunCommand("OnClickSetGem");  // past the hidden panel
        EXPECT_EQ(data::DataWrapperItem::Gem(), c.shown ? 500 : 0);
    }
}

TEST_F(ShippedIslandPanel, ButtonsArgumentsReachTheirCommands) {
    Unlock(true, frame::BuildKind::Developer, false);
    CheatButton* panel = LoadIsland(0);
    ASSERT_NE(panel, nullptr);
    engine::LogCapture log;
    // A bad argument and an unknown command both return false and log a message naming the cause.
    EXPECT_FALSE(panel->RunCommand("OnClickAddTime", "five"));
    EXPECT_FALSE(panel->RunCommand("OnClickFlyAway"));
    EXPECT_TRUE(log.Contains("CheatButton: OnClickAddTime: the button's hours 'five' are not a whole number"));
    EXPECT_TRUE(log.Contains("CheatButton: no command named 'OnClickFlyAway'"));
    // Compares the difference, so the clock offset need not start at zero. The button's argument
    // is in hours and the offset in seconds: 5 hours must add 18000.
    const int64_t before = frame::TimeManager::State().alterTime;
    EXPECT_TRUE(engine::ClickButton(rt, std::string(PANEL) + "/AddTime5"));
    EXPECT_EQ(frame::TimeManager::State().alterTime - before, 5 * 3600);
}

}  // namespace
}  // namespace isle::ui
