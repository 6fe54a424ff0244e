// The processing overlay: closed by a double tap or a minute after it was armed, never in its first 15
// seconds; an outcome re-arms it; the log-out goes through the first provider that holds a sign-in.
#include "cloud/signin/account_transaction_controller.h"

#include <gtest/gtest.h>

#include "cloud/firebase_service_controller.h"
#include "cloud/signin/google_sign_in_controller.h"
#include "cloud/signin/signin_fixture.h"
#include "engine/secure_store.h"

namespace isle::cloud {
namespace {

struct OverlayTest : SignInFixture {
    void SetUp() override { StartSignIn(); }
};

TEST_F(OverlayTest, OpensProcessingAndArmsOnlyAfterFifteenSecondsOfRealTime) {
    Overlay().OpenTransactionOverlay();
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(Title(), "Processing");
    EXPECT_EQ(Detail(), "");
    EXPECT_TRUE(Overlay().isOverlayActive);
    // A double tap while processing does nothing; at time scale 0 the real-time wait still runs.
    rt->time().timeScale = 0;
    Frames(1);
    Press();
    Frames(0.1f);
    Press();
    EXPECT_TRUE(OverlayShown());
    Frames(13.5f);
    EXPECT_FALSE(Overlay().autoClose);
    Frames(1);
    EXPECT_TRUE(Overlay().autoClose);
}

TEST_F(OverlayTest, TwoPressesCloseItWhenUnderAQuarterSecondApart) {
    struct Case {
        float apart;
        bool closes;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.3f, false}}) {
        SCOPED_TRACE(c.apart);
        Overlay().OpenTransactionOverlay();
        Overlay().ShowStatus("Logged in successful", "Data has saved");
        const int disappeared = Overlay().animator->playCount("Disappear");
        Frames(0.5f);
        Press();
        Frames(c.apart - FRAME);
        Press();
        EXPECT_EQ(OverlayShown(), !c.closes);
        EXPECT_EQ(Overlay().animator->playCount("Disappear") > disappeared, c.closes);
        Overlay().Close();
        Frames(1);
    }
}

TEST_F(OverlayTest, AnOutcomeShowsWithTheHintAndKeepsTheOverlayAMinuteFromItself) {
    Overlay().OpenTransactionOverlay();
    Frames(15.5f);  // armed by the wait
    Frames(35);
    Overlay().ShowStatus("Logged in successful", "Data has saved");
    EXPECT_EQ(Title(), "Logged in successful");
    EXPECT_EQ(Detail(), "Data has saved\n\nDouble tap to close");
    Frames(59);
    EXPECT_TRUE(OverlayShown());  // 94 s after the arming, 59 after the outcome
    Frames(1.5f);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(Overlay().isOverlayActive);
    // An outcome that comes after the overlay closed itself is written, not shown.
    Overlay().ShowStatus("Failed to check cloud data", "late");
    Frames(1);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(Title(), "Failed to check cloud data");
}

TEST_F(OverlayTest, AnOverlayNoOutcomeReachesClosesItselfAfterAboutSeventyFiveSeconds) {
    Overlay().OpenTransactionOverlay();
    Frames(74.5f);
    EXPECT_TRUE(OverlayShown());
    Frames(1);
    EXPECT_FALSE(OverlayShown());
}

TEST_F(OverlayTest, LogOutEndsTheFirstProviderHoldingASignInAndTheCloudUser) {
    auto* cloud = Cloud();
    cloud->firebaseUser = "u1";
    rt->prefs().SetInt(GoogleSignInController::GOOGLE_IS_SIGNED_IN, 1);
    engine::SecureStore::Of(*rt).Set("apple_user_id", "a-user");
    facebook->token.reset();
    EXPECT_TRUE(Overlay().IsLoggedIn());
    Overlay().LogOut();
    EXPECT_EQ(google->calls.back(), "signout");
    EXPECT_TRUE(engine::SecureStore::Of(*rt).HasKey("apple_user_id"));  // Apple comes after Google
    EXPECT_FALSE(cloud->firebaseUser);
    EXPECT_EQ(Pref(FirebaseServiceController::USER_MANUALLY_LOGGED_OUT), 1);
    EXPECT_EQ(Pref(FirebaseServiceController::FIREBASE_USER_FULLY_AUTHENTICATED), 0);
}

TEST_F(OverlayTest, LogOutWithoutAProviderStillSignsTheCloudUserOut) {
    auto* cloud = Cloud();
    auth->script.push_back({});
    auth->SignInWithCredential({"google", "t", "", ""});
    Frames(0.1f);
    ASSERT_TRUE(auth->CurrentUser());
    cloud->firebaseUser = auth->CurrentUser()->userId;
    EXPECT_FALSE(Overlay().IsLoggedIn());
    Overlay().LogOut();
    // Else a state event later in this run would adopt the user again.
    EXPECT_FALSE(auth->CurrentUser());
    EXPECT_FALSE(cloud->firebaseUser);
    EXPECT_EQ(Pref(FirebaseServiceController::USER_MANUALLY_LOGGED_OUT), 1);
}

}  // namespace
}  // namespace isle::cloud
