// The cloud service's start-up on scripted hosted services and clocks moved frame by frame: the splash
// is asked for once, by whichever of the fetch's end, a failed dependency check or the 5-second fallback
// comes first; activation marks testers and starts the SDK; a new build resets the defaults first; the
// player of the last run is restored before the fetch.
#include "cloud/firebase_service_controller.h"

#include "cloud/cloud_fixture.h"
#include "engine/log.h"

namespace isle::cloud {
namespace {

using hosted::DependencyStatus;
using Outcome = hosted::FakeRemoteConfig::Outcome;

struct StartUp : CloudFixture {};

// Each row moves one of the three triggers ahead of the others and then looks for exactly one
// splash request. A fetch that ends after the fallback must still activate: in the 7 s row the
// splash comes at 5 s, yet configuration and SDK start later.
TEST_F(StartUp, TheSplashIsAskedForOnceByWhicheverComesFirst) {
    struct Case {
        const char* name;
        DependencyStatus dependency;
        float dependencyAt;
        Outcome fetch;
        float fetchEndsAt;  // from the start; the fetch starts 0.3 s after the dependency answer
        double splashAt;
        bool activated;
    } cases[] = {
        {"fetch ends at 2 s", DependencyStatus::Available, 0, Outcome::Success, 2.0f, 2.0, true},
        {"fetch still running at 5 s", DependencyStatus::Available, 0, Outcome::Success, 7.0f, 5.0, true},
        {"fetch fails at once", DependencyStatus::Available, 0, Outcome::Failure, 0.32f, 0.32, false},
        {"dependency unavailable at 1 s", DependencyStatus::UnavailableMissing, 1, Outcome::Success, 0, 1.0, false},
        {"dependency unavailable at 6 s", DependencyStatus::UnavailableUpdating, 6, Outcome::Success, 0, 5.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so what the last one recorded is cleared by hand. No row
        // expects a time near -1, so a splash that is never asked for fails the time check too.
        splashRequestedAt = -1;
        splashLoads = 0;
        dependencies->status = c.dependency;
        dependencies->frames = std::max(1, Frames(c.dependencyAt));
        config->fetchOutcome = c.fetch;
        // The fetch starts only after the delay, so its length is the end time less 0.3 s: 2.0
        // gives 1.7 s of frames. The floor of one frame covers the 0.32 row and the rows with 0,
        // where the difference is negative and no fetch is expected at all.
        config->fetchFrames = std::max(1, Frames(c.fetchEndsAt - FirebaseServiceController::FETCH_DELAY_SECONDS) - 1);
        engine::LogCapture log;
        Make();
        Start();
        // Nine seconds outlast the latest event, the fetch end at 7 s, so a second splash request
        // after the fallback would still be counted.
        Run(9);
        EXPECT_NEAR(splashRequestedAt, c.splashAt, 0.05);
        EXPECT_EQ(splashLoads, 1);
        // This is the class in the frame namespace that the game reads, not the cloud service of
        // the same name. Its flag must follow activation, not the splash.
        auto& seam = frame::FirebaseServiceController::Get();
        EXPECT_EQ(config->activations, c.activated ? 1 : 0);
        EXPECT_EQ(seam.hasCompleteInitFirebase, c.activated);
        EXPECT_EQ(SdkStarted(), c.activated);
        EXPECT_EQ(ConfigRequests(), c.activated ? 1u : 0u);
        EXPECT_EQ(log.Contains("cant fetch remote config"), c.fetch == Outcome::Failure);
        EXPECT_EQ(log.Contains("Could not resolve all dependencies"), c.dependency != DependencyStatus::Available);
        // The list holds one entry for each fetch. A failed dependency check must leave it empty,
        // even when the answer comes at 6 s, after the fallback has already shown the splash.
        const std::vector<int64_t> fetches = c.dependency == DependencyStatus::Available ? std::vector<int64_t>{0}
                                                                                         : std::vector<int64_t>{};
        EXPECT_EQ(config->fetchAges, fetches);
        Fresh();
    }
}

TEST_F(StartUp, OnlyTheFirstRunOfABuildStartsFromEmptyDefaults) {
    for (const char* stored : {"1.0.0", "0.9.0", ""}) {
        SCOPED_TRACE(stored);
        // The version has to be in the preferences before Start, because start-up compares it with
        // the running build. An empty text writes no key, so that row starts with the preference
        // absent.
        Make([&](engine::Runtime& r) {
            if (*stored) r.prefs().SetString(FirebaseServiceController::FIREBASE_CACHE, stored);
        });
        Start();
        Run(1);
        // The running build is 1.0.0 here, so a stored 0.9.0 must set the defaults once, to an
        // empty map, while an equal version leaves them alone.
        const bool newBuild = std::string(stored) != "1.0.0";
        EXPECT_EQ(config->defaultsSet.size(), newBuild ? 1u : 0u);
        if (newBuild) {
            EXPECT_TRUE(config->defaultsSet[0].empty());
        }
        EXPECT_EQ(rt->prefs().GetString(FirebaseServiceController::FIREBASE_CACHE), "1.0.0");
        EXPECT_EQ(config->fetchAges.size(), 1u) << "the fetch follows the defaults";
        Fresh();
    }
}

TEST_F(StartUp, AListedTesterRunsTheSdkOnTheDevelopmentServersWhateverItsConfigurationSays) {
    Make();
    const std::string device = rt->device().deviceUniqueIdentifier;
    // The device id belongs to the runtime, so the list can be put together only after Make. It
    // stands second in the list, which shows that more than the first entry is compared.
    config->server["test_ids"] = R"({"ids": ["someone", ")" + device + R"("]})";
    // Just the configuration request succeeds; other calls get a 500, so the environment checked
    // below cannot depend on another answer.
    web->answer = [](const sdk::WebRequest& r) {
        if (r.url.find("/api/config") != std::string::npos)
            return sdk::testing::Answer(200, R"({"environment":0,"backgroundInterval":2000,"backgroundIntervalMax":5000})");
        return sdk::testing::Answer(500, "");
    };
    Start();
    Run(2);
    EXPECT_TRUE(frame::FirebaseServiceController::Get().isTester);
    ASSERT_TRUE(SdkStarted());
    EXPECT_EQ(sdk::ToviCore::Instance().GetEnvironment(), sdk::Environment::Development);
}

TEST_F(StartUp, ThePlayerOfTheLastRunIsRestoredBeforeTheFetchOrSignedOutAfterALogOut) {
    for (int loggedOut : {0, 1}) {
        SCOPED_TRACE(loggedOut);
        calls.clear();
        config->fetchOutcome = Outcome::Hang;
        auth->Keep(User("user-7"));
        // The full authentication flag is stored as 1 in both runs. Only the manual log-out
        // differs, so the different results below come from it alone.
        Make([&](engine::Runtime& r) {
            r.prefs().SetInt(FirebaseServiceController::USER_MANUALLY_LOGGED_OUT, loggedOut);
            r.prefs().SetInt(FirebaseServiceController::FIREBASE_USER_FULLY_AUTHENTICATED, 1);
        });
        FakeLaterParts();
        Start();
        // A tenth of a second lies inside the 0.3 s wait before the fetch, so whatever is seen
        // here was restored without remote configuration.
        Run(0.1f);
        ASSERT_TRUE(config->fetchAges.empty()) << "the fetch waits 0.3 s";
        if (loggedOut) {
            EXPECT_EQ(auth->signOuts, 1);
            EXPECT_FALSE(auth->CurrentUser());
            EXPECT_TRUE(calls.empty());
            EXPECT_FALSE(Cloud()->firebaseUser);
            // The log-out mark is used up by the sign-out it causes. If it stayed at 1, the next
            // start would sign out a player who had signed in again since.
            EXPECT_EQ(rt->prefs().GetInt(FirebaseServiceController::USER_MANUALLY_LOGGED_OUT), 0);
        } else {
            EXPECT_EQ(auth->signOuts, 0);
            EXPECT_EQ(calls, (std::vector<std::string>{"CheckDeviceIdForSyncButton"}));
            EXPECT_EQ(Cloud()->firebaseUser.value_or(""), "user-7");
            // No save exists yet in the first scene: the account id waits for it.
            EXPECT_EQ(rt->prefs().GetString(FirebaseServiceController::TEMP_ACCOUNT_ID),
                      Cloud()->GenerateAccountIdFromFirebaseUid("user-7"));
        }
        EXPECT_EQ(Cloud()->isFullyAuthenticated, loggedOut == 0);
        Fresh();
    }
}

TEST_F(StartUp, ANewPushTokenReachesTheSdkOnceAndAMessageIsOnlyLogged) {
    Start();
    Run(0.5f);
    // The capture opens after start-up, so the count of new-token lines covers just the two raises
    // below. The second one repeats the stored token and must add no line.
    engine::LogCapture log;
    push->RaiseToken("token-9");
    push->RaiseToken("token-9");
    push->Join();
    Run(0.1f);
    EXPECT_EQ(rt->prefs().GetString(ToviController::FCM_TOKEN), "token-9");
    EXPECT_EQ(push->tokenRequests, 2);
    EXPECT_EQ(log.Count("SetFCMToken: a new token"), 1u);
    // No frame runs between the message and its check, so the line must be logged while the
    // message is being raised.
    push->RaiseMessage("sender-3");
    EXPECT_TRUE(log.Contains("a message from sender-3"));
}

}  // namespace
}  // namespace isle::cloud
