// The Reset scene: it waits for the scene it replaced to go, moves a fetched visited record into use once,
// and opens the home island through the loading scene.
#include "frame/reset_scene.h"

#include "frame/frame_fixture.h"
#include "frame/player_pref_controller.h"
#include "frame/scene_controller.h"

namespace isle::frame {
namespace {
using testing::FrameFixture;

// The links are replaced by recorders, so `calls` holds the order in which OnClick used them.
struct ResetSceneTest : FrameFixture {
    std::vector<std::string> calls;
    bool friendBackup = false;

    void SetUp() override {
        FrameFixture::SetUp();
        auto& links = ResetSceneLinks::Get();
        links.HasFriendDataBackup = [this] { return friendBackup; };
        links.RestoreFriendDataAfterReset = [this] { calls.push_back("restore"); };
        links.InitializeWrappers = [this] { calls.push_back("wrappers"); };
        // Dropping the flag along with the backup makes the second pass of the test see
        // HasFriendDataBackup return false.
        links.ClearFriendDataBackup = [this] {
            calls.push_back("clear");
            friendBackup = false;
        };
        // The current map goes into the entry: the fixture starts on map 1, so "home 0" proves
        // that SetCurrentMap(0) ran before PrepareHomeIsland.
        links.PrepareHomeIsland = [this] { calls.push_back("home " + std::to_string(PlayerPrefController::CurrentMap())); };
        rt.scenes().RegisterBuilder("ResetHeld", [](engine::Scene& s) {
            s.CreateRoot("ResetScene")->AddComponent<ResetScene>()->autoLoad = false;
        });
        rt.scenes().LoadScene("MAP_1");
        // The scene manager was called directly, which bypasses the controller's own bookkeeping,
        // so `currentScene` is set by hand.
        SceneController::Instance()->currentScene = "MAP_1";
        PlayerPrefController::SetCurrentMap(1);
    }
    std::string Active() { return rt.scenes().GetActiveScene()->name(); }
    // Six seconds leave room for the whole chain: the Reset scene, the loading screen's fixed
    // waits of 0.4, 0.1 and 1.3 seconds, and the loads between them.
    void Pass(const char* scene = SceneName::RESET) {
        SceneController::Instance()->LoadSceneInstantly(scene);
        rt.StepFor(6.0f, 1.0f / 30);
    }
};

TEST_F(ResetSceneTest, ItOpensTheHomeIslandAndMovesAFetchedVisitIntoUseOnce) {
    struct Case {
        bool backup;
        std::vector<std::string> first;
    } cases[] = {
        {false, {"home 0"}},
        {true, {"restore", "wrappers", "clear", "home 0"}},
    };
    for (const auto& c : cases) {
        friendBackup = c.backup;
        calls.clear();
        Pass();
        EXPECT_EQ(calls, c.first) << c.backup;
        EXPECT_EQ(Active(), "MAP_0") << c.backup;
        EXPECT_EQ(rt.scenes().sceneCount(), 1) << c.backup;
        // A second pass opens the island again without touching the data.
        calls.clear();
        Pass();
        EXPECT_EQ(calls, std::vector<std::string>{"home 0"}) << c.backup;
        EXPECT_EQ(Active(), "MAP_0") << c.backup;
    }
}

TEST_F(ResetSceneTest, WithoutAutoLoadItWaitsForItsControl) {
    Pass("ResetHeld");
    EXPECT_EQ(Active(), "ResetHeld");
    EXPECT_TRUE(calls.empty());
    // The control runs the same OnClick as the automatic path, so the home island opens with the
    // same calls.
    rt.FindObjectOfType<ResetScene>()->OnClick();
    rt.StepFor(6.0f, 1.0f / 30);
    EXPECT_EQ(calls, std::vector<std::string>{"home 0"});
    EXPECT_EQ(Active(), "MAP_0");
}

}  // namespace
}  // namespace isle::frame
