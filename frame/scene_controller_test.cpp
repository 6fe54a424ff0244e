/*
 * Drives scene changes, the loading screen, the intro and the network monitor by stepping a
 * simulated runtime, then checks the resulting state. Transitions spread over many frames, so a
 * test makes its request, steps past the waits and only then looks at the loaded scenes. Tests
 * that load scenes directly through the scene manager set the controller's `currentScene` or
 * `currentSceneName` themselves where the code under test reads them. Counters and lists filled by
 * event subscriptions show how often and in what order things happened.
 */
#include "frame/scene_controller.h"

#include "frame/frame_fixture.h"
#include "frame/player_pref_controller.h"
#include "frame/reset_scene.h"

using namespace isle;
using namespace isle::frame;
using isle::frame::testing::FrameFixture;

using SceneControllerTest = FrameFixture;

namespace {
// The Reset scene held at its control: these tests watch the change into it, not what it opens next.
void HoldResetScene(engine::Runtime& rt) {
    // With `autoLoad` false, Start launches no coroutine, so the scene stays loaded and does not
    // request the home island.
    rt.scenes().RegisterBuilder("Reset", [](engine::Scene& s) {
        s.CreateRoot("ResetScene")->AddComponent<ResetScene>()->autoLoad = false;
    });
}
}  // namespace

TEST_F(SceneControllerTest, ACatalogueChangeShowsTheBarRisingToOneAndEndsWithoutTheLoadingScene) {
    rt.scenes().LoadScene("Splash");
    auto* sc = SceneController::Instance();
    ASSERT_NE(sc, nullptr);
    // A catalogue change unloads `currentScene`, so without this line Splash would stay loaded
    // behind MAP_0.
    sc->currentScene = "Splash";
    sc->LoadScene("MAP_0", true, true);
    std::vector<float> bar;
    LoadSceneController* screen = nullptr;
    // The `bar.empty()` part keeps the loop going until a first value is seen, even if no
    // transition is counted yet. The limit of 300 steps, 5 seconds, stops a transition that never
    // ends.
    for (int i = 0; i < 300 && (sc->IsTransitionRunning() || bar.empty()); ++i) {
        rt.Step(1.0f / 60);
        if (!screen) screen = rt.FindObjectOfType<LoadSceneController>();
        // The screen is looked up again each frame because it goes away with the LOADING scene.
        // Only changed values are kept.
        if (auto* s = rt.FindObjectOfType<LoadSceneController>())
            if (bar.empty() || bar.back() != s->progress()) bar.push_back(s->progress());
    }
    Frames(2);
    ASSERT_FALSE(bar.empty());
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    // The last update sees a load progress of 1, and (1 + 1) / 2 is exactly 1.
    EXPECT_FLOAT_EQ(bar.back(), 1.0f);
    EXPECT_EQ(rt.scenes().GetActiveScene()->name(), "MAP_0");
    EXPECT_EQ(rt.scenes().GetSceneByName("LOADING"), nullptr);
    EXPECT_EQ(rt.scenes().GetSceneByName("Splash"), nullptr);
    EXPECT_EQ(sc->currentScene, "MAP_0");
}

TEST_F(SceneControllerTest, AResetDuringTheFadeOutIsTheSceneTheNextChangeLeaves) {
    HoldResetScene(rt);
    rt.scenes().LoadScene("Splash");
    auto* sc = SceneController::Instance();
    sc->currentScene = "Splash";
    sc->LoadScene("MAP_0", true, true);
    // MAP_0 turns active just before the 1.3 second wait of the fade, so stopping at that frame
    // leaves the transition still running.
    for (int i = 0; i < 600 && rt.scenes().GetActiveScene()->name() != "MAP_0"; ++i) rt.Step(1.0f / 60);
    ASSERT_TRUE(sc->IsTransitionRunning());  // the loading screen is fading out
    EXPECT_EQ(sc->currentScene, "MAP_0");
    sc->LoadSceneInstantly("Reset");
    // Two seconds outlast the rest of that wait. The old transition must finish without its screen
    // and without putting MAP_0 back as the current or active scene.
    rt.StepFor(2.0f, 1.0f / 30);
    EXPECT_FALSE(sc->IsTransitionRunning());
    EXPECT_EQ(sc->currentScene, "Reset");
    EXPECT_EQ(rt.scenes().GetActiveScene()->name(), "Reset");
}

