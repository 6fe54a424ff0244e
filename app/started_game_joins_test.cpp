// What the start-up joins, read in the started game on a returning player's home island: the shared
// reward popup, reachability by the characters' path finding, the corner arrows of a lifted building,
// the developer panel's tester gate and the settings' version label with the player's class.
#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>

#include "events/config_wrapper_card.h"
#include "events/data_wrapper_card.h"
#include "app/finger_tap.h"
#include "app/returning_island_fixture.h"
#include "backend/gift_code_store.h"
#include "app/started_island.h"
#include "app/startup.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "frame/game_utils.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/runtime.h"
#include "engine/ui_widgets.h"
#include "frame/animation/corner_arrows_controller.h"
#include "engine/files.h"
#include "frame/cloud_seams.h"
#include "hosted/remote_config/embedded_remote_config.h"
#include "frame/dev/tester_gate.h"
#include "frame/popup/popup_gift.h"
#include "frame/ui_behaviours/version_text.h"
#include "panels/panel_links.h"
#include "sdk/clients/tovi_app.h"
#include "sdk/core/tovi_settings.h"
#include "ui/dev/cheat_button.h"
#include "ui/popup/notify.h"
#include "ui/settings/setting_area.h"
#include "ui/settings/setting_panel.h"
#include "ui/settings/gift_code_panel.h"
#include "world/isometric_path_finding.h"
#include "world/map/map_manager.h"
#include "world/map_objects/building_object.h"
#include "world/seams/building_panel_services.h"

namespace isle::app {
namespace {

namespace fs = std::filesystem;
// The building the path and lift tests act on; they look it up by this id on the home island, so
// it must exist there.
constexpr const char* WORKSHOP = "b_0_3";

// Each test starts its own game through Start() or StartWithRemote(), then works it through these
// helpers. The void helpers use ASSERT macros, which return only from the helper itself, so tests
// call them inside ASSERT_NO_FATAL_FAILURE; otherwise a test would run on with a half-started
// game.
struct StartedGame : ReturningIslandTest {
    StartedGame() : ReturningIslandTest("isle-joins") {}

