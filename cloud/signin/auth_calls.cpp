#include "cloud/signin/auth_calls.h"

#include "cloud/firebase_service_controller.h"

namespace isle::cloud {

void CompleteAuthenticationOf(FirebaseServiceController& cloud) { cloud.CompleteAuthentication(); }
bool IsFullyAuthenticatedOf(const FirebaseServiceController& cloud) { return cloud.IsFullyAuthenticated(); }
void SignOutAuthOf(FirebaseServiceController& cloud) { cloud.SignOutAuth(); }

void PostDataOf(FirebaseServiceController& cloud, bool pushAllMap, bool isUserAction) { cloud.PostData(pushAllMap, isUserAction); }

}  // namespace isle::cloud
