/*
 * Drives the splash gate, the privacy notice and the bundle downloader frame by frame against a
 * fake catalogue, fake preferences and a settable player level. A test first prepares assets,
 * preferences, level and catalogue, then calls SetUpSplash, since the components read these once
 * frames run. After that it steps the runtime and reads the public fields of the gate and the
 * downloader. The gate sees the downloader only through its ready state and its failures, so many
 * bundle tests check both the download bookkeeping and the scene that is opened in the end.
 */
#include "frame/splash_ui_controller.h"

#include "frame/addressable_controller.h"
#include "frame/frame_fixture.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/player_pref_controller.h"

using namespace isle;
using namespace isle::frame;
using isle::frame::testing::FrameFixture;

namespace {
// Counts how often the gate asks, which makes the order of the questions visible and not just
// their outcome.
struct CountingValidator : engine::Component, IPLayerValidionChecker {
    bool ready = false;
    int asked = 0;
    bool IsValid() override {
        ++asked;
        return ready;
    }
};

// SplashTest and BundleTest are both names for this fixture. The pointers stay null until
// SetUpSplash has run, and bundles stays null after SetUpSplash(false).
struct SplashWorld : FrameFixture {
    ManagerContainer* container = nullptr;
    AddressableController* bundles = nullptr;
    SplashUIController* splash = nullptr;
    int level = 1;

    void SetUpSplash(bool withBundles = true) {
        // The lambda reads the member at each call, so a test can raise level later and the
        // downloader sees the new value without another hook.
        AddressableController::PlayerLevel() = [this] { return level; };
        rt.scenes().LoadScene("Splash");
        auto* services = engine::GameObject::Create("Startup");
        container = services->AddComponent<ManagerContainer>();
        // The message manager is what the tests send OnLevelUp through to start another download
        // round.
        container->managerGroups = {{{std::make_shared<MessageManager>()}}};
        if (withBundles) bundles = services->AddComponent<AddressableController>();
        splash = engine::GameObject::Create("SplashCanvas")->AddComponent<SplashUIController>();
    }
    engine::GameObject* Validator(const char* name, bool ready) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<CountingValidator>()->ready = ready;
        return go;
    }
    CountingValidator* V(engine::GameObject* go) { return go->GetComponent<CountingValidator>(); }
};
}  // namespace

using SplashTest = SplashWorld;

// The gate works from the back of the list, so the unready notice hides the two validators before
// it, however many frames pass.
TEST_F(SplashTest, ValidatorsAreAskedFromTheLastOneBackAndTheGateOpensTheIntroForANewPlayer) {
    SetUpSplash(false);
    auto* a = Validator("Container", true);
    auto* b = Validator("Clock", true);
    auto* notice = Validator("Notice", false);
    splash->playerValidationChecker = {a, b, notice};
    Frames(5);
    EXPECT_GT(V(notice)->asked, 0);
    EXPECT_EQ(V(a)->asked, 0);
    EXPECT_EQ(V(b)->asked, 0);
    V(notice)->ready = true;
    // One frame is enough for all three: the gate drops each passing validator and asks the next
    // within the same frame, which is why a and b are each asked exactly once.
    Frames(1);
    EXPECT_EQ(V(a)->asked, 1);
    EXPECT_EQ(V(b)->asked, 1);
    Frames(3);
    EXPECT_EQ(splash->openedScene, "IntroScene");
}

TEST_F(SplashTest, AReturningPlayerGoesHome) {
    // Set before the frames run, because the gate reads it at the moment it opens the next scene.
    PlayerPrefController::SetIsWatchedIntro(true);
    SetUpSplash(false);
    Frames(3);
    EXPECT_EQ(splash->openedScene, "MAP_0");
    // openedScene is only the gate's choice; the added time lets the load finish, so the active
    // scene can be checked too.
    rt.StepFor(5.0f, 1.0f / 30);
    EXPECT_EQ(rt.scenes().GetActiveScene()->name(), "MAP_0");
}

TEST_F(SplashTest, ADownloaderThatNeverEndsTimesOutAfterThreeHundredSeconds) {
    rt.assets().Set("level_bundle_data", R"([{"level": 1, "bundleTag": "island0"}])");
    rt.prefs().SetString("build_version", "0.9.0");
    level = 7;
    AddressableController::Catalog().bundles["island0"] = {1000, "v2", 1.0f, 0, true};
    SetUpSplash();
    // The downloader has to be under way before its coroutines are stopped; it then stays unready,
    // and only the gate's own limit can end the wait.
    Frames(4);
    bundles->StopAllCoroutines();  // a stuck downloader: no forced completion either
    // The clock stands just past 298 s here, still under the limit; the 3 s that follow carry it
    // past 300. The intro opens even though the timeout text is set.
    rt.StepFor(298.0f, 0.5f);
    EXPECT_EQ(splash->openedScene, "");
    rt.StepFor(3.0f, 0.5f);
    EXPECT_EQ(splash->openedScene, "IntroScene");
    EXPECT_EQ(splash->errorText, "Download timeout. Please check your internet connection and restart the game.");
}