    // A developer build whose remote configuration serves "test_ids" = `testIds` (the cloud service's fetch).
    void StartWithRemote(const std::string& testIds) {
        // Written before the runtime exists, so the configuration is on disk when start-up comes
        // to read it. testIds goes in as a JSON string, not as a nested object: {"ids": []} is
        // stored as "{\"ids\": []}", quotes escaped.
        ASSERT_TRUE(engine::WriteFileAtomic(data / hosted::EmbeddedRemoteConfig::SERVER_FILE,
                                            nlohmann::json{{"test_ids", testIds}}.dump()));
        engine::RuntimeOptions opts;
        opts.dataFolder = data;
        rt = std::make_unique<engine::Runtime>(opts);
        // Set ahead of StartGame, so that start-up already meets a developer build when it asks
        // the gate.
        frame::TesterGate::Get().buildKind = frame::BuildKind::Developer;
        StartGame(*rt, StartupOptions{.acceptPrivacy = true});
        // At most 3600 steps of 1/60 s, one minute of game time. The loop also ends when the time
        // runs out, so the assertion after it tells a loaded island from a timeout.
        for (int i = 0; i < 60 * 60 && IslandLoadedLine().empty(); ++i) rt->Step(1.0f / 60);
        ASSERT_FALSE(IslandLoadedLine().empty()) << StatusLine(*rt);
        rt->StepFor(1.0f);
    }
    void TapCentre() {
        Tap({engine::Screen::Current().width / 2.0f, engine::Screen::Current().height / 2.0f});
    }
    // Null when there is no map manager as well as when the lookup finds nothing; callers assert
    // the result before using it.
    world::BuildingObject* Building(const std::string& id) {
        auto* map = world::MapManager::Instance();
        return map ? map->GetBuildingById(id) : nullptr;
    }
    // The first object of that name below `root`, depth first.
    static engine::GameObject* Descendant(engine::GameObject& root, const std::string& name) {
        // The root itself is not compared, and a child's whole subtree is searched before its next
        // sibling. With children A and X, where A holds another X, the deeper one inside A is
        // returned.
        for (size_t i = 0; i < root.childCount(); ++i) {
            engine::GameObject* child = root.GetChild(i);
            if (child->name == name) return child;
            if (auto* found = Descendant(*child, name)) return found;
        }
        return nullptr;
    }
    // Returns the tap's own AssertionResult, so a failing ASSERT_TRUE prints why the tap did not
    // go through.
    testing::AssertionResult Press(engine::GameObject& root, const std::string& name) {
        return FingerTap(*rt, Descendant(root, name));
    }
    void OpenSettings() {
        auto* area = rt->FindObjectOfType<ui::SettingArea>(true);
        ASSERT_NE(area, nullptr);
        // The menu slides out behind its arrow first.
        ASSERT_TRUE(Press(area->gameObject(), "ButtonArrow"));
        rt->StepFor(0.5f);
        ASSERT_TRUE(Press(area->gameObject(), "Setting"));
        rt->StepFor(1.0f);
    }
    // Empty when the notice is absent, closed or has no text field, so a comparison with a real
    // message fails instead of dereferencing null.
    std::string Toast() {
        auto* notify = ui::Notify::Instance();
        return notify && notify->IsOpen() && notify->conten ? notify->conten->text : std::string();
    }
};

TEST_F(StartedGame, ARewardHandedToTheSharedPopupIsGrantedOnceAndItsCompletionRuns) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const int coins = data::DataWrapperItem::Coin();
    // A lambda, because the stored count is read twice: once as the baseline and again after the
    // claim.
    auto stored = [] { return data::DataWrapperStorage::GetObjectInStorage("d_01").countValue; };
    const int decorations = stored();
    int completions = 0;
    engine::LogCapture log;
    auto& show = panels::PanelFrameLinks::Get().PopupGiftShow;
    ASSERT_TRUE(show);
    // Coins, a decoration, and a rare card pack: its cards and its rule's bonus coins come with the claim.
    show({{"ss_003", 50}, {"d_01", 1}, {"card_pack_1", 1}}, 0, "test", "", [&] { ++completions; }, false, false);
    // Taken from the card configuration, so the expected total follows the rule's reward. With 100
    // coins at the start and a bonus of 20, the claim must leave 170.
    const int bonus = events::ConfigWrapperCard::GetExchangeRule(1)->reward.countValue;
    auto* popup = frame::PopupGift::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsOpen());
    // The claiming tap comes half a second after the claim delay has run out, not on its edge.
    rt->StepFor(frame::PopupGift::CLAIM_DELAY + 0.5f);
    TapCentre();
    EXPECT_EQ(data::DataWrapperItem::Coin(), coins + 50 + bonus);
    EXPECT_EQ(stored(), decorations + 1);
    EXPECT_EQ(events::DataWrapperCard::GetTotalUniqueCards(), 3);
    // The popup may need further taps before it closes. Four rounds bound the loop, so a popup
    // that stays open fails the next check instead of hanging the test.
    for (int i = 0; i < 4 && popup->IsOpen(); ++i) {
        rt->StepFor(frame::PopupGift::CLAIM_DELAY);
        TapCentre();
    }
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(completions, 1);
    // One more tap after closing: coins, cards and completion count must stay as they were, which
    // is what shows the reward is granted once.
    TapCentre();
    rt->StepFor(1.0f);
    EXPECT_EQ(data::DataWrapperItem::Coin(), coins + 50 + bonus);
    EXPECT_EQ(events::DataWrapperCard::GetTotalUniqueCards(), 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(StartedGame, AWalledInWorkshopSaysItHasNoPathAndDoesNotOpen) {
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* workshop = Building(WORKSHOP);
    ASSERT_NE(workshop, nullptr);
    ASSERT_TRUE(workshop->needPathExist);
    data::DataWrapperBuilding::GetBuildingState(WORKSHOP)->level = 1;  // built: its tap opens the workshop
    // The baseline: the workshop can be reached before the crates stand, so the later refusal
    // comes from them alone.
    EXPECT_TRUE(workshop->CanReach());
    // Crates stacked on every cell around it.
    auto* finder = world::IsometricPathFinding::Instance();
    ASSERT_NE(finder, nullptr);
    auto* wall = engine::GameObject::Create("crates");
    // The obstacle is registered under the crates object; the same cells and the same object are
    // handed back below to lift it.
    finder->SubscribeObstacle(workshop->area->AllPositionNextTo(), wall);
    EXPECT_FALSE(workshop->CanReach());

    const std::string noPath = frame::GameUtils::GetTranslateText(world::BuildingObject::NO_PATH);
    Tap(ScreenOf(workshop->transform().position()));
    EXPECT_EQ(Toast(), noPath);
    rt->StepFor(1.0f);
    // Checked after the same one-second wait that the successful tap gets below, so a panel that
    // is merely slow to open would not pass for a refused one.
    EXPECT_FALSE(world::BuildingPanelServices::Get().CraftingUIIsOpen());

    // Without the crates the same tap opens it.
    finder->UnsubscribeObstacle(workshop->area->AllPositionNextTo(), wall);
    rt->StepFor(3.5f);
    // The screen position is worked out afresh, since the view may have moved since the first tap.
    Tap(ScreenOf(workshop->transform().position()));
    rt->StepFor(1.0f);
    EXPECT_TRUE(world::BuildingPanelServices::Get().CraftingUIIsOpen());
}

TEST_F(StartedGame, ABuildingHeldUntilItLiftsShowsItsCornerArrows) {
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* arrows = frame::CornerArrowsController::Instance();
    ASSERT_NE(arrows, nullptr);
    EXPECT_FALSE(arrows->gameObject().activeSelf());
    auto* workshop = Building(WORKSHOP);
    ASSERT_NE(workshop, nullptr);
    rt->StepFor(5.0f);  // the island's opening camera move settles first: a moving view cancels a hold
    const engine::Vec2 at = ScreenOf(workshop->transform().position());
    // A press with no release: the finger stays down through the two seconds that follow, and the
    // hold is what lifts the building.
    engine::Input::Current().Press(at, rt->time().unscaledTime);
    rt->StepFor(2.0f);
    EXPECT_TRUE(arrows->gameObject().activeSelf());
    EXPECT_EQ(arrows->target.get(), &workshop->gameObject());
    // Released at the point of the press, so the gesture ends without a drag; the step after it
    // lets the game take the release in.
    engine::Input::Current().Release(at, rt->time().unscaledTime);
    rt->Step(1.0f / 60);
}

TEST_F(StartedGame, TheDeveloperPanelHidesFromAPlayerWhoIsNoTester) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // Initialisation must have completed first; otherwise a false isTester could be just its
    // starting value.
    EXPECT_TRUE(frame::FirebaseServiceController::Get().hasCompleteInitFirebase);
    EXPECT_FALSE(frame::FirebaseServiceController::Get().isTester);
    // The search is asked with true because the panel is expected to be inactive and must still be
    // found.
    auto* panel = rt->FindObjectOfType<ui::CheatButton>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->gameObject().activeInHierarchy());
}

