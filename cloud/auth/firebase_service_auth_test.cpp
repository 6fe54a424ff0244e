// The sign-in state of the cloud service over a scripted hosted authentication: what the listener makes
// of each report, the two sign-outs and what they leave, the completed decision across restarts, and
// the short account id taken into the save.
#include "cloud/auth/account_id_generator.h"
#include "cloud/firebase_service_controller.h"
#include "cloud/save/cloud_save_fixture.h"
#include "engine/log.h"

namespace isle::cloud {
namespace {

using Cloud = FirebaseServiceController;

struct AuthState : CloudSaveFixture {
    engine::Preferences& Prefs() { return rt->prefs(); }
    // The first scene up and its dependency check answered, nobody signed in yet.
    void Boot(const std::function<void(engine::Runtime&)>& before = {}) {
        Make(before);
        FakeLaterParts();
        Start();
        Run(0.1f);
    }
    // A credential sign-in as the provider's continuation would report it to the service.
    void SignIn(const std::string& id) {
        hosted::FakeAuthService::Step step;
        step.user = User(id);
        auth->script.push_back(step);
        auth->SignInWithCredential({"google", "token", "", ""});
        Run(FRAME);
    }
    void Stored(int fully, int manual) {
        Prefs().SetInt(Cloud::FIREBASE_USER_FULLY_AUTHENTICATED, fully);
        Prefs().SetInt(Cloud::USER_MANUALLY_LOGGED_OUT, manual);
    }
};

TEST_F(AuthState, TheListenerAdoptsAUserOnceAndFollowsItsSignOut) {
    const struct {
        const char* name;
        int fully, manual;
        bool fullyAuthenticated;
        std::vector<std::string> calls;
    } cases[] = {
        {"decision made on this device", 1, 0, true, {"CheckDeviceIdForSyncButton", "StartRealTimeFollowListener"}},
        {"no decision yet", 0, 0, false, {"StartRealTimeFollowListener"}},
        {"a manual log-out pending", 1, 1, false, {"StartRealTimeFollowListener"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        Boot([&](engine::Runtime& r) {
            r.prefs().SetInt(Cloud::FIREBASE_USER_FULLY_AUTHENTICATED, c.fully);
            r.prefs().SetInt(Cloud::USER_MANUALLY_LOGGED_OUT, c.manual);
        });
        SignIn("user-1");
        EXPECT_EQ(Cloud()->UserId(), "user-1");
        EXPECT_EQ(Cloud()->IsFullyAuthenticated(), c.fullyAuthenticated);
        auth->StateChanged.Invoke();  // the same user reported again
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(Prefs().GetString(Cloud::TEMP_ACCOUNT_ID), AccountIdGenerator::GenerateAccountId("user-1"));

        // Another user reported while this one is held is the credential sign-in's to adopt.
        auth->Keep(User("user-2"));
        auth->StateChanged.Invoke();
        EXPECT_EQ(Cloud()->UserId(), "user-1");
        EXPECT_EQ(calls, c.calls);

        auth->SignOut();
        EXPECT_FALSE(Cloud()->firebaseUser);
        EXPECT_FALSE(Cloud()->IsFullyAuthenticated());
        EXPECT_EQ(Prefs().GetInt(Cloud::FIREBASE_USER_FULLY_AUTHENTICATED), c.fully) << "no preference changes";
        EXPECT_EQ(Prefs().GetInt(Cloud::USER_MANUALLY_LOGGED_OUT), c.manual);
        Fresh();
    }
}

TEST_F(AuthState, ACompletedDecisionHoldsAcrossRestartsWhileAForcedOneKeepsAManualLogOut) {
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "ForceCompleteAuthentication" : "CompleteAuthentication");
        calls.clear();
        // Logged out by hand on an earlier run, signed in again in this one.
        Boot([](engine::Runtime& r) { r.prefs().SetInt(Cloud::USER_MANUALLY_LOGGED_OUT, 1); });
        SignIn("user-3");
        ASSERT_FALSE(Cloud()->IsFullyAuthenticated());
        calls.clear();
        forced ? Cloud()->ForceCompleteAuthentication() : Cloud()->CompleteAuthentication();
        EXPECT_TRUE(Cloud()->IsFullyAuthenticated());
        EXPECT_EQ(calls, std::vector<std::string>{"StartRealTimeFollowListener"});
        EXPECT_EQ(Prefs().GetInt(Cloud::USER_MANUALLY_LOGGED_OUT), forced ? 1 : 0);

        Boot();  // the next run, on the same data folder and the user the service kept
        if (forced) {
            EXPECT_FALSE(Cloud()->firebaseUser) << "the kept log-out signs the player out at start";
            EXPECT_FALSE(auth->CurrentUser());
            EXPECT_EQ(Prefs().GetInt(Cloud::USER_MANUALLY_LOGGED_OUT), 0);
        } else {
            EXPECT_TRUE(Cloud()->IsFullyAuthenticated()) << "no decision is asked for again";
            EXPECT_EQ(Cloud()->UserId(), "user-3");
        }
        Fresh();
    }
}

TEST_F(AuthState, CompletingWithoutACloudUserStoresNothing) {
    Boot([](engine::Runtime& r) { r.prefs().SetInt(Cloud::FIREBASE_USER_FULLY_AUTHENTICATED, 0); });
    engine::LogCapture log;
    Cloud()->CompleteAuthentication();
    Cloud()->CheckAndRestoreAuthenticationState();
    EXPECT_EQ(log.Count("ForceCompleteAuthentication: Cannot complete authentication - no firebaseUser"), 0u);
    Cloud()->ForceCompleteAuthentication();
    EXPECT_EQ(log.Count("ForceCompleteAuthentication: Cannot complete authentication - no firebaseUser"), 1u);
    EXPECT_EQ(Prefs().GetInt(Cloud::FIREBASE_USER_FULLY_AUTHENTICATED, -1), 0);
    EXPECT_FALSE(Cloud()->IsFullyAuthenticated());
    EXPECT_EQ(Cloud()->UserId(), "Not_Logged_In_Device");
    EXPECT_EQ(Cloud()->GetAuthenticationStatus(),
              "User: null, isFullyAuthenticated: False, FIREBASE_USER_FULLY_AUTHENTICATED: 0");
    EXPECT_TRUE(calls.empty());
}

TEST_F(AuthState, TheRestoreAfterActivationCompletesAStoredDecisionOnce) {
    auth->Keep(User("user-4"));
    config->fetchOutcome = hosted::FakeRemoteConfig::Outcome::Hang;
    // Signed in but undecided at start; the decision is stored afterwards (by another of its paths).
    Boot([](engine::Runtime& r) { r.prefs().SetInt(Cloud::FIREBASE_USER_FULLY_AUTHENTICATED, 0); });
    ASSERT_EQ(Cloud()->UserId(), "user-4");
    ASSERT_FALSE(Cloud()->IsFullyAuthenticated());
    Prefs().SetInt(Cloud::FIREBASE_USER_FULLY_AUTHENTICATED, 1);
    Cloud()->CheckAndRestoreAuthenticationState();
    Cloud()->CheckAndRestoreAuthenticationState();
    EXPECT_TRUE(Cloud()->IsFullyAuthenticated());
    EXPECT_EQ(calls, std::vector<std::string>{"CheckDeviceIdForSyncButton"});
    EXPECT_EQ(Cloud()->GetAuthenticationStatus(),
              "User: user-4, isFullyAuthenticated: True, FIREBASE_USER_FULLY_AUTHENTICATED: 1");
}

TEST_F(AuthState, SignOutLeavesNoAccountBehindAndTheFullResetKeepsTheSplashAsked) {
    for (bool fullReset : {false, true}) {
        SCOPED_TRACE(fullReset ? "ClearAllFirebaseState" : "SignOutAuth");
        auth->Keep(User("user-5"));
        // The device check is faked before the start-up, which would put the real one in its place.
        StartWithSave([this](engine::Runtime& r) {
            r.prefs().SetInt(Cloud::FIREBASE_USER_FULLY_AUTHENTICATED, 1);
            r.prefs().SetInt(Cloud::FIREBASE_USER_HAS_CLOUD_DATA, 1);
            r.prefs().SetInt(Cloud::NEED_SYNC_BUTTON, 1);
            FakeLaterParts();
        });
        ASSERT_TRUE(Cloud()->IsFullyAuthenticated());
        ASSERT_EQ(Record().accountId, AccountIdGenerator::GenerateAccountId("user-5"));
        ASSERT_TRUE(frame::FirebaseServiceController::Get().hasCompleteInitFirebase);
        Saves()->shouldSave = Saves()->shouldSaveMap = false;
        calls.clear();
        const int loads = splashLoads;

        fullReset ? Cloud()->ClearAllFirebaseState() : Cloud()->SignOutAuth();
        EXPECT_FALSE(auth->CurrentUser());
        EXPECT_FALSE(Cloud()->IsFullyAuthenticated());
        EXPECT_EQ(Cloud()->UserId(), "Not_Logged_In_Device");
        EXPECT_EQ(Record().accountId, "");
        EXPECT_TRUE(Saves()->shouldSave && Saves()->shouldSaveMap);
        EXPECT_EQ(calls, std::vector<std::string>{"ClearCache"});
        for (const char* key : {Cloud::FIREBASE_USER_HAS_CLOUD_DATA, Cloud::FIREBASE_USER_FULLY_AUTHENTICATED,
                                Cloud::TEMP_ACCOUNT_ID, Cloud::ORIGINAL_USER_ACCOUNT_ID})
            EXPECT_FALSE(Prefs().HasKey(key)) << key;
        if (fullReset) {
            for (const char* key : {Cloud::USER_MANUALLY_LOGGED_OUT, Cloud::NEED_SYNC_BUTTON, Cloud::FIREBASE_CACHE})
                EXPECT_FALSE(Prefs().HasKey(key)) << key;
            EXPECT_FALSE(frame::FirebaseServiceController::Get().hasCompleteInitFirebase);
            EXPECT_TRUE(Cloud()->hasLoadSplash);
            Run(6);  // past the splash fallback
            EXPECT_EQ(splashLoads, loads);
        } else {
            EXPECT_EQ(Prefs().GetInt(Cloud::USER_MANUALLY_LOGGED_OUT), 1);
            EXPECT_EQ(Prefs().GetInt(Cloud::NEED_SYNC_BUTTON), 1);
        }
        // Written to disk: a kill now keeps the sign-out.
        engine::Preferences onDisk(Prefs().file());
        onDisk.Load();
        EXPECT_FALSE(onDisk.HasKey(Cloud::FIREBASE_USER_FULLY_AUTHENTICATED));
        Fresh();
    }
}

TEST_F(AuthState, TheSaveTakesInTheAccountIdMadeBeforeItAndDropsOneOfAnotherAccount) {
    const std::string mine = AccountIdGenerator::GenerateAccountId("user-6");
    for (const char* pending : {"", "ZZ9ZZ9"}) {
        SCOPED_TRACE(*pending ? "a pending id of another account" : "the id made at the restore");
        auth->Keep(User("user-6"));
        StartWithSave([&](engine::Runtime& r) {
            // Fully authenticated, the restore of the first scene makes the id before the save exists;
            // signed in only, it does not, and the id of another account is still pending.
            if (*pending) r.prefs().SetString(Cloud::TEMP_ACCOUNT_ID, pending);
            else r.prefs().SetInt(Cloud::FIREBASE_USER_FULLY_AUTHENTICATED, 1);
        });
        Run(FRAME * 2);
        EXPECT_EQ(Record().accountId, mine);
        EXPECT_EQ(Prefs().GetString(Cloud::ORIGINAL_USER_ACCOUNT_ID), mine);
        EXPECT_FALSE(Prefs().HasKey(Cloud::TEMP_ACCOUNT_ID));
        Fresh();
    }
}

TEST_F(AuthState, AnAccountIdTheSaveHoldsAlreadyChangesNothing) {
    auth->Keep(User("user-7"));
    StartWithSave([](engine::Runtime& r) { r.prefs().SetInt(Cloud::FIREBASE_USER_FULLY_AUTHENTICATED, 1); });
    ASSERT_EQ(Record().accountId, AccountIdGenerator::GenerateAccountId("user-7"));
    Prefs().SetString(Cloud::ORIGINAL_USER_ACCOUNT_ID, "KEPT01");
    Saves()->shouldSave = Saves()->shouldSaveMap = false;
    Cloud()->GenerateAccountIdIfNeeded();
    EXPECT_FALSE(Prefs().HasKey(Cloud::TEMP_ACCOUNT_ID));
    EXPECT_EQ(Prefs().GetString(Cloud::ORIGINAL_USER_ACCOUNT_ID), "KEPT01");
    EXPECT_FALSE(Saves()->shouldSave);
}

}  // namespace
}  // namespace isle::cloud