TEST_F(SplashTest, AStoredPrivacyAcceptanceCountsAndANewOneIsStored) {
    auto* first = engine::GameObject::Create("Notice")->AddComponent<NoticePopup>();
    EXPECT_FALSE(first->IsValid());
    first->ShowPopup();
    EXPECT_FALSE(first->timeManagerCanvasEnabled);
    first->OnClickAccept();
    EXPECT_TRUE(first->IsValid());
    EXPECT_EQ(PlayerPrefController::isAcceptPrivacy(), 1);
    // No frame is stepped between adding the component and asking it, so Awake has to have read
    // the stored acceptance by the time AddComponent returns.
    auto* second = engine::GameObject::Create("Notice2")->AddComponent<NoticePopup>();
    EXPECT_TRUE(second->IsValid());
}

using BundleTest = SplashWorld;

namespace {
// Three bundles are wanted from level 1 and one from level 8, so players at levels 1 to 7 want
// three and those at 8 or above want four.
const char* FOUR_BUNDLES = R"([{"level": 1, "bundleTag": "island0"}, {"level": 1, "bundleTag": "island1"},
                               {"level": 1, "bundleTag": "cards"}, {"level": 8, "bundleTag": "island2"}])";
}

// With the same older stored build, level 5 skips both cleanup and download, and the stored
// version stays as it was; the tests at level 6 and above go through the download.
TEST_F(BundleTest, ALowLevelPlayerCompletesAtOnceAndNothingIsDeleted) {
    rt.assets().Set("level_bundle_data", FOUR_BUNDLES);
    rt.prefs().SetString("build_version", "0.9.0");
    level = 5;
    auto stale = rt.files().root() / "BundleCache" / "island0" / "old";
    std::filesystem::create_directories(stale);
    SetUpSplash();
    Frames(4);
    EXPECT_TRUE(bundles->IsReady());
    EXPECT_TRUE(std::filesystem::exists(stale));
    EXPECT_EQ(rt.prefs().GetString("build_version"), "0.9.0");
}

TEST_F(BundleTest, AfterAnUpdateOldBundlesGoAndTheGateWaitsForTheNewOnes) {
    rt.assets().Set("level_bundle_data", FOUR_BUNDLES);
    // Only v2 is listed as current, so the v1 folder made below is the one that has to go.
    rt.assets().Set("bundle_active", R"({"m_InternalIds": ["v2"]})");
    rt.prefs().SetString("build_version", "0.9.0");
    level = 7;
    auto& cat = AddressableController::Catalog();
    for (const char* t : {"island0", "island1", "cards"}) cat.bundles[t] = {1000, "v2", 1.0f, 0, false};
    auto stale = rt.files().root() / "BundleCache" / "island0" / "v1";
    std::filesystem::create_directories(stale);
    SetUpSplash();
    Frames(4);
    EXPECT_FALSE(bundles->IsReady());
    EXPECT_FALSE(std::filesystem::exists(stale));
    // The version is stored once the cleanup is done, while the new bundles are still on their
    // way.
    EXPECT_EQ(rt.prefs().GetString("build_version"), rt.device().appVersion);
    rt.StepFor(3.0f, 0.1f);
    EXPECT_TRUE(bundles->IsReady());
    EXPECT_EQ(cat.downloadsStarted, 3);  // island2 wants level 8
    EXPECT_EQ(rt.prefs().GetInt("Bundle_cards"), 1);
    EXPECT_EQ(splash->openedScene, "IntroScene");
}

// In one pass there is no list to read, in the other the JSON ends before its brackets close.
// Either way the folder stays, the error is logged and the stored version still moves on.
TEST_F(BundleTest, AnUnreadableListOfCurrentBundlesDeletesNothing) {
    for (const char* active : {"", "{\"m_InternalIds\": [\"v2\""}) {
        SCOPED_TRACE(active);
        // Each pass needs a fresh runtime, so the fixture is built by hand: TestBody is pure
        // virtual in the test base class and must be defined, and SetUp has to be called here
        // because the framework does so only for its own instance.
        struct World : SplashWorld {
            void TestBody() override {}
        } w;
        w.SetUp();
        if (*active)
            w.rt.assets().Set("bundle_active", active);
        else
            w.rt.assets().SetRoot(w.rt.files().root() / "no_content");  // nothing shipped
        w.rt.assets().Set("level_bundle_data", FOUR_BUNDLES);
        w.rt.prefs().SetString("build_version", "0.9.0");
        w.level = 7;
        auto kept = w.rt.files().root() / "BundleCache" / "island0" / "v2";
        std::filesystem::create_directories(kept);
        // The capture starts before the splash is set up, so it is in place when the cleanup logs
        // its error.
        engine::LogCapture cap;
        w.SetUpSplash();
        w.Frames(4);
        EXPECT_TRUE(std::filesystem::exists(kept));
        EXPECT_TRUE(cap.Contains("AddressableController: Error during bundle cleanup: "));
        EXPECT_EQ(w.rt.prefs().GetString("build_version"), w.rt.device().appVersion);
    }
}

