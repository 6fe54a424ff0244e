// The start-up's part for the sign-in: the provider clients' stand-ins (unless a test put its own), the
// chooser's template and the seams of the lower subsystems that the sign-in answers.
#pragma once
#include "engine/game_object.h"
#include "engine/runtime.h"

namespace isle::cloud {

void InstallSignIn(engine::Runtime& rt);
// The processing overlay with its providers, beside the cloud service.
void AddSignInServices(engine::GameObject& services);

}  // namespace isle::cloud