TEST_F(StartedGame, AnUnreadableTesterListIsLoggedAndMakesNobodyATester) {
    // Capturing starts before the game does, because the message is logged during start-up. The
    // list is unreadable here because "ids" holds a plain string where the tester test below gives
    // an array.
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartWithRemote(R"({"ids": "headless-0000000000000000"})"));
    EXPECT_TRUE(log.Contains("test_ids is not"));
    auto* panel = rt->FindObjectOfType<ui::CheatButton>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->gameObject().activeInHierarchy());
}

TEST_F(StartedGame, TheDeveloperPanelRunsACommandForATesterListedInTheRemoteConfiguration) {
    // The remote configuration lists this device; a developer build trusts that list alone.
    const std::string device = engine::DeviceInfo{}.deviceUniqueIdentifier;
    // The raw strings are joined around the identifier: for a device "abc" the text is {"ids":
    // ["someone-else", "abc"]}. The other entry makes the match depend on searching the list, not
    // on its first element.
    ASSERT_NO_FATAL_FAILURE(StartWithRemote(R"({"ids": ["someone-else", ")" + device + R"("]})"));

    auto* panel = rt->FindObjectOfType<ui::CheatButton>(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->gameObject().activeInHierarchy());
    ASSERT_TRUE(panel->inputFieldGem);
    panel->inputFieldGem->SetText("777");  // typed by the tester
    // The tester's panel, not a player's road: pressed by its path.
    ASSERT_TRUE(engine::ClickButton(*rt, panel->gameObject().Path() + "/SetGem"));
    rt->StepFor(0.5f);
    EXPECT_EQ(data::DataWrapperItem::Gem(), 777);
}