// It is the downloader that gives up here, long before the gate's 300 s limit; the gate just finds
// it ready and goes on to the home island.
TEST_F(BundleTest, WithNoBundleArrivingTheSplashOpensAtTheFirstCheckAfterFortySeconds) {
    rt.assets().Set("level_bundle_data", FOUR_BUNDLES);
    rt.prefs().SetString("build_version", "0.9.0");
    PlayerPrefController::SetIsWatchedIntro(true);
    level = 6;
    auto& cat = AddressableController::Catalog();
    for (const char* t : {"island0", "island1", "cards"}) cat.bundles[t] = {1000, "v2", 0.5f, -1, true};
    SetUpSplash();
    rt.StepFor(40.0f, 0.25f);
    EXPECT_EQ(splash->openedScene, "");
    rt.StepFor(1.5f, 0.25f);  // the check at 40.75 s is the first past the limit
    EXPECT_EQ(splash->openedScene, "MAP_0");
    EXPECT_FALSE(AddressableController::HasFailedBundles());  // nothing was tried three times
}

// Ready does not mean complete: the gate is let through after one failed round while all three
// bundles stay on the list for later.
TEST_F(BundleTest, DownloadsThatAllEndInFailureEndTheWaitAtOnce) {
    rt.assets().Set("level_bundle_data", FOUR_BUNDLES);
    rt.prefs().SetString("build_version", "0.9.0");
    level = 6;
    auto& cat = AddressableController::Catalog();
    for (const char* t : {"island0", "island1", "cards"}) cat.bundles[t] = {1000, "v2", 0.5f, -1, false};
    SetUpSplash();
    rt.StepFor(2.0f, 0.1f);
    EXPECT_TRUE(bundles->IsReady());
    EXPECT_EQ(bundles->bundleToDownload.size(), 3u);  // still wanted: retried every 120 s
    rt.StepFor(125.0f, 0.5f);
    // Three downloads in the first round and three in the retry after 120 s make 6.
    EXPECT_EQ(cat.downloadsStarted, 6);
}

TEST_F(BundleTest, MostBundlesFailingForGoodForcesCompletionAndSetsTheFlag) {
    rt.assets().Set("level_bundle_data", FOUR_BUNDLES);
    rt.prefs().SetString("build_version", "0.9.0");
    // Level 9 also wants island2, whose slow download keeps the first failed round from ending the
    // wait.
    level = 9;
    auto& cat = AddressableController::Catalog();
    for (const char* t : {"island0", "island1", "cards"}) cat.bundles[t] = {1000, "v2", 0.2f, -1, false};
    cat.bundles["island2"] = {1000, "v2", 100.0f, 0, false};  // still on its way, so the wait goes on
    SetUpSplash();
    Frames(4);
    // The start makes the first attempt and each of the two level-ups another, so the three
    // failing bundles have had three attempts after the last step.
    for (int round = 0; round < 2; ++round) {
        rt.StepFor(1.0f, 0.1f);
        container->GetManager<MessageManager>()->SendMessage(Message(QenMessageType::OnLevelUp));
    }
    rt.StepFor(1.0f, 0.1f);
    EXPECT_EQ(bundles->GetFailedBundles().size(), 3u);
    // The third failure does not complete the downloader on the spot; that follows within the next
    // 10 s.
    EXPECT_FALSE(bundles->IsReady());
    rt.StepFor(10.0f, 0.1f);
    EXPECT_TRUE(bundles->IsReady());
    EXPECT_TRUE(AddressableController::HasFailedBundles());
    rt.StepFor(1.0f, 0.1f);
    EXPECT_EQ(splash->openedScene, "IntroScene");
}

// No catalogue entry is set at first, so the three bundles have nothing to fetch and are marked as
// in. The single download counted at the end is island2, wanted from level 8.
TEST_F(BundleTest, ASizeOfZeroCountsAsInAndALevelUpFetchesNewBundlesAfterCompletion) {
    rt.assets().Set("level_bundle_data", FOUR_BUNDLES);
    level = 1;
    SetUpSplash();
    rt.StepFor(1.0f, 0.1f);
    EXPECT_TRUE(bundles->IsReady());
    EXPECT_TRUE(bundles->bundleToDownload.empty());
    EXPECT_EQ(rt.prefs().GetInt("Bundle_island0"), 1);
    auto& cat = AddressableController::Catalog();
    cat.bundles["island2"] = {1000, "v1", 0.2f, 0, false};
    level = 8;
    container->GetManager<MessageManager>()->SendMessage(Message(QenMessageType::OnLevelUp));
    rt.StepFor(1.0f, 0.1f);
    EXPECT_EQ(cat.downloadsStarted, 1);
    EXPECT_EQ(rt.prefs().GetInt("Bundle_island2"), 1);
}

