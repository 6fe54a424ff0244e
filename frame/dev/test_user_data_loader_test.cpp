// The test-user loaders against the recording fake of the cloud service, and the tester gate they share.
#include "frame/dev/test_user_data_loader.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "frame/dev/tester_gate.h"
#include "frame/dev/user_data_load_fake.h"
#include "frame/frame_fixture.h"

namespace isle::frame {
namespace {

using engine::GameObject;
using testing::UserDataLoadFake;

// The fixture starts with the gate open and the recording fake installed, so a test that wants a
// refusal has to close the gate itself. The three widget pointers are null until MakePanel runs
// and then belong to the panel built last; a second MakePanel overwrites them.
struct LoaderTest : testing::FrameFixture {
    UserDataLoadFake cloud;
    engine::InputField* field = nullptr;
    engine::Button* button = nullptr;
    engine::Text* status = nullptr;

    void SetUp() override {
        FrameFixture::SetUp();
        // The tester flag and the developer build kind together satisfy TesterGate::Allows without
        // any login answer.
        FirebaseServiceController::Get().isTester = true;
        TesterGate::Get().buildKind = BuildKind::Developer;
        cloud.Install();
    }
    // The widgets are created and handed to the loader before the single frame runs, so the loader
    // has its input, button and status text by then. Tests read the greeting or the restored state
    // straight after this call.
    TestUserDataLoader* MakePanel() {
        auto* panel = GameObject::Create("TestUserDataLoader");
        field = GameObject::Create("Id", panel)->AddComponent<engine::InputField>();
        button = GameObject::Create("Load", panel)->AddComponent<engine::Button>();
        status = GameObject::Create("Status", panel)->AddComponent<engine::Text>();
        auto* loader = panel->AddComponent<TestUserDataLoader>();
        loader->firebaseUserIdInput = field;
        loader->loadDataButton = button;
        loader->statusText = status;
        Frames(1);
        return loader;
    }
};

TEST_F(LoaderTest, GateTrustsTheRemoteListOnlyInDeveloperBuilds) {
    struct Case { BuildKind kind; bool isTester; bool isTest; bool allowed; };
    // In a release build the flag and the login answer are both needed: {true, false} and {false,
    // true} are refused, {true, true} passes. In a developer build the flag alone decides, so
    // {false, true} is refused there too.
    const Case cases[] = {
        {BuildKind::Developer, true, false, true},  {BuildKind::Developer, false, true, false},
        {BuildKind::Release, true, false, false},   {BuildKind::Release, true, true, true},
        {BuildKind::Release, false, true, false},
    };
    for (const auto& c : cases) {
        FirebaseServiceController::Get().isTester = c.isTester;
        ToviController::Get().isTest = [&c] { return c.isTest; };
        EXPECT_EQ(TesterGate::Allows(c.kind), c.allowed)
            << (c.kind == BuildKind::Developer) << c.isTester << c.isTest;
    }
}

TEST_F(LoaderTest, BlankIdIsRefusedAndTheButtonStaysPressable) {
    MakePanel();
    EXPECT_EQ(status->text, "Ready to load test data");
    EXPECT_EQ(status->color, TestUserDataLoader::WHITE);
    // Spaces rather than an empty string, so the check has to look past whitespace.
    field->SetText("   ");
    button->Press();
    EXPECT_EQ(status->text, "Please enter a Firebase User ID");
    EXPECT_EQ(status->color, TestUserDataLoader::RED);
    // The button must stay usable after the refusal, or the id could not be corrected and tried
    // again.
    EXPECT_TRUE(button->interactable());
    EXPECT_TRUE(cloud.testLoads.empty());
}

TEST_F(LoaderTest, OneLoadAtATimeAndSuccessIsRememberedForTheNextStart) {
    // Hold keeps the reply back. With Succeed the fake would answer inside Press, and the loading
    // text and the locked button could not be observed.
    cloud.answer = UserDataLoadFake::Answer::Hold;
    auto* loader = MakePanel();
    field->SetText("  uid-7 ");
    button->Press();
    button->Press();
    // One entry for two presses shows that the second was ignored while the load ran, and the
    // entry has lost the spaces typed around the id.
    EXPECT_EQ(cloud.testLoads, std::vector<std::string>{"uid-7"});
    EXPECT_EQ(status->text, "Loading user data...");
    EXPECT_EQ(status->color, TestUserDataLoader::YELLOW);
    EXPECT_FALSE(button->interactable());

    field->SetText("someone-else");  // edited while the load runs
    // The capture opens before the release because the success line is logged while the held reply
    // runs. It stays open for the restore line of the second panel.
    engine::LogCapture log;
    cloud.ReleaseHeld();
    // The remembered id is the one the load began with, not what the field holds when the answer
    // arrives.
    EXPECT_EQ(loader->currentLoadedUserId, "uid-7");
    EXPECT_EQ(status->text, "Success: " + UserDataLoadFake::SuccessText("uid-7"));
    EXPECT_EQ(status->color, TestUserDataLoader::GREEN);
    EXPECT_TRUE(button->interactable());
    EXPECT_TRUE(log.Contains("TestUserDataLoader: " + UserDataLoadFake::SuccessText("uid-7")));
    EXPECT_EQ(rt.prefs().GetString(TestUserDataLoader::LOADED_USER_ID_KEY), "uid-7");

    // Set by hand so that the restore line below has a flag to report as True.
    rt.prefs().SetInt(TestUserDataLoader::PUSH_BUTTON_ENABLED_KEY, 1);
    // A second panel in the same runtime plays the next start: it is a new component and gets the
    // id back from the preferences.
    auto* next = MakePanel();
    EXPECT_EQ(next->currentLoadedUserId, "uid-7");
    EXPECT_TRUE(log.Contains("TestUserDataLoader: Restored state - Loaded user: uid-7, Push button enabled: True"));
}

TEST_F(LoaderTest, FailureForgetsTheLastLoadedUser) {
    // Both values are stored before MakePanel, because the loader restores its state while the
    // panel starts.
    rt.prefs().SetString(TestUserDataLoader::LOADED_USER_ID_KEY, "uid-1");
    rt.prefs().SetInt(TestUserDataLoader::PUSH_BUTTON_ENABLED_KEY, 1);
    auto* loader = MakePanel();
    // An assertion that stops the test: had nothing been restored, the later check for an empty id
    // would pass without proving that the failure cleared it.
    ASSERT_EQ(loader->currentLoadedUserId, "uid-1");
    cloud.answer = UserDataLoadFake::Answer::Fail;
    engine::LogCapture log;
    field->SetText("ghost");
    button->Press();
    EXPECT_EQ(status->text, "Error: " + UserDataLoadFake::FailureText("ghost"));
    EXPECT_EQ(status->color, TestUserDataLoader::RED);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(loader->currentLoadedUserId, "");
    // The keys must be gone, not just emptied, which is why HasKey is asked instead of comparing
    // the stored values.
    EXPECT_FALSE(rt.prefs().HasKey(TestUserDataLoader::LOADED_USER_ID_KEY));
    EXPECT_FALSE(rt.prefs().HasKey(TestUserDataLoader::PUSH_BUTTON_ENABLED_KEY));
    EXPECT_TRUE(log.Contains("TestUserDataLoader: " + UserDataLoadFake::FailureText("ghost")));
}

TEST_F(LoaderTest, AnUnfilledCloudServiceIsNotAvailableYet) {
    // Removes the hook that Install set during SetUp. The loader then has nothing to call and must
    // show that as an ordinary error, with the button usable again.
    FirebaseServiceController::Get().loadUserDataForTest = nullptr;
    MakePanel();
    field->SetText("uid-7");
    button->Press();
    EXPECT_EQ(status->text, "Error: Not available yet");
    EXPECT_TRUE(button->interactable());
}

TEST_F(LoaderTest, ReleaseBuildRefusesADeviceTheLoginDidNotConfirm) {
    // The tester flag is still true from SetUp, so the refusals below come from the absent login
    // answer alone.
    TesterGate::Get().buildKind = BuildKind::Release;
    auto* loader = MakePanel();
    engine::LogCapture log;
    field->SetText("uid-7");
    button->Press();
    loader->LoadUserDataProgrammatically("uid-7");
    bool failed = false;
    SimpleUserDataLoader::LoadUserData("uid-7", {}, [&](const std::string&) { failed = true; });
    EXPECT_TRUE(cloud.testLoads.empty());
    EXPECT_TRUE(cloud.friendLoads.empty());
    EXPECT_TRUE(failed);
    // One line for each way in: the button, the programmatic call and the simple loader. The
    // wording is the one TesterGate::Check logs.
    EXPECT_EQ(log.Count("refused - this device is not a confirmed tester"), 3u);

    // The same panel loads as soon as the login answer turns true, so the gate has to be asked at
    // each press and not once at start-up.
    ToviController::Get().isTest = [] { return true; };
    button->Press();
    EXPECT_EQ(cloud.testLoads, std::vector<std::string>{"uid-7"});
}

TEST_F(LoaderTest, PushButtonStateIsStoredAndCleared) {
    auto* loader = MakePanel();
    loader->EnablePushButtonForUser("uid-3");
    EXPECT_EQ(status->text, "Push button enabled for user: uid-3");
    EXPECT_EQ(rt.prefs().GetString(TestUserDataLoader::LOADED_USER_ID_KEY), "uid-3");
    // Disabling also forgets the user, both in the component and in the preferences.
    loader->DisablePushButton();
    EXPECT_EQ(status->text, "Push button disabled");
    EXPECT_EQ(loader->currentLoadedUserId, "");
    EXPECT_FALSE(rt.prefs().HasKey(TestUserDataLoader::LOADED_USER_ID_KEY));
}

TEST_F(LoaderTest, ADestroyedPanelNoLongerListensToItsButton) {
    auto* loader = MakePanel();
    field->SetText("uid-7");
    // The loader component is passed, not the panel object, so the button and the field remain and
    // the button can still be pressed. A listener left behind would then show up as a recorded
    // load.
    GameObject::Destroy(loader);
    Frames(1);
    button->Press();
    EXPECT_TRUE(cloud.testLoads.empty());
}

TEST_F(LoaderTest, SimpleLoaderReportsEachOutcome) {
    struct Case {
        std::string id;
        UserDataLoadFake::Answer answer;
        std::string success, failure;
        std::vector<std::string> lines;
    };
    // The empty id comes with the answer Succeed, so the failure has to be the loader's own. Its
    // text also lacks the full stop of the fake's reply to an empty id, and its single log line
    // shows that it stopped before the loading message.
    const std::vector<Case> cases = {
        {"", UserDataLoadFake::Answer::Succeed, "", "Firebase User ID cannot be empty",
         {"SimpleUserDataLoader: Firebase User ID cannot be empty"}},
        {"uid-7", UserDataLoadFake::Answer::Succeed, UserDataLoadFake::SuccessText("uid-7"), "",
         {"SimpleUserDataLoader: Loading data for Firebase User ID: uid-7",
          "SimpleUserDataLoader: Note - Game will reset after loading to apply new data",
          "SimpleUserDataLoader: Success - " + UserDataLoadFake::SuccessText("uid-7"),
          "SimpleUserDataLoader: Game will reset in 0.5 seconds to apply the new data"}},
        {"ghost", UserDataLoadFake::Answer::Fail, "", UserDataLoadFake::FailureText("ghost"),
         {"SimpleUserDataLoader: Loading data for Firebase User ID: ghost",
          "SimpleUserDataLoader: Note - Game will reset after loading to apply new data",
          "SimpleUserDataLoader: Error - " + UserDataLoadFake::FailureText("ghost")}},
    };
    for (const auto& c : cases) {
        cloud.answer = c.answer;
        // A new capture for each case keeps the lines of earlier cases out of the comparison.
        engine::LogCapture log;
        std::string success, failure;
        SimpleUserDataLoader::LoadUserData(
            c.id, [&](const std::string& m) { success = m; }, [&](const std::string& e) { failure = e; });
        EXPECT_EQ(success, c.success) << c.id;
        EXPECT_EQ(failure, c.failure) << c.id;
        std::vector<std::string> lines;
        // The texts are copied before the call without callbacks below, so the lines that call
        // logs are not compared. The whole list has to match, so an extra, missing or reordered
        // line fails the case.
        for (auto& l : log.Lines()) lines.push_back(l.text);
        EXPECT_EQ(lines, c.lines) << c.id;
        SimpleUserDataLoader::LoadUserData(c.id);  // every callback is optional
    }
}

TEST_F(LoaderTest, CoroutineLoaderNeedsAnOwnerAndReportsOnce) {
    std::vector<std::pair<bool, std::string>> results;
    auto record = [&](bool ok, const std::string& text) { results.emplace_back(ok, text); };
    // The owner is just some component; nothing here depends on it being a Text.
    auto* owner = GameObject::Create("Owner")->AddComponent<engine::Text>();
    SimpleUserDataLoader::LoadUserDataWithCoroutine("uid-7", nullptr, record);
    SimpleUserDataLoader::LoadUserDataWithCoroutine("", owner, record);
    SimpleUserDataLoader::LoadUserDataWithCoroutine("uid-7", owner, record);
    // No frame is stepped before this check, so all three results must arrive during the calls,
    // which the fake's immediate answer allows. It stops the test on a wrong count because the
    // lines below index the vector.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], std::make_pair(false, std::string("Owner component is missing")));
    EXPECT_EQ(results[1], std::make_pair(false, std::string("Firebase User ID cannot be empty")));
    EXPECT_EQ(results[2], std::make_pair(true, UserDataLoadFake::SuccessText("uid-7")));
    // This way of loading uses the friend-data hook, not the test-load hook, and the two refused
    // calls did not reach it.
    EXPECT_EQ(cloud.friendLoads, std::vector<std::string>{"uid-7"});
}

}  // namespace
}  // namespace isle::frame
