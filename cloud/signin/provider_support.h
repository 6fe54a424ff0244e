// What the three sign-in providers share: the overlay's report, the SDK's user properties, the avatar
// change to the provider's picture, and the provider clients of the runtime.
#pragma once
#include <string>

#include "hosted/cloud/provider_clients.h"
#include "sdk/clients/tovi_user.h"

namespace isle::cloud {

class FirebaseServiceController;

hosted::SignInClients& Clients();
// ShowStatus on the overlay, when there is one.
void ShowOnOverlay(const std::string& title, const std::string& message);
void OpenOverlay();
void CloseOverlay();
void SetUserProperty(sdk::PropertyPreset preset, const std::string& value);
// The avatar becomes the provider's picture.
void ChangeAvatar();
// The player's name and avatar copied into the save; a warning while there is none.
void SyncUserDataToSave(const char* cls);
// The cloud user's id, empty when nobody is signed in.
std::string CloudUserId();

}  // namespace isle::cloud
