// The authentication state's operations the sign-in calls, in one place.
#pragma once

namespace isle::cloud {

class FirebaseServiceController;

void CompleteAuthenticationOf(FirebaseServiceController& cloud);
bool IsFullyAuthenticatedOf(const FirebaseServiceController& cloud);
void SignOutAuthOf(FirebaseServiceController& cloud);
// The whole save or the island being played, uploaded.
void PostDataOf(FirebaseServiceController& cloud, bool pushAllMap, bool isUserAction);

}  // namespace isle::cloud
