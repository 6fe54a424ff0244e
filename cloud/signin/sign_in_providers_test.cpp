// The cloud sign-in and the three providers over scripted provider clients and a scripted hosted
// authentication: the texts each outcome shows, what each stores, the automatic sign-ins at start.
#include <gtest/gtest.h>

#include "cloud/firebase_service_controller.h"
#include "cloud/signin/apple_sign_in_controller.h"
#include "cloud/signin/facebook_controller.h"
#include "cloud/signin/google_sign_in_controller.h"
#include "cloud/signin/signin_fixture.h"
#include "engine/secure_store.h"
#include "frame/player_pref_controller.h"
#include "frame/utils.h"
#include "hosted/cloud/cloud_services.h"

namespace isle::cloud {
namespace {

using Prefs = frame::PlayerPrefController;
// Ends each overlay detail these tests read, so an empty detail shows as this text alone.
constexpr const char* HINT = "\n\nDouble tap to close";

struct ProvidersTest : SignInFixture {
    engine::SecureStore& Secure() { return engine::SecureStore::Of(*rt); }
    // rfind with position 0 is a prefix test: only a request that begins with "get Main/" counts.
    // The tests use it to tell whether the cloud copy was read, which a sign-in at start must not
    // do.
    bool ReadMain() {
        for (const auto& r : store->requests)
            if (r.rfind("get Main/", 0) == 0) return true;
        return false;
    }
};

// Each failure must give exactly one answer and leave no user behind. The prefixes "ok " and "fail
// " record which of the two callbacks ran.
TEST_F(ProvidersTest, TheCloudSignInAnswersOneOfItsTextsOrAdoptsTheUser) {
    StartSignIn();
    struct Case {
        const char* name;
        bool noService;
        hosted::FakeAuthService::Step step;
        std::string answer;
    };
    hosted::FakeAuthService::Step cancel, fault;
    cancel.cancel = true;
    fault.fail = true;
    fault.error = {"isle-cloud answered 401", "the credential is not valid"};
    // The error text joins both parts of the service's error with a colon; without a service
    // nothing follows the colon.
    const Case cases[] = {
        {"no service", true, {}, "fail SignInWithCredentialAsync encountered an error:"},
        {"cancelled", false, cancel, "fail SignInWithCredentialAsync was canceled."},
        {"failed", false, fault,
         "fail SignInWithCredentialAsync encountered an error: isle-cloud answered 401: the credential is not valid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one runtime, so the services taken away by the first case have to be put
        // back for the others.
        if (c.noService) rt->Get<hosted::CloudServices>().Use(nullptr, nullptr);
        else rt->Get<hosted::CloudServices>().Use(auth, store);
        auth->script.push_back(c.step);
        std::vector<std::string> answers;
        Cloud()->SignInWithGoogle("g-id-token", [&](const std::string& m) { answers.push_back("ok " + m); },
                                  [&](const std::string& m) { answers.push_back("fail " + m); });
        if (c.noService) {
            // Checked before any frame runs: without a service the failure callback is called
            // inside SignInWithGoogle itself.
            EXPECT_EQ(answers, std::vector<std::string>{c.answer});  // at once
        }
        Frames(0.1f);
        // Checked again after the frames to show that no second answer follows.
        EXPECT_EQ(answers, std::vector<std::string>{c.answer});
        EXPECT_FALSE(Cloud()->firebaseUser);
        // The case without a service leaves its step unused, and it would otherwise be played to
        // the next case.
        auth->script.clear();
    }
    // A device that finished the decision before is fully authenticated at once.
    rt->Get<hosted::CloudServices>().Use(auth, store);
    rt->prefs().SetInt(FirebaseServiceController::FIREBASE_USER_FULLY_AUTHENTICATED, 1);
    // Set to 1 beforehand so that the 0 expected below proves that a sign-in clears the mark of a
    // manual log-out.
    rt->prefs().SetInt(FirebaseServiceController::USER_MANUALLY_LOGGED_OUT, 1);
    std::vector<std::string> answers;
    Cloud()->SignInWithGoogle("g-id-token", [&](const std::string& m) { answers.push_back(m); }, nullptr);
    Frames(0.1f);
    EXPECT_EQ(answers, std::vector<std::string>{"Logged in successfully"});
    EXPECT_EQ(Cloud()->firebaseUser, "fake-user");
    EXPECT_TRUE(Cloud()->isFullyAuthenticated);
    EXPECT_EQ(Pref(FirebaseServiceController::USER_MANUALLY_LOGGED_OUT), 0);
    EXPECT_EQ(auth->signIns.back().token, "g-id-token");
}

// Every failure must end before the cloud sign-in, with its own title on the overlay.
TEST_F(ProvidersTest, FacebookShowsEachFailureOfItsLogIn) {
    StartSignIn();
    struct Case {
        const char* name;
        std::optional<hosted::FacebookAccessToken> gives;
        std::string error, title, detail;
    };
    // A cancel and an error both give no token and differ only in the error text, which becomes
    // part of the title. The third case gives a token object whose string is empty, and that is
    // refused as well.
    const Case cases[] = {
        {"cancelled", std::nullopt, "", "Failed to log in Facebook. Try again later", HINT},
        {"error", std::nullopt, "the app is not set up", "Facebook login error: the app is not set up", HINT},
        {"no token", hosted::FacebookAccessToken{"", "fb-user"}, "", "Failed to get Facebook access token",
         std::string("Invalid token received") + HINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared on each turn so that no token from an earlier case takes part.
        facebook->token.reset();
        facebook->logInGives = c.gives;
        facebook->logInError = c.error;
        FacebookController::Instance()->LoginWithFaceBook();
        // Read before any frame runs, so the overlay has to open within the call itself.
        EXPECT_EQ(Title(), "Processing");
        Frames(0.2f);
        EXPECT_EQ(Title(), c.title);
        EXPECT_EQ(Detail(), c.detail);
        EXPECT_TRUE(auth->signIns.empty());
    }
    // Only the public profile is asked for.
    EXPECT_EQ(facebook->calls.back(), "login public_profile");
}

// Follows a whole Facebook sign-in and then the log-out, with a name the player has edited
// beforehand.
TEST_F(ProvidersTest, FacebookSignsInTakesNameAndPictureAndKeepsAnEditedName) {
    StartSignIn();
    facebook->graph[FacebookController::NAME_QUERY].result = {{"name", "Kim Facebook"}};
    facebook->graph[FacebookController::PICTURE_QUERY].texture = "fb-picture";
    // With the edited mark set, "Captain" has to survive while "Kim Facebook" is stored as the
    // Facebook name only.
    Prefs::SetHasUserEditedName(true);
    Prefs::SetPlayerName("Captain");
    FacebookController::Instance()->LoginWithFaceBook();
    Frames(0.5f);
    EXPECT_EQ(Title(), "Logged in successful");
    EXPECT_EQ(Detail(), std::string("Data has saved") + HINT);
    EXPECT_EQ(auth->signIns.at(0).provider, "facebook");
    EXPECT_EQ(auth->signIns.at(0).token, "fb-token");
    EXPECT_EQ(Prefs::FBUserID(), "fb-user");
    EXPECT_EQ(Prefs::FBUserName(), "Kim Facebook");
    EXPECT_EQ(Prefs::PlayerName(), "Captain");
    // Index 0 is what ChangeAvatar writes once the provider's picture has arrived.
    EXPECT_EQ(Prefs::AvatarIndex(), 0);
    ASSERT_TRUE(FacebookController::Instance()->ProfilePicture);
    EXPECT_EQ(FacebookController::Instance()->ProfilePicture->key, "fb-picture");
    EXPECT_NE(std::find(facebook->calls.begin(), facebook->calls.end(),
                        "graph me/picture?width=2048&height=2048&type=square"),
              facebook->calls.end());
    EXPECT_TRUE(Cloud()->isFullyAuthenticated);  // the decision found no cloud copy
    FacebookController::Instance()->LogOut();
    EXPECT_EQ(Prefs::FBUserID(), "");
    EXPECT_EQ(Prefs::FBUserName(), "");
    EXPECT_FALSE(FacebookController::Instance()->ProfilePicture);
    EXPECT_FALSE(FacebookController::Instance()->IsLoggedIn());
    // The log-out must end the cloud sign-in too, not just the Facebook one.
    EXPECT_FALSE(Cloud()->firebaseUser);
}

// OnSuccessLogin is called directly, so a "login" entry among the calls can only come from the
// renewed log-in.
TEST_F(ProvidersTest, FacebookGraphErrorsChangeNothingAndAnExpiredTokenLogsInAgain) {
    StartSignIn();
    Prefs::SetPlayerName("Survivor");
    facebook->token = hosted::FacebookAccessToken{"fb-token", "fb-user"};
    // An answer without the name field must be treated like no name: neither the Facebook name nor
    // the player name may change.
    facebook->graph[FacebookController::NAME_QUERY].result = {{"id", "fb-user"}};  // no "name"
    facebook->graph[FacebookController::PICTURE_QUERY].error = "(#200) missing permission";
    FacebookController::Instance()->OnSuccessLogin("Logged in successfully");
    Frames(0.2f);
    EXPECT_EQ(Prefs::FBUserName(), "");
    EXPECT_EQ(Prefs::PlayerName(), "Survivor");
    EXPECT_FALSE(FacebookController::Instance()->ProfilePicture);
    const size_t logIns = std::count(facebook->calls.begin(), facebook->calls.end(), "login public_profile");
    // A missing permission on the picture is no reason to log in again.
    EXPECT_EQ(logIns, 0u);
    // The token ran out and Facebook no longer holds the player: the log-in starts again.
    facebook->graph[FacebookController::NAME_QUERY].error = "Error validating access_token: Session has expired";
    FacebookController::Instance()->OnSuccessLogin("Logged in successfully");
    // Dropped between the call and the frames, so the call starts with a token but its answers are
    // handled without one.
    facebook->token.reset();
    Frames(0.2f);
    // Exactly one, so the expired session must not set off repeated log-ins.
    EXPECT_EQ(std::count(facebook->calls.begin(), facebook->calls.end(), "login public_profile"), 1);
}

TEST_F(ProvidersTest, FacebookSignsTheKeptPlayerInAtStartWithoutTheOverlayOrTheDecision) {
    // The fake is prepared before StartSignIn because the controllers begin their automatic
    // sign-in there. Starting uninitialized makes the test cover the order of init before
    // activate.
    facebook->initialized = false;
    facebook->token = hosted::FacebookAccessToken{"fb-kept", "fb-user"};
    StartSignIn();
    Frames(0.3f);
    EXPECT_EQ(facebook->calls.at(0), "init");
    EXPECT_EQ(facebook->calls.at(1), "activate");
    // An assertion rather than an expectation, since the next line reads element 0.
    ASSERT_EQ(auth->signIns.size(), 1u);
    EXPECT_EQ(auth->signIns[0].token, "fb-kept");
    EXPECT_EQ(Cloud()->firebaseUser, "fake-user");
    EXPECT_FALSE(OverlayShown());
    // A sign-in at start reaches the cloud user but must not read the cloud copy.
    EXPECT_FALSE(ReadMain());
}

// Covers both ways to fail: an exception before the request starts and an answer other than
// success.
TEST_F(ProvidersTest, GoogleShowsItsFailuresAndForgetsItsToken) {
    StartSignIn();
    Secure().Set(GoogleSignInController::GOOGLE_TOKEN_ID, "old");
    // The throw lands in the catch of LoginWithGoogle, so the text is on the overlay without any
    // frame having run.
    google->throwOnSignIn = true;
    GoogleSignInController::Instance()->LoginWithGoogle();
    EXPECT_EQ(Title(), "Logged in failed");
    EXPECT_EQ(Detail(), std::string("Something is wrong. Try again later") + HINT);
    google->throwOnSignIn = false;
    hosted::GoogleSignInAnswer cancelled, failed;
    cancelled.status = hosted::GoogleSignInAnswer::Status::Cancelled;
    failed.status = hosted::GoogleSignInAnswer::Status::Failed;
    failed.message = "Network error";
    // The first turn replaces "old" with an empty token, and the second finds it empty already.
    // Cancelled expects the hint alone, failed the client's message before it.
    for (const auto& [answer, detail] : {std::pair{cancelled, std::string()}, std::pair{failed, std::string("Network error")}}) {
        google->script.push_back(answer);
        GoogleSignInController::Instance()->LoginWithGoogle();
        Frames(0.1f);
        EXPECT_EQ(Title(), "Failed to log in Google. Try again later");
        EXPECT_EQ(Detail(), detail + HINT);
        // Get still returns a value here, an empty string, because the token is overwritten and
        // not removed.
        EXPECT_EQ(Secure().Get(GoogleSignInController::GOOGLE_TOKEN_ID), "");
        EXPECT_EQ(Pref(GoogleSignInController::GOOGLE_IS_SIGNED_IN), 0);
        // The sign-out has to be the last call made to the client after a failure.
        EXPECT_EQ(google->calls.back(), "signout");
    }
    EXPECT_TRUE(auth->signIns.empty());
}

// No answer is scripted for Google, so the fake client's default user serves: "g-user", named
// Gina.
TEST_F(ProvidersTest, GoogleSignsInWithItsIdTokenAndTakesTheProfile) {
    StartSignIn();
    GoogleSignInController::Instance()->LoginWithGoogle();
    Frames(0.3f);
    EXPECT_EQ(google->calls.at(0), "configure id-token isle-web-client");
    EXPECT_EQ(auth->signIns.at(0).provider, "google");
    EXPECT_EQ(auth->signIns.at(0).token, "g-id-token");
    EXPECT_EQ(Secure().Get(GoogleSignInController::GOOGLE_TOKEN_ID), "g-id-token");
    EXPECT_EQ(Pref(GoogleSignInController::GOOGLE_IS_SIGNED_IN), 1);
    EXPECT_EQ(Prefs::GoogleUserID(), "g-user");
    EXPECT_EQ(Prefs::GoogleUserName(), "Gina");
    // The player has not edited the name, so TakeProfile copies the Google name over it.
    EXPECT_EQ(Prefs::PlayerName(), "Gina");
    EXPECT_EQ(Title(), "Logged in successful");
    // An empty picture address starts no download: the avatar stays.
    EXPECT_FALSE(GoogleSignInController::Instance()->ProfilePicture);
    // ChangeAvatar would have set 0, so 1 shows that it never ran.
    EXPECT_EQ(Prefs::AvatarIndex(), 1);
    // A cloud sign-in that fails is shown as a database failure.
    hosted::FakeAuthService::Step fault;
    fault.fail = true;
    fault.error = {"isle-cloud does not answer", ""};
    auth->script.push_back(fault);
    GoogleSignInController::Instance()->LoginWithGoogle();
    Frames(0.3f);
    EXPECT_EQ(Title(), "Failed to access Database. Try again later");
    // The error's second part is empty, so no further colon is added after the first.
    EXPECT_EQ(Detail(), std::string("SignInWithCredentialAsync encountered an error: isle-cloud does not answer") + HINT);
    GoogleSignInController::Instance()->LogOut();
    // The second log-in stored the token again in spite of the cloud failure, so it is the log-out
    // that empties it.
    EXPECT_EQ(Secure().Get(GoogleSignInController::GOOGLE_TOKEN_ID), "");
    EXPECT_EQ(Prefs::GoogleUserName(), "");
    EXPECT_FALSE(GoogleSignInController::Instance()->IsLoggedIn());
}

TEST_F(ProvidersTest, GoogleSignsInSilentlyAtStartFromItsKeptToken) {
    // The token must be in the store before the start, since OnRegistration reads it once and
    // gives up without it.
    StartSignIn([](engine::Runtime& r) { engine::SecureStore::Of(r).Set(GoogleSignInController::GOOGLE_TOKEN_ID, "kept"); });
    Frames(0.3f);
    // Entry 0 is the configure call, which has to come before the silent attempt.
    EXPECT_EQ(google->calls.at(1), "silent");
    EXPECT_EQ(Cloud()->firebaseUser, "fake-user");
    EXPECT_EQ(Pref(GoogleSignInController::GOOGLE_IS_SIGNED_IN), 1);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(ReadMain());
}

// Apple receives the hash of the nonce and the cloud sign-in the raw value, so that the cloud can
// hash it and compare it with the one inside Apple's token. Sending the same form to both would
// break that comparison.
TEST_F(ProvidersTest, AppleSignsInWithARawNonceWhoseHashItGaveApple) {
    StartSignIn();
    AppleSignInController::Instance()->LoginWithAppleIdAndFirebase();
    Frames(0.3f);
    ASSERT_EQ(auth->signIns.size(), 1u);
    const auto& credential = auth->signIns[0];
    EXPECT_EQ(credential.provider, "apple");
    EXPECT_EQ(credential.rawNonce.size(), 32u);
    const std::string hash = frame::Utils::GenerateSHA256NonceFromRawNonce(credential.rawNonce);
    // SHA-256 gives 32 bytes, written as 64 hex digits.
    EXPECT_EQ(hash.size(), 64u);
    EXPECT_EQ(apple->calls.at(0), "login " + hash);
    EXPECT_EQ(credential.authorizationCode, "a-code");
    // The raw nonce is kept because a later start signs in again with the kept token and needs the
    // nonce that belongs to it.
    EXPECT_EQ(Secure().Get(AppleSignInController::APPLE_RAW_NONCE), credential.rawNonce);
    EXPECT_EQ(Title(), "Logged in successful");
    // The log-out forgets the user only.
    AppleSignInController::Instance()->LogOut();
    // The token, code and nonce remain in the store, so being logged in cannot be judged by their
    // presence.
    EXPECT_FALSE(AppleSignInController::Instance()->IsLoggedIn());
    EXPECT_TRUE(Secure().HasKey(AppleSignInController::APPLE_TOKEN));
    EXPECT_TRUE(Secure().HasKey(AppleSignInController::APPLE_AUTH_CODE));
    EXPECT_TRUE(Secure().HasKey(AppleSignInController::APPLE_RAW_NONCE));
    // An Apple error is shown with its code.
    hosted::AppleLoginAnswer error;
    error.isError = true;
    error.errorCode = "Canceled";
    error.errorText = "The user canceled";
    apple->script.push_back(error);
    AppleSignInController::Instance()->LoginWithAppleIdAndFirebase();
    Frames(0.1f);
    EXPECT_EQ(Title(), "Failed to log in using Apple ID . Try again later");
    // The error code and the error text are joined by a space.
    EXPECT_EQ(Detail(), std::string("Canceled The user canceled") + HINT);
}

TEST_F(ProvidersTest, AppleChecksTheKeptCredentialAtStart) {
    struct Case {
        const char* name;
        std::optional<hosted::AppleCredentialState> state;
        bool keepsUser, signsIn;
    };
    // Only Authorized signs in. Revoked and NotFound drop the kept user, while a transfer or a
    // failed check keeps it without signing in, so a passing error does not cost the player the
    // stored sign-in.
    const Case cases[] = {
        {"revoked", hosted::AppleCredentialState::Revoked, false, false},
        {"not found", hosted::AppleCredentialState::NotFound, false, false},
        {"authorized", hosted::AppleCredentialState::Authorized, true, true},
        {"transferred", hosted::AppleCredentialState::Transferred, true, false},
        {"error", std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new start, because the check runs at start and the number of sign-ins
        // is counted from zero.
        Fresh();
        apple = std::make_shared<hosted::FakeAppleClient>();
        // An empty state stands for a check that ended in an error.
        apple->state = c.state;
        StartSignIn([](engine::Runtime& r) {
            auto& s = engine::SecureStore::Of(r);
            // The keys are spelled out instead of taken from the controller, so renaming one
            // there, which would lose what devices already hold, fails this test.
            s.Set("apple_user_id", "a-user");
            s.Set("apple_token", "a-token");
            s.Set("apple_auth_code", "a-code");
            s.Set("apple_raw_nonce", "raw");
        });
        Frames(0.3f);
        // The state of the kept user has to be asked for before any other call to Apple.
        EXPECT_EQ(apple->calls.at(0), "state a-user");
        EXPECT_EQ(Secure().HasKey("apple_user_id"), c.keepsUser);
        ASSERT_EQ(auth->signIns.size(), c.signsIn ? 1u : 0u);
        if (c.signsIn) {
            // The kept nonce is sent and not a new one, as it must match the kept token.
            EXPECT_EQ(auth->signIns[0].rawNonce, "raw");
        }
        // Holds in all five cases: even a revoked credential is handled without the overlay.
        EXPECT_FALSE(OverlayShown());
    }
}

}  // namespace
}  // namespace isle::cloud
