// The move bar over a small island: Yes only on an all-green preview, No and its ending, the hide clip
// with the quest list coming back after it, a Show during the hide; and the zoom scaler.
#include "objects/widgets/move_object_ui.h"

#include "engine/animator.h"
#include "objects/harvest_fixture.h"
#include "ui/settings/settings_services.h"
#include "world/camera_controller.h"

namespace isle::objects {
namespace {

using nlohmann::json;
using testing::HarvestFixture;

// Builds the bar's object from JSON with a hide clip of 0.5 seconds, and logs the bar's outgoing
// calls in one list, so the tests can check their order as well as their count.
struct MoveBarTest : HarvestFixture {
    MoveObjectBar* view = nullptr;
    std::vector<std::string> log;

    MoveBarTest() {
        auto button = [](const char* name) {
            return json{{"name", name}, {"components", json::array({{{"type", "Image"}}, {{"type", "Button"}}})}};
        };
        json info = {{"name", "panelInfo"},
                     {"children", json::array({{{"name", "textGem"}, {"components", json::array({{{"type", "Text"}}})}},
                                               {{"name", "textCoin"}, {"components", json::array({{{"type", "Text"}}})}}})}};
        // The bar's object has to be among the roots before Open, because the instance is read
        // straight after it.
        roots.push_back({{"name", "MoveObjectUI"},
                         {"components", json::array({{{"type", "Animator"},
                                                      {"fields", {{"states", json::array({"Show", {{"name", "Hide"}, {"length", 0.5}}})}}}},
                                                     {{"type", "MoveObjectUI"}}})},
                         {"children", json::array({button("buttonNo"), button("buttonYes"), button("buttonFlip"), info})}});
        Open();
        view = MoveObjectBar::Instance();
        // Install has to come before the first bar(), which dereferences the link that Install
        // fills.
        MoveObjectUI::Install();
        auto& services = ui::SettingsServices::Get();
        services.QuestPanelHide = [this] { log.push_back("quests hidden"); };
        services.QuestPanelShow = [this] { log.push_back("quests back"); };
        bar().StopCurrentBuilding = [this] { log.push_back("decoration placement ended"); };
        // These two counts are what the first test reads back: 120 in textCoin and 7 in textGem.
        Own("ss_003", 120);
        Own("ss_001", 7);
    }
    world::MoveObjectUI& bar() { return *world::MapObjectLinks::Get().moveObjectUI; }
    // Fires the grid's event directly, so a test chooses the preview's verdict without painting
    // tiles.
    void Preview(bool allGreen) { world::GridBuildSystem::Instance()->onDrawMoveTiles.Invoke(allGreen); }
    bool Shown() { return view->gameObject().activeSelf(); }
    void Seconds(float s) { rt.StepFor(s, 0.05f); }
};

TEST_F(MoveBarTest, YesWaitsForAnAllGreenPreviewThenHidesAfterItsClip) {
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Shown());
    bar().Show(true);
    bar().SubscribeYesCallBack([this] { log.push_back("yes"); });
    EXPECT_TRUE(Shown());
    EXPECT_EQ(view->textCoin->text, "120");
    EXPECT_EQ(view->textGem->text, "7");
    EXPECT_TRUE(view->panelInfo->activeSelf());
    EXPECT_FALSE(view->buttonFlip->gameObject().activeSelf());

    Preview(false);
    EXPECT_FALSE(view->buttonYes->interactable());
    EXPECT_FLOAT_EQ(view->buttonYes->graphic()->color.a, 0.5f);
    // Both ways into Yes are tried, the button and the direct call. Neither may run the callback
    // while the preview is not all green, so the log still holds just the opening entry.
    view->buttonYes->Press();
    bar().Yes();
    EXPECT_EQ(log, (std::vector<std::string>{"quests hidden"}));
    EXPECT_TRUE(bar().isActive());

    Preview(true);
    EXPECT_FLOAT_EQ(view->buttonYes->graphic()->color.a, 1);
    view->buttonYes->Press();
    EXPECT_EQ(log, (std::vector<std::string>{"quests hidden", "yes"}));
    // The bar's state ends at once, while its object stays up for the clip: 0.4 seconds is short
    // of the 0.5, and 0.4 + 0.2 is past it.
    EXPECT_FALSE(bar().isActive());
    EXPECT_FALSE(view->buttonNo->interactable());
    Seconds(0.4f);
    EXPECT_TRUE(Shown());  // the hide clip still runs
    Seconds(0.2f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(log.back(), "quests back");
}

TEST_F(MoveBarTest, NoWithoutAnActionHidesItsButtonAndAlwaysEndsTheDecorationPlacement) {
    bar().Show(false);
    EXPECT_FALSE(view->panelInfo->activeSelf());
    bar().SubscribeNoCallBack(nullptr);
    bar().SubscribeYesCallBack([] {});  // any later painting shows the bar's buttons again
    Preview(true);
    EXPECT_FALSE(view->buttonNo->gameObject().activeSelf());
    ObjectsLinks::Get().MoveObjectUINo();  // an object cancelling its own placement
    EXPECT_EQ(log, (std::vector<std::string>{"quests hidden", "decoration placement ended"}));
    EXPECT_FALSE(bar().isActive());

    // No time passes between the two halves, so the first hide clip never reaches its end and
    // "quests back" cannot turn up in the second log.
    log.clear();
    bar().Show(false);
    bar().SubscribeNoCallBack([this] { log.push_back("no"); });
    Preview(true);
    EXPECT_TRUE(view->buttonNo->gameObject().activeSelf());
    view->buttonNo->Press();
    // The order matters here: the object's own No action runs first, the end of the decoration
    // placement after it.
    EXPECT_EQ(log, (std::vector<std::string>{"quests hidden", "no", "decoration placement ended"}));
}

TEST_F(MoveBarTest, AShowDuringTheHideClipKeepsTheBarOpenAndTheQuestListAway) {
    bar().Show(false);
    bar().No();
    // Half of the 0.5 second clip has run when the bar is shown again. The full second after that
    // goes well past the clip's old end, so a hide still pending would have closed the bar and
    // logged "quests back".
    Seconds(0.25f);
    bar().Show(false);
    Seconds(1);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(bar().isActive());
    EXPECT_EQ(std::count(log.begin(), log.end(), "quests back"), 0);
    EXPECT_TRUE(view->buttonNo->interactable());
}

TEST(ZoomByCamera, ScalesWithTheCameraSize) {
    engine::Runtime rt;
    engine::GameObject* camObj = engine::GameObject::Create("Main Camera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    camObj->AddComponent<world::CameraController>();
    engine::GameObject* widget = engine::GameObject::Create("popup");
    widget->AddComponent<ZoomByCamera>();
    // The expected scale is the camera size over BASE_SIZE: 5 / 5 = 1, 10 / 5 = 2, 2.5 / 5 = 0.5.
    for (auto [size, scale] : {std::pair{5.f, 1.f}, {10.f, 2.f}, {2.5f, 0.5f}}) {
        cam->orthographicSize = size;
        // One step lets the widget's Update see the new camera size before the scale is read.
        rt.Step(0.02f);
        EXPECT_FLOAT_EQ(widget->transform().localScale.x, scale) << size;
        EXPECT_FLOAT_EQ(widget->transform().localScale.y, scale) << size;
    }
}

}  // namespace
}  // namespace isle::objects
