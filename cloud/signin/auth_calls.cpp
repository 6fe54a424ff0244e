#include "cloud/signin/auth_calls.h"

#include "cloud/firebase_service_controller.h"
#include "cloud/signin/cloud_access.h"
#include "data/data_links.h"
#include "engine/runtime.h"

namespace isle::cloud {

void CompleteAuthenticationOf(FirebaseServiceController& cloud) {
    if (!cloud.firebaseUser) return;
    cloud.isFullyAuthenticated = true;
    auto& prefs = engine::Runtime::Current().prefs();
    prefs.SetInt(FirebaseServiceController::FIREBASE_USER_FULLY_AUTHENTICATED, 1);
    prefs.SetInt(FirebaseServiceController::USER_MANUALLY_LOGGED_OUT, 0);
}

bool IsFullyAuthenticatedOf(const FirebaseServiceController& cloud) {
    return cloud.firebaseUser && cloud.isFullyAuthenticated;
}

void SignOutAuthOf(FirebaseServiceController& cloud) {
    if (auto* auth = CloudAccess::Auth()) auth->SignOut();
    cloud.firebaseUser.reset();
    cloud.isFullyAuthenticated = false;
    auto& prefs = engine::Runtime::Current().prefs();
    prefs.DeleteKey(FirebaseServiceController::FIREBASE_USER_HAS_CLOUD_DATA);
    prefs.DeleteKey(FirebaseServiceController::FIREBASE_USER_FULLY_AUTHENTICATED);
    prefs.SetInt(FirebaseServiceController::USER_MANUALLY_LOGGED_OUT, 1);
}

void PostDataOf(FirebaseServiceController&, bool pushAllMap, bool isUserAction) {
    if (auto& post = data::DataLinks::Get().postData) post(pushAllMap, isUserAction);
}

}  // namespace isle::cloud