TEST_F(SceneControllerTest, ASecondBuiltInChangeWaitsForTheFirst) {
    auto* sc = SceneController::Instance();
    sc->LoadScene("Splash", false, false);
    // The first change has taken `canLoadScene`, so this one polls until it is released. It then
    // reads the active scene, by that time Splash, as the one to leave.
    sc->LoadScene("MAP_1", false, false);
    std::vector<std::string> order;
    rt.scenes().sceneLoaded.Subscribe([&](const std::string& n) {
        // Each built-in change also loads the LOADING scene, which would otherwise appear between
        // the two names.
        if (n != "LOADING") order.push_back(n);
    });
    rt.StepFor(12.0f, 1.0f / 30);
    EXPECT_EQ(order, (std::vector<std::string>{"Splash", "MAP_1"}));
    EXPECT_EQ(rt.scenes().GetActiveScene()->name(), "MAP_1");
    EXPECT_EQ(rt.scenes().sceneCount(), 1);
    EXPECT_TRUE(sc->canLoadScene);
}

TEST_F(SceneControllerTest, TheFirstSceneTransitionReplacesTheBuiltInScene) {
    auto* sc = SceneController::Instance();
    sc->LoadScene("Splash", false, true);
    rt.StepFor(1.0f, 1.0f / 30);
    EXPECT_EQ(rt.scenes().GetActiveScene()->name(), "Splash");
    EXPECT_EQ(rt.scenes().GetSceneByName("Boot"), nullptr);
    EXPECT_EQ(sc->currentScene, "Splash");
}

TEST_F(SceneControllerTest, LoadingBarTextAndVisuals) {
    // No transition runs here, so the target that Awake reads is set by hand. MAP_3 is neither the
    // splash nor the intro, which selects the map variant.
    SceneController::Instance()->currentSceneName = "MAP_3";
    rt.scenes().LoadScene("LOADING", engine::LoadSceneMode::Additive);
    rt.Step(0.016f);
    auto* screen = rt.FindObjectOfType<LoadSceneController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->loadingMap);
    EXPECT_EQ(screen->loadingText, "0%");
    screen->UpdateLoadingBar(0.379f);
    EXPECT_EQ(screen->loadingText, "37%");
    EXPECT_FLOAT_EQ(screen->maskWidth, screen->originMaskWidth * 0.379f);
    // The fades last 0.5 seconds, so 0.6 is enough for `alpha` to land on its exact end value.
    rt.StepFor(0.6f, 0.05f);
    EXPECT_FLOAT_EQ(screen->alpha, 1.0f);
    screen->FadeOut();
    rt.StepFor(0.6f, 0.05f);
    EXPECT_FLOAT_EQ(screen->alpha, 0.0f);
    // FadeOut reads the target again on each call. Splash together with a watched intro takes the
    // animation branch, which sets its fields at once, so no step is needed.
    SceneController::Instance()->currentSceneName = "Splash";
    PlayerPrefController::SetIsWatchedIntro(true);
    screen->FadeOut();
    EXPECT_TRUE(screen->skeletonShown);
    EXPECT_EQ(screen->skeletonAnimation, "start");
}

TEST_F(SceneControllerTest, TheIntroOpensTheHomeIslandOnceWhenTheVideoEndsOrIsSkipped) {
    std::vector<std::pair<int, std::string>> props;
    ToviController::Get().setUserProperty = [&](int p, const std::string& v) { props.emplace_back(p, v); };
    rt.scenes().LoadScene("IntroScene");
    auto* root = engine::GameObject::Create("Intro");
    auto* video = root->AddComponent<engine::VideoPlayer>();
    // The video player sits on the same object, so the intro's Start finds it there and subscribes
    // to its end during the next step.
    auto* intro = root->AddComponent<IntroSceneController>();
    rt.Step(0.016f);
    int loads = 0;
    rt.scenes().sceneLoaded.Subscribe([&](const std::string& n) { loads += n == "MAP_0"; });
    video->FireEnd();
    // The skip comes after the end has already called Leave, so `hasSceneLoaded` must turn it
    // away; otherwise there would be a second load and a second property.
    intro->OnClickSkip();
    rt.StepFor(5.0f, 1.0f / 30);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(PlayerPrefController::IsWatchedIntro());
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0].first, ToviController::USER_PROPERTY_LANG);
    EXPECT_EQ(props[0].second, "en");
}