TEST_F(BundleTest, AFailedSizeQueryIsRetriedAndFailsForGoodAfterTheLastAttempt) {
    rt.assets().Set("level_bundle_data", R"([{"level": 1, "bundleTag": "island0"}, {"level": 1, "bundleTag": "island1"}])");
    level = 1;
    auto& cat = AddressableController::Catalog();
    cat.bundles["island0"] = {1000, "v1", 0.2f, 0, false, -1};  // the catalogue never answers its size
    cat.bundles["island1"] = {1000, "v1", 0.2f, 0, false, 2};   // answers at the third attempt
    SetUpSplash();
    rt.StepFor(1.0f, 0.1f);
    // After one failed query both bundles are still wanted and not marked as in, though the second
    // will answer later.
    for (const char* tag : {"island0", "island1"}) {
        EXPECT_EQ(bundles->bundleDownloadAttempts[tag], 1) << tag;
        EXPECT_TRUE(bundles->bundleToDownload.count(tag)) << tag;
        EXPECT_EQ(rt.prefs().GetInt(std::string("Bundle_") + tag), 0) << tag;
    }
    // About 121 s in, the second attempt has run; neither size was known, so no download has
    // started.
    rt.StepFor(120.0f, 0.5f);
    EXPECT_EQ(bundles->bundleDownloadAttempts["island0"], 2);
    EXPECT_EQ(cat.downloadsStarted, 0);
    // About 242 s in, the third attempt has run: island0 moves from the wanted list to the failed
    // one, while island1 gets its size and starts the only download.
    rt.StepFor(121.0f, 0.5f);
    EXPECT_EQ(bundles->GetFailedBundles(), std::vector<std::string>{"island0"});
    EXPECT_FALSE(bundles->bundleToDownload.count("island0"));
    EXPECT_EQ(rt.prefs().GetInt("Bundle_island0"), 0);
    EXPECT_EQ(cat.downloadsStarted, 1);
    EXPECT_EQ(rt.prefs().GetInt("Bundle_island1"), 1);
    // Two more retry periods pass, and the count stays at 3.
    rt.StepFor(240.0f, 1.0f);
    EXPECT_EQ(bundles->bundleDownloadAttempts["island0"], 3);  // no more tries
}

TEST_F(SplashTest, FailedBundlesAreShownAndTheGateGoesOnThreeSecondsLater) {
    // The flag is up from the start, yet the error text stays empty through the first two rounds,
    // because the gate also wants a non-empty list of failures.
    rt.prefs().SetInt("AddressableBundlesFailed", 1);  // left by an earlier run
    rt.assets().Set("level_bundle_data", FOUR_BUNDLES);
    rt.prefs().SetString("build_version", "0.9.0");
    level = 9;
    auto& cat = AddressableController::Catalog();
    for (const char* t : {"island0", "island1", "cards"}) cat.bundles[t] = {1000, "v2", 0.2f, -1, false};
    cat.bundles["island2"] = {1000, "v2", 100.0f, 0, false};
    SetUpSplash();
    Frames(4);
    for (int round = 0; round < 2; ++round) {
        rt.StepFor(1.0f, 0.1f);
        EXPECT_EQ(splash->errorText, "");
        container->GetManager<MessageManager>()->SendMessage(Message(QenMessageType::OnLevelUp));
    }
    rt.StepFor(1.0f, 0.1f);
    // Were the downloader ready, the gate would leave by that way and show no error, so this has
    // to hold for the rest to mean anything.
    ASSERT_FALSE(bundles->IsReady());
    EXPECT_EQ(splash->errorText,
              "Some game content could not be downloaded. The game will continue with limited content. Failed: 3 bundles");
    EXPECT_TRUE(splash->errorPanelVisible);
    // The error came up at some point in the last 1 s step. After 1.9 s more it is at most 2.9 s
    // old, under the 3 s pause; after another 1.2 s it is at least 3.1 s old, so the scene must be
    // open.
    rt.StepFor(1.9f, 0.1f);
    EXPECT_EQ(splash->openedScene, "");
    rt.StepFor(1.2f, 0.1f);
    EXPECT_FALSE(splash->loadingPanelVisible);
    EXPECT_EQ(splash->openedScene, "IntroScene");
}
