/*
 * Passes each sign-in operation on to the given cloud service, except the upload, which goes
 * through the `postData` link and does nothing while no handler is installed there.
 */
#include "cloud/signin/auth_calls.h"

#include "cloud/firebase_service_controller.h"
#include "data/data_links.h"

namespace isle::cloud {

void CompleteAuthenticationOf(FirebaseServiceController& cloud) { cloud.CompleteAuthentication(); }
bool IsFullyAuthenticatedOf(const FirebaseServiceController& cloud) { return cloud.IsFullyAuthenticated(); }
void SignOutAuthOf(FirebaseServiceController& cloud) { cloud.SignOutAuth(); }

void PostDataOf(FirebaseServiceController&, bool pushAllMap, bool isUserAction) {
    if (auto& post = data::DataLinks::Get().postData) post(pushAllMap, isUserAction);
}

}  // namespace isle::cloud