TEST_F(SceneControllerTest, LoadSceneInstantlyReplacesEverySceneButThePersistentSet) {
    HoldResetScene(rt);
    auto* sc = SceneController::Instance();
    rt.scenes().LoadScene("MAP_0");
    // Two scenes are loaded, so a final count of 1 proves that the instant change removed both and
    // not just the active one.
    rt.scenes().LoadScene("MAP_1", engine::LoadSceneMode::Additive);
    sc->LoadSceneInstantly("Reset");
    rt.StepFor(0.1f, 0.016f);
    EXPECT_EQ(rt.scenes().sceneCount(), 1);
    EXPECT_EQ(rt.scenes().GetActiveScene()->name(), "Reset");
    EXPECT_EQ(sc->currentScene, "Reset");
    // The same pointer shows that the controller itself survived the Single load.
    EXPECT_EQ(SceneController::Instance(), sc);
}

using NetworkManagerTest = FrameFixture;

TEST_F(NetworkManagerTest, EdgesRaiseOneEventEachAndFlappingWithinAPollRaisesNone) {
    FirebaseServiceController::Get().remoteBool = [](const std::string& k) { return k == "connection_enable"; };
    auto* net = engine::GameObject::Create("Net")->AddComponent<NetworkManager>();
    int lost = 0, restored = 0;
    net->onInternetConnectionLost.Subscribe([&] { ++lost; });
    net->onInternetConnectionRestored.Subscribe([&] { ++restored; });
    rt.Step(0.1f);
    EXPECT_TRUE(net->isCheckingConnection);
    rt.reachability().Set(engine::NetworkReachability::NotReachable);
    // The outage spans all 12 seconds, yet one event is expected: the edge counts, not each poll
    // that finds the network gone.
    rt.StepFor(12.0f, 0.1f);
    EXPECT_EQ(lost, 1);
    rt.reachability().Set(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    rt.StepFor(5.1f, 0.1f);
    EXPECT_EQ(restored, 1);
    // Off and back on between two polls: nothing seen.
    rt.StepFor(0.5f, 0.1f);
    rt.reachability().Set(engine::NetworkReachability::NotReachable);
    // The outage is kept to 2 seconds so that it ends before the next poll. The 10 seconds after
    // it give later polls the chance to raise a wrong event.
    rt.StepFor(2.0f, 0.1f);
    rt.reachability().Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    rt.StepFor(10.0f, 0.1f);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(restored, 1);
}

TEST_F(NetworkManagerTest, StartingOfflineRaisesLostAtOnceAndTheSwitchOffRaisesNothing) {
    rt.reachability().Set(engine::NetworkReachability::NotReachable);
    for (bool enabled : {true, false}) {
        FirebaseServiceController::Get().remoteBool = [enabled](const std::string&) { return enabled; };
        auto* net = engine::GameObject::Create("Net")->AddComponent<NetworkManager>();
        int lost = 0;
        // The handler is added before the first step, so an event raised when the manager starts
        // is still counted.
        net->onInternetConnectionLost.Subscribe([&] { ++lost; });
        rt.Step(0.1f);
        EXPECT_EQ(lost, enabled ? 1 : 0);
        // The handler refers to this pass's `lost`, so the manager is destroyed before that
        // variable goes out of scope. It also keeps the first manager out of the second pass.
        engine::GameObject::Destroy(&net->gameObject());
        rt.Step(0.1f);
    }
}

TEST_F(SceneControllerTest, ASceneThatAsksForTheNextChangeAtOnceIsStillLeftBehind) {
    struct GoOn : engine::Component {
        // Start can run before the first transition's next 0.1 second check. The second change
        // finds "Splash" in `currentScene` only because the load's completion callback has already
        // stored it.
        void Start() override { SceneController::Instance()->LoadScene("MAP_0", true, true); }
    };
    // The splash's gate may pass in the first frame of its scene.
    rt.scenes().RegisterBuilder("Splash", [](engine::Scene& s) { s.CreateRoot("Gate")->AddComponent<GoOn>(); });
    auto* sc = SceneController::Instance();
    sc->LoadScene("Splash", false, true);
    rt.StepFor(6.0f, 1.0f / 60);
    EXPECT_EQ(rt.scenes().GetActiveScene()->name(), "MAP_0");
    EXPECT_EQ(rt.scenes().GetSceneByName("Splash"), nullptr);
    EXPECT_EQ(rt.scenes().sceneCount(), 1);
}