TEST_F(StartedGame, TheSettingsVersionLabelCarriesThePlayersClass) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    auto* settings = ui::SettingPanel::Instance();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->textVersion);
    const int level = data::DataWrapperInfo::Level();
    // Both bounds are exclusive: level 5 gives 0, levels 6 to 10 give 1, and level 11 gives 2. At
    // level 6 the label therefore ends in "t1".
    const int expected = level > 10 ? 2 : level > 5 ? 1 : 0;  // no purchases: the shipped level bounds
    EXPECT_EQ(settings->textVersion->text, frame::VersionText::ShippedVersion() + "t" + std::to_string(expected));
}

}  // namespace
}  // namespace isle::app

namespace isle::app {
namespace {

TEST_F(StartedGame, AGiftCodeTypedInTheSettingsPaysItsGiftThroughTheRewardPopup) {
    {
        // The maker's server knows the code.
        backend::GiftCodeStore codes((data / "backend.db").string());
        // The enclosing braces destroy this store before Start(), so the test no longer holds the
        // database when the game starts.
        codes.AddGiftCode({"SPRING", R"({"items": ["ss_003"], "amounts": [40]})", 2, 5});
    }
    ASSERT_NO_FATAL_FAILURE(Start());
    const int coins = data::DataWrapperItem::Coin();
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    auto* settings = ui::SettingPanel::Instance();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(Press(settings->gameObject(), "GiftCode"));
    rt->StepFor(0.5f);
    auto* panel = ui::GiftCodePanel::Instance();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->inputField);
    panel->inputField->SetText("SPRING");  // typed by the player
    ASSERT_TRUE(Press(panel->gameObject(), "Redeem"));

    // The answer comes over loopback from the server's thread.
    auto* popup = frame::PopupGift::Instance();
    ASSERT_NE(popup, nullptr);
    // Real time, not game time: the server's thread does not advance with rt->Step, so a count of
    // steps alone could run out before the answer arrives. The short sleep in the loop gives that
    // thread room to work.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!popup->IsOpen() && std::chrono::steady_clock::now() < deadline) {
        rt->Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(popup->IsOpen()) << "no reward popup within 10 s of the redeem";
    for (int i = 0; i < 4 && popup->IsOpen(); ++i) {
        // Each round waits out the box's appearance as well as the claim delay before it taps.
        rt->StepFor(frame::PopupGift::BOX_APPEAR_DELAY + frame::PopupGift::CLAIM_DELAY);
        TapCentre();
    }
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(data::DataWrapperItem::Coin(), coins + 40);
}

// The SDK's report of the app names the ad network the game runs: its key from the SDK settings and
// the version of the mediation service the start-up made.
TEST_F(StartedGame, TheSdkReportCarriesTheAdNetworksKeyAndVersion) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const auto settings = sdk::ToviSettings::LoadSettings();
    ASSERT_TRUE(settings);
    const auto& app = sdk::AppStatics::Current();
    ASSERT_TRUE(app.appInfo.maxInfo) << "the core was never handed the ad network's record";
    EXPECT_EQ(app.appInfo.maxInfo->sdkKey, settings->maxSdkKey);
    // Without this check the comparison below would also hold for two empty versions.
    EXPECT_FALSE(app.sdkVersion.maxSdk.empty());
    EXPECT_EQ(app.appInfo.maxInfo->sdkVersion, app.sdkVersion.maxSdk);
}

}  // namespace
}  // namespace isle::app
