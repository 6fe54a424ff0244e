// The cloud service's sign-in state: the listener that follows the hosted authentication, completing,
// restoring and reporting a sign-in, and the two ways out (a provider's log-out and the full reset).
// Nothing here waits for a server; the device check it may start reports on its own.
#include "cloud/cloud_links.h"
#include "cloud/firebase_service_controller.h"
#include "data/save/data_controller.h"
#include "engine/log.h"
#include "frame/cloud_seams.h"

namespace isle::cloud {
namespace {
constexpr const char* CLS = "FirebaseServiceController";

engine::Preferences& Prefs() { return engine::Runtime::Current().prefs(); }

// Through the seam: the class has a member of this name (the check itself), which the start-up puts there.
void CheckDeviceIdForSyncButton() {
    if (auto& check = AuthenticationLinks::Get().CheckDeviceIdForSyncButton) check();
}

// The flags as the listener reads them: the decision was made, and no manual log-out is pending.
bool StoredAsComplete() {
    return Prefs().GetInt(FirebaseServiceController::FIREBASE_USER_FULLY_AUTHENTICATED) == 1 &&
           Prefs().GetInt(FirebaseServiceController::USER_MANUALLY_LOGGED_OUT) == 0;
}
}  // namespace

void FirebaseServiceController::StartRealTimeFollowListener() {
    if (auto& start = FollowControllerLinks::Get().StartRealTimeFollowListener) start();
}

void FirebaseServiceController::AuthStateChanged() {
    if (!firebaseAuth) return;
    auto& auth = AuthenticationLinks::Get();
    const auto current = auth.CurrentUserId ? auth.CurrentUserId() : std::nullopt;
    if (!current) {
        if (firebaseUser) {
            firebaseUser.reset();
            isFullyAuthenticated = false;
        }
        return;
    }
    if (firebaseUser) {
        // Another user is adopted by the credential sign-in itself; the same one only completes.
        if (*current != *firebaseUser || !StoredAsComplete() || isFullyAuthenticated) return;
        isFullyAuthenticated = true;
        cloud::CheckDeviceIdForSyncButton();
    } else {
        firebaseUser = current;
        GenerateAccountIdIfNeeded();
        isFullyAuthenticated = StoredAsComplete();
        if (isFullyAuthenticated) cloud::CheckDeviceIdForSyncButton();
    }
    StartRealTimeFollowListener();
}

void FirebaseServiceController::CompleteAuthentication() {
    if (!firebaseUser) return;
    isFullyAuthenticated = true;
    Prefs().SetInt(FIREBASE_USER_FULLY_AUTHENTICATED, 1);
    Prefs().SetInt(USER_MANUALLY_LOGGED_OUT, 0);
    // Kept at once: a kill before the next write must not undo the player's decision.
    Prefs().Save();
    engine::Log::Info(CLS, "CompleteAuthentication: starting the follow listener for " + *firebaseUser);
    StartRealTimeFollowListener();
}

void FirebaseServiceController::ForceCompleteAuthentication() {
    if (!firebaseUser) {
        engine::Log::Error(CLS, "ForceCompleteAuthentication: Cannot complete authentication - no firebaseUser");
        return;
    }
    isFullyAuthenticated = true;
    Prefs().SetInt(FIREBASE_USER_FULLY_AUTHENTICATED, 1);
    Prefs().Save();
    StartRealTimeFollowListener();
}

void FirebaseServiceController::CheckAndRestoreAuthenticationState() {
    if (!firebaseUser || Prefs().GetInt(FIREBASE_USER_FULLY_AUTHENTICATED) != 1 || isFullyAuthenticated) return;
    isFullyAuthenticated = true;
    cloud::CheckDeviceIdForSyncButton();
}

std::string FirebaseServiceController::UserId() const { return firebaseUser.value_or(NOT_LOGGED_IN_USER_ID); }

std::string FirebaseServiceController::GetAuthenticationStatus() const {
    return "User: " + firebaseUser.value_or("null") +
           ", isFullyAuthenticated: " + (isFullyAuthenticated ? "True" : "False") +
           ", FIREBASE_USER_FULLY_AUTHENTICATED: " + std::to_string(Prefs().GetInt(FIREBASE_USER_FULLY_AUTHENTICATED));
}

void FirebaseServiceController::ForgetAccount() {
    if (auto* dc = data::DataController::Self(); dc && dc->gameData) {
        dc->gameData->accountId.clear();
        dc->SaveData(true);
    }
    if (auto& clear = FollowControllerLinks::Get().ClearCache) clear();
    Prefs().Save();
}

void FirebaseServiceController::SignOutAuth() {
    if (auto& signOut = AuthenticationLinks::Get().SignOut; firebaseAuth && signOut) signOut();
    firebaseUser.reset();
    isFullyAuthenticated = false;
    auto& prefs = Prefs();
    prefs.DeleteKey(FIREBASE_USER_HAS_CLOUD_DATA);
    prefs.DeleteKey(FIREBASE_USER_FULLY_AUTHENTICATED);
    prefs.SetInt(USER_MANUALLY_LOGGED_OUT, 1);
    prefs.DeleteKey(TEMP_ACCOUNT_ID);
    prefs.DeleteKey(ORIGINAL_USER_ACCOUNT_ID);
    ForgetAccount();
}

void FirebaseServiceController::ClearAllFirebaseState() {
    if (auto& signOut = AuthenticationLinks::Get().SignOut; firebaseAuth && signOut) signOut();
    firebaseUser.reset();
    isFullyAuthenticated = false;
    frame::FirebaseServiceController::Get().hasCompleteInitFirebase = false;
    // hasLoadSplash stays: a start-up still under way would otherwise load the splash a second time.
    auto& prefs = Prefs();
    for (const char* key : {FIREBASE_USER_HAS_CLOUD_DATA, FIREBASE_USER_FULLY_AUTHENTICATED, USER_MANUALLY_LOGGED_OUT,
                            NEED_SYNC_BUTTON, FIREBASE_CACHE, TEMP_ACCOUNT_ID, ORIGINAL_USER_ACCOUNT_ID})
        prefs.DeleteKey(key);
    ForgetAccount();
}

}  // namespace isle::cloud
